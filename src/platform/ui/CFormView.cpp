#include "CFormView.h"

#include <QScrollArea>
#include <QWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

namespace {

class FormPane : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        return widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint();
    }
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(minimumSizeHint()) : QScrollArea::sizeHint();
    }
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
