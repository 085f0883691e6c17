/*
 * Wraps a Qt widget in a window object with handles, messages and numbered controls. Attach
 * acquires a handle, enters the widget in a shared map and installs an event filter; Qt events
 * then reach FilterEvent, which turns them into virtual calls or messages, and control signals
 * come back as WM_COMMAND through WindowProc to OnCommand. Detach gives the widget up,
 * DestroyWindow destroys it, and WindowGone reacts when Qt has destroyed it. The handler depth
 * decides whether a destroyed widget is deleted at once or later. PostNcDestroy may delete the
 * object, so it comes last.
 */
#include "CWnd.h"

#include "LayoutMetrics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>

#include "CFrameWnd.h"
#include "CommandState.h"
#include "DispatchGuard.h"
#include "PromptService.h"
#include "TimerService.h"
#include "WindowMessages.h"

namespace {

// ControlId gives 0 both for an id of 0 and for no id, so ControlAt and GetDlgItem's search of the
// widget tree test isValid as well.
const char* const kIdProperty = "qelCtrlId";
const char* const kStyleProperty = "qelStyle";
// True marks a widget as a window in its own right: GetDlgItem does not search inside it, and
// FilterEvent handles F1 and context menus for such widgets alone.
const char* const kRootProperty = "qelWindowRoot";

// How deep the GUI thread is inside window handlers; a window destroyed
// from inside one is deleted once the handlers have returned.
int g_handlerDepth = 0;

// The low word holds x and the high word y, 16 bits each: (-5, 10) becomes 0x000AFFFB, and the
// int16_t casts in UnpackPoint bring back -5. Coordinates must lie between -32768 and 32767.
LPARAM PackPoint(QPoint p) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(p.x()) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(p.y()) & 0xFFFF) << 16));
}

QPoint UnpackPoint(LPARAM l) {
    return QPoint(static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF));
}

// The handle of the window attached to each widget (GUI thread): looked up
// for every notification a control sends, where a property would be looked
// for among all the names of the widget's classes first.
std::unordered_map<const QWidget*, HWND>& AttachedWidgets() {
    // Kept to the end of the process: windows detach in static destructors.
    static auto* attached = new std::unordered_map<const QWidget*, HWND>;
    return *attached;
}

// The nearest widget from w up to (not including) root that carries a control id.
QWidget* ControlAt(QWidget* root, QWidget* w) {
    // Climbs from an inner part of a control to the widget that has the id; null when root or the
    // top is reached first.
    for (; w && w != root; w = w->parentWidget())
        if (w->property(kIdProperty).isValid()) return w;
    return nullptr;
}

constexpr const char* kEditablePaletteProperty = "qelEditablePalette";

// A read-only edit takes the window's grey as its ground, so that it does
// not look like a field to type into; made editable again it gets its own
// ground back.
void ShowReadOnlyGround(QWidget* edit, bool readOnly) {
    const QVariant kept = edit->property(kEditablePaletteProperty);
    if (readOnly) {
        // Saved the first time only: a second call while read-only would otherwise keep the grey
        // palette as the edit's own.
        if (!kept.isValid()) edit->setProperty(kEditablePaletteProperty, QVariant::fromValue(edit->palette()));
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    } else if (kept.isValid()) {
        edit->setPalette(kept.value<QPalette>());
        // An invalid value removes the property, so the next change to read-only saves the palette
        // afresh.
        edit->setProperty(kEditablePaletteProperty, QVariant());
    }
}

// Tells whether control is an edit at all; readOnly is written only when it is.
bool IsReadOnlyEdit(const QObject* control, bool& readOnly) {
    if (auto* e = qobject_cast<const QLineEdit*>(control)) readOnly = e->isReadOnly();
    else if (auto* t = qobject_cast<const QPlainTextEdit*>(control)) readOnly = t->isReadOnly();
    else return false;
    return true;
}

// Follows an edit's read-only state, however it is set.
class ReadOnlyGround : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool readOnly = false;
        if (event->type() == QEvent::ReadOnlyChange && IsReadOnlyEdit(watched, readOnly))
            ShowReadOnlyGround(static_cast<QWidget*>(watched), readOnly);
        return false;
    }
};

}  // namespace

