#include "ChangeDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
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

std::string alertPath(int state) { return kAlertPrefix + std::to_string(state) + "/T/Desc"; }

// The state a link path of the state vocabulary names (1 when it names none).
int alertOf(const std::string& path) {
    if (path.rfind(kAlertPrefix, 0) != 0) return 1;
    const int n = std::atoi(path.c_str() + std::strlen(kAlertPrefix));
    return n >= 1 && n <= 3 ? n : 1;
}
}  // namespace

const char* ChangeDriver::kindName(Kind k) {
    static const char* const names[kKinds] = {"alert states", "priorities", "ownership notes",
                                              "renames",      "creations",  "deletions"};
    return names[k];
}

uint64_t ChangeDriver::Counts::total() const {
    uint64_t n = refused;
    for (uint64_t m : made) n += m;
    return n;
}

ChangeDriver::ChangeDriver(Options options) : m_options(std::move(options)), m_random(m_options.seed) {}

ChangeDriver::~ChangeDriver() {
    if (m_client && m_client->LoggedIn()) m_client->Logout(m_options.user.c_str(), "", "");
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
    if (!(o.rate > 0 && o.rate <= kMaxRate)) {
        why = "the rate must be above 0 and at most " + std::to_string(static_cast<int>(kMaxRate)) + " a second";
        return false;
    }
    if (o.count == 0 || o.duration.count() <= 0 || o.maxObjects == 0 || o.callWait.count() <= 0) {
        why = "the count, the duration, the objects to learn and the wait for a call must be above 0";
        return false;
    }
    return true;
}

bool ChangeDriver::connect(std::string& why) {
    if (!check(m_options, why)) return false;
    auto b = RpcBindingString::parse(m_options.binding);
    const bool tcp = b->protseq == RpcBindingString::kTcp;
    m_client = std::make_unique<ReqSvrClient>(nullptr, tcp ? "127.0.0.1" : nullptr, tcp ? "ncacn_ip_tcp" : "ncalrpc",
                                              0, static_cast<uint32_t>(m_options.callWait.count()), 1);
    m_client->SetEndpoint(b->endpoint);
    if (!m_client->initialize() || !login()) {
        why = "cannot log in to " + m_options.binding + " as " + m_options.user;
        return false;
    }
    return learn(why);
}

// The session has no notification endpoint of its own, and the server ends
// such sessions when it probes the consoles: a refused change logs in anew.
bool ChangeDriver::login() {
    int32_t level = 0;
    char* message = nullptr;
    const bool ok = m_client->Login(nullptr, m_options.user.c_str(), m_options.password.c_str(), "", "", &level,
                                    &message, nullptr) == QEL_RET_SUCCESS;
    ReqSvrClient::Free(message);
    return ok;
}

int32_t ChangeDriver::attr(const char* name) {
    auto it = m_attrs.find(name);
    if (it != m_attrs.end()) return it->second;
    const uint32_t id = m_client->StringToQELID(name);
    return m_attrs[name] = id == kUnknownId ? -1 : static_cast<int32_t>(id);
}

