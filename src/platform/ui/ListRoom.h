#pragma once
// The room a list asks of its window: its columns whole beside its vertical
// scroll bar, and the rows an operator reads at a glance. A window is laid
// out around its lists' least sizes when it first shows, so a list given
// them opens whole wherever its screen has the room (a top-level window
// never opens larger than its screen: LayoutMetrics::FitOnScreen).
#include <functional>

class QAbstractItemView;
class QPlainTextEdit;

namespace ListRoom {

// The rows a list asks room for where its window has it.
inline constexpr int kRowsWanted = 8;

// The width a list needs to show its columns whole (a report list: its
// shown columns; a list box: its widest line as its delegate draws it), with
// its frame and a vertical scroll bar beside them.
int Width(const QAbstractItemView* view);

// Least sizes, never less than the list had. Call them once the columns
// (for a list box: the lines) are in, before the window first shows.
// The width its columns need: for a list whose columns fit on any screen.
void KeepColumns(QAbstractItemView* view);
// The height of `rows` rows (LayoutMetrics::ListHeight).
void KeepRows(QAbstractItemView* view, int rows = kRowsWanted);
// Both.
void KeepWhole(QAbstractItemView* view, int rows = kRowsWanted);
// A report list in a dialog or a sheet shows its columns whole where there
// is room: as its window first shows, the list asks the width its columns
// take (as far as the window can grow on its screen beside the list); once
// the window is shown the list never grows it (a sheet keeps one size across
// its tabs), but shares the room it has: when its columns take more, those
// wider than their texts give back what they have beyond them, so that more
// of them are whole, and take it again as the list widens. No text is cut
// for it: a list whose texts take more than its room scrolls, as a list in
// any other window (a view's) does. A width the user drags stays, and the
// list shares no more. Call once as the list is made; `beforeRoom` runs as
// the window first shows, before the list asks (a list fits its columns to
// its rows there); `wholeWidth` answers the width a column's texts take (by
// default the view's size hint for the column).
void ShareColumns(QAbstractItemView* view, std::function<void()> beforeRoom = {},
                  std::function<int(int)> wholeWidth = {});
// The column whose text the operator reads, in any window: it takes what
// room the other columns leave, and gives back what it has beyond its
// caption where that makes every column whole (its text is whole elsewhere:
// a tip, a record box). The list shares its columns from then on.
void FillColumn(QAbstractItemView* view, int column);
// A text that shows rows (a method's output): the height of `lines` lines
// in its font, call it once the font is set.
void KeepLines(QPlainTextEdit* text, int lines = kRowsWanted);

}  // namespace ListRoom
