// Painting of the method-result list: rows from their objects (under the
// model lock), the header's sort marks, and the drawing helpers of the
// console's lists (alert-state blocks, dots, bold font).
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <mutex>
#include <optional>

#include "CQELMethodListCtrl.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELListCtrlSortData.h"
#include "QELVField.h"
#include "QtColor.h"

namespace {

// The ascending (0) or descending (1) sort mark, 8 by 7 pixels.
void drawSortMark(QPainter& dc, QPoint at, bool descending)
{
    QPolygon tri;
    // Since y grows downwards, the descending mark has its flat side on top at y + 1 and its tip
    // below at y + 5. The ascending mark is the same triangle turned over.
    if (descending)
        tri << QPoint(at.x(), at.y() + 1) << QPoint(at.x() + 6, at.y() + 1) << QPoint(at.x() + 3, at.y() + 5);
    else
        tri << QPoint(at.x(), at.y() + 5) << QPoint(at.x() + 6, at.y() + 5) << QPoint(at.x() + 3, at.y() + 1);
    dc.save();
    dc.setPen(Qt::NoPen);
    dc.setBrush(QColor(64, 64, 64));
    dc.drawPolygon(tri);
    dc.restore();
}

// The room the header keeps for the mark: the key's number starts one pixel below this height, and
// the caption one pixel to the right of this width.
constexpr int kMarkWidth = 8;
constexpr int kMarkHeight = 7;

} // namespace

bool CQELMethodListCtrl::AlertStateColor(unsigned long state, COLORREF& colour)
{
    switch (state) {
    case 0:
    case 1:
        colour = RGB(0, 255, 0);
        return true;
    case 2:
        colour = RGB(255, 255, 0);
        return true;
    case 3:
        colour = RGB(255, 0, 0);
        return true;
    // The colour stays as the caller had it, so it may be used only after a return of true.
    default:
        return false;
    }
}

// The style arrives filled with the list's own colours, and an unselected row keeps them. An
// override that does not call this base must set the selection colours itself, or a selected row
// looks like any other.
void CQELMethodListCtrl::OnItemPrePaint(QPainter&, const QRect&, unsigned, bool selected, RowStyle& style)
{
    if (!selected)
        return;
    const QPalette pal = GetView() ? GetView()->palette() : QPalette();
    const QColor text = pal.color(QPalette::HighlightedText), bk = pal.color(QPalette::Highlight);
    style.text = ToColorRef(text);
    style.background = ToColorRef(bk);
}

void CQELMethodListCtrl::OnItemPostPaint(QPainter&, const QRect&, unsigned, const RowStyle&) {}

