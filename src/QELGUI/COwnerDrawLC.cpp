/*
 * Paints and sorts a report list straight from its cell texts, which painting, sorting and the
 * search for the selected object read through cellText. InsertColumn and DeleteColumn keep the
 * column count and the positions of the three identifying columns, on which GetCurObjID and,
 * through it, GetCurObj depend. A header click reaches SortList by way of OnColumnClick and
 * rearranges the rows by exchanging their texts. A mouse press is posted to the window that Create
 * stored as a plain pointer.
 */
#include "COwnerDrawLC.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "CalcStringEllipsis.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "WindowMessages.h"

BOOL COwnerDrawLC::Create(DWORD style, CWnd* parent, UINT id, int forward)
{
    m_forwardWnd = parent;
    m_forward = forward;
    return CQELListCtrl::Create(style | LVS_OWNERDRAWFIXED, parent, id);
}

// The caption alone gives a column its role, by an exact, case-sensitive match; format and subItem
// are not used.
int COwnerDrawLC::InsertColumn(int index, const char* caption, int, int width, int)
{
    ++m_columns;
    if (caption) {
        if (std::strcmp(caption, "id") == 0)
            m_idCol = index;
        else if (std::strcmp(caption, "cid") == 0)
            m_cidCol = index;
        else if (std::strcmp(caption, "cno") == 0)
            m_cnoCol = index;
    }
    return CQELListCtrl::InsertColumn(index, caption, width);
}

int COwnerDrawLC::DeleteColumn(int index)
{
    if (m_idCol == index)
        m_idCol = -1;
    else if (m_cidCol == index)
        m_cidCol = -1;
    else if (m_cnoCol == index)
        m_cnoCol = -1;
    // Roles to the right of the deleted column move one to the left: with "id" at 3, deleting
    // column 1 leaves it at 2.
    for (int* role : {&m_idCol, &m_cidCol, &m_cnoCol})
        if (*role > index)
            --*role;
    const BOOL ok = CQELListCtrl::DeleteColumn(index);
    if (ok && m_columns >= 1)
        --m_columns;
    return ok;
}

void COwnerDrawLC::EnableGrid(int grid)
{
    m_grid = grid;
    if (QTableView* v = GetView())
        v->viewport()->update();
}

void COwnerDrawLC::SizeColumnsToWindow()
{
    QTableView* v = GetView();
    if (!v || m_columns < 1)
        return;
    // Whole pixels only: 1000 pixels over 3 columns give 333 each and leave 1 unused.
    const int w = v->viewport()->width() / m_columns;
    for (int c = 0; c < GetHeaderItemCount(); ++c)
        SetColumnWidth(c, w);
}

// The limit matches the buffer in PaintCell, which has room for kMaxCellText bytes and the
// terminator.
QELString COwnerDrawLC::cellText(int item, int column) const
{
    QELString t = GetItemText(item, column);
    if (t.size() > static_cast<size_t>(kMaxCellText))
        t.resize(kMaxCellText);
    return t;
}

// Reads the first selected row. The class number comes from the "cno" column if there is one,
// otherwise from looking up the "cid" text in the application's class table; without a selection
// or the needed columns the result is a null ObjID.
ObjID COwnerDrawLC::GetCurObjID() const
{
    if (m_idCol < 0 || (m_cidCol < 0 && m_cnoCol < 0))
        return ObjID();
    const int item = GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return ObjID();
    const unsigned long num = std::strtoul(cellText(item, m_idCol).c_str(), nullptr, 10);
    unsigned long cls = 0;
    if (m_cnoCol >= 0) {
        cls = std::strtoul(cellText(item, m_cnoCol).c_str(), nullptr, 10);
    } else if (g_theQELAbstractApp) {
        if (const ObjClassRow* row = g_theQELAbstractApp->objClass(cellText(item, m_cidCol).c_str()))
            cls = row->cno;
    }
    // strtoul gives 0 for text without a number, so 0 counts as missing. The upper limits keep the
    // casts from cutting a value: class 65537 would otherwise become 1.
    if (num == 0 || cls == 0 || num > 0xFFFFFFFFul || cls > 0xFFFFul)
        return ObjID();
    return ObjID(static_cast<uint32_t>(num), static_cast<uint16_t>(cls));
}

QELLOBObj* COwnerDrawLC::GetCurObj() const
{
    const ObjID id = GetCurObjID();
    if (id.isNull() || !g_theQELAbstractApp)
        return nullptr;
    QELLOBAppLock lock;
    // The cast turns an object of another type into null, the same result as for no object.
    return dynamic_cast<QELLOBObj*>(g_theQELAbstractApp->findObj(id));
}

