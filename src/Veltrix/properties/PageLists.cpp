/*
 * Puts a real list control where a page's template has a placeholder, and can give its rows
 * tooltips. PlacePageList has to come first, since ShowRowTextAsTip does nothing while the list
 * has no view.
 */
#include "PageLists.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QSizePolicy>
#include <QTableView>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace {

// Answers the list's tooltip requests with the text of the row's cell.
class RowTextTips : public QObject {
public:
    // As a child of the viewport the filter is deleted with it. It keeps only a reference to the
    // list, which therefore has to live as long.
    RowTextTips(QTableView& view, CQELListCtrl& list, int column)
        : QObject(view.viewport()), m_view(view), m_list(list), m_column(column)
    {
        view.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = m_view.indexAt(help->pos());
        const QELString text = at.isValid() ? m_list.GetItemText(at.row(), m_column) : QELString();
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QString::fromStdString(text), m_view.viewport());
        // True ends the event here, so the view's own tooltip handling cannot put up another text.
        return true;
    }

private:
    QTableView& m_view;
    CQELListCtrl& m_list;
    int m_column;
};

}  // namespace

bool PlacePageList(CWnd& page, CQELListCtrl& list, int id, DWORD style)
{
    QWidget* placeholder = page.GetDlgItem(id);
    if (!placeholder || !placeholder->parentWidget()) return false;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(style, &holder, UINT(id));
    // The holder only borrows the parent widget, so it gives it back before going out of scope,
    // also when Create failed.
    holder.Detach();
    if (!made || !CWnd::ReplaceControl(placeholder, list.GetWidget())) return false;
    list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return true;
}

void ShowRowTextAsTip(CQELListCtrl& list, int column)
{
    if (QTableView* view = list.GetView()) new RowTextTips(*view, list, column);
}
