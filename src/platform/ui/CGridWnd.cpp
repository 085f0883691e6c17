/*
 * Implements an editable grid on a Qt table view: a model holds the cells as text, a delegate
 * opens and reads an editor suited to each cell's kind, and the view spreads its columns by
 * weight. Public calls use grid coordinates, where row 1 is model row 0 and column 0 is the label
 * column. Values are stored in a locale-independent form and turned into the locale's form just
 * for display and editing. The delegate remembers the open editor, so a value can be committed
 * before it is read or before a batch starts. Create must run before cell contents can be set; the
 * row and column counts and the weights may be set earlier.
 */
#include "CGridWnd.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "DateTimeField.h"
#include "LayoutMetrics.h"
#include "PromptService.h"

const char* const CGridWnd::kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

namespace {

QString Q(const QELString& s) { return QString::fromStdString(s); }
QELString S(const QString& s) { return s.toStdString(); }

const char* const kKindProperty = "gridCellKind";

struct GridCell {
    QString text;
    QString tooltip;
    GridCellKind kind = GridCellKind::Default;
    QStringList choices;
    QIcon picture;
};

// Rows of cells; column 0 holds the labels. While batching, changes are
// made without signals inside one reset.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A valid parent means a child of a cell, and a table has none, so the answer is 0 as Qt
    // expects of flat models.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_cols + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const GridCell* c = Cell(index);
        if (!c) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return c->text;
        case Qt::ToolTipRole: return c->tooltip.isEmpty() ? QVariant() : QVariant(c->tooltip);
        case Qt::DecorationRole: return c->picture.isNull() ? QVariant() : QVariant(c->picture);
        case Qt::BackgroundRole:
            // Labels are painted in the palette's button colour so that they look like a header.
            return index.column() == 0 ? QVariant(QApplication::palette().button()) : QVariant();
        default: return {};
        }
    }
    // The path taken by committed edits. The text is stored as given; turning it into the fixed
    // form is the delegate's job in setModelData.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        GridCell* c = Cell(index);
        if (!c || role != Qt::EditRole) return false;
        c->text = value.toString();
        Changed(index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const GridCell* c = Cell(index);
        if (!c) return Qt::NoItemFlags;
        // Labels are enabled but neither selectable nor editable, which also makes the view refuse
        // to open an editor on them.
        if (index.column() == 0) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c->kind != GridCellKind::PictureButton) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(m_headers.size()))
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Grid coordinates: row 1.. is model row 0..
    GridCell* At(int row, int col) {
        // The one bounds check the cell accessors rely on: rows run from 1 to the row count and
        // columns from 0 to m_cols, so header row 0 yields null. The pointer goes into a vector
        // and must not be kept across Resize.
        if (row < 1 || row > static_cast<int>(m_rows.size()) || col < 0 || col > m_cols) return nullptr;
        return &m_rows[row - 1][col];
    }
    const GridCell* At(int row, int col) const { return const_cast<GridModel*>(this)->At(row, col); }
    void Changed(int row, int col) { Changed(index(row - 1, col)); }
    void Changed(const QModelIndex& i) {
        if (!m_batching) emit dataChanged(i, i);
    }

    // Cells inside the new shape keep their contents, those outside are lost, and new ones start
    // as empty Default cells. During a batch a reset is already open, so no second one is begun
    // here.
    void Resize(int rows, int cols) {
        if (!m_batching) beginResetModel();
        m_cols = std::max(0, cols);
        m_rows.resize(static_cast<size_t>(std::max(0, rows)));
        // Rows just added are still empty vectors, and At indexes them without a further check, so
        // each row is brought to the label column plus m_cols cells.
        for (auto& r : m_rows) r.resize(static_cast<size_t>(m_cols + 1));
        m_headers.resize(static_cast<size_t>(m_cols + 1));
        if (!m_batching) endResetModel();
    }
    void SetHeader(int col, const QString& text) {
        if (col < 0) return;
        // A header may be set beyond the present columns. With one column, setting header 3 grows
        // the list to 4 entries; a following Resize to 3 columns keeps it, while one to 2 columns
        // cuts it off.
        if (col >= static_cast<int>(m_headers.size())) m_headers.resize(static_cast<size_t>(col + 1));
        m_headers[col] = text;
        if (!m_batching) emit headerDataChanged(Qt::Horizontal, col, col);
    }
    QString Header(int col) const {
        return col >= 0 && col < static_cast<int>(m_headers.size()) ? m_headers[col] : QString();
    }
    int Rows() const { return static_cast<int>(m_rows.size()); }
    int Cols() const { return m_cols; }

    bool Batching() const { return m_batching; }
    // Opens a reset that stays open until EndBatch. Resets must not nest, so LockUpdate checks
    // Batching before calling either of the two.
    void BeginBatch() {
        beginResetModel();
        m_batching = true;
    }
    void EndBatch() {
        // Cleared before the reset ends, so that changes made in answer to the reset signal are
        // announced again in the normal way.
        m_batching = false;
        endResetModel();
    }

