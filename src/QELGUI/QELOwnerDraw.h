#pragma once
// The owner-draw core of the object and object-type boxes: an item holds a
// reference to what it stands for (its item data), and its text is made
// when it is drawn or compared (GetDrawText). The box shows its items
// through OwnerDrawItemModel, which asks GetDrawText for each visible text.
#include <QAbstractListModel>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

#include "QELString.h"

class QELOwnerDraw;

// The items of an owner-drawn box: item data in order, texts on demand.
class OwnerDrawItemModel : public QAbstractListModel {
public:
    explicit OwnerDrawItemModel(const QELOwnerDraw& owner) : m_owner(owner) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return static_cast<int>(m_items.size()); }
    std::uintptr_t at(int index) const { return m_items.at(static_cast<size_t>(index)); }
    void set(int index, std::uintptr_t data) { m_items.at(static_cast<size_t>(index)) = data; }
    int add(std::uintptr_t data);
    void remove(int index);
    void clear();

private:
    const QELOwnerDraw& m_owner;
    std::vector<std::uintptr_t> m_items;
};

class QELOwnerDraw {
public:
    // Item states of a drawing request.
    enum : unsigned { Selected = 1, Focus = 2, Disabled = 4, ComboEdit = 8 };
    // What to draw.
    enum : unsigned { DrawEntire = 1, DrawSelect = 2, DrawFocus = 4 };
    static constexpr std::uintptr_t kNoItem = ~std::uintptr_t(0);

    QELOwnerDraw() = default;
    QELOwnerDraw(const QELOwnerDraw& other) : m_id(other.m_id) {}
    QELOwnerDraw& operator=(const QELOwnerDraw& other)
    {
        m_id = other.m_id;
        return *this;
    }
    virtual ~QELOwnerDraw() = default;

    unsigned long GetQELID() const { return m_id; }
    void SetQELID(unsigned long id) { m_id = id; }

    // Draws one item into rect (see the cases in the source).
    virtual void DoDrawItem(QPainter& dc, const QRect& rect, std::uintptr_t data, unsigned action, unsigned state,
                            bool isCombo);
    // 0 for the same item; else -1 or 1 by the exact order of the texts
    // (two different items never compare equal).
    virtual int DoCompareItem(std::uintptr_t a, std::uintptr_t b) const;
    virtual void DoMeasureItem() {}
    virtual QELString GetDrawText(std::uintptr_t data) const = 0;

    // The text of an item, "" when making it failed.
    QELString SafeDrawText(std::uintptr_t data) const;

private:
    unsigned long m_id = 0xFFFFFFFFul;
};
