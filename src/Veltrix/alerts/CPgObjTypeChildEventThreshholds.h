#pragma once
// The "ChildEvents" page of the object-type sheet: the child-event thresholds of the
// sheet's object type, written to the type's "ChildEventMatrix" chain ("Max").
#include "CPgPropgThreshholds.h"
#include "ChildEventSettingsTable.h"

class CPgObjTypeChildEventThreshholds : public CPgPropgThreshholds {
    DECLARE_DYNCREATE(CPgObjTypeChildEventThreshholds)
public:
    enum : UINT { IDD = 241 };
    CPgObjTypeChildEventThreshholds();
    ~CPgObjTypeChildEventThreshholds() override;

    BOOL OnInitDialog() override;
    static CQELPropertyPage* Make() { return new CPgObjTypeChildEventThreshholds; }

private:
    ChildEventSettingsTable m_table;
};