void CQELMethodListCtrl::PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected,
                                   bool focused)
{
    // Each cell starts afresh: nothing a row's hooks chose reaches the next row.
    dc.save();
    // The flag doubles as a signal: it is cleared here, so finding it set after the hook means
    // that the hook called SetBoldFont.
    m_hasSavedFont = false;
    RowStyle style{GetTextColor(), GetBkColor(), false};
    try {
        OnItemPrePaint(dc, rect, static_cast<unsigned>(item), selected, style);
    } catch (...) {
        // A hook that throws may have filled in only part of the style, so the list's own colours
        // are taken again.
        style = RowStyle{GetTextColor(), GetBkColor(), false};
    }
    // A hook that chose the bold font through SetBoldFont asked for a bold row.
    if (m_hasSavedFont)
        style.bold = true;
    // The font is built anew from the list's font, so a font the hook put into the painter is
    // replaced. Only the wish for bold carries over.
    QFont font = GetListFont();
    if (style.bold)
        font.setWeight(QFont::Bold);
    dc.setFont(font);
    dc.setPen(ToQColor(style.text));
    dc.setBackground(ToQColor(style.background));
    // The fill comes after OnItemPrePaint and covers what that hook drew in the cell. Drawing that
    // must stay visible belongs in OnItemPostPaint.
    dc.fillRect(rect, dc.background());
    // Objects may be changed by notification threads: read them under the
    // model lock.
    std::optional<QELLOBAppLock> lock;
    lock.emplace();
    try {
        const bool fromResult = DrawsCellsFromResult(column);
        // A column drawn from the result gets a null container even when its row has an object, so
        // the override that draws it must not use the pointer. In other columns a row without an
        // object shows just the background.
        const QELAttributeContainer* container = fromResult ? nullptr : AttributeContainer(item);
        if ((container || fromResult) && rect.right() >= 0)
            DrawListViewSubItem(dc, static_cast<unsigned>(item), static_cast<unsigned>(column), rect, container);
    } catch (...) {
        // one bad cell never stops the others
    }
    // The lock is held only while the cell's content is drawn. OnItemPostPaint runs after its
    // release, so an override that reads row objects there has to take the lock itself.
    lock.reset();
    if (focused) {
        dc.setPen(QPen(ToQColor(style.text), 1, Qt::DotLine));
        dc.drawLine(rect.topLeft(), rect.topRight());
        dc.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    try {
        OnItemPostPaint(dc, rect, static_cast<unsigned>(item), style);
    } catch (...) {
    }
    m_hasSavedFont = false;
    dc.restore();
}

bool CQELMethodListCtrl::DrawsCellsFromResult(int) const { return false; }

void CQELMethodListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                             const QELAttributeContainer* container)
{
    const QELString text = GetSubItemText(item, column, container);
    QRect r = rect;
    DrawItemColumn(dc, text.c_str(), r, column);
}

bool CQELMethodListCtrl::PaintHeaderSection(QPainter& dc, const QRect& rect, int column, bool pressed)
{
    QRect r = rect;
    const QPalette pal = GetView() ? GetView()->palette() : QPalette();
    dc.fillRect(r, pal.color(QPalette::Button));
    dc.setPen(pal.color(QPalette::Mid));
    dc.drawLine(r.topRight(), r.bottomRight());
    dc.drawLine(r.bottomLeft(), r.bottomRight());
    // The inset keeps the mark and the caption off the lines just drawn along the right and bottom
    // edges.
    r.adjust(1, 1, -2, -2);
    if (pressed)
        r.translate(1, 1);
    const QELMethodResultRowSet::SortKey* key = ColumnSortKey(column);
    // The mark is drawn only when the key's sort data names this very column. A key whose data was
    // taken away shows none.
    if (key && m_sorter->numSortKeys() > 0 && key->data &&
        static_cast<const QELListCtrlSortData*>(key->data)->col() == column) {
        drawSortMark(dc, r.topLeft(), key->direction == QELMethodResultRowSet::Descending);
        QRect num = r;
        num.setTop(r.top() + kMarkHeight + 1);
        // Positions count from 0 but are shown from 1. The key at position 8 shows "9" and is
        // moved 2 pixels to sit under the mark; the one at position 9 shows "10" and starts at the
        // left edge.
        if (key->pos() + 1 < 10)
            num.translate(2, 0);
        dc.save();
        dc.setFont(m_headerFont);
        dc.setPen(pal.color(QPalette::ButtonText));
        dc.drawText(num, Qt::AlignLeft | Qt::AlignTop, QString::number(key->pos() + 1));
        dc.restore();
        r.setLeft(r.left() + kMarkWidth + 1);
    }
    // A column of 25 pixels or less shows no caption, only the background and perhaps the mark.
    if (GetColumnWidth(column) > 25) {
        ColDesc* d = GetColDesc(column);
        if (!d)
            return false;
        dc.setPen(pal.color(QPalette::ButtonText));
        dc.setBackground(pal.color(QPalette::Button));
        DrawItemColumn(dc, d->caption.c_str(), r, static_cast<unsigned>(column));
    }
    return true;
}

