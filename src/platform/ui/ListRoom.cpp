#include "ListRoom.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QTimer>
#include <QWindow>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <map>

#include "LayoutMetrics.h"

namespace ListRoom {

namespace {

const QHeaderView* HeaderOf(const QAbstractItemView* view)
{
    if (auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
    if (auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
    return nullptr;
}

// What a list spends beside its columns: its frame and a vertical scroll bar.
int Beside(const QAbstractItemView* view)
{
    const QScrollBar* bar = view->verticalScrollBar();
    return 2 * view->frameWidth() + (bar ? bar->sizeHint().width() : 0);
}

}  // namespace

int Width(const QAbstractItemView* view)
{
    if (!view) return 0;
    int columns = 0;
    if (const QHeaderView* header = HeaderOf(view)) {
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)) columns += header->sectionSize(c);
    } else {
        columns = view->sizeHintForColumn(0);
    }
    return columns + Beside(view);
}

void KeepColumns(QAbstractItemView* view)
{
    if (view) view->setMinimumWidth(std::max(view->minimumWidth(), Width(view)));
}

namespace {

// The window is on its screen (not merely being shown: a window's lists
// are shown before the window itself is).
bool OnScreen(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle && handle->isVisible();
}

// Keeps a report list's columns whole in its window (see ShareColumns).
class ColumnRoom : public QObject {
public:
    ColumnRoom(QAbstractItemView* view, QHeaderView* header)
        : QObject(view), m_view(view), m_header(header), m_viewObject(view), m_viewport(view->viewport()),
          m_headerViewport(header->viewport())
    {
        setObjectName("ListRoom::ColumnRoom");
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        header->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (m_sharing) return;
            // Sized while the user holds a button on the header (a drag, or
            // a double click on a divider): the user sizes the columns from
            // now on, the list no more. A click that sorts sizes nothing.
            if (m_pressed) m_userSized = true;
            m_natural[section] = size;
            Share();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { m_natural.clear(); });
    }

    static ColumnRoom* Of(QAbstractItemView* view)
    {
        return view ? view->findChild<ColumnRoom*>("ListRoom::ColumnRoom", Qt::FindDirectChildrenOnly) : nullptr;
    }

    std::function<void()> beforeRoom;
    std::function<int(int)> wholeWidth;
    int fill = -1;

    // Only the events asked for reach the view's members: the list's parts
    // also send events while the list goes.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        if (watched == m_viewObject && type == QEvent::Show) {
            QWidget* window = m_view->window();
            if (InDialog() && !OnScreen(window)) {
                if (beforeRoom) beforeRoom();
                AskRoom(window);
            }
            // Once the window is on its screen, at the size it took.
            QTimer::singleShot(0, this, [this] { Share(); });
        } else if (watched == m_viewport && type == QEvent::Resize) {
            Share();
        } else if (watched == m_headerViewport && type != QEvent::Show && type != QEvent::Resize) {
            m_pressed = type != QEvent::MouseButtonRelease;
        }
        return false;
    }

    // Each column's width from what the list (or the user) gave it: where
    // the list is narrower than that, the columns wider than their texts give
    // back what they have beyond them, the widest first, so that more of them
    // are whole; no text is cut for it.
    void Share()
    {
        if (m_sharing || m_userSized || (fill < 0 && !(InDialog() && OnScreen(m_view->window())))) return;
        const int room = m_view->viewport()->width();
        if (room <= 0) return;
        std::map<int, int> target;
        int columns = 0;
        for (int c = 0; c < m_header->count(); ++c) {
            if (m_header->isSectionHidden(c) || Natural(c) <= 0) continue;
            target[c] = Natural(c);
            columns += Natural(c);
        }
        if (fill >= 0 && !target.count(fill)) return;
        int need = columns - room;
        if (need > 0) {
            std::vector<std::pair<int, int>> spare;  // (what a column has beyond its text, column)
            for (const auto& [c, width] : target)
                if (const int beyond = width - std::max(Least(c), Whole(c)); beyond > 0) spare.emplace_back(beyond, c);
            std::sort(spare.rbegin(), spare.rend());
            for (const auto& [beyond, c] : spare) {
                const int given = std::min(beyond, need);
                target[c] -= given;
                need -= given;
                if (need <= 0) break;
            }
        }
        // The filling column gives what it has beyond its caption only where
        // that makes every column whole: in a list too narrow for that it
        // stays in sight, the others scroll. It takes what room is left.
        if (fill >= 0 && (need < 0 || need <= target[fill] - Least(fill))) target[fill] -= need;
        m_sharing = true;
        for (const auto& [c, width] : target) {
            m_natural.try_emplace(c, m_header->sectionSize(c));
            if (m_header->sectionSize(c) != width) m_header->resizeSection(c, width);
        }
        m_sharing = false;
    }

private:
    bool InDialog() const
    {
        const QWidget* window = m_view->window();
        return window != m_view && qobject_cast<const QDialog*>(window);
    }

    // The width of the column's caption.
    int Least(int c) const
    {
        const QAbstractItemModel* model = m_view->model();
        return LayoutMetrics::HeaderTextWidth(m_header, model ? model->headerData(c, Qt::Horizontal).toString() : QString());
    }

    // The width that shows the column's texts whole.
    int Whole(int c) const { return wholeWidth ? wholeWidth(c) : m_view->sizeHintForColumn(c); }

    // The width the column was given by the list (fitted to its rows) or
    // the user, before this shared it.
    int Natural(int c) const
    {
        const auto it = m_natural.find(c);
        return it != m_natural.end() ? it->second : m_header->sectionSize(c);
    }

    // The width the columns take, as far as the window grows on its screen
    // beside the list; the window is laid out for it before it shows.
    void AskRoom(QWidget* window)
    {
        int columns = 0;
        for (int c = 0; c < m_header->count(); ++c)
            if (!m_header->isSectionHidden(c)) columns += std::max(m_header->sectionSize(c), Natural(c));
        int wanted = columns + Beside(m_view);
        if (const QSize most = LayoutMetrics::MostSize(window, window->parentWidget()); most.isValid()) {
            const int beside = std::max(0, window->width() - m_view->width());
            wanted = std::min(wanted, std::max(most.width() - beside, 0));
        }
        if (wanted <= m_view->minimumWidth()) return;
        m_view->setMinimumWidth(wanted);
        for (QWidget* w = m_view; w && w != window; w = w->parentWidget()) w->updateGeometry();
        if (QLayout* layout = window->layout()) layout->activate();
    }

    QAbstractItemView* m_view;  // its parent
    QHeaderView* m_header;
    const QObject* m_viewObject;
    const QObject* m_viewport;
    const QObject* m_headerViewport;
    std::map<int, int> m_natural;
    bool m_sharing = false;
    bool m_userSized = false;
    bool m_pressed = false;  // a mouse button held on the header
};

ColumnRoom* Room(QAbstractItemView* view)
{
    if (ColumnRoom* room = ColumnRoom::Of(view)) return room;
    auto* header = const_cast<QHeaderView*>(HeaderOf(view));
    return header ? new ColumnRoom(view, header) : nullptr;
}

}  // namespace

void ShareColumns(QAbstractItemView* view, std::function<void()> beforeRoom, std::function<int(int)> wholeWidth)
{
    if (ColumnRoom* room = Room(view)) {
        room->beforeRoom = std::move(beforeRoom);
        room->wholeWidth = std::move(wholeWidth);
    }
}

void FillColumn(QAbstractItemView* view, int column)
{
    if (ColumnRoom* room = Room(view)) {
        room->fill = column;
        room->Share();
    }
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
