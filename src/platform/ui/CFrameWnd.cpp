#include "CFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>

#include "CCmdUI.h"
#include "CCreateContext.h"
#include "CFormView.h"
#include "CommandState.h"
#include "CDocument.h"
#include "CRuntimeClass.h"
#include "CView.h"
#include "CWinApp.h"

namespace {

// Installs an application-wide event filter of the kind once.
template <class Filter>
void InstallOnce()
{
    static QPointer<Filter> s_filter;
    if (s_filter || !qApp) return;
    s_filter = new Filter(qApp);
    qApp->installEventFilter(s_filter);
}

// The notification code of a command that came from an accelerator.
constexpr UINT kAcceleratorCode = 1;

// Whether the widget, or one between it and its window, has an enabled
// action of its own on the key (a control that takes the key for itself).
bool KeptByControl(const QWidget* widget, QKeyCombination key)
{
    const QKeySequence sequence(key);
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        for (const QAction* a : w->actions())
            if (a->isEnabled() && a->shortcutContext() != Qt::WindowShortcut &&
                a->shortcutContext() != Qt::ApplicationShortcut && a->shortcuts().contains(sequence))
                return true;
    return false;
}

// Sees the keys of every window before the focused widget does, as the
// frame's accelerators are translated before a control gets its key; a
// control that takes a key for itself (an action of its own on it) keeps it,
// as a hosted control translates its keys before its frame does.
class AcceleratorKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType()) return false;
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromWidget(static_cast<QWidget*>(watched)->window()));
        if (!frame) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (frame->GetDefaultAccelerator().Find(key->keyCombination()) == 0) return false;
        // A key goes up from the focus widget to its parents: the control
        // that keeps it may be below the widget that sees it now.
        const QWidget* focus = QApplication::focusWidget();
        const QWidget* origin = focus && focus->window() == static_cast<QWidget*>(watched)->window()
                                    ? focus
                                    : static_cast<QWidget*>(watched);
        if (KeptByControl(origin, key->keyCombination())) return false;
        // The override claims the key before Qt's shortcuts; the press runs it.
        key->accept();
        if (type == QEvent::KeyPress) frame->TranslateAccelerator(key->keyCombination());
        return true;
    }
};

// The view of a widget (the nearest window up from it that is a view)
// becomes its frame's active view.
void ActivateViewOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* view = dynamic_cast<CView*>(CWnd::FromWidget(w));
        if (!view) continue;
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && view != frame->GetActiveView()) frame->SetActiveView(view);
        return;
    }
}

// A click in a view makes it its frame's active view, as a mouse activation
// does, whether or not the click moves the focus (a pane of a split that is
// clicked while its window is not the active one keeps no focus).
class ViewClickFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType())
            ActivateViewOf(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    auto* window = new QMainWindow(pParentWnd ? pParentWnd->GetWidget() : nullptr, Qt::Window);
    return window;
}

QMainWindow* CFrameWnd::GetClientWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    QWidget* w = GetWidget() ? nullptr : CreateFrameWidget(pParentWnd);
    if (!w || !Attach(w, true)) {
        delete w;
        if (m_bAutoDelete) delete this;
        return FALSE;
    }
    TrackFocus();
    LoadAccelTable(nIDResource);
    if (!OnCreateClient(pContext)) {
        DestroyWindow();  // deletes a frame that deletes itself
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::TrackFocus()
{
    // The view that takes the focus, or is clicked, becomes the frame's
    // active view.
    const HWND self = GetSafeHwnd();
    QObject::connect(qApp, &QApplication::focusChanged, GetWidget(), [self](QWidget*, QWidget* now) {
        auto* frame = FromHandleAs<CFrameWnd>(self);
        for (QWidget* w = now; frame && w; w = w->parentWidget()) {
            auto* view = dynamic_cast<CView*>(FromWidget(w));
            if (!view) continue;
            if (view->GetParentFrame() == frame) ActivateViewOf(w);
            return;
        }
    });
    InstallOnce<ViewClickFilter>();
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass) return TRUE;
    return CreateView(pContext, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass || !GetClientWindow()) return nullptr;
    CObject* made = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        return nullptr;
    }
    if (!view->Create(GetClientWindow(), nID, pContext)) {
        delete view;
        return nullptr;
    }
    if (nID == AFX_IDW_PANE_FIRST) {
        // A form scrolls in a frame smaller than its controls need.
        auto* form = dynamic_cast<CFormView*>(view);
        SetClient(form ? form->MakePane(GetClientWindow()) : view->GetWidget());
    }
    return view;
}

