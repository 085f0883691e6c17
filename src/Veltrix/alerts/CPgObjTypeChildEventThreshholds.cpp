/*
 * Supplies the dialog template, the table and the matrix name "ChildEventMatrix" for a threshold
 * page, and leaves the rest to CPgPropgThreshholds.
 */
#include "CPgObjTypeChildEventThreshholds.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CPgPropgThreshholds::BuildTypePage(t, "ChildEvents", true); }
const DialogTemplate::Registrar s_template(CPgObjTypeChildEventThreshholds::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgObjTypeChildEventThreshholds, CPgPropgThreshholds)

CPgObjTypeChildEventThreshholds::CPgObjTypeChildEventThreshholds() : CPgPropgThreshholds(IDD, 0)
{
    ResolveMatrixIds();
    m_pTable = &m_table;
}

// Released here because m_table is destroyed before the base destructor runs.
CPgObjTypeChildEventThreshholds::~CPgObjTypeChildEventThreshholds() { ReleaseTable(); }

BOOL CPgObjTypeChildEventThreshholds::OnInitDialog() { return InitOnSheetType("ChildEventMatrix"); }
