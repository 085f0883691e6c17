/*
 * Plays a timed mix of changes against a request server on this machine, using the objects it
 * finds there. connect must come first: it checks the options, logs in, learns the object tree and
 * the lines of business, and divides the tree into shares among the changers, each with its own
 * session. run then gives each changer a thread, in which runChanger takes the next due change and
 * passes it to the method for its kind. Nodes need no lock because each belongs to one changer;
 * the lines and the attribute cache are shared and have a mutex each.
 */
#include "ChangeDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <thread>

#include "ObjTypeID.h"
#include "QELLog.h"
#include "ReqSvrClient.h"
#include "ReqSvrXmit.h"
#include "RpcBindingString.h"
#include "StoreTypes.h"

namespace {
constexpr uint32_t kUnknownId = 0xFFFFFFFFu;
constexpr const char* kAlertPrefix = "GENC/STCR-1/ALRS-";

// State 3 gives "GENC/STCR-1/ALRS-3/T/Desc"; alertOf is the way back.
std::string alertPath(int state) { return kAlertPrefix + std::to_string(state) + "/T/Desc"; }

// The state a link path of the state vocabulary names (1 when it names none).
int alertOf(const std::string& path) {
    if (path.rfind(kAlertPrefix, 0) != 0) return 1;
    // atoi stops at the "/" behind the number. A number outside 1 to 3 counts as state 1, so
    // ALRS-7 gives 1.
    const int n = std::atoi(path.c_str() + std::strlen(kAlertPrefix));
    return n >= 1 && n <= 3 ? n : 1;
}

uint64_t keyOf(const tagSTRUCT_OBJID& id) {
    // The object number goes above the 16 bits of the class number: object 5 of class 3 gives
    // 0x50003. The unsigned casts keep a negative part from spreading its sign into the upper
    // bits.
    return static_cast<uint64_t>(static_cast<uint32_t>(id.objNum)) << 16 | static_cast<uint16_t>(id.classNum);
}
}  // namespace

const char* ChangeDriver::kindName(Kind k) {
    // The order must follow Kind, whose values index this table as well as Counts::made and the
    // weights in runChanger.
    static const char* const names[kKinds] = {"alert states", "priorities", "ownership notes",
                                              "renames",      "creations",  "deletions"};
    return names[k];
}

uint64_t ChangeDriver::Counts::total() const {
    uint64_t n = refused;
    for (uint64_t m : made) n += m;
    return n;
}

ChangeDriver::ChangeDriver(Options options) : m_options(std::move(options)) {}

ChangeDriver::~ChangeDriver() {
    for (auto& c : m_changers)
        if (c->client && c->client->LoggedIn()) c->client->Logout(m_options.user.c_str(), "", "");
}

bool ChangeDriver::check(const Options& o, std::string& why) {
    auto b = RpcBindingString::parse(o.binding);
    if (!b || b->endpoint.empty()) {
        why = "not a binding with an endpoint: " + o.binding;
        return false;
    }
    if (b->protseq == RpcBindingString::kTcp && !b->networkAddress.empty() && b->networkAddress != "127.0.0.1" &&
        b->networkAddress != "localhost") {
        why = "the change driver talks to a server on this machine only";
        return false;
    }
    // Stated as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(o.rate > 0 && o.rate <= kMaxRate)) {
        why = "the rate must be above 0 and at most " + std::to_string(static_cast<int>(kMaxRate)) + " a second";
        return false;
    }
    if (o.count == 0 || o.duration.count() <= 0 || o.maxObjects == 0 || o.callWait.count() <= 0) {
        why = "the count, the duration, the objects to learn and the wait for a call must be above 0";
        return false;
    }
    if (o.changers == 0 || o.changers > kMaxChangers) {
        why = "the changers must be at least 1 and at most " + std::to_string(kMaxChangers);
        return false;
    }
    return true;
}