// Hands the events of a window's widget to the window object.
class WindowEventHook : public QObject {
public:
    explicit WindowEventHook(CWnd* wnd) : m_wnd(wnd) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_wnd) return false;
        // Counts as a handler, so a DestroyWindow called during the event does not delete the
        // widget that Qt is still delivering it to.
        CWnd::HandlerScope scope;
        return DispatchGuard::Run([&] { return m_wnd->FilterEvent(watched, event); }, true);
    }
    // The window object may be gone before the widget's last events.
    void Forget() { m_wnd = nullptr; }
    // (The hook is the window's friend in this file.)
    static void CollectOwningWindows(const QWidget* widget, std::vector<HWND>& found);

private:
    CWnd* m_wnd;
};

CWnd::HandlerScope::HandlerScope() { ++g_handlerDepth; }
CWnd::HandlerScope::~HandlerScope() { --g_handlerDepth; }

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// An owned widget is destroyed with the object, a borrowed one is only let go. The derived part is
// already gone, so virtual calls made from here reach CWnd's own OnDestroy and PostNcDestroy.
CWnd::~CWnd() {
    if (m_pWidget && m_bOwnsWidget) {
        DestroyWindow();
    } else {
        Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) { return window_handles::Lookup(hWnd); }

// The map holds handles, not pointers; window_handles turns one back into its object.
CWnd* CWnd::FromWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    const auto& attached = AttachedWidgets();
    const auto found = attached.find(widget);
    return found != attached.end() ? window_handles::Lookup(found->second) : nullptr;
}

BOOL CWnd::Attach(QWidget* widget, bool own) {
    // A widget has at most one window object and an object at most one widget; a refused call
    // changes nothing.
    if (!widget || m_pWidget || FromWidget(widget)) return FALSE;
    m_pWidget = widget;
    m_bOwnsWidget = own;
    m_hWnd = window_handles::Acquire(this);
    AttachedWidgets()[widget] = m_hWnd;
    auto* hook = new WindowEventHook(this);
    m_pHook.reset(hook);
    widget->installEventFilter(hook);
    // The hook is the context of this connection. Deleting the hook in Detach therefore also cuts
    // the connection, and WindowGone does not run for a widget that was detached first.
    QObject::connect(widget, &QObject::destroyed, hook, [this] { WindowGone(); });
    return TRUE;
}

// Returns the widget alive, and with it the duty to delete it if this object owned it. A second
// call finds nothing and returns null.
QWidget* CWnd::Detach() {
    QWidget* w = m_pWidget;
    if (w) {
        w->removeEventFilter(m_pHook.get());
        AttachedWidgets().erase(w);
    }
    m_pHook.reset();
    if (m_hWnd) {
        // Timers are keyed by the handle, so they are stopped before it is released.
        TimerService::KillAll(m_hWnd);
        window_handles::Release(m_hWnd);
    }
    m_hWnd = 0;
    m_pWidget = nullptr;
    m_bOwnsWidget = false;
    return w;
}

BOOL CWnd::SubclassWindow(QWidget* widget) { return Attach(widget, false); }

BOOL CWnd::SubclassDlgItem(int id, CWnd* parent) {
    // An unknown id gives a null widget, which Attach refuses.
    return parent ? SubclassWindow(parent->GetDlgItem(id)) : FALSE;
}

// The windows inside widget that own their widgets, the outermost ones
// only (each destroys those inside it), in creation order.
void WindowEventHook::CollectOwningWindows(const QWidget* widget, std::vector<HWND>& found) {
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w) continue;
        CWnd* wnd = CWnd::FromWidget(w);
        // The search stops at an owning window, whose own DestroyWindow finds what lies inside it.
        // A widget with a borrowed window, or with none, is searched further, so that owning
        // windows below it are still found.
        if (wnd && wnd->m_bOwnsWidget) found.push_back(wnd->GetSafeHwnd());
        else CollectOwningWindows(w, found);
    }
}

