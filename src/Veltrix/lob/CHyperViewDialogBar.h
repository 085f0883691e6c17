#pragma once
// The hyper view's filter area as a dockable bar of its frame: the same
// controls and ids as the view's form, in a dock widget at the frame's top.
// Its check boxes, edits and buttons send their commands to the view; the
// node-spacing slider passes its position to the view's spacing operation.
// The view and the frame are known by their window handles: once they are
// gone, the bar's controls reach nothing.
#include <QDockWidget>
#include <QPointer>

#include "CWnd.h"
#include "QELEditCtrl.h"

class CHyperView;
class CHyperViewChildWnd;
class QSlider;

class CHyperViewDialogBar : public CWnd {
public:
    CHyperViewDialogBar() = default;
    ~CHyperViewDialogBar() override;

    // Makes the bar, hidden, in the frame's window and docks it at the top;
    // titled with the view's document ("HyperView" without one). FALSE when
    // the frame has no window to hold it.
    virtual BOOL Create(CHyperViewChildWnd* frame, CHyperView* view);
    QSlider* GetSlider() const;
    // The frame's visibility toggle: TRUE when the bar is now shown.
    BOOL ToggleFromView();

    QDockWidget* Dock() const { return m_pDock; }
    bool IsBarVisible() const;
    void ShowBar(bool show);
    // The view the bar was made for, while it is there.
    CHyperView* View() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    QELEditCtrl m_nameEdit, m_typeEdit;
    CHyperViewChildWnd* Frame() const;

    HWND m_hView = 0;
    HWND m_hFrame = 0;
    QPointer<QDockWidget> m_pDock;
};