void CQELMethodListCtrl::DrawSubItem_AlertStateColor(QPainter& dc, QRect& rect, const QELVField& field)
{
    unsigned long state = 0;
    const QELVariant& v = field.value();
    if ((v.type() == QELV_LONG || v.type() == QELV_ULONG) && !v.isNull()) {
        try {
            state = v.asULong();
        } catch (...) {
            state = 0xFFFFFFFFul; // a negative state has no colour
        }
    } else if (v.type() == QELV_QELString || v.type() == QELV_QELLinkAttribute) {
        // A string or link value is read as an object reference whose object number is the state:
        // number 2 gives a yellow block.
        ObjID ref;
        CvtQELLinkAttribToRefID(field, ref);
        state = ref.objNum();
    }
    COLORREF colour = 0;
    // A state without a colour still goes through DrawSubItem_ColorBlock, which then leaves the
    // block's room empty, so text drawn after it lines up with the other rows.
    if (AlertStateColor(state, colour))
        DrawSubItem_ColorBlock(dc, rect, colour, 0);
    else
        DrawSubItem_ColorBlock(dc, rect, 0, 1);
}

void CQELMethodListCtrl::DrawSubItem_ColorBlock(QPainter& dc, QRect& rect, COLORREF colour, int noFill)
{
    dc.fillRect(rect, dc.background());
    float aspect = 4.0f / 3.0f;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        if (g.height() > 0)
            aspect = static_cast<float>(g.width()) / static_cast<float>(g.height());
    }
    // The block takes the shape of the screen. In a cell 20 pixels high on a 1920 by 1080 desktop
    // area it is 16 high and 16 * 1.78, cut to 28, wide.
    QRect block = rect.adjusted(2, 2, -2, -2);
    block.setWidth(static_cast<int>(static_cast<float>(block.height()) * aspect));
    if (!noFill)
        dc.fillRect(block, ToQColor(colour));
    // The caller's rect shrinks to what is left for text, with a gap of two pixels. A block
    // covering x = 2 to 29 moves the left edge to 32.
    rect.setLeft(block.right() + 1 + 2);
}

void CQELMethodListCtrl::DrawDot(QPainter& dc, QRect& rect, COLORREF pen, COLORREF brush, float factor)
{
    dc.fillRect(rect, dc.background());
    QRect sq;
    const int w = rect.width(), h = rect.height();
    // The dot sits in a square: at the left end of a cell wider than high, otherwise as wide as
    // the cell and centred vertically.
    if (w > h)
        sq = QRect(rect.left(), rect.top(), h, h);
    else
        sq = QRect(rect.left(), rect.top() + (h - w) / 2, w, w);
    // The factor is the share of the square that is cut away, half on each side. With a side of 20
    // and a factor of 0.5, 5 pixels go at each edge and 10 remain.
    const int dx = static_cast<int>(static_cast<float>(sq.width()) * factor / 2);
    const int dy = static_cast<int>(static_cast<float>(sq.height()) * factor / 2);
    sq.adjust(dx, dy, -dx, -dy);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(ToQColor(pen), 0));
    dc.setBrush(ToQColor(brush));
    // An outlined ellipse reaches one pixel beyond its rectangle at the right and bottom, hence
    // the smaller size.
    dc.drawEllipse(sq.adjusted(0, 0, -1, -1));
    dc.restore();
    rect.setLeft(rect.left() + h);
}

int CQELMethodListCtrl::SetBoldFont(QPainter& dc)
{
    if (!GetView())
        return 1;
    QFont bold = GetListFont();
    bold.setWeight(QFont::Bold);
    // There is room for one saved font only, so calls do not nest: RestoreFont has to come before
    // the next SetBoldFont if the first font is to return.
    m_savedFont = dc.font();
    m_hasSavedFont = true;
    dc.setFont(bold);
    return 1;
}

int CQELMethodListCtrl::RestoreFont(QPainter& dc)
{
    if (!m_hasSavedFont)
        return 0;
    dc.setFont(m_savedFont);
    m_hasSavedFont = false;
    return 1;
}
