/*
 * Builds a grid of views from one vertical splitter holding a horizontal splitter per row.
 * CreateGrid makes the empty grid for both kinds of splitter, and CreateView fills a pane by
 * making a view from its run-time class. Splitting a dynamic splitter first enlarges the grid and
 * then clones the views of the first row or column into the new panes. The vectors of panes, row
 * splitters and asked-for sizes are indexed alike, so a change to the grid has to reach all of
 * them.
 */
#include "CSplitterWnd.h"

#include <QMainWindow>
#include <QSplitter>

#include "CCreateContext.h"
#include "CFormView.h"
#include "CFrameWnd.h"
#include "CRuntimeClass.h"
#include "CView.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {

// The control id of a pane: the first pane's id, 16 per row.
UINT PaneId(int row, int col) { return AFX_IDW_PANE_FIRST + static_cast<UINT>(row * 16 + col); }

}  // namespace

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() = default;

QSplitter* CSplitterWnd::GetSplitter() const { return qobject_cast<QSplitter*>(GetWidget()); }

// The range is checked against the rows of m_panes but the result comes from m_rows, so the two
// must have the same length.
QSplitter* CSplitterWnd::RowSplitter(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].data() : nullptr;
}

BOOL CSplitterWnd::CreateGrid(CWnd* pParentWnd, int nRows, int nCols, UINT nID)
{
    // A splitter that already has a widget is refused, so the grid vectors are filled only once
    // per window.
    if (GetWidget() || !pParentWnd || nRows < 1 || nCols < 1) return FALSE;
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    // Inside a frame that has a client window, the splitter becomes a child of that window rather
    // than of the frame's own widget.
    QWidget* parent = frame && frame->GetClientWindow() ? static_cast<QWidget*>(frame->GetClientWindow())
                                                         : pParentWnd->GetWidget();
    if (!parent) return FALSE;
    auto* outer = new QSplitter(Qt::Vertical, parent);
    outer->setChildrenCollapsible(false);
    // Until Attach succeeds the new splitter belongs to this function, which must delete it on
    // failure.
    if (!Attach(outer, true)) {
        delete outer;
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(nID));
    for (int r = 0; r < nRows; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, outer);
        row->setChildrenCollapsible(false);
        outer->addWidget(row);
        m_rows.emplace_back(row);
        // A row of null pointers: a null pane is an empty one, which is what CreateView requires
        // before it fills it.
        m_panes.emplace_back(static_cast<size_t>(nCols));
    }
    m_rowSizes.assign(static_cast<size_t>(nRows), 0);
    m_colSizes.assign(static_cast<size_t>(nCols), 0);
    // Only a splitter with the first pane's id becomes the frame's client; one made with another
    // id just stays inside its parent.
    if (frame && nID == AFX_IDW_PANE_FIRST) frame->SetClient(outer);
    return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD, UINT nID)
{
    m_bDynamic = false;
    // The maximum equals the grid itself, and m_bDynamic being false makes SplitRow and
    // SplitColumn refuse.
    m_nMaxRows = nRows;
    m_nMaxCols = nCols;
    return CreateGrid(pParentWnd, nRows, nCols, nID);
}

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, QSize sizeMin, CCreateContext* pContext,
                          DWORD, UINT nID)
{
    // Checked before anything is created, because the single starting pane needs a view class from
    // the context.
    if (nMaxRows < 1 || nMaxCols < 1 || !pContext || !pContext->m_pNewViewClass) return FALSE;
    m_bDynamic = true;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_sizeMin = sizeMin;
    if (!CreateGrid(pParentWnd, 1, 1, nID)) return FALSE;
    return CreateView(0, 0, const_cast<CRuntimeClass*>(pContext->m_pNewViewClass), QSize(), pContext);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, QSize sizeInit, CCreateContext* pContext)
{
    QSplitter* rowSplitter = RowSplitter(row);
    if (!rowSplitter || col < 0 || col >= GetColumnCount() || !pViewClass) return FALSE;
    QPointer<QWidget>& pane = m_panes[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // A filled pane is never replaced; its view has to be destroyed first.
    if (pane) return FALSE;
    CObject* made = pViewClass->CreateObject();
    // Also covers a class that cannot be made by name: CreateObject then gives null, the cast
    // gives null, and deleting null does nothing.
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        return FALSE;
    }
    if (!view->Create(rowSplitter, PaneId(row, col), pContext)) {
        delete view;
        return FALSE;
    }
    QWidget* w = view->GetWidget();
    // A form scrolls in a pane smaller than its controls need, rather than
    // laying them over each other.
    QWidget* holder = w;
    if (auto* form = dynamic_cast<CFormView*>(view)) holder = form->MakePane(rowSplitter);
    // A default QSize is invalid, so the panes of a static splitter, which sets no minimum, are
    // left alone here.
    if (m_sizeMin.isValid()) holder->setMinimumSize(m_sizeMin);
    // The place in the row counts only the filled panes to the left, since panes may be filled in
    // any order. With columns 0 and 2 filled, column 1 goes in at index 1; with nothing filled,
    // column 2 goes in at index 0.
    int index = 0;
    for (int c = 0; c < col; ++c)
        if (m_panes[static_cast<size_t>(row)][static_cast<size_t>(c)]) ++index;
    rowSplitter->insertWidget(index, holder);
    // The view's own widget is recorded, not the scrolling holder around a form, because GetPane
    // looks the window up from this widget.
    pane = w;
    // The sizes asked for: the row's height, the column's width.
    if (sizeInit.height() > 0) m_rowSizes[static_cast<size_t>(row)] = sizeInit.height();
    // The width is kept per column and shared by every row, so the last view that asks for one
    // decides it for the whole column.
    if (sizeInit.width() > 0) m_colSizes[static_cast<size_t>(col)] = sizeInit.width();
    ApplySizes();
    return TRUE;
}

