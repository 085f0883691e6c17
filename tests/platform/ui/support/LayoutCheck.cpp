#include "LayoutCheck.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>

#include "CWnd.h"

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
            if (header->sectionSize(c) < needs) {
                QWidget* list = header->parentWidget() ? header->parentWidget() : header;
                if (qobject_cast<QAbstractItemView*>(list) == nullptr && list->parentWidget()) list = list->parentWidget();
                offend(list, QString("column \"%1\": %2").arg(caption, narrower(header->sectionSize(c), needs)));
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
