#pragma once
// The general page of a machine, with its CPU model ("CPU_MODEL") and serial
// number ("SERNO"); each is written back only when the operator changed it.
#include "CQELAttributePage.h"

class CPgMachine : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgMachine)
public:
    enum : UINT { IDD = 143 };
    enum : int { IDC_CPU_MODEL = 1036, IDC_SERIAL_NUMBER = 1037, FLAG_CPU_MODEL = 10, FLAG_SERIAL_NUMBER = 11 };
    CPgMachine();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
};
