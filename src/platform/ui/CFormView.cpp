#include "CFormView.h"

#include <QWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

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
