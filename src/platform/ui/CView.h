#pragma once
// A view: a window in a frame that shows (part of) a document. Frames make
// views from their run-time class (CFrameWnd::CreateView, CSplitterWnd);
// a view joins its document when it is made, leaves it when it goes, and
// deletes itself when its window goes. Commands it does not handle go to
// its document.
//
// The drop-target notifications come from a COleDropTarget that the view
// registers with its window.
#include <QPoint>

#include "CWnd.h"

class CDC;
class CDocument;
class COleDataObject;
class QPainter;
struct CCreateContext;
struct CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Makes the view's window as a child of parentWidget with the control
    // id nID and joins the context's document. FALSE when the window
    // cannot be made.
    virtual BOOL Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext);

    // After the document is ready, before the frame shows; the base calls
    // OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the base repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Paints the view's window (the base window of a plain view).
    virtual void OnDraw(QPainter& dc);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Drops on the view's window.
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point);

    // Printing (PrintService runs the job). OnPreparePrinting chooses the
    // printer (the base: DoPreparePrinting) and may set the page range;
    // OnPrint draws one page (the base: OnDraw).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Asks where to print; FALSE when the operator cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    void OnFilePrint();
    void OnFilePrintPreview();

    // Own handlers, then the document's.
    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;

protected:
    // The window of this kind of view; the base makes one that paints
    // through OnDraw.
    virtual QWidget* CreateViewWidget(QWidget* parentWidget);
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
