#include "CFormView.h"

#include <algorithm>

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

namespace {

// On the form: whether it fits its pane (it never scrolls), and the least
// width its pane asks for then.
constexpr const char* kFitsPane = "qelFitsPane";
constexpr const char* kLeastWidth = "qelLeastWidth";

class FormPane : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Until it is first shown the pane asks for the whole form, so that its
    // frame opens showing the form where its MDI area has room for it. From
    // then on it asks only for its scroll bars' room: a frame smaller than
    // the form (a small main window, a tile, the operator's resizing) keeps
    // its size inside its area, and the form, never squeezed, scrolls in
    // the pane. A form that fits its pane asks for its least width and the
    // least height of its layout as it stands.
    QSize minimumSizeHint() const override
    {
        if (widget() && !m_shown) return widget()->minimumSizeHint();
        if (Fits()) return QSize(widget()->property(kLeastWidth).toInt(), widget()->minimumSizeHint().height());
        return QScrollArea::minimumSizeHint();
    }
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QScrollArea::sizeHint();
    }
    bool Fits() const { return widget() && widget()->property(kFitsPane).toBool(); }
    // A form that fits takes the pane's visible area, whatever it asks for;
    // what it cannot lay out there gives way inside the form.
    void Fit()
    {
        if (!Fits() || !m_shown) return;
        if (widgetResizable()) {
            setWidgetResizable(false);
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        widget()->setGeometry(QRect(QPoint(), viewport()->size()));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        if (!m_shown) {
            m_shown = true;
            updateGeometry();
        }
        Fit();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        Fit();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The form's controls grew (lists filled after the window opened):
        // once the layout has settled, its frame widens to show them. A
        // form that fits lays them out in the room it has, and its frame
        // learns what it needs now.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            if (Fits())
                updateGeometry();
            else
                QMetaObject::invokeMethod(this, [this] { Widen(); }, Qt::QueuedConnection);
        }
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

void CFormView::SetScrollSizes(QSize total, int leastWidth)
{
    QWidget* w = GetWidget();
    if (!w) return;
    w->setProperty(kFitsPane, total.isEmpty());
    w->setProperty(kLeastWidth, leastWidth);
    QWidget* viewport = w->parentWidget();
    if (auto* pane = dynamic_cast<FormPane*>(viewport ? viewport->parentWidget() : nullptr)) {
        pane->Fit();
        pane->updateGeometry();
    }
}

bool CFormView::FitsPane() const
{
    const QWidget* w = GetWidget();
    return w && w->property(kFitsPane).toBool();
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
