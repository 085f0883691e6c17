/*
 * Runs a modeless window over the notes of one object, with at most one note editor belonging to
 * it. The constructor installs the command and message handlers, Create builds the window from the
 * template registered here, and OnInitDialog fills the list and connects its signals. Details and
 * a double click both lead to OnDetails, which records the editor's window handle in m_hNoteDlg;
 * the editor's closed message clears it again. Closing runs through OnDestroy and then
 * PostNcDestroy, which deletes the object, so it has to be made with new.
 */
#include "CViewNotes.h"

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include "CListCtrl.h"
#include "CSimpleNoteDlg.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "LayoutMetrics.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

const UINT WM_QEL_VIEWNOTESCLOSED = RegisterWindowMessage("WM_QEL_VIEWNOTESCLOSED");

namespace {

void BuildViewNotes(DialogTemplate& t)
{
    t.Caption("View Notes");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Note &List:");
    t.ListView(IDC_VIEWNOTES_LIST, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED);
    t.End();
    t.BeginRow();
    t.Button(IDC_VIEWNOTES_DETAILS, "&Details");
    t.Stretch();
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
    t.End();
}
// Registers the layout during static initialisation, so that it is known by the time a window is
// created by IDD_VIEW_NOTES.
const DialogTemplate::Registrar s_template(IDD_VIEW_NOTES, &BuildViewNotes);

}  // namespace

const tagHELPTOPIC_ENTRY CViewNotes::m_HelpTopicEntries[] = {
    {IDC_VIEWNOTES_LIST, 4622}, {IDC_VIEWNOTES_DETAILS, 4623}, {0, 0}};
// Links to the base dialog's map; the zero pair above ends this window's own entries.
const tagHELPTOPIC_MAP CViewNotes::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CViewNotes::m_HelpTopicEntries};

CViewNotes::CViewNotes(QELLOBObj* obj, CWnd* pOwner)
    : CQELDialog(IDD_VIEW_NOTES, pOwner, nullptr, nullptr),
      m_obj(obj),
      m_pOwner(pOwner),
      m_hOwner(pOwner ? pOwner->GetSafeHwnd() : 0)
{
    // The reference is added explicitly after m_obj was built from the plain pointer; a null
    // object is accepted and gets none.
    if (!!m_obj) m_obj->AddRef();
    AddCommand(IDC_VIEWNOTES_DETAILS, [this](UINT) { OnDetails(); });
    AddMessageHandler(WM_QEL_SIMPLENOTEONOK, [this](WPARAM w, LPARAM l) -> LRESULT {
        // Sent, not posted: the owner has dealt with the saved note before the row is redrawn, and
        // its result goes back to the editor. Without an owner the result is 0.
        const LRESULT result = m_hOwner ? ::SendMessage(m_hOwner, WM_QEL_SIMPLENOTEONOK, w, l) : 0;
        const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
        if (row >= 0) m_list.RedrawItems(row, row);
        return result;
    });
    AddMessageHandler(WM_QEL_SIMPLENOTECLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        // With the handle cleared, the next OnDetails makes a new editor, and OnItemChanged may
        // enable the button again.
        m_hNoteDlg = 0;
        EnableDlgItem(IDC_VIEWNOTES_DETAILS, m_list.GetNextItem(-1, LVNI_FOCUSED) >= 0);
        return 0;
    });
}

CViewNotes::~CViewNotes() = default;

BOOL CViewNotes::Create() { return CDialog::Create(IDD_VIEW_NOTES, m_pOwner); }

CSimpleNoteDlg* CViewNotes::GetNoteDlg() const { return CWnd::FromHandleAs<CSimpleNoteDlg>(m_hNoteDlg); }

BOOL CViewNotes::OnInitDialog()
{
    CWaitCursor wait;
    PlaceListCtrl(m_list, IDC_VIEWNOTES_LIST);
    CQELDialog::OnInitDialog();
    QELString caption = "View Notes";
    if (!!m_obj) {
        // Held only while the object's type and name are read; the block ends before the window
        // text is set.
        QELLOBAppLock lock;
        caption += ": " + CVeltrixApp::GetObjTypeDisplayName(m_obj->objType()) + " " + m_obj->name();
    }
    SetWindowText(caption);
    // A null object is fine here: the list gets its columns and stays empty.
    m_list.ShowNotesOf(m_obj.get());
    if (QTableView* view = m_list.GetView()) {
        // Wide enough for every column at first sight, as far as the screen allows.
        int columns = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < view->horizontalHeader()->count(); ++c)
            if (!view->horizontalHeader()->isSectionHidden(c)) columns += view->horizontalHeader()->sectionSize(c);
        const QRect screen = LayoutMetrics::AvailableArea(view->window(), GetParent() ? GetParent()->GetWidget() : nullptr);
        // Multiplying before dividing keeps the integer arithmetic right: a screen area 1920 wide
        // caps the minimum at 1536.
        view->setMinimumWidth(std::min(columns, screen.width() * 4 / 5));
        // The view is the context object of both connections, so Qt drops them when the view is
        // destroyed.
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                         [this] { DispatchGuard::Run([&] { OnItemChanged(); }); });
        QObject::connect(view, &QTableView::doubleClicked, view, [this] { DispatchGuard::Run([&] { OnDetails(); }); });
    }
    // The rows were loaded before the signal was connected, so the button stays off until a row
    // becomes current.
    EnableDlgItem(IDC_VIEWNOTES_DETAILS, FALSE);
    return TRUE;
}

void CViewNotes::OnItemChanged()
{
    EnableDlgItem(IDC_VIEWNOTES_DETAILS, m_list.GetNextItem(-1, LVNI_FOCUSED) >= 0 && !m_hNoteDlg);
}

void CViewNotes::OnDetails()
{
    if (CWnd* open = CWnd::FromHandle(m_hNoteDlg); open && open->GetWidget()) {
        open->GetWidget()->raise();
        open->GetWidget()->activateWindow();
        return;
    }
    CWaitCursor wait;
    EnableDlgItem(IDC_VIEWNOTES_DETAILS, FALSE);
    auto* note = dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(m_list.GetNextItem(-1, LVNI_FOCUSED)));
    if (!note) return;
    auto* dlg = new CSimpleNoteDlg(m_obj.get(), CSimpleNoteDlg::kExistingNote, note, this);
    // m_hNoteDlg is not set on this path, so OnItemChanged can enable Details again for the
    // focused row.
    if (!dlg->Create()) {
        delete dlg;
        MessageBeep(MB_OK);
        OnItemChanged();
        return;
    }
    m_hNoteDlg = dlg->GetSafeHwnd();
}

// A modeless dialog is ended by destroying its window; both ways out therefore share the clean-up
// in OnDestroy.
void CViewNotes::OnOK() { DestroyWindow(); }
void CViewNotes::OnCancel() { DestroyWindow(); }

void CViewNotes::OnDestroy()
{
    // The editor goes first: it reports to this window while it still is one.
    if (CWnd* open = CWnd::FromHandle(m_hNoteDlg)) open->DestroyWindow();
    m_hNoteDlg = 0;
    CQELDialog::OnDestroy();
    // Sent after the base class has finished; the object itself lives on until PostNcDestroy.
    if (m_hOwner) ::SendMessage(m_hOwner, WM_QEL_VIEWNOTESCLOSED, 0, 0);
}

// No member may be touched after this.
void CViewNotes::PostNcDestroy() { delete this; }