private:
    // Turns a model index into grid coordinates: model row 0 becomes grid row 1, while columns are
    // the same in both.
    GridCell* Cell(const QModelIndex& i) { return i.isValid() ? At(i.row() + 1, i.column()) : nullptr; }
    const GridCell* Cell(const QModelIndex& i) const { return i.isValid() ? At(i.row() + 1, i.column()) : nullptr; }

    std::vector<std::vector<GridCell>> m_rows;
    std::vector<QString> m_headers{QString()};
    int m_cols = 0;
    bool m_batching = false;
};

// The cast holds only for indexes made by GridModel itself, so no proxy model may be put between
// it and the view. An invalid index has no model and counts as Default.
GridCellKind KindOf(const QModelIndex& index) {
    auto* model = static_cast<const GridModel*>(index.model());
    const GridCell* c = model ? model->At(index.row() + 1, index.column()) : nullptr;
    return c ? c->kind : GridCellKind::Default;
}

// Turns an amount typed in the locale's form into the stored form: with a German locale "1.234,5"
// becomes "1234.5". Blank input is accepted and gives an empty value; on failure value is left
// untouched.
bool ParseAmount(const QString& shown, QString& value) {
    if (shown.trimmed().isEmpty()) {
        value.clear();
        return true;
    }
    bool ok = false;
    double v = QLocale().toDouble(shown.trimmed(), &ok);
    if (ok) value = QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
    return ok;
}

// The way back from ParseAmount: "1234.5" is shown as "1.234,5" with a German locale. Text that
// isn't a number, the empty text included, comes back unchanged.
QString ShownAmount(const QString& value) {
    bool ok = false;
    double v = QLocale::c().toDouble(value, &ok);
    return ok ? QLocale().toString(v, 'f', QLocale::FloatingPointShortest) : value;
}

