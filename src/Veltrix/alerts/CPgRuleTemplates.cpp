/*
 * Builds a page of two lists, each with a small toolbar, from a template that first holds
 * placeholders. Static objects register the template, the button picture and the strings;
 * OnInitDialog then swaps the placeholders for the real toolbars and lists and sets the columns.
 * The first command of the upper toolbar runs OnNewRule, which gets a modeless dialog from the
 * maker and keeps only its window handle. That handle decides between raising the open dialog and
 * making a new one, until the close message sets it back to zero.
 */
#include "CPgRuleTemplates.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <QWidget>

#include "CListCtrl.h"
#include "CRuleDlg.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

CPgRuleTemplates::RuleDialogMaker& TheMaker()
{
    // Created at the first call, so a maker can be set even while other static objects are still
    // being built. The reference lets SetRuleDialogMaker replace it in place.
    static CPgRuleTemplates::RuleDialogMaker maker = CPgRuleTemplates::DefaultRuleDialogMaker();
    return maker;
}

void BuildRuleTemplates(DialogTemplate& t)
{
    t.Caption("Rules");
    t.BeginColumn();
    t.BeginRow();
    t.Static(IDC_STATIC, "Applied Rules:");
    t.Stretch();
    // This text stays visible only when PlaceToolBar cannot create the toolbar that replaces it.
    t.Static(IDC_RULES_APPLIED_BAR, "ToolBarCtrl Goes Here!");
    t.End();
    t.ListView(IDC_RULES_APPLIED, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT);
    t.BeginRow();
    t.Static(IDC_STATIC, "Rule Templates:");
    t.Stretch();
    t.Static(IDC_RULES_TEMPLATES_BAR, "ToolBarCtrl Goes Here!");
    t.End();
    t.ListView(IDC_RULES_TEMPLATES, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_RULE_TEMPLATES, &BuildRuleTemplates);

// Four 16 x 16 buttons: new, edit, delete, copy.
QImage RuleButtons()
{
    // Button n, counted from 0, takes the 16 pixels from x = 16 * n. The delete cross, from 35 to
    // 45, thus lies in the third button, 32 to 47. The order has to follow the command ids.
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.drawRect(2, 2, 10, 12);                     // new: a sheet with a plus
    p.drawLine(5, 8, 9, 8);
    p.drawLine(7, 6, 7, 10);
    p.drawRect(18, 2, 10, 12);                    // edit: a sheet with a pen
    p.drawLine(20, 12, 29, 3);
    p.setPen(QPen(QColor(160, 0, 0), 2));         // delete: a cross
    p.drawLine(35, 3, 45, 13);
    p.drawLine(45, 3, 35, 13);
    p.setPen(QPen(QColor(0, 0, 128), 1));         // copy: two sheets
    p.drawRect(50, 2, 8, 9);
    p.drawRect(54, 5, 8, 9);
    return image;
}
const ImageResources::Entries s_images{{IDB_RULE_BUTTONS, &RuleButtons}};

// The string ids are the command ids: four from kFirstAppliedCommand on for the upper toolbar,
// four from kFirstTemplateCommand on for the lower one.
const StringTable::Entries s_strings{
    {32883, "New rule"},       {32884, "Edit rule"},          {32885, "Delete rule"},     {32886, "Copy rule"},
    {32887, "New template"},   {32888, "Edit template"},      {32889, "Delete template"}, {32890, "Copy template"},
};

uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

}  // namespace

void CPgRuleTemplates::SetRuleDialogMaker(RuleDialogMaker maker) { TheMaker() = std::move(maker); }
bool CPgRuleTemplates::HasRuleDialogMaker() { return static_cast<bool>(TheMaker()); }

CPgRuleTemplates::RuleDialogMaker CPgRuleTemplates::DefaultRuleDialogMaker()
{
    return [](CWnd* parent) -> CWnd* {
        auto* dlg = new CRuleDlg(parent);
        // A dialog that was created is handed out and not deleted by this page; one whose Create
        // failed has to be deleted here.
        if (dlg->Create()) return dlg;
        delete dlg;
        return nullptr;
    };
}

