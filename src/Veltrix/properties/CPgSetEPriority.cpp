/*
 * Shows exception categories, the exception types of the chosen one and the priorities, without
 * writing anything. OnInitDialog binds the boxes and creates the lists before LoadPage fills them.
 * LoadPage picks a category and calls OnCategoryChosen, the same method the category box calls on
 * a change, so both ways list the types alike.
 */
#include "CPgSetEPriority.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QVBoxLayout>

#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "LinkVectors.h"
#include "PromptService.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"

namespace {

constexpr const char* kPriorityPath = "GENC/STCR-1/PRI6";
// The page browses and writes nothing: its default, ranges, action and entry
// buttons are shown as the page lays them out, but not offered.
constexpr DWORD kOffered = WS_TABSTOP | WS_DISABLED;

// The two list groups are laid out empty; in OnInitDialog, CreateList finds them by the same group
// ids and puts the list controls into them.
void Build(DialogTemplate& t)
{
    t.Caption("Priority");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Exception &Category:");
    t.Combo(CPgSetEPriority::IDC_CATEGORY);
    t.End();
    t.BeginGroup(CPgSetEPriority::IDC_TYPES_GROUP, "Exception &Types:");
    t.End();
    t.Check(CPgSetEPriority::IDC_USE_DEFAULT, "Use Default Object Type Value", kOffered);
    t.BeginForm();
    t.Static(IDC_STATIC, "Priority:");
    t.Combo(CPgSetEPriority::IDC_PRIORITY);
    t.End();
    t.BeginGroup(IDC_STATIC, "Ranges");
    t.BeginRow();
    t.Static(IDC_STATIC, "Lower:");
    t.Edit(CPgSetEPriority::IDC_LOWER, kOffered);
    t.Spin(CPgSetEPriority::IDC_LOWER_SPIN, CPgSetEPriority::IDC_LOWER, WS_DISABLED);
    t.Static(IDC_STATIC, "Upper:");
    t.Edit(CPgSetEPriority::IDC_UPPER, kOffered);
    t.Spin(CPgSetEPriority::IDC_UPPER_SPIN, CPgSetEPriority::IDC_UPPER, WS_DISABLED);
    t.End();
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Action:");
    t.Combo(CPgSetEPriority::IDC_ACTION, false, kOffered);
    t.End();
    t.BeginGroup(CPgSetEPriority::IDC_ACTIONS_GROUP, "&Action Entries:");
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(CPgSetEPriority::IDC_ADD, "&Add", kOffered);
    t.Button(CPgSetEPriority::IDC_DELETE, "&Delete", kOffered);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgSetEPriority::IDD, &Build);

// Makes the list inside its group box.
BOOL CreateList(CQELListCtrl& list, CWnd& page, int groupId, int listId)
{
    auto* group = page.GetDlgItemAs<QGroupBox>(groupId);
    if (!group || !list.Create(LVS_REPORT | LVS_SINGLESEL, &page, static_cast<UINT>(listId))) return FALSE;
    // A group box that already has a layout keeps it, since Qt accepts only one per widget; adding
    // the list to it makes the group the list's parent.
    if (!group->layout()) new QVBoxLayout(group);
    group->layout()->addWidget(list.GetWidget());
    return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPgSetEPriority, CQELPropertyPage)

CPgSetEPriority::CPgSetEPriority() : CQELPropertyPage(IDD, 0)
{
    AddNotifyHandler(IDC_CATEGORY, CBN_SELCHANGE, [this] { OnCategoryChosen(); });
}

BOOL CPgSetEPriority::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    m_cbPriority.Bind(IDC_PRIORITY, this);
    m_cbCategory.Bind(IDC_CATEGORY, this);
    CreateList(m_types, *this, IDC_TYPES_GROUP, IDC_TYPES);
    CreateList(m_actions, *this, IDC_ACTIONS_GROUP, IDC_ACTIONS);
    // The priority column is tied to no attribute, unlike the other two.
    m_types.Init(0, {{"Name", 100, CQELAttributePage::AttrId("Exception"), 0},
                     {"Description", 200, CQELAttributePage::AttrId("Desc"), 0},
                     {"Priority", 100, CQELListCtrl::kNoAttr, 0}});
    // Despite its name, buddy holds the spin control's own id; the edit field that belongs to it
    // is worked out from that, so IDC_LOWER_SPIN goes with IDC_LOWER. Both spins run from 0 to
    // 100.
    for (auto [spin, buddy] : {std::pair{&m_lowerSpin, IDC_LOWER_SPIN}, {&m_upperSpin, IDC_UPPER_SPIN}}) {
        spin->SubclassDlgItem(buddy, this);
        spin->SetBuddy(GetDlgItem(buddy == IDC_LOWER_SPIN ? IDC_LOWER : IDC_UPPER));
        spin->SetRange(0, 100);
    }
    return TRUE;
}

BOOL CPgSetEPriority::LoadPage()
{
    CWaitCursor wait;
    const uint32_t descId = CQELAttributePage::AttrId("Desc");
    m_cbPriority.Load(kPriorityPath, descId);
    // The id is copied before the box is loaded again, because the reload may replace the entry
    // that before points to.
    ObjID shown;
    QELAbstractObj* before = nullptr;
    const bool hadCategory = m_cbCategory.GetCurItem(before) && before;
    if (hadCategory) shown = before->objID();
    if (ObjType* type = GetSheetObjType())
        if (QELLinkVAttribute* categories = TypeLinkVector(*type, CQELAttributePage::AttrId("ExceptionCategories")))
            m_cbCategory.Load(*categories, descId);
    // The page opens on its first category with that category's types listed;
    // a reload keeps the category shown before while the type still names it.
    if (m_cbCategory.GetCount() > 0) {
        // Index 0 is the fallback: a category shown before and now found at index 2 gives 2, one
        // no longer listed gives 0.
        int at = 0;
        for (int i = 0; hadCategory && i < m_cbCategory.GetCount(); ++i) {
            QELAbstractObj* item = nullptr;
            if (m_cbCategory.GetItem(i, item) && item->objID() == shown) at = i;
        }
        m_cbCategory.SetCurSel(at);
        // Called directly, so that the types are listed without depending on a change notification
        // from SetCurSel.
        OnCategoryChosen();
    }
    return CQELPropertyPage::LoadPage();
}

void CPgSetEPriority::OnCategoryChosen()
{
    CWaitCursor wait;
    QELAbstractObj* chosen = nullptr;
    // With no selection, or an entry that is not a QELLOBObj, the list of types stays as it is.
    auto* category = m_cbCategory.GetCurItem(chosen) ? dynamic_cast<QELLOBObj*>(chosen) : nullptr;
    if (!category) return;
    // A category without exception types leaves the list as it was.
    if (QELLinkVAttribute* types = ObjLinkVector(*category, CQELAttributePage::AttrId("ExceptionTypes")))
        m_types.Load(*types, nullptr, 1);
}
