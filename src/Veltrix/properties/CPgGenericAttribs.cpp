/*
 * Lists an object's attributes from the meta data of its class. LoadPage fills the list through
 * the virtual LoadAttributeListing, and each meta row goes through the virtual AddAttributeRow, so
 * a derived page can change which rows are walked or which of them are accepted.
 */
#include "CPgGenericAttribs.h"

#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &AttributeListing::BuildGroup, false); }
const DialogTemplate::Registrar s_template(CPgGenericAttribs::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgGenericAttribs, CQELAttributePage)

CPgGenericAttribs::CPgGenericAttribs() : CPgGenericAttribs(IDD) {}

CPgGenericAttribs::CPgGenericAttribs(UINT nIDTemplate) : CQELAttributePage(nIDTemplate, 0) {}

BOOL CPgGenericAttribs::OnInitDialog()
{
    CQELAttributePage::OnInitDialog();
    m_listing.Create(*this);
    return TRUE;
}

BOOL CPgGenericAttribs::LoadPage()
{
    if (GetSheetObj()) LoadAttributeListing();
    return CQELAttributePage::LoadPage();
}

BOOL CPgGenericAttribs::LoadRowsDeclaredBy(const std::function<std::vector<QELString>(const ObjClassRow&)>& cids)
{
    // The lambda goes through the virtual AddAttributeRow, so a derived page's filter also holds
    // for rows found by declaring class.
    m_listing.Refill(GetSheetTarget(), cids, [this](QELLOBObj& obj, const ObjAttrRow& row, int index) {
        return AddAttributeRow(obj, row, index) != FALSE;
    });
    return TRUE;
}

BOOL CPgGenericAttribs::LoadAttributeListing()
{
    const RPQELLOBObj obj = GetSheetTarget();
    const ObjClassRow* cls = obj ? AttributeListing::ClassOf(*obj) : nullptr;
    QELLOBApp* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // Returns before the list is cleared: without a class or a client the rows already there stay.
    if (!cls || !model || !model->clientApp()) return TRUE;
    CWaitCursor wait;
    List().SetRedraw(FALSE);
    List().DeleteAllItems();
    int index = 0;
    auto it = model->clientApp()->metaDatabase().objAttrIterator(cls->cid.c_str());
    // The index moves on only when a row was added, so refused rows leave no gaps. If the first
    // and third meta rows are accepted, they become list rows 0 and 1.
    while (const ObjAttrRow* row = it())
        if (AddAttributeRow(*obj, *row, index)) ++index;
    List().SetRedraw(TRUE);
    return TRUE;
}

BOOL CPgGenericAttribs::AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index)
{
    return m_listing.AddRow(obj, row, index, "PgGenericAttribs");
}
