#pragma once
// A combo box or list box window whose items are owner-drawn (QELOwnerDraw):
// the box's item operations, by index, on its OwnerDrawItemModel. Deleting
// an item, or emptying the box, calls OnDeleteItem with each item's data
// first, so that boxes that own their item data free it exactly once.
#include <QAbstractItemView>
#include <QComboBox>
#include <memory>

#include "CWnd.h"
#include "QELOwnerDraw.h"

class OwnerDrawBox : public CWnd, public QELOwnerDraw {
public:
    static constexpr int kErr = -1;

    OwnerDrawBox();
    ~OwnerDrawBox() override;

    int GetCount() const { return m_model->count(); }
    std::uintptr_t GetItemData(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    // The index of the new item, or kErr. The selection stays as it was
    // (none stays none).
    int AddItemData(std::uintptr_t data);
    int DeleteString(int index);
    void ResetContent();
    virtual int GetCurSel() const = 0;
    virtual int SetCurSel(int index) = 0;
    void SetRedraw(BOOL redraw);

    OwnerDrawItemModel& Model() const { return *m_model; }

protected:
    // The window's delete-item notice (before the item goes).
    virtual void OnDeleteItem(std::uintptr_t data) { (void)data; }

    std::unique_ptr<OwnerDrawItemModel> m_model;
};

// On a QComboBox (made by Create, or attached with Attach/SubclassWindow).
class QELOwnerDrawCB : public OwnerDrawBox {
public:
    QComboBox* Combo() const { return qobject_cast<QComboBox*>(GetWidget()); }
    BOOL Create(QWidget* parent, int id);
    int GetCurSel() const override;
    int SetCurSel(int index) override;
};

// On a QListView.
class QELOwnerDrawLB : public OwnerDrawBox {
public:
    QAbstractItemView* List() const { return qobject_cast<QAbstractItemView*>(GetWidget()); }
    BOOL Create(QWidget* parent, int id);
    int GetCurSel() const override;
    int SetCurSel(int index) override;
};
