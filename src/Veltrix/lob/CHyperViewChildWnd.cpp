/*
 * m_barCreated, set after the first successful Create, decides whether the other methods touch the
 * bar object at all.
 */
#include "CHyperViewChildWnd.h"

#include <QMainWindow>

#include "CHyperViewDialogBar.h"

IMPLEMENT_DYNCREATE(CHyperViewChildWnd, CQELMDIChildWnd)

CHyperViewChildWnd::CHyperViewChildWnd() : m_pBar(std::make_unique<CHyperViewDialogBar>()) {}

// Defined here, where CHyperViewDialogBar is a complete type, as unique_ptr needs that to delete
// it.
CHyperViewChildWnd::~CHyperViewChildWnd() = default;

BOOL CHyperViewChildWnd::OnCreateClient(CCreateContext* pContext)
{
    // These options replace Qt's defaults, which also allow tabbed docks, so docks cannot be
    // stacked as tabs.
    if (QMainWindow* window = GetClientWindow())
        window->setDockOptions(QMainWindow::AnimatedDocks);
    return CQELMDIChildWnd::OnCreateClient(pContext);
}

BOOL CHyperViewChildWnd::CreateControlBar(CHyperView* view)
{
    if (!m_barCreated && view && m_pBar->Create(this, view))
        m_barCreated = true;
    return m_barCreated ? TRUE : FALSE;
}

BOOL CHyperViewChildWnd::ToggleControlBar()
{
    if (!m_barCreated)
        return FALSE;
    const bool show = !m_pBar->IsBarVisible();
    m_pBar->ShowBar(show);
    return show ? TRUE : FALSE;
}

CHyperViewDialogBar* CHyperViewChildWnd::GetControlBar() const { return m_barCreated ? m_pBar.get() : nullptr; }
