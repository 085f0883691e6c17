#include "CTreeCtrl.h"

#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
// The data word of an item.
constexpr int kDataRole = Qt::UserRole + 1;
}  // namespace

const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() = default;

void CTreeCtrl::Bind(QTreeWidget* tree)
{
    m_pTree = tree;
    m_hDropTarget = nullptr;
    if (!tree) return;
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
}

QTreeWidget* CTreeCtrl::GetTree() const { return m_pTree; }

HTREEITEM CTreeCtrl::InsertItem(const QELString& text, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    if (!m_pTree) return nullptr;
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(text)));
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(0));
    const bool top = hParent == TVI_ROOT || !hParent;
    const int count = top ? m_pTree->topLevelItemCount() : hParent->childCount();
    int index = count;
    if (hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter) {
        int after = top ? m_pTree->indexOfTopLevelItem(hInsertAfter) : hParent->indexOfChild(hInsertAfter);
        if (after >= 0) index = after + 1;
    }
    if (top) m_pTree->insertTopLevelItem(index, item);
    else hParent->insertChild(index, item);
    return item;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (!m_pTree || !hItem) return FALSE;
    if (hItem == TVI_ROOT) return DeleteAllItems();
    for (HTREEITEM i = m_hDropTarget; i; i = i->parent())
        if (i == hItem) m_hDropTarget = nullptr;
    delete hItem;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    if (!m_pTree) return FALSE;
    m_hDropTarget = nullptr;
    m_pTree->clear();
    return TRUE;
}

unsigned CTreeCtrl::GetCount() const
{
    if (!m_pTree) return 0;
    unsigned n = 0;
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) ++n;
    return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return m_pTree ? m_pTree->topLevelItem(0) : nullptr; }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (!m_pTree) return nullptr;
    if (!hItem || hItem == TVI_ROOT) return m_pTree->topLevelItem(0);
    return hItem->child(0);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    if (!m_pTree || !hItem) return nullptr;
    if (HTREEITEM parent = hItem->parent()) return parent->child(parent->indexOfChild(hItem) + 1);
    return m_pTree->topLevelItem(m_pTree->indexOfTopLevelItem(hItem) + 1);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return hItem ? hItem->parent() : nullptr; }

HTREEITEM CTreeCtrl::GetSelectedItem() const { return m_pTree ? m_pTree->currentItem() : nullptr; }

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    if (!m_pTree) return FALSE;
    m_pTree->setCurrentItem(hItem);
    return TRUE;
}

QELString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return hItem ? QELString(hItem->text(0).toStdString()) : QELString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const QELString& text)
{
    if (!hItem) return FALSE;
    hItem->setText(0, QString::fromStdString(text));
    return TRUE;
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return hItem ? static_cast<LPARAM>(hItem->data(0, kDataRole).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, LPARAM data)
{
    if (!hItem) return FALSE;
    hItem->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, bool expand)
{
    if (!hItem) return FALSE;
    hItem->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    if (!m_pTree) return FALSE;
    if (m_hDropTarget) {
        m_hDropTarget->setData(0, Qt::BackgroundRole, QVariant());
        m_hDropTarget->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_hDropTarget = hItem;
    if (hItem) {
        const QPalette pal = m_pTree->palette();
        hItem->setBackground(0, pal.brush(QPalette::Highlight));
        hItem->setForeground(0, pal.brush(QPalette::HighlightedText));
    }
    return TRUE;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const { return m_hDropTarget; }