BOOL CWnd::DestroyWindow() {
    // The flag keeps OnDestroy, or the handler of an inner window, from starting the same
    // destruction a second time.
    if (!m_pWidget || m_bInDestroy) return FALSE;
    m_bInDestroy = true;
    OnDestroy();
    // The windows inside this one go next, each with its own destroy
    // handling, while this window's handle still stands for it: a view
    // closes its dialogs, and a dialog tells its owner, before the owner
    // goes. Qt would delete them later, parent first, without either.
    if (m_pWidget) {
        // Handles are gathered instead of pointers, and each is looked up just before its turn,
        // because the handlers of an earlier window may have destroyed a later one.
        std::vector<HWND> inner;
        WindowEventHook::CollectOwningWindows(m_pWidget, inner);
        for (HWND h : inner)
            if (CWnd* wnd = FromHandle(h)) wnd->DestroyWindow();
    }
    // Must be read before Detach, which clears the flag.
    bool own = m_bOwnsWidget;
    QWidget* w = Detach();
    m_controls.clear();
    if (own && w) {
        // Hidden at once, since deleteLater leaves the widget in existence until control is back
        // in the event loop.
        w->hide();
        if (g_handlerDepth > 0) w->deleteLater();
        else delete w;
    }
    // Reset before PostNcDestroy, after which the object may no longer exist.
    m_bInDestroy = false;
    PostNcDestroy();  // may delete this
    return TRUE;
}

// Runs when Qt deletes the widget itself, for instance along with its parent. The widget is
// already being torn down, so nothing is called on it, and OnDestroy is not run.
void CWnd::WindowGone() {
    // The hook is the context of the connection that is calling this function, so it is disarmed
    // and deleted later instead of on the spot.
    if (m_pHook) {
        auto* hook = static_cast<WindowEventHook*>(m_pHook.release());
        hook->Forget();
        hook->deleteLater();
    }
    if (m_hWnd) {
        TimerService::KillAll(m_hWnd);
        window_handles::Release(m_hWnd);
        m_hWnd = 0;
    }
    if (m_pWidget) AttachedWidgets().erase(m_pWidget);
    m_pWidget = nullptr;
    m_controls.clear();
    PostNcDestroy();  // may delete this
}

int CWnd::ControlId(const QWidget* widget) {
    return widget ? widget->property(kIdProperty).toInt() : 0;
}

void CWnd::SetControlId(QWidget* widget, int id) {
    if (widget) widget->setProperty(kIdProperty, id);
}

DWORD CWnd::StyleOf(const QWidget* widget) {
    return widget ? widget->property(kStyleProperty).toUInt() : 0;
}

// Stores the whole style and applies the bits that have a Qt counterpart: read-only for edits and
// the default mark for push buttons. Other bits are just kept for StyleOf to report.
void CWnd::SetStyleOf(QWidget* widget, DWORD style) {
    if (!widget) return;
    widget->setProperty(kStyleProperty, style);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setReadOnly(style & ES_READONLY);
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) text->setReadOnly(style & ES_READONLY);
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault(style & BS_DEFPUSHBUTTON);
}

int CWnd::GetDlgCtrlID() const { return ControlId(m_pWidget); }
void CWnd::SetDlgCtrlID(int id) { SetControlId(m_pWidget, id); }
DWORD CWnd::GetStyle() const { return StyleOf(m_pWidget); }

// remove is applied before add, so a bit named in both ends up set: style 0x3 with remove 0x1 and
// add 0x5 becomes 0x7. FALSE also means that nothing changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
    if (!m_pWidget) return FALSE;
    DWORD old = GetStyle();
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    SetStyleOf(m_pWidget, style);
    return TRUE;
}

void CWnd::AddControl(QWidget* control, int id, DWORD style) {
    if (!control) return;
    SetControlId(control, id);
    // The style goes before the wiring, because WireControl reads the edit's read-only state to
    // choose its first ground.
    SetStyleOf(control, style);
    m_controls.emplace_back(control);
    WireControl(control);
}