void CSplitterWnd::ApplySizes()
{
    // Rows and columns nobody asked a size for get the size of the others.
    auto sizes = [](const std::vector<int>& asked, const std::vector<bool>& present) {
        // Asked sizes of 200, 0 and 100 give the middle one 150, the average of the others; when
        // none is asked for, each gets 100 and the space is shared evenly.
        int sum = 0, n = 0;
        for (int v : asked)
            if (v > 0) sum += v, ++n;
        const int fallback = n ? sum / n : 100;
        QList<int> out;
        // Empty panes are left out so that the list matches the widgets the row splitter holds; a
        // gap would shift the later widths by one.
        for (size_t i = 0; i < asked.size(); ++i)
            if (present[i]) out.push_back(asked[i] > 0 ? asked[i] : fallback);
        return out;
    };
    if (!GetSplitter()) return;
    GetSplitter()->setSizes(sizes(m_rowSizes, std::vector<bool>(m_rowSizes.size(), true)));
    for (int r = 0; r < GetRowCount(); ++r) {
        std::vector<bool> present;
        for (const auto& pane : m_panes[static_cast<size_t>(r)]) present.push_back(pane != nullptr);
        RowSplitter(r)->setSizes(sizes(m_colSizes, present));
    }
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return nullptr;
    return FromWidget(m_panes[static_cast<size_t>(row)][static_cast<size_t>(col)]);
}

// Makes the new view from the source view's run-time class and document, so that class must be
// creatable by name. The context also carries the source as the last view. OnInitialUpdate is
// called here because CreateView does not call it.
BOOL CSplitterWnd::CloneView(int row, int col, int fromRow, int fromCol)
{
    auto* source = dynamic_cast<CView*>(GetPane(fromRow, fromCol));
    if (!source) return FALSE;
    CCreateContext context;
    context.m_pNewViewClass = source->GetRuntimeClass();
    context.m_pCurrentDoc = source->GetDocument();
    context.m_pLastView = source;
    context.m_pCurrentFrame = GetParentFrame();
    if (!CreateView(row, col, const_cast<CRuntimeClass*>(context.m_pNewViewClass), QSize(), &context)) return FALSE;
    if (auto* view = dynamic_cast<CView*>(GetPane(row, col))) view->OnInitialUpdate();
    return TRUE;
}

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (!m_bDynamic || !GetSplitter() || GetRowCount() >= m_nMaxRows) return FALSE;
    const int total = GetSplitter()->height();
    auto* row = new QSplitter(Qt::Horizontal, GetSplitter());
    row->setChildrenCollapsible(false);
    GetSplitter()->addWidget(row);
    // The row is entered in the vectors before any view is made, because CreateView finds its row
    // splitter and its pane there.
    m_rows.emplace_back(row);
    m_panes.emplace_back(static_cast<size_t>(GetColumnCount()));
    m_rowSizes.push_back(0);
    const int newRow = GetRowCount() - 1;
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (!CloneView(newRow, c, 0, c)) {
            // Takes back the half-filled row, along with the views cloned so far. DeleteRow
            // accepts this since the grid has at least two rows by now.
            DeleteRow(newRow);
            return FALSE;
        }
    }
    m_rowSizes = {cyBefore, std::max(total - cyBefore, m_sizeMin.height())};
    ApplySizes();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (!m_bDynamic || !GetSplitter() || GetColumnCount() >= m_nMaxCols) return FALSE;
    const int newCol = GetColumnCount();
    const int total = GetSplitter()->width();
    // Each row gets its empty slot before the first clone: the column count is read from the first
    // row, and CreateView refuses a column beyond it.
    for (auto& row : m_panes) row.emplace_back();
    m_colSizes.push_back(0);
    for (int r = 0; r < GetRowCount(); ++r) {
        if (!CloneView(r, newCol, r, 0)) {
            DeleteColumn(newCol);
            return FALSE;
        }
    }
    m_colSizes = {cxBefore, std::max(total - cxBefore, m_sizeMin.width())};
    ApplySizes();
    return TRUE;
}

BOOL CSplitterWnd::DeleteRow(int row)
{
    if (GetRowCount() <= 1 || row < 0 || row >= GetRowCount()) return FALSE;
    // The views go first, while their slots still exist for GetPane to read.
    for (int c = 0; c < GetColumnCount(); ++c)
        if (CWnd* pane = GetPane(row, c)) pane->DestroyWindow();
    // Deletion waits for the event loop, so the row splitter outlives any of its events still
    // being handled.
    if (QSplitter* s = RowSplitter(row)) s->deleteLater();
    m_rows.erase(m_rows.begin() + row);
    m_panes.erase(m_panes.begin() + row);
    m_rowSizes.erase(m_rowSizes.begin() + row);
    // When the frame is left without an active view, the top left pane takes over.
    if (CFrameWnd* frame = GetParentFrame(); frame && !frame->GetActiveView())
        frame->SetActiveView(dynamic_cast<CView*>(GetPane(0, 0)));
    return TRUE;
}

BOOL CSplitterWnd::DeleteColumn(int col)
{
    if (GetColumnCount() <= 1 || col < 0 || col >= GetColumnCount()) return FALSE;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (CWnd* pane = GetPane(r, col)) pane->DestroyWindow();
        auto& row = m_panes[static_cast<size_t>(r)];
        row.erase(row.begin() + col);
    }
    m_colSizes.erase(m_colSizes.begin() + col);
    if (CFrameWnd* frame = GetParentFrame(); frame && !frame->GetActiveView())
        frame->SetActiveView(dynamic_cast<CView*>(GetPane(0, 0)));
    return TRUE;
}
