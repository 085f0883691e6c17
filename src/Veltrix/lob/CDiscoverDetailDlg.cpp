/*
 * Lays out the form of a discovery definition and presents it without accepting input. The
 * template is registered during static initialization under the ID that the constructor passes on.
 * OnInitDialog lets the base class set up the dialog and then applies the read-only state and the
 * note to it.
 */
#include "CDiscoverDetailDlg.h"

#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

void BuildDiscoverDetail(DialogTemplate& t)
{
    t.Caption("Discovery Detail");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name:");
    t.Edit(IDC_DETAIL_NAME);
    t.Static(IDC_STATIC, "Description:");
    t.Edit(IDC_DETAIL_DESCRIPTION);
    t.End();
    t.BeginGroup(IDC_STATIC, "Type");
    // WS_GROUP starts a radio group that the next button joins, and BS_AUTORADIOBUTTON lets
    // choosing one clear the other. A further type belongs directly after these two to share the
    // group.
    t.Radio(IDC_DETAIL_AUTO, "Auto Discovery", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    t.Radio(IDC_DETAIL_REDISCOVERY, "Rediscovery");
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Object &Type:");
    t.Combo(IDC_DETAIL_OBJTYPE);
    t.End();
    t.BeginGroup(IDC_STATIC, "Arguments");
    t.BeginForm();
    t.Static(IDC_STATIC, "Expression:");
    t.Edit(IDC_DETAIL_EXPRESSION);
    t.End();
    t.BeginGroup(IDC_STATIC, "Expression List");
    t.BeginRow();
    t.ListBox(IDC_DETAIL_EXPRESSIONS);
    ButtonColumn(t, {{IDC_DETAIL_ADD, "&Add"}, {IDC_DETAIL_DELETE, "&Delete"}});
    t.End();
    t.End();
    t.End();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
    OkCancelColumn(t);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_DISCOVER_DETAIL, &BuildDiscoverDetail);

}  // namespace

const tagHELPTOPIC_ENTRY CDiscoverDetailDlg::m_HelpTopicEntries[] = {
    {IDC_DETAIL_NAME, 4655},        {IDC_DETAIL_DESCRIPTION, 4521}, {IDC_DETAIL_EXPRESSION, 4522},
    {IDC_DETAIL_EXPRESSIONS, 4523}, {IDC_DETAIL_ADD, 4524},         {IDC_DETAIL_DELETE, 4525},
    {IDC_DETAIL_AUTO, 4526},        {IDC_DETAIL_REDISCOVERY, 4527}, {0, 0}};
const tagHELPTOPIC_MAP CDiscoverDetailDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap,
                                                             CDiscoverDetailDlg::m_HelpTopicEntries};

CDiscoverDetailDlg::CDiscoverDetailDlg(CWnd* pParentWnd)
    : CQELDialog(IDD_DISCOVER_DETAIL, pParentWnd, nullptr, nullptr)
{
}

BOOL CDiscoverDetailDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    // A new input control must be added to this list, or it stays as the template made it. The
    // expression list box is not among the IDs, nor are OK and Cancel, which must go on working so
    // that the dialog can be closed.
    ShowAsReadOnly(*this,
                   {IDC_DETAIL_NAME, IDC_DETAIL_DESCRIPTION, IDC_DETAIL_AUTO, IDC_DETAIL_REDISCOVERY, IDC_DETAIL_OBJTYPE,
                    IDC_DETAIL_EXPRESSION, IDC_DETAIL_ADD, IDC_DETAIL_DELETE},
                   IDC_READONLY_NOTE, "Discovery definitions are only shown here: this console cannot change them.");
    return TRUE;
}
