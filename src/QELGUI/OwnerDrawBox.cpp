/*
 * Runs index-based item operations on a model and mirrors the selection through a Qt combo box or
 * list view. Create puts the model on a new widget before attaching it. Index checks happen here,
 * before the model is touched, and deletions pass the item's data to OnDeleteItem while the model
 * still holds it.
 */
#include "OwnerDrawBox.h"

#include <QListView>

OwnerDrawBox::OwnerDrawBox() : m_model(std::make_unique<OwnerDrawItemModel>(*this)) {}

// Item data the box owns is freed by the derived box's own destructor
// (ResetContent there); here only the model goes.
OwnerDrawBox::~OwnerDrawBox() = default;

std::uintptr_t OwnerDrawBox::GetItemData(int index) const
{
    // Item data equal to kErr cast to an unsigned value (all bits set) cannot be told apart from a
    // bad index.
    return index >= 0 && index < GetCount() ? m_model->at(index) : std::uintptr_t(kErr);
}

int OwnerDrawBox::SetItemData(int index, std::uintptr_t data)
{
    if (index < 0 || index >= GetCount()) return kErr;
    m_model->set(index, data);
    return 0;
}

int OwnerDrawBox::AddItemData(std::uintptr_t data)
{
    // Adding leaves the selection as it was: a combo box without one does
    // not take the first item as its selection.
    const int selected = GetCurSel();
    int index = kErr;
    try {
        index = m_model->add(data);
    } catch (const std::bad_alloc&) {
        return kErr;
    }
    if (selected < 0 && GetCurSel() >= 0) SetCurSel(-1);
    return index;
}

int OwnerDrawBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount()) return kErr;
    OnDeleteItem(m_model->at(index));
    m_model->remove(index);
    // Returns the number of items left, not the index: deleting one of three gives 2.
    return GetCount();
}

void OwnerDrawBox::ResetContent()
{
    for (int i = 0; i < GetCount(); ++i) OnDeleteItem(m_model->at(i));
    m_model->clear();
}

void OwnerDrawBox::SetRedraw(BOOL redraw)
{
    if (QWidget* w = GetWidget()) {
        w->setUpdatesEnabled(redraw != FALSE);
        if (redraw) w->update();
    }
}

BOOL QELOwnerDrawCB::Create(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    combo->setModel(m_model.get());
    if (!Attach(combo, true)) return FALSE;
    SetDlgCtrlID(id);
    return TRUE;
}

int QELOwnerDrawCB::GetCurSel() const { return Combo() ? Combo()->currentIndex() : kErr; }

int QELOwnerDrawCB::SetCurSel(int index)
{
    if (!Combo()) return kErr;
    // An index past the end clears the selection, so the value returned is then -1, the same as
    // kErr.
    Combo()->setCurrentIndex(index < GetCount() ? index : -1);
    return Combo()->currentIndex();
}

BOOL QELOwnerDrawLB::Create(QWidget* parent, int id)
{
    auto* list = new QListView(parent);
    list->setModel(m_model.get());
    list->setUniformItemSizes(true);
    if (!Attach(list, true)) return FALSE;
    SetDlgCtrlID(id);
    return TRUE;
}

int QELOwnerDrawLB::GetCurSel() const
{
    if (!List()) return kErr;
    const QModelIndex i = List()->currentIndex();
    // In Qt the current item need not be selected, so both are checked before a row is reported.
    return i.isValid() && List()->selectionModel()->isSelected(i) ? i.row() : kErr;
}

int QELOwnerDrawLB::SetCurSel(int index)
{
    if (!List()) return kErr;
    if (index < 0 || index >= GetCount()) {
        List()->clearSelection();
        List()->setCurrentIndex(QModelIndex());
        // Clearing the selection on purpose with -1 also returns kErr.
        return kErr;
    }
    List()->setCurrentIndex(m_model->index(index));
    return index;
}
