/*
 * Measures a window's widgets and reports where texts, pictures, rows or controls do not fit or
 * lie over each other. CheckLayout runs one check after another over the child widgets and
 * collects LayoutOffence records, which Describe turns into lines; the helpers work out shown
 * text, visible parts and names. It reads the geometry as it is, so the window must be shown and
 * laid out first. The toolbar check also uses a process-wide list of picture ids and a cache of
 * their pieces, both replaced through SetForeignPictures.
 */
#include "LayoutCheck.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <map>

#include "CSpinButtonCtrl.h"
#include "CWnd.h"
#include "ImageResources.h"
#include "LayoutMetrics.h"
#include "ListRoom.h"

namespace uitest {

namespace {

// The text as shown: mnemonic marks gone ("&&" is one '&'), tabs as spaces.
QString Shown(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the character after it unseen, so "&File && more" becomes "File
        // & more". A '&' at the very end has nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// The widest line of the text.
int TextWidth(const QFontMetrics& fm, const QString& text)
{
    // The lines are measured one by one, because a line break does not add width; a text without
    // breaks is one line.
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Builds the name used in reports, such as QLabel 12 "Name": the class, the control id if it is
// above 0, and the text if the control has one.
QString NameOf(QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (const int id = CWnd::ControlId(w); id > 0) name += QString(" %1").arg(id);
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    if (!text.isEmpty()) name += " \"" + Shown(text) + "\"";
    return name;
}

QString WindowName(QWidget* window)
{
    const QString title = window->windowTitle();
    return title.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : title;
}

// isVisible is false when a parent is hidden, so controls on a page not shown are left out. A
// control that is scrolled away or covered still counts.
bool Shows(QWidget* w) { return w->isVisible() && w->width() > 0; }

// The rows of a list that count: those loaded at first show, at most these.
constexpr int kRowsMeasured = 200;
// A cell's text is cut when it has less than this beside it in its column.
constexpr int kCellRoom = 6;

// The list a header belongs to (a header inside a list, or beside it).
QWidget* ListOf(QHeaderView* header)
{
    // A header inside a table or tree has that view as its parent. If the parent is no item view,
    // the header stands beside its list and the widget one level up is named instead.
    QWidget* list = header->parentWidget() ? header->parentWidget() : header;
    if (qobject_cast<QAbstractItemView*>(list) == nullptr && list->parentWidget()) list = list->parentWidget();
    return list;
}

// Children meant to lie over their siblings: what a scroll area holds (the
// viewport, its bars and headers; the windows of a workspace), and the
// helpers a style or a window lays over others.
bool MayLieOver(QWidget* parent, QWidget* child)
{
    // The scroll buttons of a tab bar.
    if (qobject_cast<QAbstractScrollArea*>(parent) || qobject_cast<QTabBar*>(parent)) return true;
    // The windows of a workspace are children of the area's viewport, so the QMdiArea is found one
    // level above their parent.
    if (parent->parentWidget() && qobject_cast<QMdiArea*>(parent->parentWidget())) return true;
    // A button the form keeps in sight over the controls it cuts.
    if (child->property("qelStandsOver").toBool()) return true;
    return qobject_cast<QFocusFrame*>(child) || qobject_cast<QRubberBand*>(child) || qobject_cast<QSizeGrip*>(child);
}

std::vector<UINT>& ForeignPictures()
{
    // Created on first use and shared by all callers, without a lock.
    static std::vector<UINT> ids;
    return ids;
}

// The pieces of the foreign pictures a toolbar cuts for buttons of a size
// (made once a size).
std::map<std::pair<int, int>, std::vector<QImage>>& ForeignPieces()
{
    static std::map<std::pair<int, int>, std::vector<QImage>> pieces;
    return pieces;
}

// Gives the pieces for a button size, cutting them on the first request. The reference points into
// a std::map, where later insertions do not move it; it holds until SetForeignPictures clears the
// cache.
const std::vector<QImage>& PiecesOf(QSize size)
{
    // `made` is true just when the size is new. A size that no picture fits keeps its empty entry,
    // so the pictures are not loaded again for it.
    auto [at, made] = ForeignPieces().try_emplace({size.width(), size.height()});
    if (made)
        for (UINT id : ForeignPictures()) {
            const QPixmap strip = ImageResources::LoadBitmap(id);
            // A strip of another height cannot have been cut into buttons of this size.
            if (strip.isNull() || strip.height() != size.height()) continue;
            for (const QPixmap& frame : ImageResources::SplitStrip(strip, size.width()))
                at->second.push_back(frame.toImage().convertToFormat(QImage::Format_ARGB32));
        }
    return at->second;
}

// A control that shows a text of its own.
bool ShowsText(QWidget* w)
{
    // A label that holds a picture is measured as a picture by CheckLayout, not as text.
    if (auto* l = qobject_cast<QLabel*>(w)) return !l->text().isEmpty() && l->pixmap().isNull();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return !b->text().isEmpty() && (qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) ||
                                        qobject_cast<QRadioButton*>(b));
    return false;
}

// The part of the control that its text takes, in the window's coordinates.
QRect TextRect(QWidget* w, QWidget* window)
{
    // Starts from the whole control, which is also the result for push buttons and word-wrapped
    // labels. Plain labels and marked buttons are narrowed, so that empty space beside a short
    // text does not count as an overlap.
    QRect r = w->rect();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
        const QString text = Shown(l->text());
        // Limited to the control's own size, since text beyond it is cut and covers nothing.
        const QSize size(std::min(TextWidth(fm, text), r.width()),
                         std::min(fm.height() * int(text.count('\n') + 1), r.height()));
        r = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, l->contentsRect());
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // Both classes derive from QAbstractButton, so the static cast holds after the test above.
        auto* b = static_cast<QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        // The indicator and its gap belong to the part in use, as a text over the box hides it
        // just as much.
        const int needs = TextWidth(fm, Shown(b->text())) +
                          b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
                          b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
        const int height = std::min(fm.height(), r.height());
        r = QRect(0, (r.height() - height) / 2, std::min(needs, r.width()), height);
    }
    return QRect(w->mapTo(window, r.topLeft()), r.size());
}

// The controls' part that shows: cut by every parent up to the window.
QRect Visible(QWidget* w, QWidget* window, const QRect& inWindow)
{
    // The result is empty for a control scrolled out of sight, and the caller drops it then. The
    // window itself is cut against last, because the loop stops before it.
    QRect out = inWindow;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        out &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return out & window->rect();
}

// The workspace window (or none) a control belongs to.
QWidget* SubWindowOf(QWidget* w, QWidget* window)
{
    // Climbs from the control until a widget is two levels below a QMdiArea, with the viewport
    // between them: that widget is the workspace window. Null means the control is outside any
    // workspace.
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->parentWidget() && qobject_cast<QMdiArea*>(p->parentWidget()->parentWidget())) return p;
    return nullptr;
}