// One editor per cell kind; remembers the editor that is open so that the
// grid can commit it before values are read.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const GridCellKind kind = KindOf(index);
        QWidget* e = nullptr;
        switch (kind) {
        case GridCellKind::PictureButton: return nullptr;
        case GridCellKind::ComboList: {
            auto* combo = new QComboBox(parent);
            auto* model = static_cast<const GridModel*>(index.model());
            // The list is copied when the editor opens, so choices changed later show only in the
            // next editor.
            combo->addItems(model->At(index.row() + 1, index.column())->choices);
            e = combo;
            break;
        }
        case GridCellKind::DateTime: {
            auto* dt = new DateTimeField(QLocale().dateTimeFormat(QLocale::ShortFormat), parent);
            dt->setCalendarPopup(true);
            e = dt;
            break;
        }
        case GridCellKind::Currency: {
            auto* edit = new QLineEdit(parent);
            auto* v = new QDoubleValidator(edit);
            v->setLocale(QLocale());
            v->setNotation(QDoubleValidator::StandardNotation);
            // Standard notation and four decimals limit what counts as acceptable input;
            // setModelData and EditCell both ask the line edit for that verdict.
            v->setDecimals(4);
            edit->setValidator(v);
            e = edit;
            break;
        }
        case GridCellKind::Edit:
        case GridCellKind::Default: e = new QLineEdit(parent); break;
        }
        (void)option;
        e->setProperty(kKindProperty, static_cast<int>(kind));
        // Remembered so that CommitEdit can find the editor without asking the view. The
        // persistent index follows its cell and turns invalid when the model is reset.
        m_editor = e;
        m_editing = index;
        return e;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Only the remembered editor is forgotten; if a newer one has already taken its place, the
        // late destruction of the old one must not clear it.
        if (editor == m_editor) {
            m_editor = nullptr;
            m_editing = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A text that isn't among the choices gives index -1, so the combo opens with nothing
            // selected. setModelData then leaves the cell alone unless an item is picked.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        } else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
            QDateTime when = QDateTime::fromString(text, CGridWnd::kDateTimeFormat);
            // An empty or unreadable date starts at the current day and full hour, for example
            // 14:00 when it is 14:37.
            if (!when.isValid()) when = QDateTime(QDate::currentDate(), QTime(QTime::currentTime().hour(), 0));
            // A wall-clock time, as the field keeps it.
            dt->setDateTime(QDateTime(when.date(), when.time(), Qt::UTC));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(KindOf(index) == GridCellKind::Currency ? ShownAmount(text) : text);
        }
    }

    // Reads the editor back into the stored form. Each early return leaves the cell's old value in
    // place, which is how refused or unfinished input is dropped.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString value;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() < 0) return;
            value = combo->currentText();
        } else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
            // An entry the field refused leaves the cell as it was.
            if (!DateTimeField::Holds(dt)) return;
            value = dt->dateTime().toString(CGridWnd::kDateTimeFormat);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (KindOf(index) == GridCellKind::Currency) {
                // The validator doesn't count a blank field as acceptable, so blank is let through
                // here on its own; ParseAmount then turns it into an empty value, which lets an
                // amount be cleared.
                if (!edit->hasAcceptableInput() && !edit->text().trimmed().isEmpty()) return;
                if (!ParseAmount(edit->text(), value)) return;
            } else {
                value = edit->text();
            }
        } else {
            return;
        }
        model->setData(index, value, Qt::EditRole);
    }

    // Changes only the painted text: the model keeps the fixed form. A date that can't be parsed
    // is shown just as it is stored.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const GridCellKind kind = KindOf(index);
        const QString text = index.data(Qt::EditRole).toString();
        if (kind == GridCellKind::DateTime) {
            QDateTime when = QDateTime::fromString(text, CGridWnd::kDateTimeFormat);
            if (when.isValid()) option->text = QLocale().toString(when, QLocale::ShortFormat);
        } else if (kind == GridCellKind::Currency && !text.isEmpty()) {
            option->text = ShownAmount(text);
        }
    }

    QWidget* OpenEditor() const { return m_editor; }
    QModelIndex EditingIndex() const { return m_editing; }

private:
    // Mutable because Qt declares createEditor and destroyEditor const. The QPointer becomes null
    // by itself if the editor is deleted by other means.
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editing;
};

// The view: spreads the columns by their weights on every resize.
class GridView : public QTableView {
public:
    using QTableView::QTableView;
    // Set by Create to re-spread the columns and emptied by the grid's destructor, since a parent
    // widget can keep the view alive longer than the grid object.
    std::function<void()> onResize;
    // AllEditTriggers forces editing whatever triggers the view was given; the cell's flags still
    // decide whether it can be edited at all.
    bool OpenEditorAt(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }
    // Never less than room for the header and three rows.
    QSize minimumSizeHint() const override {
        QSize size = QTableView::minimumSizeHint();
        size.setHeight(std::max(size.height(), LayoutMetrics::ListHeight(this)));
        return size;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        if (onResize) onResize();
    }
    // A date cell whose field holds an entry it refused stays open with the
    // entry until it is corrected: Tab, Enter, leaving the cell or going to
    // another would close it and leave the cell at its old value, so they
    // beep instead. Escape drops the entry, as it drops any edit.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // Returning without the base call keeps the editor alive. Escape arrives with the
        // RevertModelCache hint and so gets past this check.
        if (!DateTimeField::Holds(editor) && hint != QAbstractItemDelegate::RevertModelCache) {
            PromptService::MessageBeep(MB_OK);
            return;
        }
        QTableView::closeEditor(editor, hint);
    }
};

}  // namespace

struct CGridWnd::Impl {
    QPointer<GridView> view;
    // Model and delegate are children of the view, which deletes them; both are null until Create
    // has run.
    GridModel* model = nullptr;
    GridDelegate* delegate = nullptr;
    std::vector<int> weights;
    QMetaObject::Connection clicked;
    // Cleared by ClickCell and set by the clicked handler, which tells ClickCell whether a picture
    // button answered.
    bool lastClickReported = false;
    // Kept until a view exists.
    int rows = 0, cols = 1;

