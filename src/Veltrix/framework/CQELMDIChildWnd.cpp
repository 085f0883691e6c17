#include "CQELMDIChildWnd.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QRect>
#include <QSplitter>

#include "CCreateContext.h"
#include "CQELMethodView.h"
#include "ExpandedChoice.h"
#include "CQELMultiDocTemplate.h"
#include "CSplitterWnd.h"

IMPLEMENT_DYNCREATE(CQELMDIChildWnd, CMDIChildWnd)

namespace {

// The least height of a pane in a frame too low for its forms.
constexpr int kScrollingPaneMinHeight = 40;

}  // namespace

CQELMDIChildWnd::CQELMDIChildWnd() = default;

CQELMDIChildWnd::~CQELMDIChildWnd() { delete m_pSplitter; }

BOOL CQELMDIChildWnd::OnCreateClient(CCreateContext* pContext)
{
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(pContext ? pContext->m_pNewDocTemplate : nullptr);
    const int n = tmpl ? tmpl->GetViewClassCount() : 1;
    if (n == 1) return CMDIChildWnd::OnCreateClient(pContext);

    const QRect rect = GetWindowRect();
    m_pSplitter = new CSplitterWnd;
    if (!m_pSplitter->CreateStatic(this, n, 1, WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    BOOL ok = TRUE;
    // Every pane gets the same height; the rest of the division is left over.
    for (int i = 0; i < n && ok; ++i) {
        CRuntimeClass* cls = tmpl->GetViewClass(i);
        if (!cls) continue;
        ok = m_pSplitter->CreateView(i, 0, cls, QSize(rect.width(), rect.height() / n), pContext);
    }
    return ok;
}

void CQELMDIChildWnd::ActivateFrame(int nCmdShow)
{
    QMdiSubWindow* sub = GetSubWindow();
    const bool first = sub && !sub->isVisible();
    CMDIChildWnd::ActivateFrame(nCmdShow);
    QSplitter* splitter = m_pSplitter ? m_pSplitter->GetSplitter() : nullptr;
    if (!first || !splitter) return;
    if (QLayout* layout = sub->layout()) layout->activate();
    if (QMainWindow* inner = GetClientWindow(); inner && inner->layout()) inner->layout()->activate();
    FitPanes(true);
    m_bPanesFitted = true;
}

bool CQELMDIChildWnd::FilterEvent(QObject* watched, QEvent* event)
{
    // Sized: once the panes have their new heights, see whether they lack room.
    if (watched == GetWidget() && event->type() == QEvent::Resize && m_bPanesFitted && !m_bFitPending) {
        m_bFitPending = true;
        QMetaObject::invokeMethod(
            GetWidget(),
            [this] {
                m_bFitPending = false;
                FitPanes(false);
            },
            Qt::QueuedConnection);
    }
    return CMDIChildWnd::FilterEvent(watched, event);
}

void CQELMDIChildWnd::FitPanes(bool first)
{
    QSplitter* splitter = m_pSplitter ? m_pSplitter->GetSplitter() : nullptr;
    if (!splitter) return;
    const int rows = m_pSplitter->GetRowCount();
    const int room = splitter->height() - splitter->handleWidth() * (rows - 1);
    // What the pane's form needs as it stands now (a shrunk form's hidden
    // controls no longer count).
    auto needs = [&](int row) {
        CWnd* pane = m_pSplitter->GetPane(row, 0);
        QWidget* form = pane ? pane->GetWidget() : nullptr;
        if (!form) return 0;
        if (QLayout* layout = form->layout()) {
            layout->invalidate();
            layout->activate();
        }
        return form->minimumSizeHint().height();
    };
    if (!first) {
        bool lacking = false;
        for (int r = 0; r < rows && !lacking; ++r)
            if (QWidget* row = splitter->widget(r)) lacking = row->height() < needs(r);
        if (!lacking) return;
    }
    auto total = [&] {
        int sum = 0;
        for (int r = 0; r < rows; ++r) sum += needs(r);
        return sum;
    };
    // A pane whose search area the operator chose expanded (in the settings,
    // or a workspace reopened) keeps it so.
    for (int r = rows - 1; r >= 0 && total() > room; --r)
        if (auto* view = dynamic_cast<CQELMethodView*>(m_pSplitter->GetPane(r, 0));
            view && view->IsExpanded() && !ExpandedChoice::IsChosen(view->GetWidget()))
            view->SetExpanded(FALSE);
    if (rows < 1) return;
    const int sum = total();
    QList<int> sizes;
    if (sum <= room) {
        for (int r = 0; r < rows; ++r) sizes.push_back(needs(r) + (room - sum) / rows);
    } else {
        // Still too low: every pane gets the same share, each form cut at
        // its pane's bottom rather than pushing the lower ones out of sight.
        for (int r = 0; r < rows; ++r) {
            if (QWidget* row = splitter->widget(r)) {
                row->setMinimumHeight(kScrollingPaneMinHeight);
                for (QWidget* holder : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    holder->setMinimumHeight(kScrollingPaneMinHeight);
            }
            sizes.push_back(room / rows);
        }
    }
    splitter->setSizes(sizes);
}
