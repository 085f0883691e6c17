// Printing a method-result view: the rows of its list as a ruled table with
// a header (title, sort order, time, item count) and a footer (the
// application's title, page number) on every page, in the largest monospaced font at which a line of
// the view's print width fits the printable width, the columns spread over
// the page in proportion to the list's widths (dates and times at the width
// of the user's format).
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <vector>

#include "CPrintInfo.h"
#include "CQELBusyCursor.h"
#include "CQELMethodListCtrl.h"
#include "CQELMethodView.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {
// Sizes in points: CreatePrintFont tries 17 down to 2, and OnBeginPrinting takes 8 when not even 2
// fits.
constexpr int kLargestFont = 17, kSmallestFont = 2, kFallbackFont = 8;

// Separate bits, so that they can be combined in PrintState::flags. Each marks a part that has
// already taken its strip off the print area and must not take it again on later pages.
enum : int { kAreaDone = 1, kHeaderDone = 2, kFooterDone = 4, kHeadingDone = 8 };

// A negative height asks for the height of the characters rather than of the whole cell. Division
// truncates: 8 points at 600 dots per inch give -(4800 / 72) = -66.
int PointsToHeight(CDC* dc, int points) { return -(dc->GetDeviceCaps(LOGPIXELSY) * points / 72); }
}  // namespace


// Device coordinates start at the printable corner, so the offset is taken off the half inch. At
// 600 dots per inch with an offset of 100 the margin is max(100, 300 - 100) = 200, which is 300
// from the paper's edge; with an offset of 400 it is max(400, -100) = 400.
void CQELMethodView::SetPrintArea(CDC* pDC)
{
    const int offX = pDC->GetDeviceCaps(PHYSICALOFFSETX), offY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    // Half an inch from the paper's edge, or the printer's own margin when wider.
    const int mx = std::max(offX, pDC->GetDeviceCaps(LOGPIXELSX) / 2 - offX);
    const int my = std::max(offY, pDC->GetDeviceCaps(LOGPIXELSY) / 2 - offY);
    m_print->area = QRect(QPoint(mx, my), QPoint(pDC->GetDeviceCaps(HORZRES) - mx, pDC->GetDeviceCaps(VERTRES) - my));
    // A plain assignment, not an OR: it clears the other bits, so header, footer and heading take
    // their strips anew from the fresh area.
    m_print->flags = kAreaDone;
}

// Returns the first size, from the largest down, at which the average character width times
// GetPrintWidth fits, or -1 if none does. With 4401 units available and a width of 100, an average
// of 44 passes and 45 does not.
int CQELMethodView::CreatePrintFont(CDC* pDC)
{
    const int width = GetPrintWidth();
    // The line must fit the printable width, wherever the area starts.
    const int available = m_print->area.width();
    for (int size = kLargestFont; size >= kSmallestFont; --size) {
        CFont font;
        font.CreateFont(PointsToHeight(pDC, size), 0, FW_NORMAL, "Courier New");
        CFont* old = pDC->SelectObject(&font);
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        // The trial font must be out of the device context before it is destroyed at the end of
        // this pass.
        pDC->SelectObject(old);
        // Widened to 64 bits so that a large character width times a long line cannot overflow
        // int.
        if (static_cast<long long>(tm.tmAveCharWidth) * width <= available) return size;
    }
    return -1;
}