// The order matters: the first session is needed to learn the objects, the objects tell how many
// shares there are, and only then is it known how many more sessions are worth opening. The final
// share call hands out the nodes, after which no node may move to another changer while run is
// active.
bool ChangeDriver::connect(std::string& why) {
    if (!check(m_options, why)) return false;
    auto b = RpcBindingString::parse(m_options.binding);
    const bool tcp = b->protseq == RpcBindingString::kTcp;
    // Opens a session with its own random sequence, or sets why and returns null.
    auto open = [&](uint32_t seed) -> std::unique_ptr<Changer> {
        auto c = std::make_unique<Changer>();
        c->random.seed(seed);
        c->client = std::make_unique<ReqSvrClient>(nullptr, tcp ? "127.0.0.1" : nullptr,
                                                   tcp ? "ncacn_ip_tcp" : "ncalrpc", 0,
                                                   static_cast<uint32_t>(m_options.callWait.count()), 1);
        c->client->SetEndpoint(b->endpoint);
        if (!c->client->initialize() || !login(*c)) {
            why = "cannot log in to " + m_options.binding + " as " + m_options.user;
            return nullptr;
        }
        return c;
    };
    m_changers.clear();
    auto first = open(m_options.seed);
    if (!first) return false;
    m_changers.push_back(std::move(first));
    std::vector<int> managed;
    if (!learn(*m_changers.front(), managed, why)) return false;
    // The first changer has its seed, so that one changer makes the changes it always made.
    const size_t shares = std::min<size_t>(m_options.changers, share(managed, 0));
    while (m_changers.size() < shares) {
        // Seeds count up from the first: with seed 7, three changers get 7, 8 and 9, so their
        // sequences differ but can be repeated.
        auto c = open(m_options.seed + static_cast<uint32_t>(m_changers.size()));
        if (!c) return false;
        m_changers.push_back(std::move(c));
    }
    share(managed, m_changers.size());
    if (shares < m_options.changers)
        QELLog::Write(2, __FILE__, __LINE__,
                      "ChangeDriver: the objects make " + std::to_string(shares) + " shares: " +
                          std::to_string(shares) + " changers");
    return true;
}

// Returns the number of shares and, when changers is not 0, also fills the node lists of the
// changers. Keeping a whole chain of parents in one share is what lets changeAlertState walk up
// the tree and read siblings without a lock.
size_t ChangeDriver::share(const std::vector<int>& managed, size_t changers) {
    // An object goes with the highest container whose state follows it (its
    // parents up to the first one without a state): those are a share. The
    // shares are numbered first as the objects whose states change come, so
    // that each changer has some of those.
    std::vector<int> top(m_nodes.size()), shareOf(m_nodes.size(), -1);
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        // For a chain A, B, C where A and B have a state, B and C both climb to A. The climb ends
        // at a parent without a state or at -1, the mark of a node without a parent.
        int t = static_cast<int>(i);
        while (m_nodes[t].parent >= 0 && m_nodes[m_nodes[t].parent].managed) t = m_nodes[t].parent;
        top[i] = t;
    }
    size_t shares = 0;
    for (int i : managed)
        if (shareOf[top[i]] < 0) shareOf[top[i]] = static_cast<int>(shares++);
    if (changers == 0) return shares;
    auto owner = [&](int i) -> Changer& {
        if (shareOf[top[i]] < 0) shareOf[top[i]] = static_cast<int>(shares++);
        // Shares are dealt in turn: with 2 changers, shares 0, 2 and 4 go to the first and 1 and 3
        // to the second.
        return *m_changers[static_cast<size_t>(shareOf[top[i]]) % changers];
    };
    for (auto& c : m_changers) {
        c->nodes.clear();
        c->managed.clear();
    }
    // Objects outside each numbered share get new numbers here, so that renames, notes and entries
    // can use them too.
    for (size_t i = 0; i < m_nodes.size(); ++i) owner(static_cast<int>(i)).nodes.push_back(static_cast<int>(i));
    for (int i : managed) owner(i).managed.push_back(i);
    return shares;
}

