/*
 * Registers a template without an additional group during static initialization and lets the page
 * be created from its run-time class.
 */
#include "CPgDBConnection.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgDBConnection::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgDBConnection, CQELAttributePage)

CPgDBConnection::CPgDBConnection() : CQELAttributePage(IDD, 0) {}