QWidget* CWnd::GetDlgItem(int id) const {
    // Registered controls come first, in the order they were added, so the earliest wins when an
    // id occurs twice.
    for (const auto& c : m_controls)
        if (c && ControlId(c) == id) return c;
    if (!m_pWidget) return nullptr;
    // Controls added to the widget by hand: search below this window, but
    // not inside other windows (embedded dialogs) that it holds.
    std::vector<QWidget*> pending{m_pWidget};
    // Walks the tree with its own stack; a child's id is compared as soon as the child is met,
    // before anything below it is searched.
    while (!pending.empty()) {
        QWidget* w = pending.back();
        pending.pop_back();
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->property(kRootProperty).toBool()) continue;
            if (child->property(kIdProperty).isValid() && ControlId(child) == id) return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const {
    // A group box frames the controls drawn inside it but is their sibling:
    // the controls belong to the window that holds the group box.
    for (QWidget* w = m_pWidget ? m_pWidget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (CWnd* wnd = FromWidget(w); wnd && !qobject_cast<QGroupBox*>(w)) return wnd;
    return nullptr;
}

// The walk starts at the parent, so a frame finds the frame around it and not itself.
CFrameWnd* CWnd::GetParentFrame() const {
    for (QWidget* w = m_pWidget ? m_pWidget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromWidget(w))) return frame;
    return nullptr;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_pWidget) return FALSE;
    BOOL was = m_pWidget->isVisible();
    // A frame opens wholly on its owner's screen.
    if (nCmdShow != SW_HIDE && m_pWidget->isWindow()) LayoutMetrics::FitOnScreen(m_pWidget, m_pWidget->parentWidget());
    switch (nCmdShow) {
    case SW_HIDE: m_pWidget->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: m_pWidget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: m_pWidget->showMaximized(); break;
    case SW_RESTORE: m_pWidget->showNormal(); break;
    // SW_SHOW and SW_SHOWNORMAL come here too and leave a minimized or maximized state as it is;
    // SW_RESTORE goes back to the normal one.
    default: m_pWidget->setVisible(true); break;
    }
    // Shown, a frame or dialog becomes the active window, with the keyboard,
    // whatever the window manager does with a new window of its kind.
    const bool activates = nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWMAXIMIZED ||
                           nCmdShow == SW_RESTORE;
    if (activates && m_pWidget->isWindow()) m_pWidget->activateWindow();
    return was;
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_pWidget && m_pWidget->isMinimized(); }
BOOL CWnd::IsZoomed() const { return m_pWidget && m_pWidget->isMaximized(); }

// A top-level window answers in screen coordinates with its frame included, a child in the
// coordinates of its parent.
QRect CWnd::GetWindowRect() const {
    if (!m_pWidget) return QRect();
    return m_pWidget->isWindow() ? m_pWidget->frameGeometry() : m_pWidget->geometry();
}

void CWnd::MoveWindow(int x, int y, int width, int height) {
    if (!m_pWidget) return;
    if (m_pWidget->isWindow()) {
        m_pWidget->move(x, y);  // the frame's top-left corner
        // The given size includes the frame, but resize takes the size without it: with a frame
        // adding 16 pixels, a width of 300 resizes the widget to 284. A size smaller than the
        // frame gives 0.
        m_pWidget->resize(std::max(0, width - (m_pWidget->frameGeometry().width() - m_pWidget->width())),
                          std::max(0, height - (m_pWidget->frameGeometry().height() - m_pWidget->height())));
    } else {
        m_pWidget->setGeometry(x, y, width, height);
    }
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_pWidget) return FALSE;
    // The answer is the state before the call: TRUE when the window was disabled.
    BOOL wasDisabled = !m_pWidget->isEnabled();
    m_pWidget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled(); }