// Lays out the whole job before the first page. Header, footer and heading each run in measuring
// mode and shrink the area, and only what remains is divided into rows, so the page count must
// come last.
void CQELMethodView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CQELBusyCursor busy(*this);
    m_print = std::make_unique<PrintState>();
    PrintState& p = *m_print;
    SetPrintArea(pDC);
    int size = CreatePrintFont(pDC);
    if (size < 0) size = kFallbackFont;
    p.heavy.CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
    p.header.CreateFont(PointsToHeight(pDC, 8), 0, FW_NORMAL, "Arial");
    p.heading.CreateFont(PointsToHeight(pDC, size), 0, FW_BOLD, "Arial");
    p.body.CreateFont(PointsToHeight(pDC, size), 0, FW_NORMAL, "Courier New");
    // The body font stays selected until the end of the method, because the line height, the
    // column widths and the heading's strip are measured with it.
    CFont* old = pDC->SelectObject(&p.body);
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    // At least 1, because the area's height is divided by it below.
    p.lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
    // The header must go before the heading, since both take their strip from the top and the
    // heading belongs under the header.
    PrintHeader(pDC, pInfo, TRUE);
    PrintFooter(pDC, pInfo, TRUE);
    // Gives a derived view one measuring call, with an empty rectangle and -1 for page and row,
    // before the column widths are worked out.
    OnPrintRow(pDC, QRect(), static_cast<UINT>(-1), -1, TRUE);
    ComputePrintColumnWidths(pDC);
    PrintHeading(pDC, TRUE);
    CQELMethodListCtrl* list = GetListCtrl();
    p.totalRows = list ? list->GetItemCount() : 0;
    // At least one row, so the page division below has a valid divisor even on a tiny area. The
    // page count rounds up: 125 rows at 60 a page give (125 + 59) / 60 = 3 pages.
    p.rowsPerPage = std::max(1, p.area.height() / p.lineHeight);
    // Every page holds rows, except the one page of an empty list.
    const int pages = std::max(1, (p.totalRows + p.rowsPerPage - 1) / p.rowsPerPage);
    pInfo->SetMaxPage(static_cast<UINT>(pages));
    pDC->SelectObject(old);
}

// Draws one page from the layout that OnBeginPrinting left in m_print; without that state it does
// nothing.
void CQELMethodView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_print) return;
    CQELBusyCursor busy(*this);
    PrintState& p = *m_print;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* old = pDC->SelectObject(&p.body);
    // Pages count from 1. With 60 rows a page and 125 in all, page 3 starts at row 120 and the
    // clamp below leaves 5 rows; a page past the end gets 0.
    const int first = static_cast<int>(pInfo->m_nCurPage - 1) * p.rowsPerPage;
    p.rowsOnPage = std::clamp(p.totalRows - first, 0, p.rowsPerPage);
    // Needs rowsOnPage from the line above, which the header prints as the item count.
    PrintHeader(pDC, pInfo, FALSE);
    PrintFooter(pDC, pInfo, FALSE);
    PrintHeading(pDC, FALSE);
    // Drawn before the cells, so that their text lies on top of the rules.
    PrintGrid(pDC, p.rowsOnPage);
    CQELMethodListCtrl* list = GetListCtrl();
    std::vector<int> order;
    if (list) list->GetColumnOrderArray(order);
    for (int i = 0; i < p.rowsOnPage && list; ++i) {
        const QRect row(p.area.left(), p.area.top() + i * p.lineHeight, p.area.width(), p.lineHeight);
        const int listRow = first + i;
        OnPrintRow(pDC, row, pInfo->m_nCurPage, listRow, FALSE);
        int x = p.area.left();
        for (int col : order) {
            // A column without a computed width is skipped and takes no room. PrintHeading and
            // PrintGrid make the same test, which keeps captions, rules and cells in line.
            if (col < 0 || static_cast<size_t>(col) >= p.columnWidths.size()) continue;
            const int w = p.columnWidths[static_cast<size_t>(col)];
            const QELString text = list->DisplayText(listRow, col);
            PrintSubItem(pDC, QRect(x, row.top(), w, p.lineHeight), text.c_str(), pInfo->m_nCurPage, listRow, col,
                         FALSE);
            x += w;
        }
    }
    pDC->SelectObject(old);
    pDC->SetBkMode(oldMode);
}

// Frees the job's fonts and pens together with its layout; the next job starts from a new
// PrintState.
void CQELMethodView::OnEndPrinting(CDC*, CPrintInfo*) { m_print.reset(); }

