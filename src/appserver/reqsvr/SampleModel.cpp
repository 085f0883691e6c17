#include "SampleModel.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MetaSchema.h"
#include "ReqSvrStore.h"

namespace {
StoreValue L(int64_t v) { return StoreValue::ofLong(v); }
StoreValue S(int64_t v) { return StoreValue::ofLong(v, StoreValue::Short); }
StoreValue T(const char* v) { return StoreValue::ofText(v); }
StoreValue T(const std::string& v) { return StoreValue::ofText(v); }

struct ClassDef {
    const char* cid;
    int cno;
    const char* name;
    const char* display;
    int flags;
};

constexpr ClassDef kClasses[] = {
    {"ROOT", 0, "root", "Root", 0},
    {"LOBC", 1, "lobc", "LOB Views", 0},
    {"LOB", 2, "lob", "Line of Business", 0},
    {"BUSC", 3, "busc", "Business Container", 0},
    {"PHYC", 4, "phyc", "Physical Container", 0},
    {"MVSS", 10, "mvss", "MVS System", 0},
    {"ASID", 11, "asid", "Address Space", 0},
    {"CICS", 12, "cics", "CICS Region", 0},
    {"CTRN", 13, "ctrn", "CICS Transaction", 0},
    {"DSET", 14, "dset", "Dataset", 0},
    {"BCYC", 15, "bcyc", "Batch Cycle", 0},
    {"BJOB", 16, "bjob", "Batch Job", 0},
    {"UNXH", 17, "unxh", "Unix Host", 0},
};

// Attribute types: id, name, SQL type, default size.
struct AttrTypeDef {
    int id;
    const char* name;
    const char* sqlType;
    int size;
};
constexpr AttrTypeDef kAttrTypes[] = {
    {1, "int", "int", 4}, {2, "varchar", "varchar", 255}, {3, "float", "float", 8},
    {4, "datetime", "datetime", 8}, {5, "link", "varchar", 255}, {6, "linkv", "varchar", 255}};

// Class attributes beyond the four shared ones: class, id, name, type.
struct AttrDef {
    const char* cid;
    int id;
    const char* name;
    int type;
};
constexpr AttrDef kClassAttrs[] = {
    {"MVSS", 10, "smf_id", 2},   {"MVSS", 11, "sysplex", 2},    {"MVSS", 12, "cpu_busy", 3},
    {"ASID", 20, "jobname", 2},  {"ASID", 21, "asid", 1},       {"ASID", 22, "cpu_percent", 3},
    {"CICS", 30, "applid", 2},   {"CICS", 31, "release", 2},    {"CICS", 32, "max_tasks", 1},
    {"CTRN", 40, "tran_id", 2},  {"CTRN", 41, "program", 2},    {"CTRN", 42, "tran_count", 1},
    {"DSET", 50, "volume", 2},   {"DSET", 51, "dsorg", 2},      {"DSET", 52, "used_tracks", 1},
    {"BCYC", 60, "schedule", 2}, {"BCYC", 61, "start_time", 2},
    {"BJOB", 70, "job_class", 2}, {"BJOB", 71, "return_code", 1},
    {"UNXH", 80, "hostname", 2}, {"UNXH", 81, "os_level", 2},   {"UNXH", 82, "cpu_percent", 3},
};
constexpr int kStaticIcon = 90;
constexpr int kStaticAlertState = 91;

// Permitted containment below each class.
constexpr std::pair<const char*, const char*> kContainment[] = {
    {"ROOT", "LOBC"}, {"ROOT", "PHYC"}, {"LOBC", "LOB"},  {"LOB", "BUSC"},  {"PHYC", "PHYC"},
    {"PHYC", "MVSS"}, {"PHYC", "UNXH"}, {"MVSS", "ASID"}, {"MVSS", "CICS"}, {"MVSS", "DSET"},
    {"MVSS", "BCYC"}, {"CICS", "CTRN"}, {"BCYC", "BJOB"}};
// Business containers refer to physical objects.
constexpr const char* kMemberClasses[] = {"MVSS", "CICS", "CTRN", "DSET", "BCYC", "BJOB", "UNXH"};

class Builder {
public:
    explicit Builder(ReqSvrStore& s) : store(s) {}
    ReqSvrStore& store;
    uint32_t seed = 12345;

    int next(int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    }

