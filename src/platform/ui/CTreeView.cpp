#include "CTreeView.h"

#include "TreeCtrlWidget.h"

IMPLEMENT_DYNAMIC(CTreeView, CView)

QWidget* CTreeView::CreateViewWidget(QWidget* parentWidget)
{
    auto* tree = new TreeCtrlWidget(parentWidget);
    // The view's own window (attached to this widget) gets the control's notifications.
    m_tree.Bind(tree, nullptr);
    return tree;
}
