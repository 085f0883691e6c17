#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgComplex : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgComplex)
public:
    enum : UINT { IDD = 142 };
    CPgComplex();
};
