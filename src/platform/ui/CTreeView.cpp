#include "CTreeView.h"

#include "TreeCtrlWidget.h"

IMPLEMENT_DYNAMIC(CTreeView, CView)

QWidget* CTreeView::CreateViewWidget(QWidget* parentWidget)
{
    auto* tree = new TreeCtrlWidget(parentWidget);
    // The view's own window gets the control's notifications.
    m_tree.Bind(tree, this);
    return tree;
}