CPgRuleTemplates::CPgRuleTemplates()
    : CQELPropertyPage(IDD_RULE_TEMPLATES, 0),
      m_appliedBar(kFirstAppliedCommand, kFirstAppliedCommand + 3, 16),
      m_templatesBar(kFirstTemplateCommand, kFirstTemplateCommand + 3, 16)
{
    AddCommand(kFirstAppliedCommand, [this](UINT) { OnNewRule(); });
    AddMessageHandler(WM_QEL_RULEDLGCLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        // Forgets the closed dialog, so the next click makes a new one instead of looking up an
        // old handle.
        m_hRuleDlg = 0;
        return 0;
    });
}

CPgRuleTemplates::~CPgRuleTemplates() = default;

CWnd* CPgRuleTemplates::GetRuleDlg() const { return CWnd::FromHandle(m_hRuleDlg); }

void CPgRuleTemplates::PlaceToolBar(CQELToolBarCtrl& bar, int placeholderId)
{
    QWidget* placeholder = GetDlgItem(placeholderId);
    // When the toolbar cannot be created, the placeholder stays where it is.
    if (!placeholder || !bar.Create(0, QRect(), this, IDB_RULE_BUTTONS)) return;
    ReplaceControl(placeholder, bar.GetWidget());
}

void CPgRuleTemplates::PlaceList(CQELVMethodListCtrl& list, int id)
{
    QWidget* placeholder = GetDlgItem(id);
    if (!placeholder || !placeholder->parentWidget()) return;
    // Create wants a CWnd as parent, so this one borrows the placeholder's parent widget for the
    // call. Detach has to follow whether or not Create succeeded, or the widget would still be
    // attached when holder is destroyed.
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(LVS_REPORT | LVS_SHOWSELALWAYS, &holder, static_cast<UINT>(id));
    holder.Detach();
    if (made) ReplaceControl(placeholder, list.GetWidget());
}

BOOL CPgRuleTemplates::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    PlaceToolBar(m_appliedBar, IDC_RULES_APPLIED_BAR);
    PlaceToolBar(m_templatesBar, IDC_RULES_TEMPLATES_BAR);
    // New rule is the one button with an action (none without the rule
    // dialog); the others do nothing and are not offered.
    for (CQELToolBarCtrl* ctrl : {&m_appliedBar, &m_templatesBar})
        if (auto* bar = qobject_cast<QToolBar*>(ctrl->GetWidget()))
            for (QAction* action : bar->actions())
                action->setEnabled(ctrl == &m_appliedBar && action == bar->actions().front() && HasRuleDialogMaker());
    PlaceList(m_applied, IDC_RULES_APPLIED);
    PlaceList(m_templates, IDC_RULES_TEMPLATES);
    // Both lists share one layout; only the second column differs, and its heading is also the
    // name of its attribute. The entry with the null name ends the table.
    for (auto [list, flag] : {std::pair{&m_applied, "Enabled"}, std::pair{&m_templates, "Default"}})
        list->InitEx(~0ul, {{"Description", 200, AttrId("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                            {flag, 51, AttrId(flag), 0, QELV_BYTE, 0, nullptr, nullptr},
                            {"cid", 50, AttrId("cid"), 0, QELV_QELString, 1, nullptr, nullptr},
                            {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                            {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    return TRUE;
}

BOOL CPgRuleTemplates::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    // Without an object on the sheet the load counts as failed, even though the base class
    // succeeded.
    return GetSheetObj() ? TRUE : FALSE;
}

BOOL CPgRuleTemplates::SavePage()
{
    CWaitCursor wait;
    return CQELPropertyPage::SavePage();
}

void CPgRuleTemplates::OnNewRule()
{
    if (CWnd* open = GetRuleDlg(); open && open->GetWidget()) {
        open->GetWidget()->raise();
        open->GetWidget()->activateWindow();
        return;
    }
    // OnNewRule is public and can be reached without the button, so the disabled button alone is
    // not enough.
    if (!HasRuleDialogMaker()) {
        MessageBeep(MB_OK);
        return;
    }
    CWnd* dlg = nullptr;
    {
        // The inner block ends the wait cursor before the error message can appear.
        CWaitCursor wait;
        dlg = TheMaker()(this);
    }
    // A dialog without a window counts as not opened, just like a null pointer.
    m_hRuleDlg = dlg ? dlg->GetSafeHwnd() : 0;
    if (!m_hRuleDlg) AfxMessageBox("The rule dialog could not be opened.", MB_OK | MB_ICONEXCLAMATION);
}