// A widget of a kind not listed gives its window title, and null gives an empty text. The text is
// UTF-8 here and in SetTextOf.
QELString CWnd::TextOf(const QWidget* control) {
    QString text;
    if (auto* e = qobject_cast<const QLineEdit*>(control)) text = e->text();
    else if (auto* t = qobject_cast<const QPlainTextEdit*>(control)) text = t->toPlainText();
    else if (auto* b = qobject_cast<const QAbstractButton*>(control)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(control)) text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(control)) text = g->title();
    else if (auto* c = qobject_cast<const QComboBox*>(control)) text = c->currentText();
    else if (control) text = control->windowTitle();
    return QELString(text.toStdString());
}

void CWnd::SetTextOf(QWidget* control, const QELString& text) {
    QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) p->setPlainText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t));
    } else if (control) control->setWindowTitle(t);
}

void CWnd::SetWindowText(const QELString& text) { SetTextOf(m_pWidget, text); }
QELString CWnd::GetWindowText() const { return TextOf(m_pWidget); }

void CWnd::SetFocus() {
    if (m_pWidget) m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CWnd::Invalidate() {
    if (m_pWidget) m_pWidget->update();
}

void CWnd::SetWindowPos(QWidget* insertAfter, int x, int y) {
    if (!m_pWidget) return;
    // The move is made in any case; the order changes only when both widgets have the same parent.
    m_pWidget->move(x, y);
    // The window follows insertAfter in the tab order and lies on top, where
    // the user can reach it.
    if (insertAfter && insertAfter->parentWidget() == m_pWidget->parentWidget()) {
        QWidget::setTabOrder(insertAfter, m_pWidget);
        m_pWidget->raise();
    }
}

// Puts control into the placeholder's layout place and gives it the placeholder's id. False, with
// nothing changed, when control is null or the placeholder has no parent.
bool CWnd::ReplaceControl(QWidget* placeholder, QWidget* control) {
    QWidget* parent = placeholder ? placeholder->parentWidget() : nullptr;
    if (!parent || !control) return false;
    const int id = ControlId(placeholder);
    if (control->parentWidget() != parent) control->setParent(parent);
    // replaceWidget hands back the layout item of the replaced widget, which the caller has to
    // delete; it is null when no layout holds the placeholder.
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(placeholder, control, Qt::FindChildrenRecursively);
    SetControlId(control, id);
    SetControlId(placeholder, 0);
    // Removes the id altogether, so that a search of the widget tree passes over the placeholder
    // until its deferred deletion.
    placeholder->setProperty(kIdProperty, QVariant());
    placeholder->hide();
    placeholder->deleteLater();
    control->show();
    return true;
}

// Within a box or grid layout the two widgets change places. When no such layout holds both,
// control alone moves to the position of placeOf, which stays where it is.
void CWnd::MoveControlTo(QWidget* control, QWidget* placeOf) {
    if (!control || !placeOf || control == placeOf) return;
    QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    // Find the layout that holds both (the templates nest layouts).
    std::vector<QLayout*> pending;
    if (layout) pending.push_back(layout);
    while (!pending.empty()) {
        QLayout* l = pending.back();
        pending.pop_back();
        // indexOf gives -1 for a widget that is not directly in this layout; nested layouts are
        // queued below and searched in turn.
        int a = l->indexOf(control), b = l->indexOf(placeOf);
        if (a >= 0 && b >= 0) {
            if (auto* box = qobject_cast<QBoxLayout*>(l)) {
                box->removeWidget(control);
                box->removeWidget(placeOf);
                // The lower place is filled first, so that the higher index is right again. With
                // control at 1 and placeOf at 3, both are taken out, placeOf goes in at 1 and
                // control at 3, and the item between them is back at 2.
                int first = std::min(a, b);
                int second = std::max(a, b);
                // Put each one where the other was.
                QWidget* wasFirst = a < b ? control : placeOf;
                QWidget* wasSecond = a < b ? placeOf : control;
                box->insertWidget(first, wasSecond);
                box->insertWidget(second, wasFirst);
                return;
            }
            if (auto* grid = qobject_cast<QGridLayout*>(l)) {
                int ra, ca, rsa, csa, rb, cb, rsb, csb;
                // Cells and spans are read before either widget is removed, because the indices a
                // and b hold only while both are in the grid.
                grid->getItemPosition(a, &ra, &ca, &rsa, &csa);
                grid->getItemPosition(b, &rb, &cb, &rsb, &csb);
                grid->removeWidget(control);
                grid->removeWidget(placeOf);
                grid->addWidget(control, rb, cb, rsb, csb);
                grid->addWidget(placeOf, ra, ca, rsa, csa);
                return;
            }
            // Another kind of layout holds both; the search ends and the plain move below is used.
            break;
        }
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* sub = l->itemAt(i)->layout()) pending.push_back(sub);
    }
    control->move(placeOf->pos());
}

