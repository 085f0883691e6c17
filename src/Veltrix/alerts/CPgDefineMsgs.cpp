/*
 * Shows the messages an object carries in a list and opens one detail dialog for the row the user
 * picks. OnInitDialog works in a fixed order: the state names, the real list control in the
 * placeholder's spot, its columns, then a single load of the object's "Messages" vector. After
 * that the page and the dialog are tied by window messages: the page posts that there is new data,
 * and its two handlers give out the list window and take the notice that the dialog closed.
 * m_hDetail is 0 while no detail is open.
 */
#include "CPgDefineMsgs.h"

#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

#include "CListCtrl.h"
#include "CMessageDetail.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "HeldRows.h"
#include "LinkVectors.h"
#include "PromptService.h"
#include "QELDialogUtil.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

void BuildDefineMsgs(DialogTemplate& t)
{
    t.Caption("States");
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "&States");
    t.ListBox(IDC_MSGS_STATES)->setMaximumHeight(110);
    t.End();
    t.BeginGroup(IDC_STATIC, "&Messages");
    t.BeginForm();
    t.Static(IDC_STATIC, "&ID:");
    t.Edit(IDC_MSGS_ID);
    t.Static(IDC_STATIC, "&Source:");
    t.Combo(IDC_MSGS_SOURCE);
    t.End();
    t.Static(IDC_STATIC, "Message &List:");
    t.ListView(IDC_MSGS_DEFINED, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT)->setMaximumHeight(80);
    t.BeginRow();
    t.Button(IDC_MSGS_ADD, "&Add", WS_TABSTOP | WS_DISABLED);
    t.Button(IDC_MSGS_DELETE, "&Delete", WS_TABSTOP | WS_DISABLED);
    // The three Ends close the button row, the "Messages" group and the row holding both groups,
    // so the check box and the current messages go below the two groups, in the outer column.
    t.End();
    t.End();
    t.End();
    t.Check(IDC_MSGS_USE_DEFAULTS, "&Use Defaults", WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED);
    t.Static(IDC_STATIC, "&Current Messages:");
    t.ListView(IDC_MSGS_CURRENT, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_DEFINE_MSGS, &BuildDefineMsgs);

// Tips of the controls, by control id. Ids that other windows give their own
// controls (the source, the message list, the buttons) get no text here.
const StringTable::Entries s_tips{
    {IDC_MSGS_STATES, "The states an object can report."},
    {IDC_MSGS_ID, "The id of the message to define."},
    {IDC_MSGS_USE_DEFAULTS, "Use the values of the object type."},
    {IDC_MSGS_CURRENT, "The messages the object carries now; double-click one to see it in full."},
};

// Null when there is no application object or it is of another class, so callers have to test the
// result.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

}  // namespace

const tagHELPTOPIC_ENTRY CPgDefineMsgs::m_HelpTopicEntries[] = {
    {162, 4580}, {1912, 4581}, {1913, 4582}, {2048, 4583}, {4, 4584}, {1706, 4585}, {0, 0}};
const tagHELPTOPIC_MAP CPgDefineMsgs::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CPgDefineMsgs::m_HelpTopicEntries};

CPgDefineMsgs::CPgDefineMsgs() : CQELPropertyPage(IDD_DEFINE_MSGS, 0)
{
    AddMessageHandler(QELM_GETOWNER_LISTCTRL, [this](WPARAM, LPARAM) -> LRESULT {
        return static_cast<LRESULT>(m_messages.GetSafeHwnd());
    });
    // Forgetting the handle makes the next double click create a new dialog instead of raising one
    // that has gone.
    AddMessageHandler(QELM_DETAIL_CLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        m_hDetail = 0;
        return 0;
    });
}

CPgDefineMsgs::~CPgDefineMsgs() = default;

// Looked up from the handle at each call; the page keeps no pointer that could outlive the dialog.
CMessageDetail* CPgDefineMsgs::GetMessageDetail() const
{
    return CWnd::FromHandleAs<CMessageDetail>(m_hDetail);
}

