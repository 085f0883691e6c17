#pragma once
// A window of the framework on a Qt widget.
//
// A CWnd either creates its widget (dialogs, frames) or is attached to an
// existing one (a control bound by id, "subclassed"). Every window gets a
// handle (HWND) that messages are addressed to; the handle dies with the
// widget. Every control carries its numeric control id and its style bits;
// GetDlgItem finds a control of this window by id. Messages go through
// WindowProc: registered handlers first, then the framework's own
// (WM_COMMAND, WM_TIMER, WM_CLOSE, WM_HELP, WM_CONTEXTMENU).
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CCmdTarget.h"
#include "QELString.h"
#include "UiDefs.h"
#include "WindowMessages.h"

class QWidget;
class QObject;
class QEvent;
class QColor;
class QFont;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return static_cast<WPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
// The point of a mouse message: x in the low word, y in the high word (signed).
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return static_cast<LPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
inline LPARAM PointToLParam(QPoint p) { return MAKELPARAM(static_cast<unsigned>(p.x()), static_cast<unsigned>(p.y())); }
inline QPoint PointFromLParam(LPARAM l)
{
    return QPoint(static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF));
}

// Notification codes carried in the high word of WM_COMMAND's wParam.
enum : UINT { BN_CLICKED = 0, EN_CHANGE = 0x0300, CBN_SELCHANGE = 1, LBN_SELCHANGE = 1, STN_CLICKED = 0 };

// What WM_HELP carries: the control that asked for help.
struct HELPINFO {
    int iCtrlId = 0;
    QWidget* hItemHandle = nullptr;  // the control (or window) that asked
    QPoint MousePos;
};

// Colours a control asks its owner for before it paints.
struct ControlColors {
    bool textColorSet = false;
    COLORREF textColor = 0;
    bool transparentBackground = false;
    bool fontSet = false;
    bool underline = false;
};