    // Shares the viewport width out by weight, the first weight being the label column's. With a
    // width of 401 and weights 1, 1, 2 the columns get 100, 100 and 200: the last takes what
    // rounding left over, less one pixel. Negative weights count as zero, and if no weight is
    // positive the widths stay as they are.
    void Spread() {
        if (!view || weights.empty()) return;
        long sum = 0;
        for (int w : weights) sum += std::max(0, w);
        if (sum <= 0) return;
        const int width = view->viewport()->width();
        int used = 0;
        const int n = static_cast<int>(weights.size());
        for (int i = 0; i < n; ++i) {
            int w = i + 1 < n ? static_cast<int>(long(width) * std::max(0, weights[i]) / sum) : width - used - 1;
            view->setColumnWidth(i, std::max(0, w));
            used += w;
        }
    }
};

CGridWnd::CGridWnd() : d(std::make_unique<Impl>()) {}

CGridWnd::~CGridWnd() {
    // The clicked handler captures this and the resize callback captures the Impl. Both are cut
    // here because the view may live on under its parent and would otherwise call into freed
    // memory.
    QObject::disconnect(d->clicked);
    if (d->view) d->view->onResize = nullptr;
}

QTableView* CGridWnd::Create(QWidget* parent) {
    // A second call ignores its parent and answers the existing view.
    if (d->view) return d->view;
    auto* view = new GridView(parent);
    d->model = new GridModel(view);
    // Applies the counts that were set before the view existed.
    d->model->Resize(d->rows, d->cols);
    d->delegate = new GridDelegate(view);
    view->setModel(d->model);
    view->setItemDelegate(d->delegate);
    view->verticalHeader()->hide();
    // Qt would otherwise stretch the last column itself and override the width Spread gives it.
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setHighlightSections(false);
    QFont headerFont = view->horizontalHeader()->font();
    headerFont.setBold(false);
    view->horizontalHeader()->setFont(headerFont);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view = view;
    Impl* impl = d.get();
    view->onResize = [impl] { impl->Spread(); };
    // Single clicks on picture cells are reported in grid coordinates; clicks on other kinds are
    // ignored here. The flag is set even when no onButtonClicked handler is installed.
    d->clicked = QObject::connect(view, &QAbstractItemView::clicked, view, [this](const QModelIndex& index) {
        const GridCell* c = d->model->At(index.row() + 1, index.column());
        if (!c || c->kind != GridCellKind::PictureButton) return;
        d->lastClickReported = true;
        if (onButtonClicked) onButtonClicked(index.row() + 1, index.column());
    });
    Attach(view, parent == nullptr);
    return view;
}

BOOL CGridWnd::ReplaceDlgItem(int id, CWnd* parent) {
    QWidget* item = parent ? parent->GetDlgItem(id) : nullptr;
    // Also refused when the grid already has a view, since Create would then hand back that view
    // with its old parent.
    if (!item || d->view) return FALSE;
    QWidget* holder = item->parentWidget();
    QTableView* view = Create(holder);
    // Place and style are read while the item is still untouched, before it is hidden and gives up
    // its id.
    const QRect place = item->geometry();
    const DWORD style = StyleOf(item);
    bool placed = false;
    // The item may sit in a layout nested inside the holder's, so the layouts are searched from an
    // explicit stack until one contains it directly.
    std::vector<QLayout*> pending;
    if (holder && holder->layout()) pending.push_back(holder->layout());
    while (!pending.empty() && !placed) {
        QLayout* l = pending.back();
        pending.pop_back();
        if (l->indexOf(item) >= 0) {
            // replaceWidget hands back the old layout item, which the caller then owns, hence the
            // delete. The search is limited to direct children because the loop does the
            // descending itself.
            delete l->replaceWidget(item, view, Qt::FindDirectChildrenOnly);
            placed = true;
            break;
        }
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* inner = l->itemAt(i)->layout()) pending.push_back(inner);
    }
    // Without a layout nothing positions the view, so it takes over the item's rectangle.
    if (!placed) view->setGeometry(place);
    // The width the control was given; its least height is the grid's own
    // (room for its header and three rows as tall as they are drawn).
    view->setMinimumWidth(item->minimumWidth());
    item->hide();
    // deleteLater removes the item only once control returns to the event loop. Until then it
    // would share its id with the new view, so the id is taken away first.
    SetControlId(item, 0);
    item->deleteLater();
    parent->AddControl(view, id, style);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    view->show();
    return TRUE;
}

