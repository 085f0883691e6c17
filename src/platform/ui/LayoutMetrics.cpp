#include "LayoutMetrics.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace LayoutMetrics {

QSize BaseUnits(const QFont& font) {
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics fm(font);
    const int average = (fm.horizontalAdvance(kLetters) / 26 + 1) / 2;
    return QSize(std::max(1, average), std::max(1, fm.height()));
}

int ScaledWidth(int width, const QFont& font) {
    if (width <= 0) return width;
    const long scaled = std::lround(double(width) * BaseUnits(font).width() / kClassicCharWidth);
    return std::max(width, static_cast<int>(std::min<long>(scaled, 1 << 16)));
}

int HeaderTextWidth(const QWidget* header, const QString& caption) {
    QStyle* style = header ? header->style() : QApplication::style();
    QStyleOptionHeader opt;
    if (header) opt.initFrom(header);
    opt.text = caption;
    opt.sortIndicator = QStyleOptionHeader::SortDown;  // room for the mark once sorted
    const QSize size = style->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
    const QFontMetrics fm = header ? header->fontMetrics() : QFontMetrics(QApplication::font());
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
    return std::max(size.width(), fm.horizontalAdvance(caption) + 2 * margin + 1);
}

int ColumnWidth(const QWidget* header, const QString& caption, int width) {
    if (width <= 0) return width;
    const QFont font = header ? header->font() : QApplication::font();
    return std::max(ScaledWidth(width, font), HeaderTextWidth(header, caption));
}

int MaxFittedColumnWidth(const QFont& font) { return ScaledWidth(50 * kClassicCharWidth, font); }

int ListHeight(const QAbstractItemView* view, int rows) {
    if (!view) return 0;
    int row = 0, header = 0;
    if (auto* table = qobject_cast<const QTableView*>(view)) {
        row = table->verticalHeader()->defaultSectionSize();
        // Rows drawn taller than the default (a picture button in a cell) count as drawn.
        if (table->model() && table->model()->rowCount() > 0) row = std::max(row, table->rowHeight(0));
        if (!table->horizontalHeader()->isHidden()) header = table->horizontalHeader()->sizeHint().height();
    } else if (auto* tree = qobject_cast<const QTreeView*>(view)) {
        if (tree->model() && tree->model()->rowCount() > 0) row = tree->sizeHintForRow(0);
        if (!tree->isHeaderHidden()) header = tree->header()->sizeHint().height();
    } else {
        row = view->sizeHintForRow(0);
    }
    // An empty list: the height of a row of text as the style draws it.
    row = std::max(row, view->fontMetrics().height() + 4);
    const int frame = 2 * view->frameWidth();
    const int bar = view->horizontalScrollBar() ? view->horizontalScrollBar()->sizeHint().height() : 0;
    return header + rows * row + frame + bar;
}

QRect AvailableArea(const QWidget* window, const QWidget* owner) {
    QScreen* screen = nullptr;
    if (owner && owner->window()->isVisible()) {
        const QWidget* top = owner->window();
        screen = QGuiApplication::screenAt(top->frameGeometry().center());
        if (!screen) screen = top->screen();
    }
    if (!screen && window) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The frame assumed around a window not yet framed: a title bar of the
// usual height and thin borders.
constexpr QMargins kUsualFrame(4, 30, 4, 4);
// What a title bar takes beside the title: the window's picture, its three
// buttons and their spacing (a window manager elides the title short of the
// buttons).
constexpr int kTitleBarButtons = 120;

// The frame around a top-level window when a window manager framed it with a
// title bar; false for a window not yet shown, or on a platform that draws a
// thin border alone.
bool FramedBy(const QWidget* window, QMargins& margins) {
    if (!window || !window->isWindow() || !window->isVisible() || !window->windowHandle()) return false;
    // The platform's own answer: a widget's frame geometry may still be the
    // one it had before the window manager framed it.
    const QMargins own = window->windowHandle()->frameMargins();
    if (own.top() <= own.right() || own.left() < 0 || own.right() < 0 || own.bottom() < 0) return false;
    margins = own;
    return true;
}

// The margins a window manager's frame (title bar, borders) adds around a
// top-level window: its own once it is framed; before that, the frame the
// window manager drew around its owner, or around another window it framed,
// so that a window opens at the size it keeps once framed; else those of the
// last window seen framed, else a frame of the usual size.
QMargins FrameMargins(const QWidget* window, const QWidget* owner) {
    static QMargins seen = kUsualFrame;
    QMargins found;
    bool framed = FramedBy(window, found) || (owner && FramedBy(owner->window(), found));
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (framed) break;
        framed = top != window && FramedBy(top, found);
    }
    if (framed) seen = found;
    return seen;
}

}  // namespace

