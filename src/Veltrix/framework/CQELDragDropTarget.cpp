/*
 * Passes drag notifications to an owner view when there is one, and to the base drop target
 * otherwise. Separately it supplies the feedback steps that such a view calls back from its own
 * handlers. The steps share the drag image: BeginDragFeedback creates it, DragOverEffect moves it,
 * and EndDragFeedback, which Drop also calls, removes it. Each drag that was begun therefore needs
 * one of the last two to finish it.
 */
#include "CQELDragDropTarget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "CFormView.h"
#include "CImageList.h"
#include "COleDataObject.h"
#include "CTreeView.h"
#include "CVeltrixApp.h"
#include "ClipboardFormats.h"
#include "ImageResources.h"
#include "ObjClipData.h"
#include "PromptService.h"

namespace {

void LogLine(int level, int line, const QELString& text) { CVeltrixApp::Log(level, line, text); }

// The height of a drag image; its width is the label's plus this.
constexpr int kImageHeight = 45;
constexpr int kImageExtraWidth = 50;

}  // namespace

// Registering the same format name again yields the same number, so source and target agree on it
// without sharing a constant. The owner is only pointed to, not owned.
CQELDragDropTarget::CQELDragDropTarget(CFormView* pOwner)
    : m_cfObjectFormat(RegisterClipboardFormat(ObjClipData::kFormatName)), m_pOwner(pOwner)
{
}

CQELDragDropTarget::~CQELDragDropTarget()
{
    // An image still present means the drag was never ended. It must end here, before the member
    // holding the image is destroyed.
    if (m_pDragImage) CImageList::EndDrag();
}

std::unique_ptr<ObjClipData> CQELDragDropTarget::ReadRecord(COleDataObject* pDataObject) const
{
    // The application does the reading when it exists; the lines below are the direct way without
    // it. Null means there is no object record to drop.
    if (CVeltrixApp* app = CVeltrixApp::Instance()) return app->GetObjectClipData(pDataObject);
    if (!pDataObject || !pDataObject->IsDataAvailable(m_cfObjectFormat)) return nullptr;
    return ObjClipData::Read(pDataObject->GetGlobalData(m_cfObjectFormat));
}

DROPEFFECT CQELDragDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    // The owner's answer replaces the base handling entirely, here and in the three handlers
    // below.
    if (m_pOwner) return m_pOwner->OnDragEnter(pDataObject, dwKeyState, point);
    return COleDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CQELDragDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    if (m_pOwner) return m_pOwner->OnDragOver(pDataObject, dwKeyState, point);
    return COleDropTarget::OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

void CQELDragDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (m_pOwner) m_pOwner->OnDragLeave();
    else COleDropTarget::OnDragLeave(pWnd);
}

BOOL CQELDragDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point)
{
    if (m_pOwner) return m_pOwner->OnDrop(pDataObject, dropEffect, point);
    return COleDropTarget::OnDrop(pWnd, pDataObject, dropEffect, point);
}

DROPEFFECT CQELDragDropTarget::BeginDragFeedback(CWnd* pWnd, COleDataObject* pDataObject, DWORD, QPoint point)
{
    CWaitCursor wait;
    std::unique_ptr<ObjClipData> record = ReadRecord(pDataObject);
    if (!record) return DROPEFFECT_NONE;
    // Takes ownership of the new image and discards any earlier one. Without an image the answer
    // is none, yet DragOverEffect does not need one and still gives an effect for the moves that
    // follow.
    m_pDragImage.reset(CreateDragImage(pWnd, *record));
    if (!m_pDragImage) return DROPEFFECT_NONE;
    // Image 0 is the only one in the list, and the hot spot (0, 0) puts its top left corner at the
    // pointer.
    m_pDragImage->BeginDrag(0, QPoint(0, 0));
    CImageList::DragMove(point);
    CImageList::DragEnter(pWnd ? pWnd->GetWidget() : nullptr, point);
    return DROPEFFECT_MOVE;
}

DROPEFFECT CQELDragDropTarget::DragOverEffect(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    if (!ReadRecord(pDataObject)) return DROPEFFECT_NONE;
    DROPEFFECT effect = DROPEFFECT_MOVE;
    // Both keys are tested first, since the Ctrl test alone would also match them and give a copy.
    // Shift by itself remains a move.
    if ((dwKeyState & MK_SHIFT) && (dwKeyState & MK_CONTROL)) effect = DROPEFFECT_NONE;
    else if (dwKeyState & MK_CONTROL) effect = DROPEFFECT_COPY;
    if (m_pDragImage) CImageList::DragMove(point);
    return effect;
}

void CQELDragDropTarget::EndDragFeedback(CWnd* pWnd)
{
    // The drag is left and ended while the image still exists, and only then is it freed. A second
    // call skips this block and merely clears the highlight and repaints.
    if (m_pDragImage) {
        CImageList::DragLeave(pWnd ? pWnd->GetWidget() : nullptr);
        CImageList::EndDrag();
        m_pDragImage.reset();
    }
    if (auto* tree = dynamic_cast<CTreeView*>(pWnd)) tree->GetTreeCtrl().SelectDropTarget(nullptr);
    if (pWnd && pWnd->GetWidget()) pWnd->GetWidget()->repaint();
}

BOOL CQELDragDropTarget::Drop(CWnd* pWnd, COleDataObject*, DROPEFFECT, QPoint)
{
    EndDragFeedback(pWnd);
    return TRUE;
}

// The caller owns the returned list. A record whose picture number is 0 gives null, as does a list
// that cannot be created.
CImageList* CQELDragDropTarget::CreateDragImage(CWnd* pWnd, const ObjClipData& record)
{
    LogLine(0, __LINE__, "CQELDragDropTarget::CreateDragImage: begin.");
    if (record.reserved == 0) return nullptr;
    const QPixmap picture = ImageResources::LoadBitmap(record.reserved);
    const QWidget* window = pWnd ? pWnd->GetWidget() : nullptr;
    const QFont font = window ? window->font() : QFont();
    const QString label = QString("%1:\n%2").arg(QString::fromUtf8(record.className), QString::fromUtf8(record.name));
    // The large rectangle keeps the two-line label from being wrapped, so the width is that of its
    // longer line.
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, label);
    // A label 120 pixels wide gives an image of 170. The text starts 5 pixels after the picture,
    // so it fits whole beside a picture up to 45 wide.
    const int width = measured.width() + kImageExtraWidth;

    auto list = std::make_unique<CImageList>();
    if (!list->Create(width, kImageHeight)) return nullptr;
    QImage image(width, kImageHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so all of them are set before anything is drawn.
    image.fill(QColor(255, 0, 255));
    {
        // The block ends the painter before the image is converted to a pixmap.
        QPainter dc(&image);
        dc.setFont(font);
        QRect text(0, 0, width, kImageHeight);
        const QSize drawn = CVeltrixApp::DrawStripImage(dc, picture, text.topLeft(), 0, 1, kTransparentKey);
        text.setLeft(text.left() + drawn.width() + 5);
        dc.setPen(window ? window->palette().color(QPalette::WindowText) : QColor(Qt::black));
        dc.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    list->Add(QPixmap::fromImage(image), kTransparentKey);
    LogLine(1, __LINE__, "CQELDragDropTarget::CreateDragImage: return.");
    return list.release();
}
