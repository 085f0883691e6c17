#include "LayoutMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>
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

void FitOnScreen(QWidget* window, const QWidget* owner) {
    if (!window || !window->isWindow()) return;
    const QRect area = AvailableArea(window, owner);
    if (area.isEmpty()) return;
    // The frame's margins (title bar, borders) as the window manager adds them.
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    const int extraW = std::max(0, frame.width() - inner.width()), extraH = std::max(0, frame.height() - inner.height());
    const QSize most(std::max(1, area.width() - extraW), std::max(1, area.height() - extraH));
    const QSize min = window->minimumSize();
    if (window->width() > most.width() || window->height() > most.height()) {
        // A minimum that is larger than the screen gives way too.
        if (min.width() > most.width() || min.height() > most.height())
            window->setMinimumSize(std::min(min.width(), most.width()), std::min(min.height(), most.height()));
        window->resize(std::min(window->width(), most.width()), std::min(window->height(), most.height()));
    }
    const QRect now = window->frameGeometry();
    const int x = std::clamp(now.x(), area.left(), std::max(area.left(), area.right() + 1 - now.width()));
    const int y = std::clamp(now.y(), area.top(), std::max(area.top(), area.bottom() + 1 - now.height()));
    if (x != now.x() || y != now.y()) window->move(x, y);
}

}  // namespace LayoutMetrics
