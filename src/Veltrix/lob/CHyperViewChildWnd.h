#pragma once
// The frame of a hyper view.
#include "CQELMDIChildWnd.h"

class CHyperViewChildWnd : public CQELMDIChildWnd {
    DECLARE_DYNCREATE(CHyperViewChildWnd)
public:
    CHyperViewChildWnd() = default;
};
