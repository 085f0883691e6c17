/*
 * Decides whether the current user may perform a named operation. A constant table ties each
 * operation code to a description id, a strategy method and the levels that grant it.
 * getAuthorization finds the entry and calls its strategy on the object, and the strategy weighs
 * the stored level against the entry's grant. authorize has to store a level before that works,
 * and unAuthorize takes it away again. describe asks the application object instead of one
 * particular authorization, so the descriptor it fills carries the application's current answer.
 */
#include "QELAuthorization.h"

#include <cstring>
#include <string_view>

#include "QELAbstractApp.h"
#include "QELAuthDescr.h"
#include "QELLOBApp.h"
#include "QELModelCStrings.h"

namespace {

// Both means levels 1 and 2, Level2 means level 2 alone, None means no level.
enum Grant { None, Level2, Both };

struct OpEntry {
    const char* code;
    unsigned textId;
    QELAuthorization::Strategy strategy;
    Grant grant; // which levels grant it (InitialHack strategy only)
};

constexpr QELAuthorization::Strategy kHack = &QELAuthorization::authImpl_InitialHack;
constexpr QELAuthorization::Strategy kNotImpl = &QELAuthorization::authImpl_NotImplemented;

// The rights in table order. The table is constant: every authorization
// object reads the same one, whatever others are made or destroyed.
const OpEntry kOps[QELAuthorization::kRights] = {
    {"security_view", 13, kHack, Level2},
    {"wkspcFont_modify", 16, kHack, Both},
    {"gotoObj_exec", 17, kNotImpl, None},
    {"queryObjs_exec", 18, kNotImpl, None},
    {"sortObjs_exec", 19, kNotImpl, None},
    {"calendars_view", 21, kNotImpl, None},
    {"schedules_view", 22, kNotImpl, None},
    {"discovery_view", 23, kNotImpl, None},
    {"filter_view", 25, kNotImpl, None},
    {"document_new", 26, kHack, Level2},
    {"document_open", 27, kHack, Level2},
    {"document_save", 28, kNotImpl, None},
    {"document_saveas", 29, kNotImpl, None},
    {"document_print", 30, kNotImpl, None},
    {"mail_exec", 31, kHack, Both},
    {"recentfile_view", 32, kHack, Both},
    {"userOptions_view", 20, kHack, Both},
    {"userOptions_modify", 24, kHack, Both},
    {"object_view", 4, kHack, Both},
    {"object_modify", 5, kHack, Level2},
    {"object_create", 1, kHack, Level2},
    {"object_delete", 2, kHack, Level2},
    {"object_rename", 3, kHack, Level2},
    {"object_manage", 12, kHack, Level2},
    {"objTypePropgSettings_view", 15, kHack, Both},
    {"objTypePropgSettings_modify", 6, kHack, Level2},
    {"notes_view", 9, kHack, Both},
    {"notes_modify", 14, kHack, Both},
    {"notes_create", 7, kHack, Both},
    {"ownershipNotes_create", 8, kHack, Both},
    {"recipientList_view", 10, kHack, Both},
    {"recipientList_modify", 11, kHack, Level2},
    {"ftp_settings_view", 33, kHack, Both},
    {"ftp_settings_modify", 34, kHack, Level2},
    {"scheduled_tasks_view", 35, kHack, Both},
    {"scheduled_tasks_modify", 36, kHack, Level2},
};


// Exact (case-sensitive) lookup; null when absent.
const OpEntry* findOp(const char* code)
{
    // A string_view must not be built from null; a null code ends as QELAUTH_E_OPCODENOTDEFINED in
    // getAuthorization.
    if (!code)
        return nullptr;
    std::string_view c(code);
    for (const OpEntry& e : kOps)
        if (c == e.code)
            return &e;
    return nullptr;
}

} // namespace

int QELAuthorization::authorize(long authority)
{
    m_lAuthority = authority;
    m_bInitialized = true;
    return 1;
}

int QELAuthorization::unAuthorize()
{
    // The cleared flag, not the -1, makes later answers NOTINITIALIZED instead of
    // INSUFFICIENTPRIVILEDGE.
    m_lAuthority = -1;
    m_bInitialized = false;
    return 1;
}

unsigned long QELAuthorization::getAuthorization(const char* opCode, QELString* reason, char* args) const
{
    // Tested before the lookup, so without a level even an unknown code answers NOTINITIALIZED.
    if (!m_bInitialized)
        return QELAUTH_E_NOTINITIALIZED;
    const OpEntry* e = findOp(opCode);
    if (!e || !e->strategy)
        return QELAUTH_E_OPCODENOTDEFINED;
    return (this->*(e->strategy))(opCode, reason, args);
}

unsigned long QELAuthorization::authImpl_InitialHack(const char* opCode, QELString*, char*) const
{
    // Strategies receive the code and not the entry, hence the second lookup.
    const OpEntry* e = findOp(opCode);
    if (!e)
        return QELAUTH_E_OPCODENOTDEFINED;
    // For object_modify (Level2), level 1 is refused and level 2 granted; object_view (Both) is
    // granted at either; level 3 is refused both.
    bool granted = (m_lAuthority == 1 && e->grant == Both) || (m_lAuthority == 2 && e->grant != None);
    return granted ? QELAUTH_OK : QELAUTH_E_INSUFFICIENTPRIVILEDGE;
}

int QELAuthorization::describe(unsigned index, QELAuthDescr& d, const ObjID* obj)
{
    if (index >= kRights)
        return 0;
    const OpEntry& e = kOps[index];
    const char* text = description(e.textId);
    // Stays the answer when there is no application object or it is not a QELLOBApp.
    uint32_t answer = QELAUTH_E_NOTINSTANTIATED;
    if (auto* app = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp))
        answer = app->getAuthorization(e.code, nullptr, obj);
    d.set(e.code, text ? text : e.code, answer);
    return 1;
}

const char* QELAuthorization::resultName(uint32_t code)
{
    // Indexed by the answer value, so the order must follow the QELAUTH_ enum; 5 has no entry and
    // gives null.
    static const char* const names[] = {"QELAUTH_OK", "QELAUTH_E_NOTINSTANTIATED", "QELAUTH_E_NOTINITIALIZED",
                                        "QELAUTH_E_OPCODENOTDEFINED", "QELAUTH_E_INSUFFICIENTPRIVILEDGE"};
    return code < 5 ? names[code] : nullptr;
}

const char* QELAuthorization::description(unsigned textId)
{
    return textId >= 1 && textId <= 36 ? QELModelCStrings::Text(textId) : nullptr;
}
