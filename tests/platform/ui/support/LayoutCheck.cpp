#include "LayoutCheck.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>

#include "CWnd.h"
#include "LayoutMetrics.h"

namespace uitest {

namespace {

// The text as shown: mnemonic marks gone ("&&" is one '&'), tabs as spaces.
QString Shown(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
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
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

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

bool Shows(QWidget* w) { return w->isVisible() && w->width() > 0; }

// The rows of a list that count: those loaded at first show, at most these.
constexpr int kRowsMeasured = 200;
// A cell's text is cut when it has less than this beside it in its column.
constexpr int kCellRoom = 6;

// The list a header belongs to (a header inside a list, or beside it).
QWidget* ListOf(QHeaderView* header)
{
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
    if (parent->parentWidget() && qobject_cast<QMdiArea*>(parent->parentWidget())) return true;
    return qobject_cast<QFocusFrame*>(child) || qobject_cast<QRubberBand*>(child) || qobject_cast<QSizeGrip*>(child);
}

}  // namespace

std::vector<LayoutOffence> CheckLayout(QWidget* window)
{
    std::vector<LayoutOffence> out;
    if (!window) return out;
    const QString wname = WindowName(window);
    auto offend = [&](QWidget* control, const QString& what) {
        out.push_back({wname, control ? NameOf(control) : QString(), what});
    };
    auto narrower = [](int has, int needs) { return QString("%1 px wide, its text needs %2").arg(has).arg(needs); };

    // The window inside its screen, or inside its parent.
    const QRect area = window->isWindow()
                           ? (window->screen() ? window->screen()->availableGeometry() : QRect())
                           : (window->parentWidget() ? window->parentWidget()->rect() : QRect());
    const QRect at = window->isWindow() ? window->frameGeometry() : window->geometry();
    if (!area.isEmpty() && !area.contains(at))
        offend(nullptr, QString("the window (%1,%2 %3x%4) is not inside %5 (%6,%7 %8x%9)")
                            .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                            .arg(window->isWindow() ? "its screen" : "its parent")
                            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()));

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
            const int needs = fm.horizontalAdvance(caption) + 2 * margin;
            if (header->sectionSize(c) < needs)
                offend(ListOf(header), QString("column \"%1\": %2").arg(caption, narrower(header->sectionSize(c), needs)));
        }
    }
    // Cells cut at first show: a column narrower than its widest cell, up to
    // the width a fitted column may take.
    QList<QAbstractItemView*> lists = window->findChildren<QAbstractItemView*>();
    if (auto* self = qobject_cast<QAbstractItemView*>(window)) lists.prepend(self);
    for (QAbstractItemView* list : lists) {
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(list)) header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(list)) header = tree->header();
        QAbstractItemModel* model = list->model();
        if (!Shows(list) || !header || !Shows(header) || header->orientation() != Qt::Horizontal || !model) continue;
        const QFontMetrics fm = list->fontMetrics();
        const int cap = LayoutMetrics::MaxFittedColumnWidth(list->font());
        const int rows = std::min(model->rowCount(list->rootIndex()), kRowsMeasured);
        for (int c = 0; c < header->count(); ++c) {
            const int has = header->sectionSize(c);
            if (header->isSectionHidden(c) || has <= 0 || has >= cap) continue;
            QString widest;
            int needs = 0;
            for (int r = 0; r < rows; ++r) {
                const QModelIndex at = model->index(r, c, list->rootIndex());
                const QString text = model->data(at, Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                int width = TextWidth(fm, text) + kCellRoom;
                if (!model->data(at, Qt::DecorationRole).isNull()) width += list->iconSize().width() + 4;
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
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) continue;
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
        if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        const int needs = TextWidth(group->fontMetrics(), Shown(group->title()));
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
    parents.prepend(window);
    for (QWidget* parent : parents) {
        if (!parent->isVisible()) continue;
        std::vector<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !child->isWindow() && child->isVisible() && !child->geometry().isEmpty() &&
                !MayLieOver(parent, child))
                shown.push_back(child);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry(), both = a & b;
                if (both.isEmpty()) continue;
                offend(shown[i], QString("lies over %1 in %2 (%3x%4 at %5,%6 in common)")
                                     .arg(NameOf(shown[j]), NameOf(parent)).arg(both.width()).arg(both.height())
                                     .arg(both.x()).arg(both.y()));
            }
    }
    return out;
}

QString Describe(const std::vector<LayoutOffence>& offences)
{
    QStringList lines;
    for (const LayoutOffence& o : offences)
        lines << (o.control.isEmpty() ? o.window + ": " + o.what : o.window + ": " + o.control + ": " + o.what);
    return lines.join('\n');
}

}  // namespace uitest