// The session has no notification endpoint of its own, and the server ends
// such sessions when it probes the consoles: a refused change logs in anew.
bool ChangeDriver::login(Changer& c) {
    int32_t level = 0;
    char* message = nullptr;
    const bool ok = c.client->Login(nullptr, m_options.user.c_str(), m_options.password.c_str(), "", "", &level,
                                    &message, nullptr) == QEL_RET_SUCCESS;
    // The message is freed whether or not the login succeeded.
    ReqSvrClient::Free(message);
    return ok;
}

// Looks up an attribute's number once and remembers it, also when the model lacks it: -1 is
// cached, so the server is not asked again. The lock is held during the server call, which is why
// learn fetches the names beforehand and the running changers only read the cache.
int32_t ChangeDriver::attr(Changer& c, const char* name) {
    std::lock_guard lock(m_attrMutex);
    auto it = m_attrs.find(name);
    if (it != m_attrs.end()) return it->second;
    const uint32_t id = c.client->StringToQELID(name);
    return m_attrs[name] = id == kUnknownId ? -1 : static_cast<int32_t>(id);
}

// Fills m_lines and m_nodes from the server and returns in managed the indexes of the objects
// whose state may be picked. Parents stand before their children in m_nodes, because the tree is
// read level by level.
bool ChangeDriver::learn(Changer& c, std::vector<int>& managed, std::string& why) {
    if (attr(c, "AlertState") < 0) {
        why = "the model has no attribute \"AlertState\"";
        return false;
    }
    m_lobType = static_cast<int32_t>(ObjTypeID::codeToID("LOB"));
    m_noteType = static_cast<int32_t>(ObjTypeID::codeToID("NOTE"));
    m_exceptionType = static_cast<int32_t>(ObjTypeID::codeToID("EXCP"));
    // The children of an object; `standsFor` gets the objects that entries
    // among them stand for (their "LOBL" links).
    auto children = [&](const tagSTRUCT_OBJID& id, std::set<uint64_t>* standsFor = nullptr) {
        std::vector<tagLOB> out;
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        if (c.client->GetChildList(&id, &objects, &links) == QEL_RET_SUCCESS && objects)
            for (uint32_t i = 0; i < objects->count; ++i) {
                tagLOB l{};
                l.id = objects->lobs[i].id;
                l.objTypeID = objects->lobs[i].objTypeID;
                // The name is copied because the list it comes from is released before the lambda
                // returns. The caller owns the copy and must pass each entry through take, which
                // frees it.
                l.name = objects->lobs[i].name ? strdup(objects->lobs[i].name) : nullptr;
                out.push_back(l);
            }
        if (standsFor && links)
            for (uint32_t i = 0; i < links->count; ++i)
                if (links->links[i].linkType && std::string_view(links->links[i].linkType) == "LOBL")
                    standsFor->insert(keyOf(links->links[i].dst));
        QELXmit::release(objects);
        QELXmit::release(links);
        return out;
    };
    auto take = [](tagLOB& l) {
        std::string s = l.name ? l.name : "";
        free(l.name);
        l.name = nullptr;
        return s;
    };
    // The root holds the LOB container and the business container.
    std::deque<int> queue;
    for (tagLOB& top : children({0, 0})) {
        const std::string cid = ObjTypeID(top.objTypeID).asString();
        take(top);
        if (cid == "LOBC") {
            for (tagLOB& line : children(top.id)) {
                if (line.objTypeID == m_lobType) {
                    Line l;
                    l.id = line.id;
                    // Only the LOBL links are wanted here: they fill shown, so that createEntry
                    // does not add an object the line already has.
                    for (tagLOB& entry : children(line.id, &l.shown)) take(entry);
                    m_lines.push_back(std::move(l));
                }
                take(line);
            }
        } else if (cid == "BUSC") {
            for (tagLOB& child : children(top.id)) {
                Node n;
                n.id = child.id;
                n.cid = ObjTypeID(child.objTypeID).asString();
                n.name = take(child);
                m_nodes.push_back(std::move(n));
                queue.push_back(static_cast<int>(m_nodes.size() - 1));
            }
        }
    }
    // The physical tree, breadth first, as far as the bound allows.
    while (!queue.empty() && m_nodes.size() < m_options.maxObjects) {
        // An index and not a reference, since the push_back below may move the nodes in memory.
        const int at = queue.front();
        queue.pop_front();
        for (tagLOB& child : children(m_nodes[at].id)) {
            // The name is taken before the bound is tested, so that the entries past the bound are
            // freed as well. The bound applies from this level down; the objects directly in the
            // business container are taken in any case.
            std::string name = take(child);
            if (m_nodes.size() >= m_options.maxObjects) continue;
            Node n;
            n.id = child.id;
            n.cid = ObjTypeID(child.objTypeID).asString();
            n.name = std::move(name);
            n.parent = at;
            m_nodes.push_back(std::move(n));
            m_nodes[at].children.push_back(static_cast<int>(m_nodes.size() - 1));
            queue.push_back(static_cast<int>(m_nodes.size() - 1));
        }
    }
    // An object whose state we change must be able to show why: its exceptions
    // page lists the exceptions of its matrix, so where the model gives objects
    // matrices only those are picked (their parents still follow them).
    std::vector<int> explainable;
    for (Node& n : m_nodes) {
        tagQELVARIANT* v = nullptr;
        // An object counts as managed when the server returns a value for its AlertState. The
        // state read here is the starting point for changeAlertState, which compares against
        // n.alert and does not ask the server again.
        if (c.client->FindObjAttr(&n.id, attr(c, "AlertState"), &v) == QEL_RET_SUCCESS && v) {
            n.managed = true;
            managed.push_back(static_cast<int>(&n - m_nodes.data()));
            if (auto s = ReqSvrXmit::value(*v)) n.alert = alertOf(s->s);
            if (hasMatrix(c, n.id)) explainable.push_back(managed.back());
        }
        QELXmit::release(v);
    }
    // This narrows only the list to pick from. The managed flags stay, so parents without a matrix
    // still take the worst state below them.
    if (!explainable.empty()) managed = std::move(explainable);
    // Every attribute its changes set, now: the changers then only look them up.
    for (const char* name : {"EXCP_NAME", "EXCP_CD", "Priority", "nEXCH", "Type", "Status", "UserID", "Subject",
                             "CreatorObjID", "CreatorCID", "LinkedCID"})
        attr(c, name);
    if (managed.empty()) {
        why = "the model has no business container with objects below it";
        return false;
    }
    QELLog::Write(1, __FILE__, __LINE__,
                  "ChangeDriver: " + std::to_string(m_nodes.size()) + " objects and " + std::to_string(m_lines.size()) +
                      " lines of business to change");
    return true;
}

