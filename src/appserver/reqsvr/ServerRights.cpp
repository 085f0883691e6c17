/*
 * Answers two questions from constant tables: which right an operation needs, and whether an
 * authority level holds that right. The codes that the lookups by operation or by class return are
 * the ones grants takes, so both sides must spell them alike: the match is exact. A class without
 * a row of its own falls back on the right of the plain operation. For level 1, creating a "NOTE"
 * asks for "notes_create" and is granted, while a class with no row asks for "object_create" and
 * is refused.
 */
#include "ServerRights.h"

#include <algorithm>

namespace {
// The two flags are independent: level 2 inherits nothing from level 1, so a right meant for both
// must say true twice.
struct RightEntry {
    const char* code;
    bool level1;
    bool level2;
};

// Rights whose strategy is not implemented are granted at no level.
constexpr RightEntry kRights[] = {
    {"security_view", false, true},
    {"wkspcFont_modify", true, true},
    {"gotoObj_exec", false, false},
    {"queryObjs_exec", false, false},
    {"sortObjs_exec", false, false},
    {"calendars_view", false, false},
    {"schedules_view", false, false},
    {"discovery_view", false, false},
    {"filter_view", false, false},
    {"document_new", false, true},
    {"document_open", false, true},
    {"document_save", false, false},
    {"document_saveas", false, false},
    {"document_print", false, false},
    {"mail_exec", true, true},
    {"recentfile_view", true, true},
    {"userOptions_view", true, true},
    {"userOptions_modify", true, true},
    {"object_view", true, true},
    {"object_modify", false, true},
    {"object_create", false, true},
    {"object_delete", false, true},
    {"object_rename", false, true},
    {"object_manage", false, true},
    {"objTypePropgSettings_view", true, true},
    {"objTypePropgSettings_modify", false, true},
    {"notes_view", true, true},
    {"notes_modify", true, true},
    {"notes_create", true, true},
    {"ownershipNotes_create", true, true},
    {"recipientList_view", true, true},
    {"recipientList_modify", false, true},
    {"ftp_settings_view", true, true},
    {"ftp_settings_modify", false, true},
    {"scheduled_tasks_view", true, true},
    {"scheduled_tasks_modify", false, true},
};
}  // namespace

const char* ServerRights::rightFor(ServerOp op) {
    switch (op) {
    case ServerOp::CreateObj: return "object_create";
    case ServerOp::DeleteObj: return "object_delete";
    case ServerOp::RenameObj: return "object_rename";
    case ServerOp::MoveObj:
    case ServerOp::CopyObj:
    case ServerOp::CreateLink:
    case ServerOp::DeleteLink: return "object_manage";
    case ServerOp::SetObjAttr: return "object_modify";
    case ServerOp::SetObjTypeAttr: return "objTypePropgSettings_modify";
    // Both levels hold this right, so it does not hold back a method that changes objects;
    // SetObjectClass, which does, is registered together with "object_modify".
    case ServerOp::InvokeMethod: return "object_view";
    }
    return "";
}

namespace {
// The default of the last member lets a row leave it out, as all but "FSRQ" do.
struct ClassRights {
    const char* cid;
    const char* create;
    const char* modify;
    const char* remove = nullptr;  // null: "object_delete"
};
// Each code named here must also have a row in kRights, or grants refuses it at both levels.
constexpr ClassRights kClassRights[] = {
    {"NOTE", "notes_create", "notes_modify"},
    {"NRCE", "recipientList_modify", "recipientList_modify"},
    {"PRMX", "objTypePropgSettings_modify", "objTypePropgSettings_modify"},
    {"PRST", "objTypePropgSettings_modify", "objTypePropgSettings_modify"},
    {"PRBA", "objTypePropgSettings_modify", "objTypePropgSettings_modify"},
    // the exception types and message descriptions of the object types' alert settings
    {"EXTY", "objTypePropgSettings_modify", "objTypePropgSettings_modify"},
    {"MSGD", "objTypePropgSettings_modify", "objTypePropgSettings_modify"},
    {"OMGL", "ftp_settings_modify", "ftp_settings_modify"},
    {"CIAR", "scheduled_tasks_modify", "scheduled_tasks_modify"},
    {"STSK", "scheduled_tasks_modify", "scheduled_tasks_modify"},
    {"FSRQ", "ftp_settings_modify", "ftp_settings_modify", "ftp_settings_modify"},
    {"JBTC", "ftp_settings_modify", "ftp_settings_modify"},
};

// Compares the text, not the pointers. The result points into the constant table, so it stays
// valid and is not to be freed; null means that the general rights apply.
const ClassRights* classRights(std::string_view cid) {
    for (const auto& c : kClassRights)
        if (cid == c.cid) return &c;
    return nullptr;
}
}  // namespace

const char* ServerRights::createRight(std::string_view cid) {
    const ClassRights* c = classRights(cid);
    return c ? c->create : rightFor(ServerOp::CreateObj);
}

const char* ServerRights::modifyRight(std::string_view cid) {
    const ClassRights* c = classRights(cid);
    return c ? c->modify : rightFor(ServerOp::SetObjAttr);
}

// Falls back in two cases: the class has no row, or its row names no right to delete. So "NOTE"
// gives "object_delete" although its other rights are its own, and "FSRQ" gives
// "ftp_settings_modify".
const char* ServerRights::deleteRight(std::string_view cid) {
    const ClassRights* c = classRights(cid);
    return c && c->remove ? c->remove : rightFor(ServerOp::DeleteObj);
}

// Refuses by default: an unknown code, or a level other than 1 and 2, gives false.
bool ServerRights::grants(int level, std::string_view opCode) {
    auto it = std::find_if(std::begin(kRights), std::end(kRights),
                           [&](const RightEntry& e) { return opCode == e.code; });
    if (it == std::end(kRights)) return false;
    if (level == 1) return it->level1;
    if (level == 2) return it->level2;
    return false;
}

// The list is built once, on the first call, from kRights, so its order is that of the table and
// the reference stays valid for later calls.
const std::vector<std::string>& ServerRights::opCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> v;
        for (const auto& e : kRights) v.emplace_back(e.code);
        return v;
    }();
    return codes;
}
