/*
 * Ties the shared threshold page to the "ExceptionMatrix" chain and lends the base class this
 * page's own table, which the destructor releases while that member still exists, before the base
 * part is destroyed.
 */
#include "CPgObjTypeExceptionThreshholds.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CPgPropgThreshholds::BuildTypePage(t, "Exceptions", false); }
const DialogTemplate::Registrar s_template(CPgObjTypeExceptionThreshholds::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgObjTypeExceptionThreshholds, CPgPropgThreshholds)

CPgObjTypeExceptionThreshholds::CPgObjTypeExceptionThreshholds() : CPgPropgThreshholds(IDD, 0)
{
    ResolveMatrixIds();
    m_pTable = &m_table;
}

CPgObjTypeExceptionThreshholds::~CPgObjTypeExceptionThreshholds() { ReleaseTable(); }

BOOL CPgObjTypeExceptionThreshholds::OnInitDialog() { return InitOnSheetType("ExceptionMatrix"); }