    StoreObjId add(StoreObjId parent, const char* cid, const std::string& name,
                   std::vector<StoreField> fields = {}) {
        fields.push_back({SampleModel::AttrDescription, T(std::string(cid) + " " + name)});
        fields.push_back({SampleModel::AttrAlertState, L(1 + (next(10) == 0 ? 1 : 0))});
        fields.push_back({SampleModel::AttrStatus, T(next(8) == 0 ? "Degraded" : "Active")});
        auto id = store.createObj(name, cid, fields, {StoreLinkArg{"CONT", parent, StoreLinkArg::NewIsDestination, LinkContainment}});
        if (!id) throw std::runtime_error("sample object " + name + " not created");
        return *id;
    }
};

void addMeta(ReqSvrStore& store) {
    using namespace MetaSchema;
    for (const auto& t : kAttrTypes)
        store.insertMetaRow(AttrType, {L(t.id), T(t.name), T(t.name), T(t.sqlType), L(t.size), T(""), T(t.name), L(0)});
    store.insertMetaRow(LinkType, {T("CONT"), T("Containment"), S(LinkContainment), L(LinkContainment)});
    store.insertMetaRow(LinkType, {T("LOBM"), T("Line of business member"), S(LinkChild), L(LinkChild)});
    store.insertMetaRow(LinkType, {T("ASSC"), T("Association"), S(0), L(0)});
    for (const auto& c : kClasses)
        store.insertMetaRow(ObjClass, {T(c.cid), S(c.cno), T(c.name), T(c.display), T(""), L(1), T(c.display), L(c.flags)});
    for (const auto& [src, dst] : kContainment)
        store.insertMetaRow(ObjLink, {T("CONT"), T(src), T(dst), S(0), S(0), L(0), L(LinkContainment)});
    for (const char* dst : kMemberClasses)
        store.insertMetaRow(ObjLink, {T("LOBM"), T("BUSC"), T(dst), S(0), S(0), L(0), L(LinkChild)});
    for (const auto& c : kClasses) {
        auto attr = [&](int id, const char* name, int type, int flags) {
            store.insertMetaRow(ObjAttr, {T(c.cid), L(id), T(name), L(type), L(0), T(name), T(name), T(""), T(""), L(flags)});
        };
        attr(SampleModel::AttrName, "name", 2, 0x800);
        attr(SampleModel::AttrDescription, "description", 2, 0);
        attr(SampleModel::AttrAlertState, "alert_state", 1, 0);
        attr(SampleModel::AttrStatus, "status", 2, 0);
        for (const auto& a : kClassAttrs)
            if (std::string(a.cid) == c.cid) attr(a.id, a.name, a.type, 0);
        store.insertMetaRow(ObjStatic, {T(c.cid), L(kStaticIcon), T("icon"), L(2), L(0), T("icon"), T("Icon"), T(""), T(""), L(0)});
        store.insertMetaRow(ObjStatic, {T(c.cid), L(kStaticAlertState), T("default_alert_state"), L(1), L(0),
                                        T("default_alert_state"), T("Default alert state"), T(""), T("1"), L(0)});
        store.insertMetaRow(ObjAttrRange, {T(c.cid), L(SampleModel::AttrAlertState), L(1), L(0)});
        store.insertMetaRow(ObjStaticRange, {T(c.cid), L(kStaticAlertState), L(1), L(0)});
    }
    store.insertMetaRow(Enumeration, {L(1), T("AlertState"), T("Alert state"), T("int"), T(""), L(0)});
    const char* states[] = {"None", "Green", "Yellow", "Red"};
    for (int v = 0; v < 4; ++v)
        store.insertMetaRow(EnumValue, {L(1), T(states[v]), L(v), T(states[v]), L(v), T(states[v]), T(""), T(""), L(0)});
    store.insertMetaRow(Method, {L(SampleModel::MethodGetNotifications), T("GetNotifications"),
                                 T("Pending change events"), T(""), L(0)});
    store.insertMetaRow(MethodParam, {L(SampleModel::MethodGetNotifications), S(1), T("LastEvent"), T("int"), T("Last event seen"), L(1), T("0")});
    store.insertMetaRow(MethodParam, {L(SampleModel::MethodGetNotifications), S(2), T("MaxEvents"), T("int"), T("Most events wanted"), L(1), T("100")});
    store.insertMetaRow(Method, {L(SampleModel::MethodExecSQL), T("ExecSQL"), T("Run a stored query"), T(""), L(0)});
    store.insertMetaRow(MethodParam, {L(SampleModel::MethodExecSQL), S(1), T("Query"), T("varchar"), T("Stored query name"), L(1), T("")});
    store.insertMetaRow(MethodParamType, {T("int"), L(56)});
    store.insertMetaRow(MethodParamType, {T("varchar"), L(39)});
    store.insertMetaRow(MethodParamRange, {L(SampleModel::MethodGetNotifications), S(2), L(0), L(0)});
    store.insertMetaRow(ObjMethod, {T("ROOT"), L(SampleModel::MethodGetNotifications), T(""), L(0)});
    store.insertMetaRow(ObjMethod, {T("ROOT"), L(SampleModel::MethodExecSQL), T(""), L(0)});
    for (const auto& c : kClasses) {
        if (std::string(c.cid) == "ROOT") continue;
        store.insertMetaRow(IsA, {T(c.cid), T("ROOT"), L(0)});
        store.insertMetaRow(IsAChain, {T(c.cid), S(1), T("ROOT"), T("ROOT")});
    }
}

void addRoot(ReqSvrStore& store) {
    auto st = store.db().prepare("INSERT INTO objects(obj_no, cls_no, cid, name) VALUES(?, ?, 'ROOT', 'Root')");
    st.bind(1, ReqSvrStore::kRootId.no).bind(2, ReqSvrStore::kRootId.cls).run();
    for (const auto& c : kClasses)
    {
        store.setObjTypeAttr(c.cid, {kStaticIcon, StoreValue::ofText(std::string(c.name) + ".png")});
        store.setObjTypeAttr(c.cid, {kStaticAlertState, StoreValue::ofLong(1)});
    }
}
}  // namespace