bool ChangeDriver::hasMatrix(Changer& c, const tagSTRUCT_OBJID& id) {
    if (attr(c, "ExceptionMatrix") < 0) return false;
    tagQELVARIANT* v = nullptr;
    bool has = false;
    if (c.client->FindObjAttr(&id, attr(c, "ExceptionMatrix"), &v) == QEL_RET_SUCCESS && v)
        if (auto s = ReqSvrXmit::value(*v)) {
            // "<link>/<owner>/PRMX-<n>/T": a matrix numbered 0 is none.
            const size_t at = s->s.find("/PRMX-");
            // The eight characters compared include the closing slash, so "/PRMX-0/" is none while
            // "/PRMX-12/" counts as a matrix.
            has = at != std::string::npos && s->s.compare(at, 8, "/PRMX-0/") != 0;
        }
    QELXmit::release(v);
    return has;
}

bool ChangeDriver::setAttr(Changer& c, const tagSTRUCT_OBJID& id, int32_t attrId, const tagQELVARIANT& value) {
    // An attribute the model lacks has the number -1 and fails here without a call to the server.
    if (attrId < 0) return false;
    tagQELVFIELD field{attrId, const_cast<tagQELVARIANT*>(&value)};
    return c.client->SetObjAttr(&id, &field, 0) == QEL_RET_SUCCESS;
}