BOOL CQELMethodView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// Serves both passes: with bMeasure it only reserves space, otherwise it draws. The first call
// stores headerTop, because the area's top moves down afterwards and later pages must still draw
// at the old place.
void CQELMethodView::PrintHeader(CDC* pDC, CPrintInfo* pInfo, BOOL bMeasure)
{
    PrintState& p = *m_print;
    CFont* oldFont = pDC->SelectObject(&p.header);
    CPen* oldPen = pDC->SelectObject(&p.heavy);
    // The widest label sets the indent for the values, so title, sort keys and time start at the
    // same x.
    const QSize label = pDC->GetTextExtent("Sort Order: ");
    const int w = label.width(), h = label.height();
    const bool first = !(p.flags & kHeaderDone);
    if (first) p.headerTop = p.area.top();
    if (!bMeasure) {
        const int left = p.area.left(), right = p.area.right();
        int y = p.headerTop;
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(left, y, "Title:");
        pDC->TextOut(left + w, y, GetViewTitle() + " (" + m_viewObjID.asString() + ")");
        y += h;
        CQELMethodListCtrl* list = GetListCtrl();
        QELString keys;
        int shown = 0;
        const unsigned n = list ? list->GetNumSortKeys() : 0;
        for (unsigned i = 0; i < n; ++i) {
            const int col = list->GetSortKeyColumn(i);
            const auto dir = list->GetSortKeyDirection(i);
            // A key with no column or no direction is passed over and does not count towards the
            // limit of four.
            if (col < 0 || dir == 0) continue;
            // A fifth usable key is replaced by the "more" mark and ends the list, which keeps the
            // sort order to one line.
            if (shown == 4) {
                keys += "; (more)...";
                break;
            }
            const CQELListCtrl::ColDesc* d = list->GetColDesc(col);
            if (shown > 0) keys += "; ";
            keys += "'" + (d ? d->caption : QELString()) + "' (" + (dir == 1 ? "ascending" : "descending") + ")";
            ++shown;
        }
        if (shown == 0) {
            pDC->TextOut(left, y, "Sort Order: none (line order)");
        } else {
            pDC->TextOut(left, y, "Sort Order:");
            pDC->TextOut(left + w, y, keys);
        }
        y += h;
        pDC->TextOut(left, y, "Printed:");
        pDC->TextOut(left + w, y,
                     QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString());
        const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);
        pDC->TextOut(right, y,
                     std::to_string(p.rowsOnPage) + " Item(s) of Total " + std::to_string(p.totalRows));
        pDC->SetTextAlign(oldAlign);
        // With a text height of 80 the three lines start at 0, 80 and 160 below headerTop and the
        // rule falls at 260. The strip taken below is 5 * 80 = 400, which leaves a gap under the
        // rule.
        y += h * 5 / 4;
        pDC->MoveTo(left, y);
        pDC->LineTo(right, y);
    }
    (void)pInfo;
    if (first) {
        p.area.setTop(p.area.top() + 5 * h);
        p.flags |= kHeaderDone;
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
}

// Works like PrintHeader, but takes its strip from the bottom of the area and keeps footerTop for
// later pages.
void CQELMethodView::PrintFooter(CDC* pDC, CPrintInfo* pInfo, BOOL bMeasure)
{
    PrintState& p = *m_print;
    CFont* oldFont = pDC->SelectObject(&p.header);
    CPen* oldPen = pDC->SelectObject(&p.heavy);
    // The footer names the application as its windows' captions do.
    const QELString notice = LoadString(IDS_APP_TITLE);
    const int h = pDC->GetTextExtent(notice).height();
    const bool first = !(p.flags & kFooterDone);
    // With a text height of 80 and a bottom of 6000, the rule lies at 5840 and the text at 5860.
    // The area then ends at 5760, one text height above the rule.
    if (first) p.footerTop = p.area.bottom() - 2 * h;
    if (!bMeasure) {
        const int left = p.area.left(), right = p.area.right();
        pDC->MoveTo(left, p.footerTop);
        pDC->LineTo(right, p.footerTop);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(left, p.footerTop + h / 4, notice);
        const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);
        // The total is known here because OnBeginPrinting sets it after the measuring pass and
        // before a page is drawn.
        pDC->TextOut(right, p.footerTop + h / 4,
                     "Page " + std::to_string(pInfo->m_nCurPage) + " of " + std::to_string(pInfo->GetMaxPage()));
        pDC->SetTextAlign(oldAlign);
    }
    if (first) {
        p.area.setBottom(p.area.bottom() - 3 * h);
        p.flags |= kFooterDone;
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
}

