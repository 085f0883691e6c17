#pragma once
// The common part of the current-state and desired-state combo boxes: a
// box of model objects that takes only state objects whose "Flags" value
// has the box's own bit, or the filter-state bit (4) while the owning view
// includes filter states. Each box class resolves the attribute id of
// "Flags" once per process, at its first construction with an application
// that knows the name.
//
// Reading "Flags" raises the model's exception for an object without it;
// the exception reaches the caller of the load.
#include "QELAbstractApp.h"
#include "QELAbstractObj.h"
#include "QELObjCB.h"
#include "QELVField.h"
#include "UiDefs.h"

template <long OwnBit>
class StateObjCB : public QELObjCB {
public:
    static constexpr long kFilterStateBit = 4;

    StateObjCB()
    {
        if (s_flagsId == QELAttributeContainer::kNoID && g_theQELAbstractApp)
            s_flagsId = g_theQELAbstractApp->stringToId("Flags");
    }

    // Any non-zero value includes the filter states.
    void SetIncludeFilterStates(int include) { m_bIncludeFilterStates = include != 0; }
    BOOL GetIncludeFilterStates() const { return m_bIncludeFilterStates; }

    // FALSE for an object that is not a state of the box's kind; else the
    // answer of QELObjCB::AddItem.
    int AddItem(const QELAbstractObj& obj) override
    {
        const long flags = obj[s_flagsId].asLong();
        if ((flags & OwnBit) || (m_bIncludeFilterStates && (flags & kFilterStateBit))) return QELObjCB::AddItem(obj);
        return FALSE;
    }

    static uint32_t FlagsId() { return s_flagsId; }

private:
    static inline uint32_t s_flagsId = QELAttributeContainer::kNoID;
    BOOL m_bIncludeFilterStates = FALSE;
};