bool ChangeDriver::setText(Changer& c, const tagSTRUCT_OBJID& id, int32_t attrId, const std::string& text,
                           int type) {
    tagQELVARIANT v{};
    ReqSvrXmit::fill(v, StoreValue::ofText(text, type));
    const bool ok = setAttr(c, id, attrId, v);
    // Cleared only after the call, because the field passed to the server points at v, and on
    // failure too.
    QELXmit::clear(v);
    return ok;
}

// Gives one object a new state with an exception that explains it, then carries the effect up to
// its parents. Each local state is set only after the server took the change, so a refusal leaves
// n.alert at the last accepted state.
bool ChangeDriver::changeAlertState(Changer& c) {
    Node& n = m_nodes[c.managed[c.pick(c.managed.size())]];
    int state = 1 + c.pick(3);
    // A state equal to the present one moves on to the next, so that there is a real change: 1
    // becomes 2, 2 becomes 3 and 3 becomes 1.
    if (state == n.alert) state = state % 3 + 1;
    if (!setText(c, n.id, attr(c, "AlertState"), alertPath(state), StoreValue::LinkAttr)) return false;
    n.alert = state;
    if (!explain(c, n, state == 3 ? "Threshold exceeded on " + n.name : "Warning raised on " + n.name)) return false;
    // Up the tree: each container takes the worst state of its children.
    for (int p = n.parent; p >= 0 && m_nodes[p].managed; p = m_nodes[p].parent) {
        int worst = 1, cause = -1;
        // The strict comparison names the first child with the worst state as the cause. With
        // children in states 2, 3 and 3 the parent takes 3 and names the second.
        for (int child : m_nodes[p].children)
            if (m_nodes[child].alert > worst) {
                worst = m_nodes[child].alert;
                cause = child;
            }
        // A parent whose state stays the same cannot alter those above it, so the walk ends. If
        // one child goes from 3 to 1 while another is at 3, nothing is written.
        if (worst == m_nodes[p].alert) break;
        if (!setText(c, m_nodes[p].id, attr(c, "AlertState"), alertPath(worst), StoreValue::LinkAttr)) return false;
        m_nodes[p].alert = worst;
        // No cause is left only when worst is 1, and explain then removes the exception without
        // using the text.
        const std::string below = cause >= 0 ? m_nodes[cause].name : std::string();
        if (!explain(c, m_nodes[p], (worst == 3 ? "Red below it: " : "Yellow below it: ") + below)) return false;
    }
    return true;
}

// Keeps at most one exception of ours per object in step with n.alert, so n.alert must be set
// before the call. State 1 deletes it, state 2 or 3 creates it or rewrites the one there. A
// classNum of 0 in n.event means that there is none.
bool ChangeDriver::explain(Changer& c, Node& n, const std::string& why) {
    // A model without exceptions: nothing to carry.
    if (!m_exceptionType || attr(c, "EXCP_CD") < 0 || attr(c, "AlertState") < 0) return true;
    if (n.alert <= 1) {
        if (!n.event.classNum) return true;
        // The id is cleared only after the server deleted the object, so a refused deletion can be
        // tried again at a later change to state 1.
        if (c.client->DeleteObj(&n.event) != QEL_RET_SUCCESS) return false;
        n.event = {};
        return true;
    }
    // The order counts: the first value also names the new object, and the last one is the one
    // left out of the update below.
    const Values values = {
        {"EXCP_NAME", StoreValue::ofText(n.alert == 3 ? "DEMO-RED" : "DEMO-YELLOW")},
        {"EXCP_CD", StoreValue::ofText(why)},
        {"AlertState", StoreValue::ofLong(n.alert, StoreValue::ULong)},
        {"Priority", StoreValue::ofLong(n.alert == 3 ? 2 : 3, StoreValue::ULong)},
        {"nEXCH", StoreValue::ofLong(1, StoreValue::Long)}};
    if (!n.event.classNum) return createAttached(c, n, values[0].second.s, m_exceptionType, values, n.event);
    // Ours already: it now says why the object has its new state (its count
    // of occurrences stays one, and is not sent again).
    Fields fields(*this, c, Values(values.begin(), values.end() - 1));
    bool ok = true;
    // A refused field does not keep the others from being sent, but the change as a whole then
    // counts as failed.
    for (const tagQELVFIELD& f : fields.fields)
        if (c.client->SetObjAttr(&n.event, &f, 0) != QEL_RET_SUCCESS) ok = false;
    return ok;
}

