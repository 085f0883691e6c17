#pragma once
// The drop target of views that take model objects dragged in the console's
// object record. It hands the drag notifications to its owner view and
// offers the view the feedback while an object hovers over it (an image of
// the object when the record carries a picture), the drop effect of the
// keys held (Ctrl copies, Shift and Ctrl together refuse, anything else
// moves), and the end of the feedback. The view does the drop's work.
//
//   DROPEFFECT CMyView::OnDragEnter(COleDataObject* d, DWORD keys, QPoint p) { return m_target.BeginDragFeedback(this, d, keys, p); }
//   DROPEFFECT CMyView::OnDragOver(COleDataObject* d, DWORD keys, QPoint p)  { return m_target.DragOverEffect(this, d, keys, p); }
//   void CMyView::OnDragLeave()                                             { m_target.EndDragFeedback(this); }
//   BOOL CMyView::OnDrop(COleDataObject* d, DROPEFFECT e, QPoint p)          { m_target.Drop(this, d, e, p); ...read the record... }
#include <memory>

#include "COleDropTarget.h"

class CFormView;
class CImageList;
class ObjClipData;

class CQELDragDropTarget : public COleDropTarget {
public:
    explicit CQELDragDropTarget(CFormView* pOwner = nullptr);
    ~CQELDragDropTarget() override;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point) override;

    // Starts the image drag: DROPEFFECT_MOVE with an image shown, else none.
    virtual DROPEFFECT BeginDragFeedback(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    // The effect of the keys held; moves the image.
    virtual DROPEFFECT DragOverEffect(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    // Ends the image drag, clears a tree's drop highlight and repaints.
    virtual void EndDragFeedback(CWnd* pWnd);
    // Ends the feedback; TRUE.
    virtual BOOL Drop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point);
    // The image of a record: the picture it carries and its class and
    // object name; null for a record without picture.
    virtual CImageList* CreateDragImage(CWnd* pWnd, const ObjClipData& record);

    UINT GetObjectFormat() const { return m_cfObjectFormat; }
    CImageList* GetDragImage() const { return m_pDragImage.get(); }

private:
    std::unique_ptr<ObjClipData> ReadRecord(COleDataObject* pDataObject) const;

    UINT m_cfObjectFormat;
    std::unique_ptr<CImageList> m_pDragImage;
    CFormView* m_pOwner;
};