// A parent that scrolls what it holds: its edge cuts nothing for good.
bool Scrolls(QWidget* parent)
{
    // A scroll area holds its contents in its viewport, so the area is the parent of `parent`.
    return parent && parent->parentWidget() && qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
}

// The rows a list has room for, and the height of one.
int RowHeight(QAbstractItemView* list)
{
    // Needs a model, which the caller has checked. The laid-out first row is the best measure. If
    // the view gives it no height, the row's size hint is used, and failing that the font height
    // plus 4.
    QAbstractItemModel* model = list->model();
    const QModelIndex first = model->index(0, 0, list->rootIndex());
    int h = list->visualRect(first).height();
    if (h <= 0) h = list->sizeHintForRow(0);
    if (h <= 0) h = list->fontMetrics().height() + 4;
    return h;
}

}  // namespace

QRect OuterGeometry(const QWidget* window)
{
    // A frame without a title bar (the offscreen platform draws a thin
    // border alone) counts as none.
    // A maximised window's frame is the window manager's to fit on the screen.
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    if (window->isMaximized() || window->isFullScreen()) return frame;
    // Takes the frame as real if it is thicker at the top than at the right, as a title bar makes
    // it: 30 px over 1 px passes. A border of 1 px all round does not, and the assumed frame is
    // added to the inner size instead.
    if (inner.top() - frame.top() > frame.right() - inner.right()) return frame;
    return QRect(frame.topLeft(), inner.size().grownBy(kAssumedFrame));
}