// Draws the captions in the list's current column order, with the widths from
// ComputePrintColumnWidths. The measuring call may therefore run on any widths, but a drawing call
// needs them computed.
void CQELMethodView::PrintHeading(CDC* pDC, BOOL bMeasure)
{
    PrintState& p = *m_print;
    CFont* oldFont = pDC->SelectObject(&p.heading);
    CPen* oldPen = pDC->SelectObject(&p.heavy);
    const bool first = !(p.flags & kHeadingDone);
    if (first) p.headingTop = p.area.top();
    if (!bMeasure) {
        CQELMethodListCtrl* list = GetListCtrl();
        std::vector<int> order;
        if (list) list->GetColumnOrderArray(order);
        int x = p.area.left();
        for (int col : order) {
            if (col < 0 || static_cast<size_t>(col) >= p.columnWidths.size()) continue;
            const int w = p.columnWidths[static_cast<size_t>(col)];
            const CQELListCtrl::ColDesc* d = list->GetColDesc(col);
            const QELString caption = d ? d->caption.substr(0, 100) : QELString();
            const QRect cell(x, p.headingTop, w, p.lineHeight);
            const int format = d ? d->format : 0;
            const UINT align = format == 1 ? TA_RIGHT : format == 2 ? TA_CENTER : TA_LEFT;
            // QRect::right() is the last unit inside the cell, hence the + 1. A cell at 100 with a
            // width of 50 puts a right-aligned caption at 150 and a centred one at 100 + 25 - 1 =
            // 124.
            const int refX = format == 1 ? cell.right() + 1 : format == 2 ? cell.left() + w / 2 - 1 : cell.left();
            const UINT oldAlign = pDC->SetTextAlign(align | TA_TOP);
            // Clipped to the cell, so a long caption cannot run into the next column.
            pDC->ExtTextOut(refX, cell.top(), ETO_CLIPPED, cell, caption);
            pDC->SetTextAlign(oldAlign);
            x += w;
        }
        pDC->MoveTo(p.area.left(), p.headingTop + p.lineHeight);
        pDC->LineTo(p.area.right(), p.headingTop + p.lineHeight);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
    if (first) {
        // Measured once the caller's font is back, so the strip has the text height of the body
        // font that OnBeginPrinting selected.
        p.area.setTop(p.area.top() + pDC->GetTextExtent("Heading").height());
        p.flags |= kHeadingDone;
    }
}

// Draws the frame, the row rules, a vertical line at the left of each column and a heavy rule
// after every tenth row.
void CQELMethodView::PrintGrid(CDC* pDC, int rows)
{
    PrintState& p = *m_print;
    const int left = p.area.left(), top = p.area.top(), right = p.area.right();
    const int bottom = top + rows * p.lineHeight;
    // The right edge of a Rectangle is not part of the figure, so 1 is added to bring the frame
    // onto the area's last unit.
    pDC->Rectangle(left, top, right + 1, bottom);
    std::vector<QPoint> rules;
    for (int i = 0; i <= rows; ++i) {
        const int y = top + i * p.lineHeight;
        // The rules form one unbroken line that turns at each end: row 0 runs left to right, row 1
        // right to left. The joining strokes thus fall on the outer edges and never cross the
        // table.
        const bool rightward = i % 2 == 0;
        rules.emplace_back(rightward ? left : right, y);
        rules.emplace_back(rightward ? right : left, y);
    }
    pDC->Polyline(rules);
    CQELMethodListCtrl* list = GetListCtrl();
    std::vector<int> order;
    if (list) list->GetColumnOrderArray(order);
    int x = left;
    for (int col : order) {
        if (col < 0 || static_cast<size_t>(col) >= p.columnWidths.size()) continue;
        pDC->MoveTo(x, top);
        pDC->LineTo(x, bottom);
        x += p.columnWidths[static_cast<size_t>(col)];
    }
    CPen* oldPen = pDC->SelectObject(&p.heavy);
    // Stops short of the bottom edge: 25 rows get heavy rules under rows 10 and 20, while 20 rows
    // get just the one under row 10.
    for (int i = 10; i < rows; i += 10) {
        pDC->MoveTo(left, top + i * p.lineHeight);
        pDC->LineTo(right, top + i * p.lineHeight);
    }
    pDC->SelectObject(oldPen);
}

// Columns with a known content width get it in full; the others share what is left in proportion
// to their widths in the list. The font selected by the caller does the measuring, so it must be
// the body font.
void CQELMethodView::ComputePrintColumnWidths(CDC* pDC)
{
    PrintState& p = *m_print;
    CQELMethodListCtrl* list = GetListCtrl();
    const int n = list ? list->GetColDescCount() : 0;
    std::vector<int> listWidths(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const int w = list->GetColumnWidth(c);
        // A column with no width in the list counts as 120, so it still gets a share on paper.
        listWidths[static_cast<size_t>(c)] = w > 0 ? w : 120;
    }
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    const QELString now = QDateTime::currentDateTime().toString(" MM/dd/yyyy hh:mm:ss:zzz").toStdString();
    const int dateTimeW = pDC->GetTextExtent(FormatDateTime(now)).width();
    const int timeW = pDC->GetTextExtent(FormatTime(now)).width();
    const int dateW = pDC->GetTextExtent(FormatDate(now)).width();
    std::vector<int> fixed(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        int w = 0;
        if (const CQELListCtrl::ColDesc* d = list->GetColDesc(c)) {
            if (d->vType == QELV_QELDate) w = dateW + tm.tmMaxCharWidth;
            else if (d->vType == QELV_QELTime) w = timeW + tm.tmMaxCharWidth;
            else if (d->vType == QELV_QELSystemTime) w = dateTimeW + tm.tmMaxCharWidth;
        }
        QELString sample;
        int chars = 0;
        // What a derived view supplies replaces the width found from the type. A sample text goes
        // before a character count, and 10 characters at an average of 40 give 11 * 40 = 440; with
        // neither, the type's width stays.
        if (GetSortAttribute(c, sample, &chars)) {
            if (!sample.empty()) w = pDC->GetTextExtent(sample).width() + tm.tmMaxCharWidth;
            else if (chars > 0) w = (chars + 1) * tm.tmAveCharWidth;
        }
        // Zero marks a column without a fixed width, which the loops below let share the rest.
        fixed[static_cast<size_t>(c)] = w;
    }
    int fixedSum = 0, shareSum = 0;
    for (int c = 0; c < n; ++c) {
        fixedSum += fixed[static_cast<size_t>(c)];
        if (!fixed[static_cast<size_t>(c)]) shareSum += listWidths[static_cast<size_t>(c)];
    }
    // An area of 4400 with 1400 fixed leaves 3000, so list widths of 100 and 200 become 1000 and
    // 2000. Truncation may leave a few units unused at the right. If the fixed columns take
    // everything, the others keep their list widths unscaled.
    const int available = p.area.width() - fixedSum;
    p.columnWidths.assign(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        const size_t i = static_cast<size_t>(c);
        if (fixed[i]) p.columnWidths[i] = fixed[i];
        else if (available > 0 && shareSum > 0)
            p.columnWidths[i] = static_cast<int>(static_cast<long long>(listWidths[i]) * available / shareSum);
        else p.columnWidths[i] = listWidths[i];
    }
}

// By default no column has a supplied width; a derived view overrides this to give a sample text
// or a character count.
BOOL CQELMethodView::GetSortAttribute(int, QELString&, int*) { return FALSE; }

// An empty hook, called before the cells of each row and once while measuring, for derived views
// to add to a row.
void CQELMethodView::OnPrintRow(CDC*, const QRect&, UINT, int, BOOL) {}

// Uses the same alignment and reference points as PrintHeading, so a change to one must be made to
// the other to keep values under their captions. A null text prints as an empty cell.
void CQELMethodView::PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT, int, int nCol, BOOL bMeasure)
{
    if (bMeasure) return;
    CQELMethodListCtrl* list = GetListCtrl();
    const CQELListCtrl::ColDesc* d = list ? list->GetColDesc(nCol) : nullptr;
    const int format = d ? d->format : 0;
    const UINT align = format == 1 ? TA_RIGHT : format == 2 ? TA_CENTER : TA_LEFT;
    const int refX = format == 1 ? cell.right() + 1 : format == 2 ? cell.left() + cell.width() / 2 - 1 : cell.left();
    const UINT oldAlign = pDC->SetTextAlign(align | TA_TOP);
    pDC->ExtTextOut(refX, cell.top(), ETO_CLIPPED, cell, text ? text : "");
    pDC->SetTextAlign(oldAlign);
}