bool ChangeDriver::learn(std::string& why) {
    if (attr("AlertState") < 0) {
        why = "the model has no attribute \"AlertState\"";
        return false;
    }
    m_lobType = static_cast<int32_t>(ObjTypeID::codeToID("LOB"));
    m_noteType = static_cast<int32_t>(ObjTypeID::codeToID("NOTE"));
    m_exceptionType = static_cast<int32_t>(ObjTypeID::codeToID("EXCP"));
    auto children = [&](const tagSTRUCT_OBJID& id) {
        std::vector<tagLOB> out;
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        if (m_client->GetChildList(&id, &objects, &links) == QEL_RET_SUCCESS && objects)
            for (uint32_t i = 0; i < objects->count; ++i) {
                tagLOB l{};
                l.id = objects->lobs[i].id;
                l.objTypeID = objects->lobs[i].objTypeID;
                l.name = objects->lobs[i].name ? strdup(objects->lobs[i].name) : nullptr;
                out.push_back(l);
            }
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
                if (line.objTypeID == m_lobType) m_lines.push_back(line.id);
                take(line);
            }
        } else if (cid == "BUSC") {
            for (tagLOB& c : children(top.id)) {
                Node n;
                n.id = c.id;
                n.cid = ObjTypeID(c.objTypeID).asString();
                n.name = take(c);
                m_nodes.push_back(std::move(n));
                queue.push_back(static_cast<int>(m_nodes.size() - 1));
            }
        }
    }
    // The physical tree, breadth first, as far as the bound allows.
    while (!queue.empty() && m_nodes.size() < m_options.maxObjects) {
        const int at = queue.front();
        queue.pop_front();
        for (tagLOB& c : children(m_nodes[at].id)) {
            std::string name = take(c);
            if (m_nodes.size() >= m_options.maxObjects) continue;
            Node n;
            n.id = c.id;
            n.cid = ObjTypeID(c.objTypeID).asString();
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
        if (m_client->FindObjAttr(&n.id, attr("AlertState"), &v) == QEL_RET_SUCCESS && v) {
            n.managed = true;
            m_managed.push_back(static_cast<int>(&n - m_nodes.data()));
            if (auto s = ReqSvrXmit::value(*v)) n.alert = alertOf(s->s);
            if (hasMatrix(n.id)) explainable.push_back(m_managed.back());
        }
        QELXmit::release(v);
    }
    if (!explainable.empty()) m_managed = std::move(explainable);
    if (m_managed.empty()) {
        why = "the model has no business container with objects below it";
        return false;
    }
    QELLog::Write(1, __FILE__, __LINE__,
                  "ChangeDriver: " + std::to_string(m_nodes.size()) + " objects and " + std::to_string(m_lines.size()) +
                      " lines of business to change");
    return true;
}

bool ChangeDriver::hasMatrix(const tagSTRUCT_OBJID& id) {
    if (attr("ExceptionMatrix") < 0) return false;
    tagQELVARIANT* v = nullptr;
    bool has = false;
    if (m_client->FindObjAttr(&id, attr("ExceptionMatrix"), &v) == QEL_RET_SUCCESS && v)
        if (auto s = ReqSvrXmit::value(*v)) {
            // "<link>/<owner>/PRMX-<n>/T": a matrix numbered 0 is none.
            const size_t at = s->s.find("/PRMX-");
            has = at != std::string::npos && s->s.compare(at, 8, "/PRMX-0/") != 0;
        }
    QELXmit::release(v);
    return has;
}

bool ChangeDriver::setAttr(const tagSTRUCT_OBJID& id, int32_t attrId, const tagQELVARIANT& value) {
    if (attrId < 0) return false;
    tagQELVFIELD field{attrId, const_cast<tagQELVARIANT*>(&value)};
    return m_client->SetObjAttr(&id, &field, 0) == QEL_RET_SUCCESS;
}

bool ChangeDriver::setText(const tagSTRUCT_OBJID& id, int32_t attrId, const std::string& text, int type) {
    tagQELVARIANT v{};
    ReqSvrXmit::fill(v, StoreValue::ofText(text, type));
    const bool ok = setAttr(id, attrId, v);
    QELXmit::clear(v);
    return ok;
}

bool ChangeDriver::changeAlertState() {
    Node& n = m_nodes[m_managed[pick(m_managed.size())]];
    int state = 1 + pick(3);
    if (state == n.alert) state = state % 3 + 1;
    if (!setText(n.id, attr("AlertState"), alertPath(state), StoreValue::LinkAttr)) return false;
    n.alert = state;
    if (!explain(n, state == 3 ? "Threshold exceeded on " + n.name : "Warning raised on " + n.name)) return false;
    // Up the tree: each container takes the worst state of its children.
    for (int p = n.parent; p >= 0 && m_nodes[p].managed; p = m_nodes[p].parent) {
        int worst = 1, cause = -1;
        for (int c : m_nodes[p].children)
            if (m_nodes[c].alert > worst) {
                worst = m_nodes[c].alert;
                cause = c;
            }
        if (worst == m_nodes[p].alert) break;
        if (!setText(m_nodes[p].id, attr("AlertState"), alertPath(worst), StoreValue::LinkAttr)) return false;
        m_nodes[p].alert = worst;
        const std::string below = cause >= 0 ? m_nodes[cause].name : std::string();
        if (!explain(m_nodes[p], (worst == 3 ? "Red below it: " : "Yellow below it: ") + below)) return false;
    }
    return true;
}