class CFrameWnd;
class QRect;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;

    CWnd();
    ~CWnd() override;

    // Marks a stretch of the GUI thread as a handler of Qt's: a window
    // destroyed meanwhile keeps its widget until control is back in the
    // event loop, so that the widget at work (a menu that sent a command,
    // the window whose event runs) is never deleted under it.
    struct HandlerScope {
        HandlerScope();
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;
    };

    // --- the window
    QWidget* GetWidget() const { return m_pWidget; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND hWnd);
    // The window of a handle as the class the caller knows it by; null when
    // the window is gone or is of another class.
    template <class W> static W* FromHandleAs(HWND hWnd) { return dynamic_cast<W*>(FromHandle(hWnd)); }
    // The window object attached to a widget, or null.
    static CWnd* FromWidget(const QWidget* widget);
    // Takes the widget as this window's; with own, the window deletes it.
    BOOL Attach(QWidget* widget, bool own = false);
    QWidget* Detach();
    // Binds this object to an existing control (its events reach the
    // virtual handlers below); the control stays its parent's.
    BOOL SubclassWindow(QWidget* widget);
    BOOL SubclassDlgItem(int id, CWnd* parent);
    BOOL DestroyWindow();

    // --- control ids and styles
    static int ControlId(const QWidget* widget);
    static void SetControlId(QWidget* widget, int id);
    static DWORD StyleOf(const QWidget* widget);
    static void SetStyleOf(QWidget* widget, DWORD style);
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);

    // Records a control of this window (the templates call it); controls
    // are kept in creation order (the tab and radio-group order).
    void AddControl(QWidget* control, int id, DWORD style);
    const std::vector<QPointer<QWidget>>& Controls() const { return m_controls; }
    QWidget* GetDlgItem(int id) const;
    template <class W> W* GetDlgItemAs(int id) const { return qobject_cast<W*>(GetDlgItem(id)); }
    CWnd* GetParent() const;
    // The nearest frame window that holds this one (a view's MDI child
    // frame, a child frame's main frame); null when none.
    CFrameWnd* GetParentFrame() const;

    // --- state and text
    // SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED and SW_RESTORE change the window's
    // state as well; the others show or hide it.
    virtual BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    // The window's rectangle: in its parent's client coordinates for a child
    // window, on the screen for a top-level one.
    virtual QRect GetWindowRect() const;
    virtual void MoveWindow(int x, int y, int width, int height);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const QELString& text);
    QELString GetWindowText() const;
    void SetFocus();
    void Invalidate();
    // Moves without resizing (client coordinates of the parent); when
    // insertAfter is given the window comes right after it (tab order).
    void SetWindowPos(QWidget* insertAfter, int x, int y);
    // Puts a control made in code in the place of a template's control
    // (placeholder): the control takes its layout place and its id, and the
    // placeholder goes. False when the placeholder has no parent.
    static bool ReplaceControl(QWidget* placeholder, QWidget* control);
    // Puts a control where another one is: in a layout the two swap their
    // places, otherwise the control moves to the other's top-left corner.
    static void MoveControlTo(QWidget* control, QWidget* placeOf);

    // Helpers by control id; missing controls are skipped.
    BOOL ShowDlgItem(int id, int nCmdShow);
    BOOL EnableDlgItem(int id, BOOL bEnable);
    void SetDlgItemText(int id, const QELString& text);
    QELString GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, long value);
    long GetDlgItemInt(int id, BOOL* pTranslated = nullptr) const;
    void CheckDlgButton(int id, int nCheck);
    int IsDlgButtonChecked(int id) const;
    static QELString TextOf(const QWidget* control);
    static void SetTextOf(QWidget* control, const QELString& text);

    // --- messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void AddMessageHandler(UINT message, MessageHandler handler);
    // A handler of the window takes the message (and a payload posted with it).
    bool HandlesMessage(UINT message) const { return m_handlers.count(message) != 0; }
    // Control notifications (WM_COMMAND with a code other than 0).
    void AddNotifyHandler(int id, UINT code, std::function<void()> handler);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Connects a control's Qt signals to WM_COMMAND notifications of this
    // window (clicks, text changes, selection changes).
    void WireControl(QWidget* control);

    // --- timers (see TimerService)
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);

    // --- prompts
    int MessageBox(const QELString& text, const QELString& caption = QELString(), UINT type = MB_OK);

    // --- tooltips: texts come from OnToolTipText for the control under the mouse.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    virtual BOOL OnToolTipText(int ctrlId, QELString& text);

    // --- handlers
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT id);
    virtual void OnClose();
    // FALSE: not handled, the window that holds this one gets the request.
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // pWnd: the control (or this window) that was right-clicked. The base
    // passes the request on to the window that holds this one.
    virtual void OnContextMenu(QWidget* pWnd, QPoint pos);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDown(UINT nFlags, QPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, QPoint point);
    virtual int OnNcHitTest(QPoint point);
    // Before a control paints: the colours it should use; FALSE keeps the parent's.
    virtual BOOL OnCtlColor(ControlColors& colors);
    // A click on a static control with SS_NOTIFY.
    virtual void OnStaticClicked();
    virtual void OnDestroy();
    virtual void PostNcDestroy();

protected:
    // Lets the event being handled go on to the control's own handling.
    void Default() { m_bDefaultCalled = true; }
    // The widget was deleted from outside; the object lives on without it.
    void WindowGone();
    // Called by the event filter; true swallows the event.
    virtual bool FilterEvent(QObject* watched, QEvent* event);
    bool ApplyControlColors();

    QPointer<QWidget> m_pWidget;
    HWND m_hWnd = 0;

private:
    friend class WindowEventHook;
    bool m_bOwnsWidget = false;
    bool m_bDefaultCalled = false;
    bool m_bToolTips = false;
    bool m_bInDestroy = false;
    std::unique_ptr<QObject> m_pHook;
    std::vector<QPointer<QWidget>> m_controls;
    std::unordered_map<UINT, MessageHandler> m_handlers;
    struct NotifyEntry { int id; UINT code; std::function<void()> fn; };
    std::vector<NotifyEntry> m_notifies;
    ControlColors m_appliedColors;
};
