#pragma once
// The room a list asks of its window: its columns whole beside its vertical
// scroll bar, and the rows an operator reads at a glance. A window is laid
// out around its lists' least sizes when it first shows, so a list given
// them opens whole wherever its screen has the room (a top-level window
// never opens larger than its screen: LayoutMetrics::FitOnScreen).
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
// A text that shows rows (a method's output): the height of `lines` lines
// in its font, call it once the font is set.
void KeepLines(QPlainTextEdit* text, int lines = kRowsWanted);

}  // namespace ListRoom