QSize MostSize(const QWidget* window, const QWidget* owner) {
    if (!window || !window->isWindow()) return {};
    const QRect area = AvailableArea(window, owner);
    if (area.isEmpty()) return {};
    const QMargins frame = FrameMargins(window, owner);
    return {std::max(1, area.width() - frame.left() - frame.right()),
            std::max(1, area.height() - frame.top() - frame.bottom())};
}

void FitOnScreen(QWidget* window, const QWidget* owner) {
    if (!window || !window->isWindow()) return;
    const QRect area = AvailableArea(window, owner);
    if (area.isEmpty()) return;
    const QMargins frame = FrameMargins(window, owner);
    const int extraW = frame.left() + frame.right();
    const QSize most = MostSize(window, owner);
    // Wide enough for its title in the title bar, as far as the area allows.
    if (!window->windowTitle().isEmpty() && !window->isMaximized()) {
        // Title bars draw the title in bold.
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
        const int wanted = std::min(title + kTitleBarButtons - extraW, most.width());
        if (window->width() < wanted) window->resize(wanted, window->height());
    }
    const QSize min = window->minimumSize();
    if (window->width() > most.width() || window->height() > most.height()) {
        // A minimum that is larger than the screen gives way too.
        if (min.width() > most.width() || min.height() > most.height())
            window->setMinimumSize(std::min(min.width(), most.width()), std::min(min.height(), most.height()));
        window->resize(std::min(window->width(), most.width()), std::min(window->height(), most.height()));
    }
    // The frame's top-left corner is at the window's position, as a window
    // manager places a frame moved there.
    const QRect now(window->pos(), window->size().grownBy(frame));
    const int x = std::clamp(now.x(), area.left(), std::max(area.left(), area.right() + 1 - now.width()));
    const int y = std::clamp(now.y(), area.top(), std::max(area.top(), area.bottom() + 1 - now.height()));
    if (x != now.x() || y != now.y()) window->move(x, y);
}

void FitToValue(QLineEdit* edit) {
    if (!edit) return;
    auto fit = [edit] {
        // What the operator types scrolls in the field as it stands: the
        // window around it keeps its size.
        if (edit->echoMode() != QLineEdit::Normal || edit->isModified()) return;
        // What the frame, the style's margins and the text margins take of
        // a field of any width, with the 4 pixels a field keeps beside its text.
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = QRect(0, 0, 1000, edit->sizeHint().height());
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QMargins m = edit->textMargins();
        const int contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width();
        const int overhead = 1000 - contents + m.left() + m.right() + 4;
        const int needs = std::min(edit->fontMetrics().horizontalAdvance(edit->text()) + overhead, kMaxFieldWidth);
        if (needs > edit->minimumWidth()) edit->setMinimumWidth(needs);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, fit);
    fit();
}

void FitToItems(QComboBox* combo) {
    if (!combo) return;
    auto fit = [combo] {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        if (combo->isEditable()) widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->currentText()));
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.rect = QRect(0, 0, 1000, combo->sizeHint().height());
        const int field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
        const int needs = std::min(widest + (1000 - field) + 4, kMaxFieldWidth);
        if (needs > combo->minimumWidth()) combo->setMinimumWidth(needs);
    };
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, fit);
    QObject::connect(combo->model(), &QAbstractItemModel::dataChanged, combo, fit);
    QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, fit);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, fit);
    fit();
}

namespace {
class WrappedTextHeight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && event->type() == QEvent::Resize && label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->minimumHeight()) label->setMinimumHeight(needs);
        }
        return false;
    }
};
}  // namespace

void KeepWrappedTextWhole(QLabel* label) {
    if (!label) return;
    label->setWordWrap(true);
    label->installEventFilter(new WrappedTextHeight(label));
}

}  // namespace LayoutMetrics
