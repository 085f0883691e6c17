#pragma once
// The combo box of desired states: state objects whose "Flags" have bit 1,
// or bit 4 while filter states are included (StateObjCB).
#include "StateObjCB.h"

class DesiredStateCB : public StateObjCB<1> {
public:
    DesiredStateCB();
    ~DesiredStateCB() override;
};
