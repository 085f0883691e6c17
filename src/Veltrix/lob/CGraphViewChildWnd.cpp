/*
 * Frames a graph view with a toolbar whose pictures are painted in code. OnCreateClient makes the
 * toolbar before the base class makes the view, so AttachView can title it when the view reports
 * in; AttachView also keeps the view's window handle and makes the dialog bar. A command enters
 * OnCmdMsg, which offers it to the attached view before the base route. The picture strip must
 * follow the order of the button table, because pictures are assigned by counting.
 */
#include "CGraphViewChildWnd.h"

#include <QMainWindow>
#include <QPainter>
#include <QToolBar>

#include "CCmdUI.h"
#include "CDocument.h"
#include "CGraphView.h"
#include "CGraphViewDialogBar.h"
#include "ImageResources.h"
#include "MenuTables.h"
#include "GraphViewIds.h"
#include "StringTable.h"

IMPLEMENT_DYNCREATE(CGraphViewChildWnd, CQELMDIChildWnd)

const UINT CGraphViewChildWnd::kToolBarButtons[] = {
    ID_GRAPH_ZOOM,           ID_GRAPH_SELECT,
    0,                       ID_GRAPH_SHOW_RED,
    ID_GRAPH_SHOW_YELLOW,    ID_GRAPH_SHOW_GREEN,
    0,                       ID_GRAPH_LAYOUT_CIRCULAR,
    ID_GRAPH_LAYOUT_HIERARCHICAL, ID_GRAPH_LAYOUT_ORTHOGONAL,
    ID_GRAPH_LAYOUT_SYMMETRIC,
};
const int CGraphViewChildWnd::kToolBarButtonCount =
    static_cast<int>(sizeof kToolBarButtons / sizeof kToolBarButtons[0]);

namespace {

constexpr int kButton = 20;

const StringTable::Entries s_strings{
    {ID_GRAPH_ZOOM, "Zoom in and out\nZoom"},
    {ID_GRAPH_SELECT, "Select objects\nSelect"},
    {ID_GRAPH_SHOW_RED, "Show objects in red alert\nRed"},
    {ID_GRAPH_SHOW_YELLOW, "Show objects in yellow alert\nYellow"},
    {ID_GRAPH_SHOW_GREEN, "Show objects in no alert\nGreen"},
    {ID_GRAPH_LAYOUT_CIRCULAR, "Circular layout\nCircular Layout"},
    {ID_GRAPH_LAYOUT_HIERARCHICAL, "Hierarchical layout\nHierarchical Layout"},
    {ID_GRAPH_LAYOUT_ORTHOGONAL, "Orthogonal layout\nOrthogonal Layout"},
    {ID_GRAPH_LAYOUT_SYMMETRIC, "Symmetric layout\nSymmetric Layout"},
};

// The toolbar's pictures, in button order: magnifier, arrow, three alert
// lamps, four layouts.
QImage PaintGraphToolStrip()
{
    // Nine cells of 20 pixels, 180 by 20 in all, one for each nonzero entry of kToolBarButtons. A
    // new button needs its cell at the same place in the order, or the pictures after it shift.
    QImage strip(kButton * 9, kButton, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen ink(Qt::black, 1.5);
    auto frame = [](int i) { return QRectF(i * kButton, 0, kButton, kButton); };
    // zoom
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(frame(0).adjusted(3, 3, -8, -8));
    p.drawLine(frame(0).topLeft() + QPointF(12, 12), frame(0).topLeft() + QPointF(17, 17));
    // select
    const QPointF a = frame(1).topLeft();
    const QPointF arrow[] = {a + QPointF(5, 3), a + QPointF(5, 16), a + QPointF(9, 12), a + QPointF(12, 18),
                             a + QPointF(14, 17), a + QPointF(11, 11), a + QPointF(16, 11)};
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, 7);
    // alert lamps
    const QColor lamps[] = {QColor(220, 0, 0), QColor(240, 200, 0), QColor(0, 170, 0)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lamps[i]);
        p.drawEllipse(frame(2 + i).adjusted(3, 3, -3, -3));
    }
    // layouts: circular, hierarchical, orthogonal, symmetric
    p.setBrush(QColor(90, 120, 200));
    auto dot = [&](QPointF c) { p.drawEllipse(c, 2.5, 2.5); };
    const QPointF c5 = frame(5).center();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c5, 6.5, 6.5);
    p.setBrush(QColor(90, 120, 200));
    // The dots are set off by the ring's own radius, 6.5, so they sit on its line.
    for (QPointF d : {QPointF(0, -6.5), QPointF(6.5, 0), QPointF(0, 6.5), QPointF(-6.5, 0)}) dot(c5 + d);
    const QPointF h = frame(6).topLeft();
    p.drawLine(h + QPointF(10, 5), h + QPointF(5, 15));
    p.drawLine(h + QPointF(10, 5), h + QPointF(15, 15));
    for (QPointF d : {QPointF(10, 5), QPointF(5, 15), QPointF(15, 15)}) dot(h + d);
    const QPointF o = frame(7).topLeft();
    p.setPen(QPen(Qt::gray, 1.5));
    p.drawLine(o + QPointF(5, 5), o + QPointF(15, 5));
    p.drawLine(o + QPointF(15, 5), o + QPointF(15, 15));
    p.setPen(ink);
    for (QPointF d : {QPointF(5, 5), QPointF(15, 5), QPointF(15, 15)}) dot(o + d);
    const QPointF s = frame(8).center();
    for (QPointF d : {QPointF(-6, -5), QPointF(6, -5), QPointF(0, 6)}) p.drawLine(s, s + d);
    for (QPointF d : {QPointF(0, 0), QPointF(-6, -5), QPointF(6, -5), QPointF(0, 6)}) dot(s + d);
    return strip;
}

