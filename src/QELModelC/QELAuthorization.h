#pragma once
// The user's rights on this client: the authority level the request server
// gave at login and a fixed table of 36 rights, each with a description and
// a strategy that decides the answer. Nothing here asks the server; the
// server checks every right again on its side.
//
// Answers: 0 QELAUTH_OK (granted), 1 QELAUTH_E_NOTINSTANTIATED (no
// authorization object, given by QELLOBApp), 2 QELAUTH_E_NOTINITIALIZED (no
// level: before login or after logout), 3 QELAUTH_E_OPCODENOTDEFINED (not in
// the table; codes are compared exactly, case included), 4
// QELAUTH_E_INSUFFICIENTPRIVILEDGE (the level does not grant it), 5 (the
// right's strategy is not implemented). Callers test for 0.
//
// Levels 1 and 2 grant rights; every other level grants none.
#include <cstdint>

#include "ObjID.h"
#include "QELAuthDescrIterator.h"
#include "QELObject.h"
#include "QELString.h"

class QELAuthDescr;

enum : uint32_t {
    QELAUTH_OK = 0,
    QELAUTH_E_NOTINSTANTIATED = 1,
    QELAUTH_E_NOTINITIALIZED = 2,
    QELAUTH_E_OPCODENOTDEFINED = 3,
    QELAUTH_E_INSUFFICIENTPRIVILEDGE = 4,
    QELAUTH_E_NOTIMPLEMENTED = 5,
};

class QELAuthorization : public QELObject {
public:
    using Strategy = unsigned long (QELAuthorization::*)(const char* opCode, QELString* reason, char* args) const;
    static constexpr unsigned kRights = 36;

    QELAuthorization() : QELObject(nullptr) {}

    // Sets the level; TRUE.
    int authorize(long authority);
    // Back to no level; TRUE.
    int unAuthorize();
    long authority() const { return m_lAuthority; }
    bool initialized() const { return m_bInitialized; }

    // The answer for a right. reason and args are handed to the strategy.
    unsigned long getAuthorization(const char* opCode, QELString* reason, char* args) const;

    // Strategies.
    unsigned long authImpl_InitialHack(const char* opCode, QELString* reason, char* args) const;
    unsigned long authImpl_NotImplemented(const char*, QELString*, char*) const { return QELAUTH_E_NOTIMPLEMENTED; }
    unsigned long authImpl_Succeed(const char*, QELString*, char*) const { return QELAUTH_OK; }
    unsigned long authImpl_Fail(const char*, QELString*, char*) const { return QELAUTH_E_INSUFFICIENTPRIVILEDGE; }

    // Fills d with the right at index (code, description, and the answer of
    // the application's authorization for obj); FALSE past the last right.
    int descr(unsigned index, QELAuthDescr& d, const ObjID* obj) const { return describe(index, d, obj); }
    static int describe(unsigned index, QELAuthDescr& d, const ObjID* obj);

    QELAuthDescrIterator authorizationIterator(const ObjID* obj) const { return QELAuthDescrIterator(*this, obj); }

    // The name of an answer ("QELAUTH_OK" ...), null for one without a name.
    static const char* resultName(uint32_t code);
    // The description of a right from the library's string table, or null.
    static const char* description(unsigned textId);

private:
    long m_lAuthority = -1;
    bool m_bInitialized = false;
};