BOOL CWnd::ShowDlgItem(int id, int nCmdShow) {
    QWidget* w = GetDlgItem(id);
    if (!w) return FALSE;
    w->setVisible(nCmdShow != SW_HIDE);
    return TRUE;
}

BOOL CWnd::EnableDlgItem(int id, BOOL bEnable) {
    QWidget* w = GetDlgItem(id);
    if (!w) return FALSE;
    w->setEnabled(bEnable != FALSE);
    return TRUE;
}

void CWnd::SetDlgItemText(int id, const QELString& text) { SetTextOf(GetDlgItem(id), text); }
QELString CWnd::GetDlgItemText(int id) const { return TextOf(GetDlgItem(id)); }

void CWnd::SetDlgItemInt(int id, long value) { SetDlgItemText(id, QELString(std::to_string(value))); }

// Blanks around the number are allowed, but the rest must be a whole decimal number that fits a
// long: " 12 " gives 12, while "12a" gives 0. pTranslated tells such a failure from a real 0.
long CWnd::GetDlgItemInt(int id, BOOL* pTranslated) const {
    bool ok = false;
    long v = QString::fromStdString(GetDlgItemText(id)).trimmed().toLong(&ok);
    if (pTranslated) *pTranslated = ok;
    return ok ? v : 0;
}

void CWnd::CheckDlgButton(int id, int nCheck) {
    if (auto* b = GetDlgItemAs<QAbstractButton>(id)) b->setChecked(nCheck != BST_UNCHECKED);
}

