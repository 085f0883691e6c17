#pragma once
// The "Exceptions" page of the object-type sheet: the exception thresholds of the
// sheet's object type, written to the type's "ExceptionMatrix" chain ("Max").
#include "CPgPropgThreshholds.h"
#include "ExceptionSettingsTable.h"

class CPgObjTypeExceptionThreshholds : public CPgPropgThreshholds {
    DECLARE_DYNCREATE(CPgObjTypeExceptionThreshholds)
public:
    enum : UINT { IDD = 242 };
    CPgObjTypeExceptionThreshholds();
    ~CPgObjTypeExceptionThreshholds() override;

    BOOL OnInitDialog() override;
    static CQELPropertyPage* Make() { return new CPgObjTypeExceptionThreshholds; }

private:
    ExceptionSettingsTable m_table;
};
