/*
 * Keeps item data for a box and makes the texts only when a view, a drawing or a comparison asks.
 * The model sends display requests to its owner's SafeDrawText, the guarded way to the virtual
 * GetDrawText that DoDrawItem and DoCompareItem use too. The model holds its owner by reference,
 * so the owner must outlive it.
 */
#include "QELOwnerDraw.h"

#include <QPalette>
#include <exception>

// The list is flat: rows hang under the invalid root index, and an item has no children.
int OwnerDrawItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant OwnerDrawItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return QVariant();
    if (role == Qt::DisplayRole) return QString::fromStdString(m_owner.SafeDrawText(at(index.row())));
    if (role == Qt::UserRole) return QVariant::fromValue<qulonglong>(at(index.row()));
    return QVariant();
}

int OwnerDrawItemModel::add(std::uintptr_t data)
{
    const int row = count();
    // Attached views rely on the begin and end calls around the change; the first item of an empty
    // list is announced as row 0.
    beginInsertRows(QModelIndex(), row, row);
    m_items.push_back(data);
    endInsertRows();
    return row;
}

void OwnerDrawItemModel::remove(int index)
{
    // The index is not checked here; callers must pass 0 to count() - 1.
    beginRemoveRows(QModelIndex(), index, index);
    m_items.erase(m_items.begin() + index);
    endRemoveRows();
}

void OwnerDrawItemModel::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

QELString QELOwnerDraw::SafeDrawText(std::uintptr_t data) const
{
    try {
        return GetDrawText(data);
    } catch (...) {
        return QELString();
    }
}

void QELOwnerDraw::DoDrawItem(QPainter& dc, const QRect& rect, std::uintptr_t data, unsigned action, unsigned state,
                              bool isCombo)
{
    if (data == kNoItem) return;
    const QString text = QString::fromStdString(SafeDrawText(data));
    const QPalette pal;
    const bool any = action & (DrawEntire | DrawSelect | DrawFocus);
    auto fillAndText = [&](QPalette::ColorRole back, QPalette::ColorRole fore, const QColor* frame) {
        dc.fillRect(rect, pal.color(back));
        dc.setPen(pal.color(fore));
        dc.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        if (frame) {
            dc.setPen(*frame);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence
            // the reduced rect.
            dc.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    };
    if ((action & DrawEntire) && (state == 0 || (isCombo && state == ComboEdit))) {
        fillAndText(QPalette::Base, QPalette::Text, nullptr);
    } else if ((action & DrawEntire) && isCombo && (state & ComboEdit) && (state & Disabled)) {
        dc.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        dc.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    } else if ((state & Selected) && any) {
        const QColor frame = pal.color(QPalette::WindowText);
        fillAndText(QPalette::Highlight, QPalette::HighlightedText, &frame);
    } else if (!(state & Selected) && any) {
        const QColor frame = pal.color(QPalette::Base);  // erases an earlier selection frame
        fillAndText(QPalette::Base, QPalette::Text, &frame);
    } else {
        dc.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    if (action & DrawFocus) {
        QPen pen(pal.color(QPalette::Text), 1, Qt::DotLine);
        dc.setPen(pen);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

int QELOwnerDraw::DoCompareItem(std::uintptr_t a, std::uintptr_t b) const
{
    if (a == b) return 0;
    return SafeDrawText(a) < SafeDrawText(b) ? -1 : 1;
}