bool ChangeDriver::explain(Node& n, const std::string& why) {
    // A model without exceptions: nothing to carry.
    if (!m_exceptionType || attr("EXCP_CD") < 0 || attr("AlertState") < 0) return true;
    if (n.alert <= 1) {
        if (!n.event.classNum) return true;
        if (m_client->DeleteObj(&n.event) != QEL_RET_SUCCESS) return false;
        n.event = {};
        return true;
    }
    const Values values = {
        {"EXCP_NAME", StoreValue::ofText(n.alert == 3 ? "DEMO-RED" : "DEMO-YELLOW")},
        {"EXCP_CD", StoreValue::ofText(why)},
        {"AlertState", StoreValue::ofLong(n.alert, StoreValue::ULong)},
        {"Priority", StoreValue::ofLong(n.alert == 3 ? 2 : 3, StoreValue::ULong)},
        {"nEXCH", StoreValue::ofLong(1, StoreValue::Long)}};
    if (!n.event.classNum) return createAttached(n, values[0].second.s, m_exceptionType, values, n.event);
    // Ours already: it now says why the object has its new state.
    Fields fields(*this, values);
    bool ok = true;
    for (const tagQELVFIELD& f : fields.fields)
        if (m_client->SetObjAttr(&n.event, &f, 0) != QEL_RET_SUCCESS) ok = false;
    return ok;
}

ChangeDriver::Fields::Fields(ChangeDriver& driver, const Values& values) : variants(values.size()) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t id = driver.attr(values[i].first);
        if (id < 0) continue;
        ReqSvrXmit::fill(variants[i], values[i].second);
        fields.push_back({id, &variants[i]});
    }
}

ChangeDriver::Fields::~Fields() {
    for (auto& v : variants) QELXmit::clear(v);
}

bool ChangeDriver::createAttached(const Node& n, const std::string& name, int32_t type, const Values& values,
                                  tagSTRUCT_OBJID& made) {
    Fields fields(*this, values);
    tagQELVFIELDV fv{static_cast<uint32_t>(fields.fields.size()), fields.fields.data()};
    tagLINKARG owner{const_cast<char*>("ATRC"), n.id, StoreLinkArg::NewIsDestination, LinkParent};
    tagLINKARGV args{1, &owner};
    tagSTRUCT_OBJID obj{};
    if (m_client->CreateObj(name.c_str(), type, &fv, &args, nullptr, &obj) != QEL_RET_SUCCESS) return false;
    made = obj;
    return true;
}

bool ChangeDriver::changePriority() {
    const Node& n = m_nodes[m_managed[pick(m_managed.size())]];
    return setText(n.id, attr("Priority"), "GENC/STCR-1/OPRI-" + std::to_string(1 + pick(6)) + "/T/Priority",
                   StoreValue::LinkAttr);
}