// Builds the field list of a call from names and values, skipping attributes the model lacks. The
// variants get their full number at once, because the fields hold pointers to them and a growing
// vector would move them.
ChangeDriver::Fields::Fields(ChangeDriver& driver, Changer& c, const Values& values) : variants(values.size()) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t id = driver.attr(c, values[i].first);
        if (id < 0) continue;
        ReqSvrXmit::fill(variants[i], values[i].second);
        fields.push_back({id, &variants[i]});
    }
}

ChangeDriver::Fields::~Fields() {
    for (auto& v : variants) QELXmit::clear(v);
}

// Creates an object linked from n by "ATRC", used for both exceptions and ownership notes. The
// fields must live until CreateObj returns, since fv points into them. made is written only on
// success, so the caller's id stays as it was after a refusal.
bool ChangeDriver::createAttached(Changer& c, const Node& n, const std::string& name, int32_t type,
                                  const Values& values, tagSTRUCT_OBJID& made) {
    Fields fields(*this, c, values);
    tagQELVFIELDV fv{static_cast<uint32_t>(fields.fields.size()), fields.fields.data()};
    tagLINKARG owner{const_cast<char*>("ATRC"), n.id, StoreLinkArg::NewIsDestination, LinkParent};
    tagLINKARGV args{1, &owner};
    tagSTRUCT_OBJID obj{};
    if (c.client->CreateObj(name.c_str(), type, &fv, &args, nullptr, &obj) != QEL_RET_SUCCESS) return false;
    made = obj;
    return true;
}

bool ChangeDriver::changePriority(Changer& c) {
    const Node& n = m_nodes[c.managed[c.pick(c.managed.size())]];
    // The priority is not kept locally, so the same value may be written twice in a row.
    return setText(c, n.id, attr(c, "Priority"), "GENC/STCR-1/OPRI-" + std::to_string(1 + c.pick(6)) + "/T/Priority",
                   StoreValue::LinkAttr);
}

// Either takes an object by attaching a note or gives one back by deleting the note. Candidates
// are objects of this changer in state 2 or 3 without a note of ours; a holder stays one even
// after its state returns to 1. With both at hand a draw decides, with only holders a note goes,
// and with neither the method returns false without a call.
bool ChangeDriver::changeOwnership(Changer& c) {
    std::vector<int> holders, candidates;
    for (int i : c.nodes) {
        if (m_nodes[i].note.classNum) holders.push_back(i);
        else if (m_nodes[i].alert >= 2) candidates.push_back(i);
    }
    // The server keeps the object's "HasOwnershipNote" with its notes.
    if (!holders.empty() && (candidates.empty() || c.pick(2) == 0)) {
        // Given back: the note goes.
        Node& n = m_nodes[holders[c.pick(holders.size())]];
        if (c.client->DeleteObj(&n.note) != QEL_RET_SUCCESS) return false;
        n.note = {};
        return true;
    }
    if (candidates.empty()) return false;
    Node& n = m_nodes[candidates[c.pick(candidates.size())]];
    const Values values = {
        {"Type", StoreValue::ofText("Ownership")},
        {"Status", StoreValue::ofText("Open")},
        {"UserID", StoreValue::ofText(m_options.user)},
        {"Subject", StoreValue::ofText("Taken by " + m_options.user)},
        {"CreatorObjID", StoreValue::ofLong(n.id.objNum, StoreValue::ULong)},
        {"CreatorCID", StoreValue::ofText(n.cid)}};
    tagSTRUCT_OBJID note{};
    if (!createAttached(c, n, "Note", m_noteType, values, note)) return false;
    // The id is kept because it marks the object as a holder and is what the later deletion needs.
    n.note = note;
    return true;
}

