/*
 * Builds a hidden dock widget in the parent's main window, puts one hosted control into its body
 * and passes objects to that control. CreateBar must succeed before SetCurrentObject can have an
 * effect. The bar ends itself in PostNcDestroy, so it has to be allocated with new.
 */
#include "CQELToolBar.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QVBoxLayout>

#include "CActiveXCtl.h"
#include "PromptService.h"
#include "Variant.h"

CQELToolBar::CQELToolBar(CWnd* pParentWnd, const QELString& progId) : m_pParentWnd(pParentWnd), m_progId(progId) {}

CQELToolBar::~CQELToolBar() = default;

bool CQELToolBar::CreateBar()
{
    auto* window = m_pParentWnd ? qobject_cast<QMainWindow*>(m_pParentWnd->GetWidget()) : nullptr;
    // A second call fails here instead of replacing the widget already attached.
    if (!window || GetWidget()) return false;
    auto* bar = new QDockWidget(window);
    bar->setObjectName(QStringLiteral("hostedControlBar"));
    bar->setWindowTitle(QString::fromStdString(m_progId));
    bar->setAllowedAreas(Qt::AllDockWidgetAreas);
    bar->hide();
    auto* body = new QWidget(bar);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    bar->setWidget(body);
    window->addDockWidget(Qt::TopDockWidgetArea, bar);
    if (!Attach(bar, true)) {
        delete bar;
        return false;
    }
    SetDlgCtrlID(static_cast<int>(kBarId));
    CreateHostedControl();
    return true;
}

void CQELToolBar::CreateHostedControl()
{
    if (m_progId.empty() || m_bControlCreated) return;
    auto* bar = qobject_cast<QDockWidget*>(GetWidget());
    if (!bar || !bar->widget()) return;
    CWaitCursor wait;
    // CreateControl takes a CWnd as parent, so a temporary one wraps the body widget for the call
    // and lets go of it right after.
    CWnd body;
    body.Attach(bar->widget());
    auto control = std::make_unique<CActiveXCtl>();
    const BOOL made = control->CreateControl(m_progId, &body, 1);
    body.Detach();
    // Set even when the control could not be made, so that it is tried only once per bar.
    m_bControlCreated = true;
    if (!made) return;
    bar->widget()->layout()->addWidget(control->GetWidget());
    m_pControl = std::move(control);
}

bool CQELToolBar::SetCurrentObject(IDispatch* object)
{
    if (!m_pControl || !m_pControl->GetControlDispatch()) return false;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    if (object) object->AddRef();  // the variant holds its own reference
    const BOOL put = m_pControl->PutDefault(value);
    // Gives back the reference added above; without the AddRef this would release one that belongs
    // to the caller.
    VariantClear(&value);
    return put != FALSE;
}

CActiveXCtl* CQELToolBar::GetControl() const { return m_pControl.get(); }

void CQELToolBar::PostNcDestroy()
{
    // The control went with the bar's widget.
    if (m_pControl) m_pControl->Detach();
    m_pControl.reset();
    delete this;
}
