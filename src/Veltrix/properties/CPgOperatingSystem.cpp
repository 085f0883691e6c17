/*
 * Registers the common attribute template under this page's id and leaves loading to the base
 * class, whose result counts only with an object.
 */
#include "CPgOperatingSystem.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgOperatingSystem::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgOperatingSystem, CQELAttributePage)

CPgOperatingSystem::CPgOperatingSystem() : CQELAttributePage(IDD, 0) {}

BOOL CPgOperatingSystem::LoadPage()
{
    const BOOL result = CQELAttributePage::LoadPage();
    return GetSheetObj() ? result : FALSE;
}
