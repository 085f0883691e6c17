#include "CTreeView.h"

#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CTreeView, CView)

QWidget* CTreeView::CreateViewWidget(QWidget* parentWidget)
{
    auto* tree = new QTreeWidget(parentWidget);
    m_tree.Bind(tree);
    return tree;
}
