#pragma once
// Sizes given in code are the classic dialog font's pixels: a column width,
// a dialog's size. They are minimums: on a font whose characters are wider
// they grow by the ratio of the average character widths, and a column is
// never narrower than its header's text when it first shows (a width the
// user saved is set as it stands, through the list's SetColumnWidth).
//
// A top-level window opens wholly on the screen that holds its owner (the
// window itself when it has none), and never larger than that screen's
// available area.
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace LayoutMetrics {

// The classic dialog font's average character width and height, in pixels.
inline constexpr int kClassicCharWidth = 6;
inline constexpr int kClassicCharHeight = 13;

// The font's average character width (over the Latin letters) and height.
QSize BaseUnits(const QFont& font);
// A width in the classic font's pixels, in the font's: never less than given.
int ScaledWidth(int width, const QFont& font);
// The width a header section needs to show the caption whole (margins and
// the sort mark's room included), measured with the header's style and font.
int HeaderTextWidth(const QWidget* header, const QString& caption);
// The first-show width of a column given `width` in the classic font's
// pixels: converted, and no narrower than its caption. 0 and less (a hidden
// or list-sized column) stay as given.
int ColumnWidth(const QWidget* header, const QString& caption, int width);

// A column fitted to its cells at first show gives the widest cell's text
// this much room beside it (the list draws a cell 2 pixels in, and cuts a
// text that has less than 4 to spare).
inline constexpr int kCellPadding = 8;
// The widest a column grows to fit its cells at first show: fifty of the
// classic font's characters, in the list's font, so that one long text
// does not push the other columns out of sight.
int MaxFittedColumnWidth(const QFont& font);

// A list or grid never opens with room for fewer rows than this.
inline constexpr int kListRows = 3;
// The height a list or grid needs to show its header (when shown) and that
// many rows whole, with a horizontal scroll bar under them.
int ListHeight(const QAbstractItemView* view, int rows = kListRows);

// The available area of the screen that holds the owner (or the window).
QRect AvailableArea(const QWidget* window, const QWidget* owner = nullptr);
// The largest size the window may take with its frame inside that area.
QSize MostSize(const QWidget* window, const QWidget* owner = nullptr);
// Shrinks the window to the area and moves it inside it; the frame counts.
void FitOnScreen(QWidget* window, const QWidget* owner = nullptr);

// A field keeps its value whole: an edit grows to the width its text needs
// whenever a text is set to it, up to kMaxFieldWidth (a longer value scrolls
// in the field, as does what the operator types); a drop-down list is as
// wide as its widest item, up to the same width. Neither ever shrinks below
// the width it was given.
inline constexpr int kMaxFieldWidth = 420;
void FitToValue(QLineEdit* edit);
void FitToItems(QComboBox* combo);
// A label that wraps its text keeps room for every line at the width it is
// given: its least height follows its width.
void KeepWrappedTextWhole(QLabel* label);

}  // namespace LayoutMetrics
