/*
 * Hosts the notes list as a control and opens the focused note in a separate editor window.
 * Setting Object stores a counted reference and reloads the list through ShowNotesOf; a double
 * click or a key leads to OpenNote. The editor is owned by the list, so its messages arrive at the
 * handlers placed on m_list. Because m_obj is declared before m_list, the list is destroyed first,
 * while the object it points to is still held.
 */
#include "NoteSummaryControl.h"

#include <QAction>
#include <QTableView>
#include <QVBoxLayout>

#include "CActiveXCtl.h"
#include "CSimpleNoteDlg.h"
#include "CVeltrixApp.h"
#include "ControlHost.h"
#include "CountedRef.h"
#include "DispatchGuard.h"
#include "PromptService.h"
#include "PropertyDispatch.h"
#include "QELLOBObj.h"
#include "WindowMessages.h"

namespace {
constexpr const char* kProgId = "TARQNoteSummary.ctlTARQNoteSummary";
constexpr const char* kTitle = "Notes";
enum : DISPID { DISPID_TITLE = 2, DISPID_CURRENTOBJECT = 3 };
enum : UINT { kListId = 1000 };

}  // namespace

const char* NoteSummaryControl::ProgId() { return kProgId; }

void NoteSummaryControl::Register()
{
    ControlHost::Register(kProgId, [](QWidget* parent) { return new NoteSummaryControl(parent); });
    CActiveXCtl::AllowBuiltIn(kProgId);
}

NoteSummaryControl::NoteSummaryControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list's widget joins the layout only if its window could be made.
    if (m_list.Create(static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, nullptr,
                      kListId))
        layout->addWidget(m_list.GetWidget());
    if (QTableView* view = m_list.GetView()) {
        QObject::connect(view, &QTableView::doubleClicked, view, [this] { DispatchGuard::Run([&] { OpenNote(); }); });
        // The list's own keys: the frame's Alt+Enter (Properties) does not
        // reach past it while it has the focus.
        auto* open = new QAction(view);
        // Qt treats Return and the keypad's Enter as different keys, so both are listed, plain and
        // with Alt.
        open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                            QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
        // The shortcuts work while the view or one of its children has the focus, and not
        // elsewhere in the window.
        open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(open, &QAction::triggered, view, [this] { DispatchGuard::Run([&] { OpenNote(); }); });
        // Being the action's parent only gives the view ownership; the shortcuts work once the
        // action is added to it.
        view->addAction(open);
    }
    m_list.AddMessageHandler(WM_QEL_SIMPLENOTEONOK, [this](WPARAM w, LPARAM l) -> LRESULT {
        // The row redrawn is the one focused now, and a negative index means there is none. The
        // application's result goes back to the editor, or 0 when there is no application object.
        const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
        if (row >= 0) m_list.RedrawItems(row, row);
        CVeltrixApp* app = CVeltrixApp::Instance();
        return app ? app->OnSimpleNoteOnOK(w, l) : 0;
    });
    m_list.AddMessageHandler(WM_QEL_SIMPLENOTECLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        // Once cleared, the next OpenNote makes a new editor.
        m_hNoteDlg = 0;
        return 0;
    });
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             QELLOBObj* obj = CActiveXCtl::ObjectOfDispatch(v);
             // A refused value leaves the current object and its rows as they were.
             if (!obj) return DISP_E_TYPEMISMATCH;
             // The list keeps only a plain pointer, so this reference has to last as long as the
             // object is shown.
             m_obj = Counted(obj);
             m_list.ShowNotesOf(m_obj.get());
             return S_OK;
         },
         nullptr},
        {"Title", DISPID_TITLE, nullptr, [](VARIANT* result) { return PropertyDispatch::TextResult(result, kTitle); }},
        {"CurrentObject", DISPID_CURRENTOBJECT, nullptr,
         [this](VARIANT* result) { return PropertyDispatch::TextResult(result, CActiveXCtl::ObjectText(m_obj.get())); }},
    });
}

NoteSummaryControl::~NoteSummaryControl()
{
    // The editor goes first: it reports to the list while the list still is.
    if (CWnd* open = CWnd::FromHandle(m_hNoteDlg)) open->DestroyWindow();
    m_dispatch->Release();
}

CSimpleNoteDlg* NoteSummaryControl::GetNoteDlg() const
{
    return CWnd::FromHandleAs<CSimpleNoteDlg>(m_hNoteDlg);
}

void NoteSummaryControl::OpenNote()
{
    // An editor already open is brought forward even if another note has the focus by now; its
    // contents are not switched.
    if (CWnd* open = CWnd::FromHandle(m_hNoteDlg); open && open->GetWidget()) {
        open->GetWidget()->raise();
        open->GetWidget()->activateWindow();
        return;
    }
    auto* note = dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(m_list.GetNextItem(-1, LVNI_FOCUSED)));
    // Nothing opens before an object was given, or when the focused row yields no note object.
    if (!note || !m_obj) return;
    CWaitCursor wait;
    // The list is passed as the owner, which brings the editor's OK and closed messages to the
    // handlers set in the constructor.
    auto* dlg = new CSimpleNoteDlg(m_obj.get(), CSimpleNoteDlg::kExistingNote, note, &m_list);
    // m_hNoteDlg is not set on failure, so a later request tries again.
    if (!dlg->Create()) {
        delete dlg;
        MessageBeep(MB_OK);
        return;
    }
    m_hNoteDlg = dlg->GetSafeHwnd();
}

IDispatch* NoteSummaryControl::ControlDispatch()
{
    // The added reference belongs to the caller, who has to release it; the control keeps its own
    // until it is destroyed.
    m_dispatch->AddRef();
    return m_dispatch;
}
