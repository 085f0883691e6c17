/*
 * Shows the alert pages of one object type in a modal sheet and registers itself as the opener for
 * the object-types dialog. The installed makers are read when a sheet is constructed, so they have
 * to be set before Open runs. The constructor makes the pages but adds them only for a managed
 * type. DoModal then resets the pages and refuses to show an empty sheet.
 */
#include "CPsObjTypeProperties.h"

#include "CEditObjTypes.h"
#include "CQELPropertyPage.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"

namespace {
CPsObjTypeProperties::PageMakers g_makers;

std::unique_ptr<CQELPropertyPage> Make(CPsObjTypeProperties::PageMaker maker)
{
    return std::unique_ptr<CQELPropertyPage>(maker ? maker() : nullptr);
}
}  // namespace

void CPsObjTypeProperties::SetPageMakers(const PageMakers& makers)
{
    g_makers = makers;
    // The object-types dialog offers Properties once there is a page to show.
    const bool any = makers.priorities || makers.exceptions || makers.childEvents || makers.states;
    CEditObjTypes::SetTypeSheetOpener(any ? CEditObjTypes::TypeSheetOpener(&CPsObjTypeProperties::Open) : nullptr);
}

bool CPsObjTypeProperties::IsManaged(const ObjType& type)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // Without a model or its client application no type counts as managed, so the sheet gets no
    // pages and DoModal only beeps.
    if (!model || !model->clientApp()) return false;
    auto it = model->clientApp()->metaDatabase().isAChainIterator(type.asString().c_str(), nullptr, nullptr);
    while (const IsAChainRow* row = it())
        if (row->isaCid == "MNO2") return true;
    return false;
}

CPsObjTypeProperties::CPsObjTypeProperties(ObjType* type, const QELString& caption, CWnd* parent, UINT firstPage)
    : CQELPropertySheet(caption, parent, firstPage), m_pObjType(type), m_priorities(Make(g_makers.priorities)),
      m_exceptions(Make(g_makers.exceptions)), m_childEvents(Make(g_makers.childEvents)), m_states(Make(g_makers.states))
{
    if (!type || !IsManaged(*type)) return;
    // This list sets the tab order, which differs from the order the members are made in: states
    // come second here.
    for (CQELPropertyPage* page : {m_priorities.get(), m_states.get(), m_exceptions.get(), m_childEvents.get()})
        if (page) AddPage(page);
}

CPsObjTypeProperties::~CPsObjTypeProperties()
{
    // The pages go before the sheet that shows them.
    while (GetPageCount() > 0) RemovePage(0);
}

BOOL CPsObjTypeProperties::SetObjType(ObjType* type)
{
    m_pObjType = type;
    return ResetPages();
}

INT_PTR CPsObjTypeProperties::DoModal()
{
    if (m_pObjType && !SetObjType(m_pObjType)) return 0;
    if (GetPageCount() == 0) {
        MessageBeep(MB_OK);
        return 0;
    }
    return CQELPropertySheet::DoModal();
}

BOOL CPsObjTypeProperties::OnInitDialog()
{
    CQELPropertySheet::OnInitDialog();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // A result of 0 means the right is held; any other value, or no model at all, makes the sheet
    // close-only.
    SetCloseOnly(!model || model->getAuthorization("objTypePropgSettings_modify") != 0 ? TRUE : FALSE);
    return TRUE;
}

void CPsObjTypeProperties::Open(const ObjType& type, const QELString& caption, CWnd* parent)
{
    // The sheet keeps a plain pointer, so the type has to live until DoModal returns.
    CPsObjTypeProperties sheet(const_cast<ObjType*>(&type), caption, parent, 0);
    sheet.DoModal();
}
