/*
 * Gives a document view its window and default behaviour. Create makes the widget through the
 * virtual CreateViewWidget, attaches it as owned and joins the document last; a plain view's
 * widget paints by calling back into OnDraw. Commands try the view's own handlers before the
 * document's, and a printed page is drawn by the same OnDraw unless OnPrint is overridden.
 * PostNcDestroy deletes the object, so a view must come from new and must not be used once its
 * window is destroyed.
 */
#include "CView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "CCreateContext.h"
#include "CDC.h"
#include "CDocument.h"
#include "CPrintInfo.h"
#include "PrintService.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

// The window of a plain view: paints through the view's OnDraw.
class ViewPaintWidget : public QWidget {
public:
    ViewPaintWidget(CView* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
    }
    // From now on a late paint event draws nothing instead of calling a view that is gone.
    void Forget() { m_view = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_view) return;
        QPainter p(this);
        m_view->OnDraw(p);
    }

private:
    CView* m_view;
};

}  // namespace

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnDestroy()
{
    // The window may outlive this object for a moment (deleted later).
    if (auto* w = dynamic_cast<ViewPaintWidget*>(GetWidget())) w->Forget();
    CWnd::OnDestroy();
}

BOOL CView::Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext)
{
    if (GetWidget()) return FALSE;
    QWidget* w = CreateViewWidget(parentWidget);
    if (!w) return FALSE;
    // When Attach refuses, the widget has no owner yet and is deleted here.
    if (!Attach(w, true)) {
        delete w;
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(nID));
    // Joined last, so that a view whose window could not be made is not added to the document.
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

QWidget* CView::CreateViewWidget(QWidget* parentWidget) { return new ViewPaintWidget(this, parentWidget); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }

void CView::OnDraw(QPainter&) {}

void CView::OnActivateView(BOOL, CView*, CView*) {}

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, QPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, QPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, QPoint) { return FALSE; }

BOOL CView::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (OnOwnCmdMsg(id, pCmdUI)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(id, pCmdUI) : FALSE;
}

void CView::PostNcDestroy()
{
    // A view lives as long as its window.
    delete this;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC->Painter()); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // Missing print information counts as a cancelled choice, without asking for a printer.
    return pInfo && PrintService::ChoosePrinter(GetWidget(), *pInfo) ? TRUE : FALSE;
}

void CView::OnFilePrint() { PrintService::PrintView(*this, false); }
void CView::OnFilePrintPreview() { PrintService::PrintView(*this, true); }
