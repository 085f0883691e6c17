#pragma once
// The combo box of current states: state objects whose "Flags" have bit 2,
// or bit 4 while filter states are included (StateObjCB).
#include "StateObjCB.h"

class CurrentStateCB : public StateObjCB<2> {
public:
    CurrentStateCB();
    ~CurrentStateCB() override;
};