void SampleModel::populateMeta(ReqSvrStore& store) {
    if (!store.metaRows(MetaSchema::ObjClass).empty()) throw std::runtime_error("the store already holds a model");
    addMeta(store);
    addRoot(store);
}

void SampleModel::populate(ReqSvrStore& store) {
    populateMeta(store);
    Builder b(store);
    const StoreObjId root = ReqSvrStore::kRootId;
    StoreObjId lobs = b.add(root, "LOBC", "Lines of Business");
    // The console finds its LOB container through the root's "LOBC" link.
    store.createLink({"LOBC", root, lobs, 0});
    StoreObjId mainframes = b.add(root, "PHYC", "Mainframes");
    StoreObjId unix = b.add(root, "PHYC", "Unix Servers");

    std::vector<StoreObjId> members;
    for (const char* sys : {"SYSA", "SYSB"}) {
        StoreObjId mvs = b.add(mainframes, "MVSS", sys,
                               {{10, T(sys)}, {11, T("PLEX1")}, {12, StoreValue::ofDouble(20 + b.next(60))}});
        members.push_back(mvs);
        for (int i = 0; i < 20; ++i) {
            std::string job = std::string(i < 4 ? "SYS" : "JOB") + sys[3] + std::to_string(100 + i);
            b.add(mvs, "ASID", job, {{20, T(job)}, {21, L(0x20 + i)}, {22, StoreValue::ofDouble(b.next(100) / 4.0)}});
        }
        for (int r = 1; r <= 2; ++r) {
            std::string applid = std::string("CICS") + sys[3] + std::to_string(r);
            StoreObjId cics = b.add(mvs, "CICS", applid, {{30, T(applid)}, {31, T("6.1")}, {32, L(200)}});
            members.push_back(cics);
            for (int t = 0; t < 15; ++t) {
                std::string tran = std::string("T") + sys[3] + std::to_string(r) + static_cast<char>('A' + t);
                b.add(cics, "CTRN", tran, {{40, T(tran)}, {41, T("PGM" + tran)}, {42, L(b.next(5000))}});
            }
        }
        for (int d = 0; d < 30; ++d) {
            std::string dsn = std::string("PROD.") + sys + ".DATA" + std::to_string(d);
            b.add(mvs, "DSET", dsn, {{50, T("VOL" + std::to_string(d % 6))}, {51, T(d % 3 ? "PS" : "PO")}, {52, L(b.next(900))}});
        }
        for (int c = 0; c < 2; ++c) {
            std::string cycle = std::string(sys) + (c ? " Nightly" : " Daily");
            StoreObjId cyc = b.add(mvs, "BCYC", cycle, {{60, T(c ? "Mon-Fri 22:00" : "Daily 06:00")}, {61, T(c ? "22:00" : "06:00")}});
            members.push_back(cyc);
            for (int j = 0; j < 12; ++j) {
                std::string job = std::string(sys).substr(3) + (c ? "N" : "D") + "JOB" + std::to_string(10 + j);
                b.add(cyc, "BJOB", job, {{70, T(j % 2 ? "A" : "B")}, {71, L(j == 7 ? 8 : 0)}});
            }
        }
    }
    for (int h = 0; h < 10; ++h) {
        std::string host = "unixhost" + std::to_string(h + 1);
        members.push_back(b.add(unix, "UNXH", host, {{80, T(host + ".example.net")}, {81, T("AIX 7.3")}, {82, StoreValue::ofDouble(b.next(100))}}));
    }
    const char* lobNames[] = {"Payments", "Trading", "Online Banking"};
    size_t m = 0;
    for (const char* lobName : lobNames) {
        StoreObjId lob = b.add(lobs, "LOB", lobName);
        for (const char* busName : {"Front End", "Back End"}) {
            StoreObjId bus = b.add(lob, "BUSC", std::string(lobName) + " " + busName);
            for (int k = 0; k < 3; ++k, ++m)
                store.createLink({"LOBM", bus, members[m % members.size()], LinkChild});
        }
    }
}

std::vector<SampleUser> SampleModel::readUsers(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read users file \"" + path + "\"");
    std::vector<SampleUser> users;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        SampleUser u;
        std::string level;
        if (!(words >> u.name)) continue;
        std::string extra;
        if (!(words >> level >> u.password) || (words >> extra) || level.empty() ||
            level.find_first_not_of("0123456789") != std::string::npos || level.size() > 3)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected \"name level password\"");
        u.authority = std::stoi(level);
        users.push_back(std::move(u));
    }
    return users;
}

void SampleModel::addUsers(ReqSvrStore& store, const std::vector<SampleUser>& users, unsigned iterations) {
    for (const auto& u : users) store.setUser(u.name, u.password, u.authority, iterations);
}