bool ChangeDriver::changeOwnership() {
    std::vector<int> holders, candidates;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].note.classNum) holders.push_back(static_cast<int>(i));
        else if (m_nodes[i].alert >= 2) candidates.push_back(static_cast<int>(i));
    }
    tagQELVARIANT flag{};
    if (!holders.empty() && (candidates.empty() || pick(2) == 0)) {
        // Given back: the note goes, and the flag with it.
        Node& n = m_nodes[holders[pick(holders.size())]];
        if (m_client->DeleteObj(&n.note) != QEL_RET_SUCCESS) return false;
        n.note = {};
        ReqSvrXmit::fill(flag, StoreValue::ofLong(0, StoreValue::Byte));
        return setAttr(n.id, attr("HasOwnershipNote"), flag);
    }
    if (candidates.empty()) return false;
    Node& n = m_nodes[candidates[pick(candidates.size())]];
    const Values values = {
        {"Type", StoreValue::ofText("Ownership")},
        {"Status", StoreValue::ofText("Open")},
        {"UserID", StoreValue::ofText(m_options.user)},
        {"Subject", StoreValue::ofText("Taken by " + m_options.user)},
        {"CreatorObjID", StoreValue::ofLong(n.id.objNum, StoreValue::ULong)},
        {"CreatorCID", StoreValue::ofText(n.cid)}};
    tagSTRUCT_OBJID note{};
    if (!createAttached(n, "Note", m_noteType, values, note)) return false;
    n.note = note;
    ReqSvrXmit::fill(flag, StoreValue::ofLong(1, StoreValue::Byte));
    return setAttr(n.id, attr("HasOwnershipNote"), flag);
}

bool ChangeDriver::changeName() {
    Node& n = m_nodes[pick(m_nodes.size())];
    const std::string name = n.renamed ? n.name : n.name + " *";
    if (m_client->RenameObj(&n.id, name.c_str()) != QEL_RET_SUCCESS) return false;
    n.renamed = !n.renamed;
    return true;
}

bool ChangeDriver::createEntry() {
    if (m_lines.empty()) return false;
    const tagSTRUCT_OBJID line = m_lines[pick(m_lines.size())];
    const Node& target = m_nodes[pick(m_nodes.size())];
    tagLINKARG links[2] = {{const_cast<char*>("LOBC"), line, StoreLinkArg::NewIsDestination, LinkContainment},
                           {const_cast<char*>("LOBL"), target.id, StoreLinkArg::NewIsSource, 4}};
    tagLINKARGV args{2, links};
    tagSTRUCT_OBJID entry{};
    if (m_client->CreateObj(target.name.c_str(), m_lobType, nullptr, &args, nullptr, &entry) != QEL_RET_SUCCESS)
        return false;
    m_entries.push_back(entry);
    return true;
}

bool ChangeDriver::deleteEntry() {
    if (m_entries.empty()) return createEntry();
    const size_t i = static_cast<size_t>(pick(m_entries.size()));
    const tagSTRUCT_OBJID entry = m_entries[i];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    return m_client->DeleteObj(&entry) == QEL_RET_SUCCESS;
}

bool ChangeDriver::change(Kind k) {
    switch (k) {
    case AlertState: return changeAlertState();
    case Priority: return changePriority();
    case OwnershipNote: return changeOwnership();
    case Rename: return changeName();
    case Creation: return createEntry();
    case Deletion: return deleteEntry();
    default: return false;
    }
}

ChangeDriver::Counts ChangeDriver::run() {
    Counts counts;
    if (!m_client || m_nodes.empty()) return counts;
    std::discrete_distribution<int> kinds({35, 15, 10, 15, 15, 10});
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + m_options.duration;
    const auto step = std::chrono::duration<double>(1.0 / m_options.rate);
    uint64_t failures = 0;
    for (uint64_t i = 0; i < m_options.count && !m_stop; ++i) {
        const auto due = start + std::chrono::duration_cast<Clock::duration>(step * static_cast<double>(i));
        if (due >= end) break;
        while (!m_stop && Clock::now() < due)
            std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(100)));
        if (m_stop) break;
        const auto k = static_cast<Kind>(kinds(m_random));
        if (change(k)) {
            ++counts.made[k];
            failures = 0;
        } else {
            ++counts.refused;
            login();
            if (++failures == kMaxFailuresInARow) {
                QELLog::Write(3, __FILE__, __LINE__, "ChangeDriver: the server accepts no more changes; stopping");
                break;
            }
        }
    }
    return counts;
}
