#include "CFormView.h"

#include <algorithm>

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QShowEvent>
#include <QWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

namespace {

class FormPane : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Until it is first shown the pane asks for the whole form, so that its
    // frame opens showing the form where its MDI area has room for it. From
    // then on it asks only for its scroll bars' room: a frame smaller than
    // the form (a small main window, a tile, the operator's resizing) keeps
    // its size inside its area, and the form, never squeezed, scrolls in
    // the pane.
    QSize minimumSizeHint() const override
    {
        return widget() && !m_shown ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint();
    }
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QScrollArea::sizeHint();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        if (m_shown) return;
        m_shown = true;
        updateGeometry();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The form's controls grew (lists filled after the window opened):
        // once the layout has settled, its frame widens to show them.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, [this] { Widen(); }, Qt::QueuedConnection);
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // An MDI frame (not maximised) too narrow for the form grows to its
    // width, inside its MDI area as far as the area allows.
    void Widen()
    {
        if (!widget() || !isVisible()) return;
        const int lacking = widget()->minimumSizeHint().width() - viewport()->width();
        if (lacking <= 0) return;
        QWidget* up = parentWidget();
        while (up && !qobject_cast<QMdiSubWindow*>(up)) up = up->parentWidget();
        auto* sub = qobject_cast<QMdiSubWindow*>(up);
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || sub->isMaximized() || sub->isMinimized()) return;
        const int room = area->viewport()->width();
        const int width = std::min(room, sub->width() + lacking);
        if (width <= sub->width()) return;
        sub->resize(width, sub->height());
        if (sub->x() + width > room) sub->move(std::max(0, room - width), sub->y());
    }

    bool m_shown = false;
};

}  // namespace

QWidget* CFormView::MakePane(QWidget* parentWidget) const
{
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    auto* pane = new FormPane(parentWidget);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
    pane->setWidget(w);
    QObject::connect(w, &QObject::destroyed, pane, &QObject::deleteLater);
    return pane;
}

QWidget* CFormView::CreateViewWidget(QWidget* parentWidget)
{
    auto* w = new QWidget(parentWidget);
    // The form is a window of its own for help and context menus.
    w->setProperty("qelWindowRoot", true);
    return w;
}

BOOL CFormView::Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext)
{
    if (!DialogTemplate::Exists(m_nIDTemplate)) return FALSE;
    if (!CView::Create(parentWidget, nID, pContext)) return FALSE;
    if (!DialogTemplate::Build(m_nIDTemplate, *this)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CFormView::DoDataExchange(CDataExchange*) {}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    return CDataExchange::Run(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}
