#pragma once
// The console at first sight: given a shown window at the size it opened
// with, the controls that cut their own text and whether the window lies
// wholly inside its screen (a window inside another, such as an MDI child,
// inside its parent). A top-level window is measured by its outer frame: the
// window manager's title bar and borders count. Where no window manager
// frames it with a title bar (the offscreen platform), a frame of the usual
// size is assumed
// (kAssumedFrame) around it, its title bar's top-left at the window's
// position, as a window manager places a frame moved there. Its title is
// cut when it is wider than the title bar leaves room for beside the
// frame's picture and buttons. What counts as cut:
//  - a form scrolled in its pane that is narrower than the form's controls;
//  - a header section (of a shown list) narrower than its caption;
//  - a label narrower than its text (word-wrapped and elided labels aside);
//  - a group box narrower than its title;
//  - a push button, check box or radio button narrower than its text;
//  - a list column narrower than one of its cells (among the first rows),
//    unless the column is as wide as a fitted column may grow
//    (LayoutMetrics::MaxFittedColumnWidth): one long text may be cut there;
//  - two shown controls of one parent that lie over each other. Controls
//    meant to lie over others count not: what a scroll area holds (its
//    viewport, bars, headers, the windows of a workspace), a focus frame,
//    a rubber band or a size grip;
//  - two texts (labels, buttons, check boxes) of different parents whose
//    texts lie over each other;
//  - a label, button, edit or combo box shorter than its text's height;
//  - an edit or combo box whose value is wider than its field;
//  - a list or grid with room for fewer than three rows, or fewer than it
//    has when it has fewer than three; a list, grid or read-only text with
//    room for fewer than ListRoom::kRowsWanted of its rows (lines) in a
//    dialog or sheet that could grow by what the rest need inside its
//    screen;
//  - a picture smaller than its image;
//  - a label, picture, button, edit or combo box that its parent's edge
//    cuts (a parent that scrolls aside);
//  - a spin button that is not beside its edit;
//  - a toolbar button whose picture is a piece of a picture named by
//    SetForeignPictures (the pictures of the model's classes).
// Hidden controls, empty texts and zero-width (hidden) columns count not.
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "UiDefs.h"

class QAbstractItemView;
class QWidget;

namespace uitest {

// The bitmap resources that no toolbar is to show a piece of.
void SetForeignPictures(std::vector<UINT> ids);

// The frame assumed around a window that has none: a title bar of the usual
// height and thin borders.
inline const QMargins kAssumedFrame(4, 30, 4, 4);
// What a title bar takes beside the title: the window's picture, its three
// buttons and their spacing (a window manager elides the title short of the
// buttons). Titles are drawn in the bold form of the application's font.
inline constexpr int kTitleBarButtons = 120;
// The window's outer geometry: its frame's, or with kAssumedFrame around it.
QRect OuterGeometry(const QWidget* window);

struct LayoutOffence {
    QString window;   // the window's title (or class)
    QString control;  // the control's class, id and text; "" for the window itself
    QString what;     // what is wrong, with the widths
};

std::vector<LayoutOffence> CheckLayout(QWidget* window);
// The captions of a report list's shown columns that its right edge cuts
// (scrolled to its left end): what an operator does not read without
// scrolling the list sideways.
QStringList ColumnsCutByEdge(const QAbstractItemView* list);
// One line per offence: "window: control: what".
QString Describe(const std::vector<LayoutOffence>& offences);

}  // namespace uitest
