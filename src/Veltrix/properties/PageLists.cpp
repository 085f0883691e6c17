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
        return true;
    }

private:
    QTableView& m_view;
    CQELListCtrl& m_list;
    int m_column;
};

// Sizes the column to the room its list's viewport leaves it.
class FillingColumn : public QObject {
public:
    FillingColumn(QTableView& view, int column)
        : QObject(view.viewport()), m_view(view), m_column(column),
          m_least(view.horizontalHeader()->sectionSize(column))
    {
        view.viewport()->installEventFilter(this);
        QObject::connect(view.horizontalHeader(), &QHeaderView::sectionResized, this,
                         [this](int section) {
                             if (section != m_column) Fit();
                         });
        Fit();
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) Fit();
        return false;
    }

private:
    void Fit()
    {
        QHeaderView* header = m_view.horizontalHeader();
        int others = 0;
        for (int s = 0; s < header->count(); ++s)
            if (s != m_column && !header->isSectionHidden(s)) others += header->sectionSize(s);
        const int wanted = std::max(m_least, m_view.viewport()->width() - others);
        if (header->sectionSize(m_column) != wanted) header->resizeSection(m_column, wanted);
    }

    QTableView& m_view;
    int m_column;
    int m_least;
};

}  // namespace

bool PlacePageList(CWnd& page, CQELListCtrl& list, int id, DWORD style)
{
    QWidget* placeholder = page.GetDlgItem(id);
    if (!placeholder || !placeholder->parentWidget()) return false;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(style, &holder, UINT(id));
    holder.Detach();
    if (!made || !CWnd::ReplaceControl(placeholder, list.GetWidget())) return false;
    list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return true;
}

void ShowRowTextAsTip(CQELListCtrl& list, int column)
{
    if (QTableView* view = list.GetView()) new RowTextTips(*view, list, column);
}

void FillListWidth(CQELListCtrl& list, int column)
{
    if (QTableView* view = list.GetView()) new FillingColumn(*view, column);
}
