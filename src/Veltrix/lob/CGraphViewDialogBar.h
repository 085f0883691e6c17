#pragma once
// The graph view's dockable bar: a dock widget at the top of the frame,
// titled with the view's document ("GraphView" without a view or a
// document). It holds no controls of its own; closing it hides it through
// the frame, which can show it again. The frame is known by its window
// handle: once it is gone, the bar reaches nothing.
#include <QDockWidget>
#include <QPointer>

#include "CWnd.h"

class CGraphView;
class CGraphViewChildWnd;

class CGraphViewDialogBar : public CWnd {
public:
    CGraphViewDialogBar() = default;
    ~CGraphViewDialogBar() override;

    // Makes the bar in the frame's window; FALSE when the frame has no
    // window to hold it or the bar exists.
    virtual BOOL CreateForView(CGraphViewChildWnd* frame, CGraphView* view);
    // The frame's visibility toggle; FALSE without a frame.
    virtual BOOL OnHideRequest();

    QDockWidget* Dock() const { return m_pDock; }
    bool IsBarVisible() const;
    void ShowBar(bool show);
    QString Title() const;

private:
    HWND m_hFrame = 0;
    QPointer<QDockWidget> m_pDock;
};