BOOL CPgDefineMsgs::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    if (auto* states = GetDlgItemAs<QListWidget>(IDC_MSGS_STATES)) {
        for (const char* s : {"Started", "Active", "Allocated", "Connected", "Enabled", "Stopped"}) states->addItem(s);
        // Sorting changes the order above: "Started", added first, ends up fifth, after "Enabled"
        // and before "Stopped".
        states->sortItems();
    }
    QWidget* placeholder = GetDlgItem(IDC_MSGS_CURRENT);
    if (placeholder && placeholder->parentWidget()) {
        // holder borrows the placeholder's parent just long enough to create the list in it;
        // Detach lets go of that widget before holder leaves scope.
        CWnd holder;
        holder.Attach(placeholder->parentWidget());
        const BOOL made = m_messages.Create(LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                                            &holder, UINT(IDC_MSGS_CURRENT));
        holder.Detach();
        if (made) ReplaceControl(placeholder, m_messages.GetWidget());
    }
    QELLOBApp* model = Model();
    // Without a model the columns are still set up, with kNoAttr in place of their attribute ids.
    auto id = [model](const char* name) { return model ? model->stringToId(name) : CQELListCtrl::kNoAttr; };
    // Ends the column arguments below, which come in fours: title, width, attribute id and 0. It
    // is a typed pointer because a bare 0 would be passed as an int.
    const char* const kEnd = nullptr;
    QELDialogUtil::SetupListCtrl(m_messages, "AlertState", 70, id("AlertState"), 0, "Priority", 50, id("Priority"), 0,
                                 "State", 60, id("STATE"), 0, "Name", 60, id("MESSAGE"), 0, "Description", 175,
                                 id("REASON_CD"), 0, "Date", 60, id("DATE"), 0, "Time", 60, id("TIME"), 0,
                                 "SequenceNum", 75, id("SEQ_NO"), 0, kEnd);
    // An entry shows the messages of the object it stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    if (obj && model) {
        // The lock spans both the load and HoldRows, so the references are taken on the same rows
        // that the list was just given.
        QELLOBAppLock lock;
        if (QELLinkVAttribute* messages = ObjLinkVector(*obj, model->stringToId("Messages"))) {
            m_messages.Load(*messages, nullptr, 1);
            m_rows = HoldRows(m_messages);
        }
    }
    if (QTableView* view = m_messages.GetView()) {
        QObject::connect(view, &QTableView::doubleClicked, view, [this] { DispatchGuard::Run([&] { OnDblClk(); }); });
        QObject::connect(view, &QTableView::clicked, view, [this] { DispatchGuard::Run([&] { OnClick(); }); });
    }
    return TRUE;
}

void CPgDefineMsgs::OnDblClk()
{
    // The focused row decides, not the index the view signals; with no row in focus the page beeps
    // and opens nothing.
    QELAttributeContainer* row = m_messages.AttributeContainer(m_messages.GetNextItem(-1, LVNI_FOCUSED));
    if (!row) {
        MessageBeep(MB_OK);
        return;
    }
    CMessageDetail* detail = GetMessageDetail();
    if (detail && detail->GetWidget()) {
        detail->GetWidget()->raise();
        detail->GetWidget()->activateWindow();
    } else {
        CWaitCursor wait;
        detail = new CMessageDetail(0, this);
        if (!detail->Create()) {
            // m_hDetail is still 0 here, so a later double click tries again from the start.
            delete detail;
            MessageBeep(MB_OK);
            return;
        }
        m_hDetail = detail->GetSafeHwnd();
    }
    // The detail reads the row from this page's list when the message arrives.
    ::PostMessage(m_hDetail, QELM_DISPLAYNEWDATA, static_cast<WPARAM>(GetSafeHwnd()), 0);
}

void CPgDefineMsgs::OnClick()
{
    // A click does not open a dialog; it only has an open one refreshed, and only when the focused
    // row has data.
    if (m_hDetail && m_messages.AttributeContainer(m_messages.GetNextItem(-1, LVNI_FOCUSED)))
        ::PostMessage(m_hDetail, QELM_DISPLAYNEWDATA, static_cast<WPARAM>(GetSafeHwnd()), 0);
}

void CPgDefineMsgs::OnDestroy()
{
    // The detail reads this page's list: it goes first.
    if (CWnd* detail = CWnd::FromHandle(m_hDetail)) detail->DestroyWindow();
    m_hDetail = 0;
    CQELPropertyPage::OnDestroy();
}
