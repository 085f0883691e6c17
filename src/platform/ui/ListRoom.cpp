#include "ListRoom.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

#include "LayoutMetrics.h"

namespace ListRoom {

int Width(const QAbstractItemView* view)
{
    if (!view) return 0;
    int columns = 0;
    const QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<const QTableView*>(view)) header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<const QTreeView*>(view)) header = tree->header();
    if (header) {
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)) columns += header->sectionSize(c);
    } else {
        columns = view->sizeHintForColumn(0);
    }
    const int frame = 2 * view->frameWidth();
    const QScrollBar* bar = view->verticalScrollBar();
    return columns + frame + (bar ? bar->sizeHint().width() : 0);
}

void KeepColumns(QAbstractItemView* view)
{
    if (view) view->setMinimumWidth(std::max(view->minimumWidth(), Width(view)));
}

void KeepRows(QAbstractItemView* view, int rows)
{
    if (view) view->setMinimumHeight(std::max(view->minimumHeight(), LayoutMetrics::ListHeight(view, rows)));
}

void KeepWhole(QAbstractItemView* view, int rows)
{
    KeepColumns(view);
    KeepRows(view, rows);
}

void KeepLines(QPlainTextEdit* text, int lines)
{
    if (!text) return;
    const int margins = 2 * (text->frameWidth() + int(text->document()->documentMargin()));
    const int height = lines * text->fontMetrics().lineSpacing() + margins;
    text->setMinimumHeight(std::max(text->minimumHeight(), height));
}

}  // namespace ListRoom