void SetForeignPictures(std::vector<UINT> ids)
{
    ForeignPictures() = std::move(ids);
    // The cached pieces were cut from the old ids. Without this, sizes already asked for would go
    // on being compared with them.
    ForeignPieces().clear();
}

std::vector<LayoutOffence> CheckLayout(QWidget* window)
{
    std::vector<LayoutOffence> out;
    if (!window) return out;
    const QString wname = WindowName(window);
    // A null control marks an offence of the window itself, and its record gets an empty control
    // name.
    auto offend = [&](QWidget* control, const QString& what) {
        out.push_back({wname, control ? NameOf(control) : QString(), what});
    };
    auto narrower = [](int has, int needs) { return QString("%1 px wide, its text needs %2").arg(has).arg(needs); };

    // The window inside its screen, or inside its parent.
    const QRect area = window->isWindow()
                           ? (window->screen() ? window->screen()->availableGeometry() : QRect())
                           : (window->parentWidget() ? window->parentWidget()->rect() : QRect());
    const QRect at = window->isWindow() ? OuterGeometry(window) : window->geometry();
    if (!area.isEmpty() && !area.contains(at))
        offend(nullptr, QString("the window (%1,%2 %3x%4%5) is not inside %6 (%7,%8 %9x%10)")
                            .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                            .arg(window->isWindow() ? " with its frame" : "")
                            .arg(window->isWindow() ? "its screen" : "its parent")
                            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()));
    // What a dialog or sheet could still grow by inside its screen (a
    // window of the workspace has the size its arrangement gives it).
    const QSize canGrow = area.isEmpty() || !window->isWindow() || window->isMaximized() || window->isFullScreen()
                           ? QSize(0, 0)
                           : (area.size() - at.size()).expandedTo(QSize(0, 0));
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        // The title is drawn by the window manager, so its width is estimated with the application
        // font in bold, and room for the title bar's buttons is taken off.
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        const int needs = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
        const int has = at.width() - kTitleBarButtons;
        if (has < needs) offend(nullptr, QString("its title: %1").arg(narrower(has, needs)));
    }

    // A form that its window shows only in part at first sight: its least
    // width past the room its pane has, the rest behind a scroll bar.
    for (QScrollArea* pane : window->findChildren<QScrollArea*>()) {
        // A resizable pane fits its form to the viewport but not below the form's minimum, so the
        // excess ends up behind the scroll bar. Panes with a fixed form are meant to scroll and
        // are passed over.
        if (!Shows(pane) || !pane->widgetResizable() || !pane->widget()) continue;
        const QWidget* form = pane->widget();
        // The larger of the layout's minimum and the minimum set on the form itself decides.
        const int has = pane->viewport()->width(), needs = form->minimumSizeHint().expandedTo(form->minimumSize()).width();
        if (has < needs) offend(pane, QString("its form is cut at the right: %1 px wide, its controls need %2").arg(has).arg(needs));
    }
    for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal || !Shows(header) || !header->model()) continue;
        const QFontMetrics fm = header->fontMetrics();
        QStyleOptionHeader opt;
        opt.initFrom(header);
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
            const QString caption = header->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (caption.isEmpty()) continue;
            // The style keeps its margin on both sides of a caption: 60 px of text with a margin
            // of 4 need 68.
            const int needs = fm.horizontalAdvance(caption) + 2 * margin;
            if (header->sectionSize(c) < needs)
                offend(ListOf(header), QString("column \"%1\": %2").arg(caption, narrower(header->sectionSize(c), needs)));
        }
    }
    // Cells cut at first show: a column narrower than its widest cell, up to
    // the width a fitted column may take.
    QList<QAbstractItemView*> lists = window->findChildren<QAbstractItemView*>();
    // findChildren does not return the window itself, so a window that is a list has to be added
    // by hand. The same collection serves the row check further down. It also contains header
    // views, which are item views too and drop out here for want of a header of their own.
    if (auto* self = qobject_cast<QAbstractItemView*>(window)) lists.prepend(self);
    for (QAbstractItemView* list : lists) {
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(list)) header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(list)) header = tree->header();
        QAbstractItemModel* model = list->model();
        if (!Shows(list) || !header || !Shows(header) || header->orientation() != Qt::Horizontal || !model) continue;
        const QFontMetrics fm = list->fontMetrics();
        const int cap = LayoutMetrics::MaxFittedColumnWidth(list->font());
        // Counts the rows directly under the root, so the nested rows of a tree are not measured.
        const int rows = std::min(model->rowCount(list->rootIndex()), kRowsMeasured);
        for (int c = 0; c < header->count(); ++c) {
            const int has = header->sectionSize(c);
            // A column already at the cap may cut longer cells. For one below it the reported need
            // is held to the cap: with a cap of 300, a column of 120 and a cell needing 500 are
            // reported as needing 300.
            if (header->isSectionHidden(c) || has <= 0 || has >= cap) continue;
            QString widest;
            int needs = 0;
            for (int r = 0; r < rows; ++r) {
                const QModelIndex at = model->index(r, c, list->rootIndex());
                const QString text = model->data(at, Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                int width = TextWidth(fm, text) + kCellRoom;
                // A cell with a decoration shares its width between the icon, a gap of 4 px and
                // the text.
                if (!model->data(at, Qt::DecorationRole).isNull()) width += list->iconSize().width() + 4;
                // Keeps the text along with its width, so that the report can quote the cell that
                // asks for the most.
                if (width > needs) needs = width, widest = text;
            }
            if (has < needs) {
                const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                offend(list, QString("column \"%1\": %2 px wide, its cell \"%3\" needs %4")
                                 .arg(caption).arg(has).arg(widest).arg(std::min(needs, cap)));
            }
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!Shows(label) || label->wordWrap() || label->text().isEmpty()) continue;
        // The markup of a rich text would be measured as if it were shown, so such labels are
        // passed over.
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) continue;
        // The conditional applies to the whole test before it: marks are removed if the label has
        // a buddy or is not plain text. A plain text without a buddy shows its '&', which then
        // takes up width.
        const QString text = label->buddy() || label->textFormat() != Qt::PlainText ? Shown(label->text()) : label->text();
        const int needs = TextWidth(label->fontMetrics(), text);
        const int has = label->contentsRect().width() - 2 * label->margin();
        if (has < needs) offend(label, narrower(has, needs));
    }
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!Shows(group) || group->title().isEmpty()) continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel;
        // The check box takes its place before the title, so the style must be told of it to give
        // the title's true position.
        if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        const int needs = TextWidth(group->fontMetrics(), Shown(group->title()));
        // The style may place the title so that it runs past the box. The room is then what
        // remains from its left edge to the box's right edge.
        const int has = std::min(label.width(), group->width() - std::max(0, label.left()));
        if (has < needs) offend(group, "title: " + narrower(has, needs));
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shows(button) || button->text().isEmpty()) continue;
        const bool push = qobject_cast<QPushButton*>(button) != nullptr;
        const bool mark = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        if (!push && !mark) continue;
        QStyleOptionButton opt;
        opt.initFrom(button);
        QStyle* style = button->style();
        // Besides its text a push button needs 4 px for its frame, a marked button its indicator
        // and the gap after it. Other buttons, such as tool buttons, were skipped above.
        int room = push ? 4  // the frame
                        : style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, button) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, button);
        if (!button->icon().isNull()) room += button->iconSize().width() + 4;
        const int needs = TextWidth(button->fontMetrics(), Shown(button->text())) + room;
        if (button->width() < needs) offend(button, narrower(button->width(), needs));
    }
    // Controls over each other: two shown children of one parent whose
    // rectangles meet.
    QList<QWidget*> parents = window->findChildren<QWidget*>();
    // The window is added because its direct children have to be compared with each other as well.
    parents.prepend(window);
    for (QWidget* parent : parents) {
        if (!parent->isVisible()) continue;
        std::vector<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            // Children that are windows of their own, such as dialogs and popups, have their
            // geometry on the screen and cannot be compared with siblings.
            if (child && !child->isWindow() && child->isVisible() && !child->geometry().isEmpty() &&
                !MayLieOver(parent, child))
                shown.push_back(child);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // Siblings share one coordinate system, so the rectangles can be cut directly.
                // Neighbours that merely touch have nothing in common: 100 px from x 0 and a
                // control at x 100 pass, while one at x 98 overlaps by 2 px. Starting j after i
                // reports a pair once.
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry(), both = a & b;
                if (both.isEmpty()) continue;
                offend(shown[i], QString("lies over %1 in %2 (%3x%4 at %5,%6 in common)")
                                     .arg(NameOf(shown[j]), NameOf(parent)).arg(both.width()).arg(both.height())
                                     .arg(both.x()).arg(both.y()));
            }
    }
    // Texts of different parents over each other (siblings are named above).
    std::vector<std::pair<QWidget*, QRect>> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shows(w) || !ShowsText(w)) continue;
        // Brought into the window's coordinates, since these texts have different parents, and cut
        // to what shows, so that text scrolled out of its pane collides with nothing.
        const QRect r = Visible(w, window, TextRect(w, window));
        if (!r.isEmpty()) texts.emplace_back(w, r);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            QWidget* a = texts[i].first;
            QWidget* b = texts[j].first;
            if (a->parentWidget() == b->parentWidget() || a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            // Windows of a workspace may cover one another by design, so only texts in the same
            // one, or both outside any, are compared.
            if (SubWindowOf(a, window) != SubWindowOf(b, window)) continue;
            const QRect both = texts[i].second & texts[j].second;
            if (both.isEmpty()) continue;
            offend(a, QString("its text lies over the text of %1 (%2x%3 in common)")
                          .arg(NameOf(b)).arg(both.width()).arg(both.height()));
        }
    // Controls shorter than their text, values wider than their field,
    // controls cut by their parent's edge.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shows(w) || w->height() <= 0) continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        auto* combo = qobject_cast<QComboBox*>(w);
        // The edit of a combo box, a spin box or a date field is its owner's.
        if (edit && (qobject_cast<QComboBox*>(edit->parentWidget()) ||
                     qobject_cast<QAbstractSpinBox*>(edit->parentWidget())))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        const bool picture = label && !label->pixmap().isNull();
        // Goes on with controls that have a text, a value or a picture; containers and other
        // widgets have nothing to cut here.
        if (!ShowsText(w) && !edit && !combo && !picture) continue;
        if (picture && !label->hasScaledContents()) {
            // The size on screen, not in stored pixels: a picture of 64 px with a device pixel
            // ratio of 2 needs 32. Labels that scale their contents fit any picture and are left
            // out.
            const QSize needs = label->pixmap().deviceIndependentSize().toSize(), has = label->contentsRect().size();
            if (has.width() < needs.width() || has.height() < needs.height())
                offend(w, QString("its picture needs %1x%2 px, it has %3x%4")
                              .arg(needs.width()).arg(needs.height()).arg(has.width()).arg(has.height()));
        }
        const QFontMetrics fm = w->fontMetrics();
        if (!picture && w->height() < fm.height())
            offend(w, QString("%1 px tall, its text needs %2").arg(w->height()).arg(fm.height()));
        QString value;
        int room = 0;
        // In the other echo modes the field does not show the text itself, so its width would say
        // nothing.
        if (edit && edit->echoMode() == QLineEdit::Normal && !edit->text().isEmpty()) {
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            // The style works out the inner rectangle from this width, so a field without a frame
            // has to pass 0 or it would seem narrower than it is.
            opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
            const QMargins m = edit->textMargins();
            room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width() - m.left() -
                   m.right() - 4;
            value = edit->text();
        } else if (combo && !combo->currentText().isEmpty()) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            // The style may place the text field differently when it can be edited, so this is set
            // before the rectangle is asked for.
            opt.editable = combo->isEditable();
            room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
            value = combo->currentText();
            if (!combo->itemIcon(combo->currentIndex()).isNull()) room -= combo->iconSize().width() + 4;
        }
        if (!value.isEmpty() && fm.horizontalAdvance(value) > room)
            offend(w, QString("its value \"%1\" needs %2 px, its field has %3")
                          .arg(value).arg(fm.horizontalAdvance(value)).arg(room));
        QWidget* parent = w->parentWidget();
        // A control's geometry is in its parent's coordinates, as is the parent's rect(). Inside a
        // scroll area the edge can be scrolled past, and overlaid helpers may stick out, so both
        // are exempt.
        if (w != window && parent && !Scrolls(parent) && !MayLieOver(parent, w) &&
            !parent->rect().contains(w->geometry()))
            offend(w, QString("cut by the edge of %1 (%2x%3 at %4,%5 in %6x%7)")
                          .arg(NameOf(parent)).arg(w->width()).arg(w->height()).arg(w->x()).arg(w->y())
                          .arg(parent->width()).arg(parent->height()));
    }
    // Lists and grids with room for too few rows: fewer than three, or fewer
    // than ListRoom::kRowsWanted where the window could grow to show them.
    for (QAbstractItemView* list : lists) {
        QAbstractItemModel* model = list->model();
        // Header views are item views as well, but their viewport does not hold rows of data.
        if (qobject_cast<QHeaderView*>(list) || !Shows(list) || !model || list->viewport()->height() <= 0) continue;
        const int rows = model->rowCount(list->rootIndex());
        if (rows == 0) continue;
        const int rowHeight = std::max(1, RowHeight(list));
        // The division drops a row that shows in part: 70 px hold three rows of 20.
        const int shown = list->viewport()->height() / rowHeight;
        const int wanted = std::min(rows, ListRoom::kRowsWanted);
        // A list is not asked for more rows than it has: two rows need room for two. Between three
        // and `wanted` it offends if the window could grow enough: 4 shown of 6 wanted at 20 px
        // ask for 40 px. Where canGrow is 0, as in a maximised window, the first condition alone
        // can report.
        if (shown < std::min(rows, 3) || (shown < wanted && (wanted - shown) * rowHeight <= canGrow.height()))
            offend(list, QString("room for %1 of its %2 rows (%3 px for rows of %4)")
                             .arg(shown).arg(rows).arg(list->viewport()->height()).arg(rowHeight));
    }
    // Read-only texts (a method's output) the same way, by their lines.
    for (QPlainTextEdit* text : window->findChildren<QPlainTextEdit*>()) {
        if (!Shows(text) || !text->isReadOnly() || text->viewport()->height() <= 0) continue;
        const int lines = text->document()->lineCount();
        // An empty document still counts one line, so emptiness has to be read from the text.
        if (lines <= 1 && text->toPlainText().isEmpty()) continue;
        const int lineHeight = std::max(1, text->fontMetrics().lineSpacing());
        const int shown = text->viewport()->height() / lineHeight;
        const int wanted = std::min(lines, ListRoom::kRowsWanted);
        if (shown < std::min(lines, 3) || (shown < wanted && (wanted - shown) * lineHeight <= canGrow.height()))
            offend(text, QString("room for %1 of its %2 lines (%3 px for lines of %4)")
                             .arg(shown).arg(lines).arg(text->viewport()->height()).arg(lineHeight));
    }
    // Spin buttons beside their edits: touching it on the right or the left,
    // on its height.
    // (The spin button has no meta object of its own: found by its C++ type.)
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* spin = dynamic_cast<SpinButtonWidget*>(w);
        QLineEdit* buddy = spin ? spin->buddy() : nullptr;
        // A spin button without a shown edit has nothing to stand beside and is skipped.
        if (!spin || !Shows(spin) || !buddy || !Shows(buddy)) continue;
        // The two may have different parents, so both are brought into the window's coordinates.
        const QRect s(spin->mapTo(window, QPoint(0, 0)), spin->size());
        const QRect e(buddy->mapTo(window, QPoint(0, 0)), buddy->size());
        // QRect's right() is the last pixel inside, hence the 1: an edit from x 10 with width 50
        // ends at 59, and a spin button at 60 has a gap of 0. Up to 2 px of gap or overlap pass,
        // and the heights must share about half of the edit's height.
        const bool beside = (std::abs(s.left() - e.right() - 1) <= 2 || std::abs(e.left() - s.right() - 1) <= 2) &&
                            std::min(s.bottom(), e.bottom()) - std::max(s.top(), e.top()) >= e.height() / 2;
        if (!beside)
            offend(spin, QString("not beside its edit (at %1,%2 %3x%4; the edit at %5,%6 %7x%8)")
                             .arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height())
                             .arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height()));
    }
    // Toolbar buttons that show a piece of a class picture.
    if (!ForeignPictures().empty()) {
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            if (!Shows(bar)) continue;
            for (QToolButton* button : bar->findChildren<QToolButton*>()) {
                const QIcon icon = button->icon();
                if (icon.isNull() || !button->isVisible()) continue;
                const QSize size = button->iconSize();
                // Drawn at the button's size and converted to the format of the cached pieces,
                // because the images are compared pixel by pixel below.
                const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
                const std::vector<QImage>& pieces = PiecesOf(size);
                if (std::find(pieces.begin(), pieces.end(), shown) != pieces.end()) {
                    offend(bar, QString("a button shows a piece of a class picture"));
                    // One report is enough for a toolbar; its remaining buttons are not looked at.
                    break;
                }
            }
        }
    }
    return out;
}

// Adds up the shown columns from left to right and returns the captions of those that end past the
// viewport. Widths of 100, 100 and 100 in 250 px give the third. The scroll position plays no
// part, and a null model or a view without a header gives an empty list.
QStringList ColumnsCutByEdge(const QAbstractItemView* list)
{
    QStringList cut;
    const QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<const QTableView*>(list)) header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<const QTreeView*>(list)) header = tree->header();
    if (!header || !list->model()) return cut;
    int right = 0;
    for (int p = 0; p < header->count(); ++p) {
        // The loop runs over positions as shown, while sizes and captions go by the model's
        // column; after the operator moves a column the two differ.
        const int c = header->logicalIndex(p);
        if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
        right += header->sectionSize(c);
        if (right > list->viewport()->width())
            cut << list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return cut;
}

// Writes one line per offence as window, control and finding, leaving the control out when the
// offence is the window's own. No offences give an empty text, so the result can serve directly as
// a test message.
QString Describe(const std::vector<LayoutOffence>& offences)
{
    QStringList lines;
    for (const LayoutOffence& o : offences)
        lines << (o.control.isEmpty() ? o.window + ": " + o.what : o.window + ": " + o.control + ": " + o.what);
    return lines.join('\n');
}

}  // namespace uitest