const ImageResources::Entries s_images{{IDB_GRAPH_TOOLBAR, &PaintGraphToolStrip}};

}  // namespace

CGraphViewChildWnd::CGraphViewChildWnd() : m_pBar(std::make_unique<CGraphViewDialogBar>())
{
    AddCommand(ID_GRAPH_TOOLBAR, [this](UINT) {
        // The toolbar is made later, in OnCreateClient, and Qt may delete it before the frame
        // goes; the QPointer is null in both cases.
        if (m_pToolBar) m_pToolBar->setVisible(m_pToolBar->isHidden());
    });
    AddUpdateHandler(ID_GRAPH_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        // isHidden tells whether the toolbar itself was hidden; isVisible would also be false
        // while the frame is not on screen.
        ui->SetCheck(m_pToolBar && !m_pToolBar->isHidden() ? 1 : 0);
    });
}

CGraphViewChildWnd::~CGraphViewChildWnd() = default;

BOOL CGraphViewChildWnd::OnCreateClient(CCreateContext* pContext)
{
    QMainWindow* window = GetClientWindow();
    if (!window) return FALSE;
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("graphToolBar"));
    bar->setIconSize(QSize(kButton, kButton));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    std::vector<ToolBarButton> buttons;
    int image = 0;
    // Separators get -1 and use up no picture, so the picture number falls behind the table index:
    // the red lamp at index 3 gets picture 2, the circular layout at index 7 gets picture 5.
    for (int i = 0; i < kToolBarButtonCount; ++i)
        buttons.push_back({kToolBarButtons[i], kToolBarButtons[i] ? image++ : -1});
    MenuTables::BuildToolBar(bar, IDB_GRAPH_TOOLBAR, buttons.data(), kToolBarButtonCount, this);
    // Qt ignores a check mark on an action that is not checkable, so this must come before the
    // buttons are first updated.
    for (QAction* action : bar->actions()) action->setCheckable(true);
    window->addToolBar(Qt::TopToolBarArea, bar);
    m_pToolBar = bar;
    return CQELMDIChildWnd::OnCreateClient(pContext);
}

BOOL CGraphViewChildWnd::AttachView(CGraphView* view)
{
    if (!view) return m_barCreated ? TRUE : FALSE;
    // Taken over even when the bar already exists, so the commands follow the view attached last,
    // while the title and the dialog bar stay as they are.
    m_hView = view->GetSafeHwnd();
    if (m_barCreated) return TRUE;
    CDocument* doc = view->GetDocument();
    if (m_pToolBar && doc) m_pToolBar->setWindowTitle(QString::fromStdString(doc->GetTitle()));
    if (m_pBar->CreateForView(this, view)) m_barCreated = true;
    UpdateGraphToolBar();
    return m_barCreated ? TRUE : FALSE;
}

BOOL CGraphViewChildWnd::ToggleDialogBar()
{
    if (!m_barCreated) return FALSE;
    const bool show = !m_pBar->IsBarVisible();
    m_pBar->ShowBar(show);
    return show ? TRUE : FALSE;
}

// m_pBar is set from the constructor on, so m_barCreated, not the pointer, tells whether the bar
// was made.
CGraphViewDialogBar* CGraphViewChildWnd::GetDialogBar() const { return m_barCreated ? m_pBar.get() : nullptr; }

void CGraphViewChildWnd::UpdateGraphToolBar()
{
    if (m_pToolBar) MenuTables::UpdateToolBar(m_pToolBar, this);
}

BOOL CGraphViewChildWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    // The view is looked up by its handle for each command, so no pointer to it is kept. When it
    // is also the active view, it is left to the base class's route.
    if (auto* view = CWnd::FromHandleAs<CGraphView>(m_hView); view && view != GetActiveView())
        if (view->OnCmdMsg(id, pCmdUI)) return TRUE;
    return CQELMDIChildWnd::OnCmdMsg(id, pCmdUI);
}