QTableView* CGridWnd::View() const { return d->view; }
QAbstractItemModel* CGridWnd::Model() const { return d->model; }

void CGridWnd::SetRowCount(int rows) {
    d->rows = std::max(0, rows);
    if (d->model) d->model->Resize(d->rows, d->cols);
    // Its least height follows the height of its rows.
    if (QWidget* view = View()) view->updateGeometry();
}
int CGridWnd::GetRowCount() const { return d->model ? d->model->Rows() : d->rows; }

void CGridWnd::SetColCount(int cols) {
    d->cols = std::max(0, cols);
    if (d->model) d->model->Resize(d->rows, d->cols);
    // A model reset can give the header new sections with default widths, so the weights are
    // applied again.
    d->Spread();
}
int CGridWnd::GetColCount() const { return d->model ? d->model->Cols() : d->cols; }

void CGridWnd::SetColumnWeights(std::vector<int> weights) {
    d->weights = std::move(weights);
    d->Spread();
}

int CGridWnd::GetColumnWidth(int col) const { return d->view ? d->view->columnWidth(col) : 0; }

// Unlike the counts, header texts and cell contents aren't kept for later: without a model the
// setters do nothing and the getters answer empty or default values.
void CGridWnd::SetHeaderText(int col, const QELString& text) {
    if (d->model) d->model->SetHeader(col, Q(text));
}
QELString CGridWnd::GetHeaderText(int col) const { return d->model ? S(d->model->Header(col)) : QELString(); }

void CGridWnd::SetRowLabel(int row, const QELString& text) {
    if (GridCell* c = d->model ? d->model->At(row, 0) : nullptr) {
        c->text = Q(text);
        d->model->Changed(row, 0);
    }
}
QELString CGridWnd::GetRowLabel(int row) const {
    const GridCell* c = d->model ? d->model->At(row, 0) : nullptr;
    return c ? S(c->text) : QELString();
}

// Column 0 is refused because labels have no kind. The cell's text is kept and isn't checked
// against the new kind or its choices.
void CGridWnd::SetCellKind(int row, int col, GridCellKind kind, const QELString& choices) {
    GridCell* c = col >= 1 && d->model ? d->model->At(row, col) : nullptr;
    if (!c) return;
    c->kind = kind;
    // The choices "Yes\nNo" give two items; any kind other than ComboList drops an earlier list.
    c->choices = kind == GridCellKind::ComboList ? Q(choices).split('\n') : QStringList();
    d->model->Changed(row, col);
}
GridCellKind CGridWnd::GetCellKind(int row, int col) const {
    const GridCell* c = d->model ? d->model->At(row, col) : nullptr;
    return c ? c->kind : GridCellKind::Default;
}

void CGridWnd::SetCellPicture(int row, int col, const QIcon& picture) {
    if (GridCell* c = col >= 1 && d->model ? d->model->At(row, col) : nullptr) {
        c->picture = picture;
        d->model->Changed(row, col);
    }
}

void CGridWnd::SetTooltip(int row, int col, const QELString& text) {
    if (GridCell* c = d->model ? d->model->At(row, col) : nullptr) {
        c->tooltip = Q(text);
        d->model->Changed(row, col);
    }
}
QELString CGridWnd::GetTooltip(int row, int col) const {
    const GridCell* c = d->model ? d->model->At(row, col) : nullptr;
    return c ? S(c->tooltip) : QELString();
}

// The text isn't checked against the cell's kind, so callers must pass dates and amounts in the
// fixed form themselves. Column 0 is refused; labels go through SetRowLabel.
void CGridWnd::SetValue(int row, int col, const QELString& text) {
    if (GridCell* c = col >= 1 && d->model ? d->model->At(row, col) : nullptr) {
        c->text = Q(text);
        d->model->Changed(row, col);
    }
}