bool ChangeDriver::changeName(Changer& c) {
    Node& n = m_nodes[c.nodes[c.pick(c.nodes.size())]];
    // The name alternates: "Desk" becomes "Desk *" and the next time "Desk" again. n.name keeps
    // the learned name throughout, and renamed flips only when the server agreed.
    const std::string name = n.renamed ? n.name : n.name + " *";
    if (c.client->RenameObj(&n.id, name.c_str()) != QEL_RET_SUCCESS) return false;
    n.renamed = !n.renamed;
    return true;
}

bool ChangeDriver::createEntry(Changer& c) {
    std::unique_lock<std::mutex> lock(m_linesMutex);
    if (m_lines.empty()) return false;
    // A line with room for one more of ours, and an object it does not show
    // yet; where none is found, one of ours goes instead.
    for (int tries = 0; tries < 8; ++tries) {
        const size_t at = static_cast<size_t>(c.pick(m_lines.size()));
        Line& line = m_lines[at];
        if (line.ours >= kMaxEntriesPerLine) continue;
        const Node& target = m_nodes[c.nodes[c.pick(c.nodes.size())]];
        const uint64_t key = keyOf(target.id);
        // The insert both tests and reserves: if the line already shows the object, the draw is
        // wasted and the next try begins. Together with the count it is done under the lock, so
        // two changers cannot overfill a line.
        if (!line.shown.insert(key).second) continue;
        ++line.ours;
        const tagSTRUCT_OBJID lineId = line.id;
        // The lock is released before the server call so that other changers need not wait for it.
        // From here on only the copied lineId is used, not the line.
        lock.unlock();
        tagLINKARG links[2] = {{const_cast<char*>("LOBC"), lineId, StoreLinkArg::NewIsDestination, LinkContainment},
                               {const_cast<char*>("LOBL"), target.id, StoreLinkArg::NewIsSource, 4}};
        tagLINKARGV args{2, links};
        Fields fields(*this, c, {{"LinkedCID", StoreValue::ofText(target.cid)}});
        tagQELVFIELDV fv{static_cast<uint32_t>(fields.fields.size()), fields.fields.data()};
        tagSTRUCT_OBJID entry{};
        if (c.client->CreateObj(target.name.c_str(), m_lobType, &fv, &args, nullptr, &entry) != QEL_RET_SUCCESS) {
            // Undoes the reservation, so that the room and the object become available again.
            forget(at, key);
            return false;
        }
        c.entries.push_back({entry, at, key});
        return true;
    }
    // deleteEntry locks the same mutex through forget, so the lock must be gone before it is
    // called.
    lock.unlock();
    // The lines are full of other changers' entries: a rename instead.
    return c.entries.empty() ? changeName(c) : deleteEntry(c);
}

// Takes m_linesMutex itself, so the caller must not hold it. It is meant for a key that
// createEntry reserved; another one would make the count wrong.
void ChangeDriver::forget(size_t line, uint64_t shows) {
    std::lock_guard<std::mutex> lock(m_linesMutex);
    m_lines[line].shown.erase(shows);
    --m_lines[line].ours;
}