void CFrameWnd::SetClient(QWidget* client)
{
    if (QMainWindow* window = GetClientWindow()) window->setCentralWidget(client);
}

CView* CFrameWnd::GetActiveView() const { return FromHandleAs<CView>(m_hViewActive); }

void CFrameWnd::SetActiveView(CView* pView, BOOL bNotify)
{
    CView* old = GetActiveView();
    m_hViewActive = pView ? pView->GetSafeHwnd() : 0;
    if (!bNotify || old == pView) return;
    if (old) old->OnActivateView(FALSE, pView, old);
    if (pView) pView->OnActivateView(TRUE, pView, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

std::vector<CView*> CFrameWnd::GetViews() const
{
    std::vector<CView*> views;
    if (!GetWidget()) return views;
    for (QWidget* w : GetWidget()->findChildren<QWidget*>()) {
        auto* view = dynamic_cast<CView*>(FromWidget(w));
        if (view && view->GetParentFrame() == this) views.push_back(view);
    }
    // The widget tree does not keep the panes' order (a form is moved into
    // the scroll area that holds it); their ids do: 16 per row, 1 per column.
    std::stable_sort(views.begin(), views.end(),
                     [](const CView* a, const CView* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return views;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    std::vector<CView*> views = GetViews();
    // The first pane is the active view; the others are updated after it, in their order.
    if (!GetActiveView() && !views.empty()) {
        auto first = std::find_if(views.begin(), views.end(),
                                  [](const CView* v) { return v->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST); });
        SetActiveView(first != views.end() ? *first : views.front(), FALSE);
    }
    if (bMakeVisible) {
        std::vector<HWND> handles;
        for (CView* v : views) handles.push_back(v->GetSafeHwnd());
        const HWND first = GetActiveView() ? GetActiveView()->GetSafeHwnd() : 0;
        // The focus the first pane's initial update gave, which the later
        // panes' updates must not take: the first pane stays the active one.
        QPointer<QWidget> firstFocus;
        // A view may close the document (and so the frame) in its initial update.
        for (HWND h : handles) {
            if (auto* v = FromHandleAs<CView>(h)) v->OnInitialUpdate();
            if (h == first && GetWidget()) firstFocus = GetWidget()->focusWidget();
        }
        if (!GetWidget()) return;
        if (auto* v = FromHandleAs<CView>(first); v && v != GetActiveView()) SetActiveView(v, FALSE);
        if (firstFocus) firstFocus->setFocus();
        ActivateFrame();
        if (CView* active = GetActiveView()) active->OnActivateView(TRUE, active, active);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (!GetWidget()) return;
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    } else {
        ShowWindow(nCmdShow);
    }
    GetWidget()->raise();
    GetWidget()->activateWindow();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!bAddToTitle || !GetWidget()) return;
    if (CDocument* doc = GetActiveDocument()) GetWidget()->setWindowTitle(QString::fromStdString(doc->GetTitle()));
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (QMainWindow* window = GetClientWindow())
        if (QLayout* layout = window->layout()) layout->activate();
}

BOOL CFrameWnd::RouteCmdMsg(UINT id, CCmdUI* pCmdUI, bool toApp)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, pCmdUI)) return TRUE;
    if (OnOwnCmdMsg(id, pCmdUI)) return TRUE;
    if (toApp)
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, pCmdUI)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI) { return RouteCmdMsg(id, pCmdUI, true); }

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    m_accelTable = AcceleratorTables::Load(nIDResource);
    if (m_accelTable.IsEmpty()) return FALSE;
    InstallOnce<AcceleratorKeyFilter>();
    return TRUE;
}

BOOL CFrameWnd::TranslateAccelerator(QKeyCombination key)
{
    const UINT id = GetDefaultAccelerator().Find(key);
    if (id == 0) return FALSE;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, kAcceleratorCode), 0);
    return TRUE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control's notification of the same code goes to its handler first;
    // a command sent as a click runs as its update handler allows.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != kAcceleratorCode || lParam != 0) return FALSE;
    // The command may have become disabled since a menu last showed it:
    // the route's update handler decides, as it does for the menu item.
    return CommandState::RunIfEnabled(*this, LOWORD(wParam));
}

void CFrameWnd::PostNcDestroy()
{
    if (m_bAutoDelete) delete this;
}