// Not const, because the commit may change the cell. Column 0 answers the row's label.
QELString CGridWnd::GetValue(int row, int col) {
    CommitEdit();
    const GridCell* c = d->model ? d->model->At(row, col) : nullptr;
    return c ? S(c->text) : QELString();
}

// Writes through the delegate but leaves the editor open. True means that an editor was open, not
// that its entry was accepted: setModelData may have refused it.
bool CGridWnd::CommitEdit() {
    if (!d->delegate) return false;
    QWidget* editor = d->delegate->OpenEditor();
    QModelIndex index = d->delegate->EditingIndex();
    if (!editor || !index.isValid()) return false;
    d->delegate->setModelData(editor, d->model, index);
    return true;
}

BOOL CGridWnd::LockUpdate(BOOL lock) {
    if (!d->model) return FALSE;
    // The former state is returned so that callers can nest: an inner caller that got TRUE passes
    // it back at its end, and the batch stays open for the outer one.
    const BOOL was = d->model->Batching();
    if (lock && !was) {
        // Must come before BeginBatch: the reset invalidates the remembered index, and what the
        // operator had typed could no longer be written to its cell.
        CommitEdit();
        d->model->BeginBatch();
        if (d->view) d->view->setUpdatesEnabled(false);
    } else if (!lock && was) {
        // The reset ends while painting is still off, so the repaint that follows sees the
        // finished contents.
        d->model->EndBatch();
        if (d->view) {
            d->view->setUpdatesEnabled(true);
            // The column count may have changed during the batch, and the view learns of that only
            // through the reset just ended.
            d->Spread();
        }
    }
    return was;
}
BOOL CGridWnd::IsUpdateLocked() const { return d->model && d->model->Batching(); }

QWidget* CGridWnd::OpenEditor(int row, int col) {
    if (!d->view || !d->model->At(row, col)) return nullptr;
    QModelIndex index = d->model->index(row - 1, col);
    d->view->setCurrentIndex(index);
    if (!d->view->OpenEditorAt(index)) return nullptr;
    QWidget* e = d->delegate->OpenEditor();
    // Answers the editor only if it belongs to the requested cell, never one remembered for
    // another.
    return d->delegate->EditingIndex() == index ? e : nullptr;
}

// The form of the text depends on the editor: an exact item for a combo, kDateTimeFormat for a
// date, the locale's form for an amount.
bool CGridWnd::EditCell(int row, int col, const QELString& text) {
    QWidget* e = OpenEditor(row, col);
    if (!e) return false;
    const QString t = Q(text);
    bool ok = true;
    if (auto* combo = qobject_cast<QComboBox*>(e)) {
        int i = combo->findText(t, Qt::MatchExactly);
        ok = i >= 0;
        if (ok) combo->setCurrentIndex(i);
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(e)) {
        QDateTime when = QDateTime::fromString(t, kDateTimeFormat);
        ok = when.isValid();
        if (ok) dt->setDateTime(QDateTime(when.date(), when.time(), Qt::UTC));
    } else if (auto* edit = qobject_cast<QLineEdit*>(e)) {
        edit->setText(t);
        // Blank text passes here for the same reason as in setModelData: it clears the cell.
        ok = edit->hasAcceptableInput() || t.trimmed().isEmpty();
    }
    if (ok) CommitEdit();
    // Sent after a refusal too, so that the view is asked to close the editor in both cases. The
    // signal itself commits nothing.
    emit d->delegate->closeEditor(e, QAbstractItemDelegate::NoHint);
    return ok;
}

bool CGridWnd::ClickCell(int row, int col) {
    if (!d->view || !d->model->At(row, col)) return false;
    QModelIndex index = d->model->index(row - 1, col);
    // A cell scrolled out of sight has its centre outside the viewport, so it is brought into view
    // before its rectangle is taken.
    d->view->scrollTo(index);
    const QRect r = d->view->visualRect(index);
    if (r.isEmpty()) return false;
    QWidget* port = d->view->viewport();
    const QPointF at = r.center();
    const QPointF global = port->mapToGlobal(at);
    d->lastClickReported = false;
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the clicked handler has run by the time the flag is read
    // below. The events go to the viewport, where an item view takes its mouse input.
    QApplication::sendEvent(port, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
    return d->lastClickReported;
}
