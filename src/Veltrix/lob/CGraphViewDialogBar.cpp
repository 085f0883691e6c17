/*
 * Makes the frame's dockable bar and answers for its visibility and title. CreateForView builds
 * the dock, attaches this window object to the dock's body and records the frame's handle. The
 * dock pointer is guarded, so once Qt deletes the dock the queries fall back to false or an empty
 * title.
 */
#include "CGraphViewDialogBar.h"

#include <QEvent>
#include <QMainWindow>

#include "CDocument.h"
#include "CGraphView.h"
#include "CGraphViewChildWnd.h"
#include "GraphViewIds.h"

CGraphViewDialogBar::~CGraphViewDialogBar()
{
    // The dock widget owns the body; it goes with the frame's window.
    Detach();
}

BOOL CGraphViewDialogBar::CreateForView(CGraphViewChildWnd* frame, CGraphView* view)
{
    QMainWindow* window = frame ? frame->GetClientWindow() : nullptr;
    if (!window || m_pDock) return FALSE;
    m_hFrame = frame->GetSafeHwnd();
    auto* dock = new QDockWidget(window);
    dock->setObjectName(QStringLiteral("graphViewDialogBar"));
    CDocument* doc = view ? view->GetDocument() : nullptr;
    dock->setWindowTitle(QString::fromStdString(doc ? doc->GetTitle() : QELString("GraphView")));
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* body = new QWidget(dock);
    body->setMinimumHeight(4);
    dock->setWidget(body);
    // Deleting the dock takes its body along; m_pDock is still unset, so a later call can try
    // again.
    if (!Attach(body)) {
        delete dock;
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(IDC_GRAPH_BAR));
    window->addDockWidget(Qt::TopDockWidgetArea, dock);
    m_pDock = dock;
    return TRUE;
}

BOOL CGraphViewDialogBar::OnHideRequest()
{
    auto* frame = CWnd::FromHandleAs<CGraphViewChildWnd>(m_hFrame);
    return frame ? frame->ToggleDialogBar() : FALSE;
}

// isHidden, unlike isVisible, does not count a bar as hidden merely because its window is not
// shown yet.
bool CGraphViewDialogBar::IsBarVisible() const { return m_pDock && !m_pDock->isHidden(); }

void CGraphViewDialogBar::ShowBar(bool show)
{
    if (m_pDock) m_pDock->setVisible(show);
}

QString CGraphViewDialogBar::Title() const { return m_pDock ? m_pDock->windowTitle() : QString(); }