int CWnd::IsDlgButtonChecked(int id) const {
    auto* b = GetDlgItemAs<QAbstractButton>(id);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Runs the handler before returning, so lParam may point at the caller's local data. The scope
// puts off the deletion of a widget whose window is destroyed meanwhile.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HandlerScope scope;
    return DispatchGuard::Run([&] { return WindowProc(message, wParam, lParam); }, LRESULT(0));
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// A second handler for the same message replaces the first, whereas notify handlers add up and
// OnCommand picks the newest.
void CWnd::AddMessageHandler(UINT message, MessageHandler handler) { m_handlers[message] = std::move(handler); }

void CWnd::AddNotifyHandler(int id, UINT code, std::function<void()> handler) {
    m_notifies.push_back({id, code, std::move(handler)});
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered handler takes precedence over the switch, so OnCommand, OnTimer and the like
    // are not called for its message.
    auto it = m_handlers.find(message);
    if (it != m_handlers.end()) {
        // Called through a copy, so that a handler that replaces its own entry does not destroy
        // the function while it runs.
        MessageHandler fn = it->second;
        return fn(wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_TIMER:
        OnTimer(static_cast<UINT>(wParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_HELP:
        return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_CONTEXTMENU:
        // wParam carries the widget pointer itself, not a window handle, and lParam the packed
        // screen position, as FilterEvent and OnContextMenu send them.
        OnContextMenu(reinterpret_cast<QWidget*>(wParam), UnpackPoint(lParam));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

void CWnd::WireControl(QWidget* control) {
    if (!control) return;
    if (bool readOnly = false; IsReadOnlyEdit(control, readOnly)) {
        // The edit is the filter's parent and deletes it with itself. The filter hears later
        // changes only, so the present state is shown directly.
        control->installEventFilter(new ReadOnlyGround(control));
        ShowReadOnlyGround(control, readOnly);
    }
    // The window must be attached before controls are wired, as its handle is copied here. The
    // lambda keeps that handle and not this, so a signal arriving after the window object is gone
    // uses no dead pointer. The control id is read at each signal, so a changed id takes effect.
    HWND owner = m_hWnd;
    auto notify = [owner, control](UINT code) {
        ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(ControlId(control)), code), 0);
    };
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, control, [notify] { notify(BN_CLICKED); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textChanged, control, [notify] { notify(EN_CHANGE); });
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(t, &QPlainTextEdit::textChanged, control, [notify] { notify(EN_CHANGE); });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // activated fires for the user's choice, not for an index set by the program. The
        // textChanged signals of the edits fire for both, so SetTextOf on an edit also sends
        // EN_CHANGE.
        QObject::connect(c, &QComboBox::activated, control, [notify] { notify(CBN_SELCHANGE); });
        if (c->isEditable())
            QObject::connect(c, &QComboBox::editTextChanged, control, [notify] { notify(EN_CHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::currentRowChanged, control, [notify] { notify(LBN_SELCHANGE); });
    }
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs) { return TimerService::SetTimer(m_hWnd, id, elapseMs); }
BOOL CWnd::KillTimer(UINT id) { return TimerService::KillTimer(m_hWnd, id); }

int CWnd::MessageBox(const QELString& text, const QELString& caption, UINT type) {
    return PromptService::MessageBox(m_pWidget, text, caption, type);
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    BOOL was = m_bToolTips;
    m_bToolTips = bEnable != FALSE;
    return was;
}

BOOL CWnd::OnToolTipText(int, QELString&) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the control id and the high word the code: 0x030003E9 is id 1001 with code
    // 0x0300.
    int id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    // Searched from the newest, so a handler added later overrides an earlier one for the same id
    // and code, and just one runs.
    for (auto it = m_notifies.rbegin(); it != m_notifies.rend(); ++it) {
        if (it->id == id && it->code == code) {
            // Copied because the handler may add others, which can move the vector's elements
            // while it runs.
            auto fn = it->fn;
            fn();
            return TRUE;
        }
    }
    // A command runs only when the route's update handler leaves it enabled.
    if (code == BN_CLICKED) return CommandState::RunIfEnabled(*this, static_cast<UINT>(id));
    return FALSE;
}

void CWnd::OnTimer(UINT) {}
// The object may be gone when this returns, since DestroyWindow ends in PostNcDestroy.
void CWnd::OnClose() { DestroyWindow(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return FALSE; }
void CWnd::OnContextMenu(QWidget* pWnd, QPoint pos) {
    // Not handled here: the window that holds this one is asked.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd), PackPoint(pos));
}
// Default leaves the event to the widget. An override that does not call it keeps the event from
// the widget, because FilterEvent then returns true.
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, QPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, QPoint) { Default(); }

int CWnd::OnNcHitTest(QPoint) {
    // A group box lets the mouse through to what lies below it.
    if (qobject_cast<QGroupBox*>(m_pWidget.data()) && (GetStyle() & BS_TYPEMASK) == BS_GROUPBOX)
        return HTTRANSPARENT;
    return HTCLIENT;
}

BOOL CWnd::OnCtlColor(ControlColors&) { return FALSE; }
void CWnd::OnStaticClicked() {}
void CWnd::OnDestroy() {}
void CWnd::PostNcDestroy() {}

// Asks OnCtlColor for the look and touches the widget only when the answer differs from the last
// one applied. This runs on every Paint event, and setPalette and setFont cause a repaint, so
// without the comparison painting would never come to rest.
bool CWnd::ApplyControlColors() {
    if (!m_pWidget) return false;
    ControlColors c;
    // A handler that answers FALSE may have filled in some fields, so they go back to the
    // defaults.
    if (!OnCtlColor(c)) c = ControlColors();
    const ControlColors& a = m_appliedColors;
    if (c.textColorSet == a.textColorSet && c.textColor == a.textColor && c.underline == a.underline &&
        c.fontSet == a.fontSet && c.transparentBackground == a.transparentBackground)
        return false;
    if (c.textColorSet) {
        QPalette pal = m_pWidget->palette();
        QColor col(GetRValue(c.textColor), GetGValue(c.textColor), GetBValue(c.textColor));
        pal.setColor(QPalette::WindowText, col);
        pal.setColor(QPalette::Text, col);
        m_pWidget->setPalette(pal);
    } else {
        // An empty palette drops the widget's own colours, so that it takes those of its parent
        // and the application again.
        m_pWidget->setPalette(QPalette());
    }
    QFont font = m_pWidget->font();
    // The underline is the one font property taken over; it counts only when fontSet is true.
    font.setUnderline(c.fontSet && c.underline);
    m_pWidget->setFont(font);
    m_appliedColors = c;
    return true;
}

// True keeps the event from the widget, false lets it go on.
bool CWnd::FilterEvent(QObject* watched, QEvent* event) {
    if (watched != m_pWidget) return false;
    QWidget* self = m_pWidget;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A control that is not a window root lets F1 pass, and Qt offers a key the control
        // ignores to its parent, up to the root.
        if (key->key() == Qt::Key_F1 && self->property(kRootProperty).toBool()) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* item = ControlAt(self, focus);
            // Lives on the stack: the pointer in lParam holds only until SendMessage returns, so a
            // handler must not keep it. Without a focused control that has an id, the window
            // itself is named, with id 0.
            HELPINFO info;
            info.hItemHandle = item ? item : self;
            info.iCtrlId = ControlId(item);
            info.MousePos = QCursor::pos();
            // Not handled here: the key goes on to the window that holds this one.
            return SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
        }
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        if (text.isEmpty()) return false;
        bool pass = true;
        // A key press can bring several characters. Splitting into code points gives one OnChar
        // call for a character that UTF-16 would store as two halves.
        for (char32_t ch : text.toStdU32String()) {
            // Backspace, 8, does get a message; Tab, Return, Escape and Delete are skipped and
            // leave pass unchanged, so the widget still gets them.
            if (ch != 8 && (ch < 0x20 || ch == 0x7F)) continue;  // no character message for these
            m_bDefaultCalled = false;
            // The 2 merely marks a key held down; it is not a count of repeats.
            OnChar(static_cast<UINT>(ch), static_cast<UINT>(key->isAutoRepeat() ? 2 : 1), 0);
            if (!m_pWidget) return true;
            // One character held back by OnChar holds back the whole key press.
            pass = pass && m_bDefaultCalled;
        }
        return !pass;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        m_bDefaultCalled = false;
        QPoint p = mouse->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress) OnLButtonDown(0, p);
        else OnLButtonDblClk(0, p);
        return !m_bDefaultCalled;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A label has no clicked signal, so a left release inside it counts as the click if its
        // style asks for notification; a release outside does not.
        if (mouse->button() == Qt::LeftButton && qobject_cast<QLabel*>(self) && (GetStyle() & SS_NOTIFY) &&
            self->rect().contains(mouse->position().toPoint()))
            OnStaticClicked();
        return false;
    }
    case QEvent::ToolTip: {
        if (!m_bToolTips) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        // childAt gives the innermost child under the mouse, from which ControlAt climbs to the
        // one with an id.
        QWidget* item = ControlAt(self, self->childAt(help->pos()));
        QELString text;
        if (item && OnToolTipText(ControlId(item), text) && !text.empty()) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(text), item);
        } else {
            QToolTip::hideText();
        }
        // Taken even when there is no text, so that no tooltip of the widget's own appears.
        return true;
    }
    case QEvent::ContextMenu: {
        if (!self->property(kRootProperty).toBool()) return false;
        auto* menu = static_cast<QContextMenuEvent*>(event);
        QWidget* item = ControlAt(self, self->childAt(menu->pos()));
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(item ? item : self), PackPoint(menu->globalPos()));
        // Qt must not pass the event up as well: OnContextMenu already asks the parent window when
        // nobody handles it here.
        return true;
    }
    case QEvent::Paint:
        // Done before the widget paints, so a changed answer from OnCtlColor is taken up without a
        // separate call.
        ApplyControlColors();
        return false;
    default:
        return false;
    }
}