bool ChangeDriver::deleteEntry(Changer& c) {
    if (c.entries.empty()) return createEntry(c);
    const size_t i = static_cast<size_t>(c.pick(c.entries.size()));
    // A copy, because the erase below would leave a reference pointing at another entry. c.entries
    // holds only what this changer created, so entries that were there before the run are never
    // deleted.
    const Changer::Entry entry = c.entries[i];
    c.entries.erase(c.entries.begin() + static_cast<std::ptrdiff_t>(i));
    forget(entry.line, entry.shows);
    return c.client->DeleteObj(&entry.id) == QEL_RET_SUCCESS;
}

bool ChangeDriver::change(Changer& c, Kind k) {
    switch (k) {
    case AlertState: return changeAlertState(c);
    case Priority: return changePriority(c);
    case OwnershipNote: return changeOwnership(c);
    case Rename: return changeName(c);
    case Creation: return createEntry(c);
    case Deletion: return deleteEntry(c);
    default: return false;
    }
}

// Returns zero counts when there is no changer or no object. Start time and counter are set before
// the first thread starts, since all changers reckon their due times from them.
ChangeDriver::Counts ChangeDriver::run() {
    Counts counts;
    if (m_changers.empty() || m_nodes.empty()) return counts;
    m_start = std::chrono::steady_clock::now();
    m_next = 0;
    m_ended = false;
    // One changer makes its changes on the caller's thread.
    std::vector<std::thread> others;
    for (size_t i = 1; i < m_changers.size(); ++i) others.emplace_back([this, i] { runChanger(*m_changers[i]); });
    runChanger(*m_changers.front());
    // The counts are added up only after the join, when no thread writes to them any more, so they
    // need no lock.
    for (std::thread& t : others) t.join();
    for (const auto& c : m_changers) {
        for (int k = 0; k < kKinds; ++k) counts.made[k] += c->counts.made[k];
        counts.refused += c->counts.refused;
    }
    return counts;
}

// Takes the next change due until the run ends; a change that the server
// refuses logs in anew, and so many in a row end the whole run.
void ChangeDriver::runChanger(Changer& c) {
    // As many entries go as come: the lines of business keep their size.
    std::discrete_distribution<int> kinds({35, 15, 10, 16, 12, 12});
    using Clock = std::chrono::steady_clock;
    const auto end = m_start + m_options.duration;
    const auto step = std::chrono::duration<double>(1.0 / m_options.rate);
    c.counts = {};
    uint64_t failures = 0;
    auto over = [this] { return m_stop || m_ended; };
    while (!over()) {
        // The counter is shared, so the rate and the count hold for all changers together and not
        // for each.
        const uint64_t i = m_next++;
        if (i >= m_options.count) break;
        // Change i is due i/rate seconds after the start: at 4 a second, number 6 is due after 1.5
        // seconds. Reckoning from the start keeps delays from adding up, and a changer that is
        // late goes on without sleeping until it has caught up.
        const auto due = m_start + std::chrono::duration_cast<Clock::duration>(step * static_cast<double>(i));
        // With 4 a second for 10 seconds, number 40 would fall due at the very end and is not
        // made, which leaves numbers 0 to 39.
        if (due >= end) break;
        while (!over() && Clock::now() < due)
            std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(100)));
        if (over()) break;
        const auto k = static_cast<Kind>(kinds(c.random));
        if (change(c, k)) {
            // The drawn kind is counted, also when createEntry or deleteEntry did something else
            // in its place.
            ++c.counts.made[k];
            failures = 0;
        } else {
            ++c.counts.refused;
            login(c);
            // Only failures in a row within this changer count, as a success sets them back to 0.
            // Setting m_ended makes the other changers stop too.
            if (++failures == kMaxFailuresInARow) {
                QELLog::Write(3, __FILE__, __LINE__, "ChangeDriver: the server accepts no more changes; stopping");
                m_ended = true;
            }
        }
    }
}