void COwnerDrawLC::PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected, bool focused)
{
    const QPalette pal = GetView() ? GetView()->palette() : QPalette();
    dc.fillRect(rect, pal.color(QPalette::Base));
    if (selected) {
        dc.fillRect(rect, pal.color(QPalette::Highlight));
        dc.setPen(pal.color(QPalette::HighlightedText));
    } else {
        dc.setPen(pal.color(QPalette::Text));
    }
    dc.setFont(GetListFont());
    QELString text = cellText(item, column);
    std::vector<char> buffer(text.begin(), text.end());
    // Padding with zeros terminates the text, also when it has the full kMaxCellText bytes.
    buffer.resize(kMaxCellText + 1, '\0');
    CalcStringEllipsis(&dc, buffer.data(), kMaxCellText + 1, static_cast<unsigned>(rect.width()));
    // The clip must cover the text only, so it is undone before the focus lines and the grid are
    // drawn.
    dc.save();
    dc.setClipRect(rect);
    dc.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QString::fromUtf8(buffer.data()));
    dc.restore();
    if (focused) {
        // Lines at the top and bottom only, so that neighbouring focused cells join into one frame
        // along the row.
        dc.setPen(QPen(dc.pen().color(), 1, Qt::DotLine));
        dc.drawLine(rect.topLeft(), rect.topRight());
        dc.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    DrawItemBox(dc, rect, selected);
}

void COwnerDrawLC::DrawItemBox(QPainter& dc, const QRect& cell, bool selected)
{
    if (!m_grid || selected)
        return;
    // An etched edge on the right and at the bottom: a shadow line and a
    // light line beside it.
    dc.setPen(QColor(160, 160, 160));
    dc.drawLine(cell.right() - 1, cell.top(), cell.right() - 1, cell.bottom());
    dc.drawLine(cell.left(), cell.bottom() - 1, cell.right(), cell.bottom() - 1);
    dc.setPen(QColor(255, 255, 255));
    dc.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    dc.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
}

void COwnerDrawLC::OnColumnClick(int column)
{
    SortList(column);
    if (QTableView* v = GetView())
        v->horizontalHeader()->viewport()->update();
}

// A selection sort: for each position it finds the row that belongs there among the rest and swaps
// it in. 100 rows take 4950 comparisons but at most 99 swaps, and a swap rewrites all counted
// columns of two rows.
void COwnerDrawLC::SortList(int column)
{
    CWaitCursor wait;
    // A second sort by the same column reverses the direction; another column starts ascending.
    if (column == m_sortCol)
        m_ascending = !m_ascending;
    else {
        m_sortCol = column;
        m_ascending = 1;
    }
    const int n = GetItemCount();
    for (int pos = 0; pos + 1 < n; ++pos) {
        int best = pos;
        QELString bestText = cellText(pos, column);
        for (int r = pos + 1; r < n; ++r) {
            const QELString t = cellText(r, column);
            const int noCase = strcasecmp(bestText.c_str(), t.c_str());
            const bool better =
                m_ascending ? noCase > 0 : (noCase < 0 || std::strcmp(bestText.c_str(), t.c_str()) < 0);
            if (better) {
                best = r;
                bestText = t;
            }
        }
        if (best != pos)
            SwapItemData(pos, best);
    }
    RedrawItems(0, n);
}

int COwnerDrawLC::SwapItemData(int a, int b)
{
    if (a != b)
        for (int c = 0; c < m_columns; ++c) {
            // Copied first, because the next line overwrites row a.
            const QELString ta = GetItemText(a, c);
            SetItemText(a, c, GetItemText(b, c).c_str());
            SetItemText(b, c, ta.c_str());
        }
    return TRUE;
}

bool COwnerDrawLC::OnRowsMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (!m_forward || !m_forwardWnd || (button != Qt::LeftButton && button != Qt::RightButton))
        return false;
    QTableView* v = GetView();
    QWidget* target = m_forwardWnd->GetWidget();
    if (!v || !target)
        return false;
    // Posted: the list's own handling of the click runs first.
    const QPoint at = target->mapFromGlobal(v->viewport()->mapToGlobal(point));
    // The key state is built from bits: 1 left button, 2 right button, 4 Shift, 8 Control. The
    // position is in the target's coordinates, x in the low 16 bits and y in the high 16, so (10,
    // 20) becomes 0x0014000A; the masks keep a negative x from spilling into y.
    WPARAM keys = button == Qt::LeftButton ? 0x0001 : 0x0002;
    if (modifiers.testFlag(Qt::ShiftModifier))
        keys |= 0x0004;
    if (modifiers.testFlag(Qt::ControlModifier))
        keys |= 0x0008;
    ::PostMessage(m_forwardWnd->GetSafeHwnd(), button == Qt::LeftButton ? kLButtonDown : kRButtonDown, keys,
                  static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16)));
    return false;
}
