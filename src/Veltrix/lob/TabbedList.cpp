/*
 * Draws and reads list entries made of two texts joined by a tab. The delegate paints both parts
 * itself and widens the line to fit them, while the text helpers split an entry at its first tab.
 * Filling a business type list puts the type code after the tab, so TextAfterTab gets it back from
 * a selected entry.
 */
#include "TabbedList.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <set>

#include "ListRoom.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELMetaRows.h"

namespace {

// Paint and sizeHint must compute the stop the same way, or the second column would be cut off.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QObject* parent, int dialogUnits) : QStyledItemDelegate(parent), m_units(dialogUnits) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const int tab = text.indexOf('\t');
        if (tab < 0) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With its text emptied, the style draws just the line's background, selection and the
        // like; both columns are painted over that.
        opt.text.clear();
        const QWidget* w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        // With an average width of 6 pixels, 80 dialog units give 6 * 80 / 4 = 120 pixels.
        const int stop = opt.fontMetrics.averageCharWidth() * m_units / 4;
        QRect left = opt.rect.adjusted(3, 0, 0, 0);
        // The left text starts 3 pixels in and is 6 narrower than the stop, so it ends 3 pixels
        // before it; for a stop of 120 it gets 114. Longer text is elided, and a very small stop
        // gives width 0, not a negative one.
        left.setWidth(std::max(0, stop - 6));
        QRect right = opt.rect.adjusted(stop, 0, 0, 0);
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Normal, (opt.state & QStyle::State_Selected)
                                                                ? QPalette::HighlightedText
                                                                : QPalette::Text));
        // Comes after the selection colour, so a disabled line looks disabled even when selected.
        if (!(opt.state & QStyle::State_Enabled)) painter->setPen(opt.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(left, Qt::AlignVCenter | Qt::AlignLeft,
                          opt.fontMetrics.elidedText(text.left(tab), Qt::ElideRight, left.width()));
        painter->drawText(right, Qt::AlignVCenter | Qt::AlignLeft, text.mid(tab + 1));
        painter->restore();
    }

    // A line with a tab is as wide as its second column drawn at the stop.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const int tab = text.indexOf('\t');
        if (tab < 0) return size;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const int stop = opt.fontMetrics.averageCharWidth() * m_units / 4;
        // A stop at 120 and a second column 50 wide ask for at least 120 + 50 + 6 = 176 pixels.
        size.setWidth(std::max(size.width(), stop + opt.fontMetrics.horizontalAdvance(text.mid(tab + 1)) + kTextMargin));
        return size;
    }

private:
    // What the style leaves beside a line's text.
    static constexpr int kTextMargin = 6;

    int m_units;
};

}  // namespace

void SetListTabStop(QListWidget* list, int dialogUnits)
{
    // The list is the delegate's parent and deletes it, because setItemDelegate takes no
    // ownership.
    if (list) list->setItemDelegate(new TabStopDelegate(list, dialogUnits));
}

QELString TextAfterTab(const QELString& entry)
{
    const size_t tab = entry.find('\t');
    return tab == QELString::npos ? QELString() : QELString(entry.substr(tab + 1));
}

// Without a tab, find gives npos and substr then takes the whole entry.
QELString TextBeforeTab(const QELString& entry) { return entry.substr(0, entry.find('\t')); }

std::vector<QELString> SelectedEntries(const QListWidget* list)
{
    std::vector<QELString> texts;
    if (!list) return texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) texts.emplace_back(list->item(i)->text().toStdString());
    return texts;
}

void FillBusinessTypeList(QListWidget* list, bool description)
{
    // Gives null when there is no application or it is of another kind, and the list is then left
    // alone.
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!list || !model) return;
    QELLOBAppLock lock;
    std::set<QELString> listed;  // the model may list a type more than once
    for (const ObjType* type : model->businessObjTypeIterator()) {
        if (!type) continue;
        const QELString code = type->asString();
        // The insert comes last, so it runs just for codes not excluded by name; it fails for a
        // code seen before, which skips the repeat.
        if (code == "LOBC" || code == "BUSC" || !listed.insert(code).second) continue;
        const ObjClassRow* cls = model->objClass(code.c_str());
        if (!cls) continue;
        const QELString& first = description ? cls->descr : cls->label;
        const QELString& second = description ? cls->label : cls->descr;
        // Lines are added to what the list already holds; nothing is cleared here.
        const QELString text = (first.empty() ? second : first) + "\t" + code;
        list->addItem(QString::fromStdString(text));
    }
    // The codes at the tab stop stay inside the list.
    ListRoom::KeepWhole(list);
}

void ShowCommonEntries(QListWidget* list, const std::vector<QELString>& entries, const QELString& none)
{
    if (!list) return;
    list->clear();
    // Undoes the disabling left by an earlier call that had no entries.
    list->setEnabled(true);
    for (const QELString& e : entries) list->addItem(QString::fromStdString(e));
    if (entries.empty()) {
        list->addItem(QString::fromStdString(none));
        // Disabled so that the placeholder line cannot be picked by the user as if it were an
        // entry.
        list->setEnabled(false);
    }
}
