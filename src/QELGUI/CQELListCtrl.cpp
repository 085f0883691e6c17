/*
 * Keeps the rows and columns of a list control and shows them through a Qt table view and model.
 * Items hold their texts and a data value; when a Load fills the list, that value is the address
 * of the row's attribute container. Each column descriptor names the attribute a column shows, and
 * descriptors and header columns share one index. Every Load overload empties the list and passes
 * its objects through AddRow and AddCell, with redraw off so that the model is reset once at the
 * end. Fitting, painting and stepping then work on these items, and Create must come first for
 * anything that needs the view.
 */
#include "CQELListCtrl.h"

#include "LayoutMetrics.h"
#include "ListRoom.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "CalcStringEllipsis.h"
#include "ListCellText.h"
#include "ListCtrlMessages.h"
#include "ListCtrlTable.h"
#include "ListCtrlView.h"
#include "QELAbstractApp.h"
#include "QELAttributeContainerEx.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVIterator.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELVField.h"
#include "QtColor.h"

using namespace ListCtrlMessages;

namespace {

// Growth step of the width record, in columns.
constexpr int kWidthBlock = 64;
// Size in bytes including the closing zero, so a cell draws at most 499 bytes of its text.
constexpr int kCellTextBuffer = 500;

} // namespace

CQELListCtrl::CQELListCtrl()
{
    // The handlers are bound in the constructor, so they can run before Create; those that use the
    // view test for it themselves.
    AddMessageHandler(QELM_LC_SETNOTIFYWND, [this](WPARAM w, LPARAM l) { return OnSetNotifyWnd(w, l); });
    AddMessageHandler(QELM_LC_GETROWSTATUS, [this](WPARAM w, LPARAM l) { return OnGetRowStatus(w, l); });
    AddMessageHandler(QELM_LC_NEXTROW, [this](WPARAM w, LPARAM l) { return OnNextRow(w, l); });
    AddMessageHandler(QELM_LC_PREVROW, [this](WPARAM w, LPARAM l) { return OnPrevRow(w, l); });
    AddMessageHandler(QEL_LCN_UPDATEDHEADERWIDTH, [this](WPARAM w, LPARAM l) { return OnUpdateHeaderWidth(w, l); });
}

namespace {
// The rows a fit reads: those a first look sees, and more; a long list is
// not read through.
constexpr int kRowsMeasured = 200;

// The width the widest of the column's texts in rows first..last needs.
int WidestText(const CQELListCtrl& list, const QFont& font, int column, int first, int last)
{
    const QFontMetrics fm(font);
    // Stays 0 when last is below first, so an empty range asks for no width.
    int widest = 0;
    for (int item = first; item <= last; ++item)
        widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(list.DisplayText(item, column))) +
                                      LayoutMetrics::kCellPadding);
    return widest;
}

// The first-show fits waiting for their turn, by list (GUI thread only).
std::unordered_map<const CQELListCtrl*, QPointer<QObject>>& PendingFits()
{
    // A list has at most one entry here, because m_fitPending stops a second request until the
    // first has run.
    static std::unordered_map<const CQELListCtrl*, QPointer<QObject>> pending;
    return pending;
}
}  // namespace

CQELListCtrl::~CQELListCtrl()
{
    // A fit still waiting for its turn goes with the list.
    if (auto pending = PendingFits().find(this); pending != PendingFits().end()) {
        // The token is the context object of the queued call, so deleting it cancels the call,
        // which would otherwise use a destroyed list. If the view has already deleted the token,
        // the QPointer is null and the delete does nothing.
        delete pending->second.data();
        PendingFits().erase(pending);
    }
    // The view goes while this object can still answer it.
    if (QTableView* v = GetView()) {
        ListRoom::ShareColumns(v);  // its calls into this list go first
        // The model reads its cells from this list, so the view is parted from it before the items
        // and descriptors go.
        v->setModel(nullptr);
        DestroyWindow();
    }
    m_colDescs.clear();
    FreeOwnedContainers();
}

BOOL CQELListCtrl::Create(DWORD style, CWnd* parent, UINT id)
{
    // A list has one view for its life as a window; a second Create fails and leaves the first
    // view as it is.
    if (GetView())
        return FALSE;
    auto* view = new ListCtrlView(this, parent ? parent->GetWidget() : nullptr);
    m_model = new ListCtrlModel(this, view);
    view->setModel(m_model);
    // Font and colours start as the view's own. From here on PaintCell uses these members, so
    // later changes must go through SetListFont, SetTextColor and SetBkColor.
    m_font = view->font();
    m_textColor = ToColorRef(view->palette().color(QPalette::Text));
    m_bkColor = ToColorRef(view->palette().color(QPalette::Base));
    view->verticalHeader()->setDefaultSectionSize(RowHeight());
    Attach(view, true);
    SetStyleOf(view, style | LVS_REPORT);
    SetDlgCtrlID(static_cast<int>(id));
    QHeaderView* header = view->horizontalHeader();
    // In a dialog or sheet the columns are fitted to their rows as the
    // window first shows, and the list asks room for them, or shares what
    // it has by the widths its texts take.
    ListRoom::ShareColumns(
        view, [this] { FitColumnsAtFirstShow(); },
        [this](int column) { return RowsTextWidth(column, kRowsMeasured); });
    // These connections have the view as their context, so they end with it and cannot call into
    // the list afterwards.
    QObject::connect(header, &QHeaderView::sectionClicked, view, [this](int section) { OnColumnClick(section); });
    QObject::connect(header, &QHeaderView::sectionMoved, view, [this](int, int, int) { OnHeaderEndDrag(); });
    // Each load is measured anew once the list was emptied (another period,
    // another object): fitting only widens, and a width the user dragged stays.
    QObject::connect(m_model.data(), &QAbstractItemModel::modelReset, view, [this] {
        m_fitted = false;
        FitColumnsLater();
    });
    // Removing some rows keeps the fit; only a list that has become empty is measured again at its
    // next rows.
    QObject::connect(m_model.data(), &QAbstractItemModel::rowsRemoved, view, [this] {
        if (GetItemCount() == 0) m_fitted = false;
    });
    QObject::connect(m_model.data(), &QAbstractItemModel::rowsInserted, view, [this] { FitColumnsLater(); });
    // A cell that changes once the columns were fitted (an object renamed
    // while the list shows it) widens its column as the fit would have.
    QObject::connect(m_model.data(), &QAbstractItemModel::dataChanged, view,
                     [this](const QModelIndex& from, const QModelIndex& to) {
                         QTableView* v = GetView();
                         // Before the first fit there is nothing to correct, since the fit will
                         // read the new text anyway. Rows past the measured range did not count
                         // for the fit and do not count here either.
                         if (!v || !m_fitted || m_widthsKept || !from.isValid() || from.row() >= kRowsMeasured) return;
                         // The range is cut to measured and existing rows: a change of rows 150 to
                         // 400 in a list of 300 reads rows 150 to 199.
                         const int last = std::min({to.row(), kRowsMeasured - 1, GetItemCount() - 1});
                         const int most = LayoutMetrics::MaxFittedColumnWidth(m_font);
                         const FitRead reading(*this);
                         for (int c = 0; c < GetHeaderItemCount(); ++c) {
                             if (v->horizontalHeader()->isSectionHidden(c) || GetColumnWidth(c) <= 0) continue;
                             const int wanted = std::min(WidestText(*this, m_font, c, from.row(), last), most);
                             // Widens and never narrows, so a shorter new text leaves the column
                             // as it is.
                             if (wanted > GetColumnWidth(c)) SetColumnWidth(c, wanted);
                         }
                     });
    // Runs for widths set by the program as well as by the user, which keeps the width record in
    // step with the header. The pressed mouse button tells the two apart; once m_widthsKept is
    // set, the automatic fits stop.
    QObject::connect(header, &QHeaderView::sectionResized, view, [this, header](int section, int, int size) {
        // A column dragged wider or narrower by the user keeps what they chose.
        if (static_cast<ListCtrlHeaderView*>(header)->IsPressed())
            m_widthsKept = true;
        if (section >= 0 && section < GetColDescCount())
            SetColWidth(static_cast<unsigned>(section), size);
        if (QTableView* v = GetView())
            v->viewport()->update();
    });
    return TRUE;
}

ListCtrlModel* CQELListCtrl::Model() const { return m_model.data(); }

QTableView* CQELListCtrl::GetView() const { return qobject_cast<QTableView*>(m_pWidget.data()); }

// ---- columns ---------------------------------------------------------------

int CQELListCtrl::GetCurSel() const
{
    QTableView* v = GetView();
    if (!v || !v->selectionModel())
        return -1;
    // The current row is the one with the focus, which need not be selected: Step moves it without
    // selecting it.
    QModelIndex cur = v->selectionModel()->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

CQELListCtrl::ColDesc* CQELListCtrl::GetColDesc(int index) const
{
    if (index < 0 || index >= GetColDescCount())
        return nullptr;
    return m_colDescs[static_cast<size_t>(index)].get();
}

QELAttributeContainer* CQELListCtrl::AttributeContainer(int row) const
{
    // Row -1 stands for the current row. The item data is taken as a container address without a
    // check, so this may be used only on lists whose items were given container addresses or 0.
    if (row == -1)
        row = GetCurSel();
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<QELAttributeContainer*>(GetItemData(row));
}

int CQELListCtrl::AddColDesc(const char* caption, int width, unsigned long attrId, int hidden,
                             tagQELVARIANT_TYPE vType, int format, Formatter formatter, CCmdTarget* target)
{
    // The descriptor goes in before the header column, because SetColWidth refuses a column that
    // has no descriptor yet.
    m_colDescs.push_back(std::make_unique<ColDesc>(caption, width, attrId, hidden, vType, format, formatter, target));
    const int n = GetColDescCount();
    const int col = InsertColumn(n - 1, caption, width);
    // Recorded here as well as in the sectionResized handler, since Qt sends no such signal when
    // the section already has the wanted width.
    if (col >= 0)
        SetColWidth(static_cast<unsigned>(col), GetColumnWidth(col));
    return 1;
}

int CQELListCtrl::RemoveColDesc(int index, const char* caption, unsigned long attrId)
{
    // With no index, no caption and no attribute there is nothing to search by.
    if (index == -1 && !caption && attrId == 0)
        return -1;
    const int n = GetColDescCount();
    int found = -1;
    // A valid index wins over caption and attribute. An index out of range falls back to the
    // search, where the first column matching either the caption or the attribute is taken.
    if (index != -1 && index >= 0 && index < n) {
        found = index;
    } else {
        for (int i = 0; i < n && found < 0; ++i) {
            const ColDesc& d = *m_colDescs[static_cast<size_t>(i)];
            if ((caption && d.caption == caption) || (attrId != 0 && d.attrId == attrId))
                found = i;
        }
    }
    if (found < 0)
        return -1;
    SetRedraw(FALSE);
    // Descriptor and header column must go together, or every later column would be drawn with its
    // neighbour's descriptor.
    m_colDescs.erase(m_colDescs.begin() + found);
    DeleteColumn(found);
    // The record is indexed by column, so its entries after the removed one would belong to the
    // wrong columns. It is dropped and starts again from zeros at the next use.
    m_widthRecord.clear();
    m_hasWidthRecord = false;
    SetRedraw(TRUE);
    RedrawItems(0, GetItemCount());
    return found;
}

int CQELListCtrl::RemoveColDescs()
{
    if (m_colDescs.empty())
        return 0;
    m_colDescs.clear();
    m_widthRecord.clear();
    m_hasWidthRecord = false;
    // Removes all header columns, including any that were inserted without a descriptor. Deleting
    // column 0 each time works because the rest move down by one.
    for (int i = GetHeaderItemCount(); i > 0; --i)
        DeleteColumn(0);
    return 1;
}

int CQELListCtrl::Init(unsigned long flags, std::initializer_list<ColumnRecord> columns)
{
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    m_flags = flags;
    for (const ColumnRecord& r : columns) {
        // A record without a caption or with width -1 ends the list; records after it are ignored.
        // Columns that already exist stay, and the new ones are added behind them.
        if (!r.caption || r.width == -1)
            break;
        AddColDesc(r.caption, r.width, r.attrId, r.hidden, QELV_NONE, 0, nullptr, nullptr);
    }
    return 1;
}

// ---- rows ------------------------------------------------------------------

void CQELListCtrl::FreeOwnedContainers()
{
    // Items may still point at them: clear those pointers first.
    std::unordered_set<LPARAM> owned;
    owned.reserve(m_ownedContainers.size());
    // The address is taken as a QELAttributeContainer pointer because AddCell stored it as that
    // type; the address of the derived object could be a different number and would then match no
    // item.
    for (const auto& c : m_ownedContainers)
        owned.insert(reinterpret_cast<LPARAM>(static_cast<QELAttributeContainer*>(c.get())));
    for (Item& it : m_items)
        if (owned.count(it.data))
            it.data = 0;
    m_ownedContainers.clear();
}

int CQELListCtrl::Load(const char* linkType, ListCtrlTable* table, int atTop)
{
    // Without the application object or a successful link search the list keeps its present rows
    // and 0 is returned.
    if (!g_theQELAbstractApp)
        return 0;
    QELLinkV links(64);
    if (!g_theQELAbstractApp->findLinks(linkType, nullptr, nullptr, links))
        return 0;
    QELLinkVIterator li(links, ".*", nullptr, nullptr, 0, 0);
    // The object at the destination end of each link becomes a row.
    QELLinkVLOBObjIterator objects(li, QELLinkArg::DST);
    return Load(objects, table, atTop);
}

int CQELListCtrl::Load(QELLinkVAttribute& attribute, ListCtrlTable* table, int atTop)
{
    QELLinkVLOBObjIterator objects(attribute.iterator(), QELLinkArg::DST);
    return Load(objects, table, atTop);
}

int CQELListCtrl::Load(QELIterator& iterator, ListCtrlTable* table, int atTop)
{
    SetRedraw(FALSE);
    m_table = table;
    // The table goes first, as its cells were given pointers to fields of the containers behind
    // the old rows.
    if (table)
        table->ClearAndDestroy();
    DeleteAllItems();
    // Rows count only the objects that are shown, so table row i stays the
    // row of the i-th list row added.
    int row = 0;
    while (QELObject* obj = iterator()) {
        auto* container = dynamic_cast<QELAttributeContainer*>(obj);
        // Objects without attributes are passed over and take no row number: for a container,
        // another object and a container, the rows are 0 and 1.
        if (!container)
            continue;
        // The item keeps the address of the iterator's object and the list does not own it, so the
        // object must outlive its row or the row must be removed first.
        AddRow(*container, row, table ? &(*table)[unsigned(row)] : nullptr, atTop);
        ++row;
    }
    SetRedraw(TRUE);
    return 1;
}

int CQELListCtrl::Load(tagMETHOD_PARAMS* result, ListCtrlTable* table, int atTop,
                       std::initializer_list<ColumnPair> pairs)
{
    SetRedraw(FALSE);
    m_table = table;
    QELMethodParam param(result, 0);
    // Only a table or a row set can fill the list. Any other result returns 0 before items or
    // column pairs are touched, and redraw has to be switched on again on this way out.
    if (!result || !param.isValid() ||
        (param.type() != METHOD_PARAM_DBTABLE && param.type() != METHOD_PARAM_ROWS) || !param.table()) {
        SetRedraw(TRUE);
        return 0;
    }
    // Pairs of earlier loads stay only where this result has the same column
    // at the same place; a result of another layout never reads them.
    for (auto it = m_attrColumns.begin(); it != m_attrColumns.end();) {
        const tagQELCOLUMNDESC* d = param.columnDescription(static_cast<uint32_t>(it->second.column));
        if (d && d->name && it->second.name == d->name)
            ++it;
        else
            it = m_attrColumns.erase(it);
    }
    for (const ColumnPair& p : pairs) {
        // A pair with attribute 0 or column 0 ends the list, so the result's column 0 cannot be
        // mapped through a pair.
        if (p.attrId == 0 || p.column == 0)
            break;
        const tagQELCOLUMNDESC* d = param.columnDescription(static_cast<uint32_t>(p.column));
        // A pair for an attribute already mapped replaces the older one. The column's name is kept
        // with it for the comparison at the next load.
        m_attrColumns[p.attrId] = MappedColumn{p.column, d && d->name ? QELString(d->name) : QELString()};
    }
    if (table)
        table->ClearAndDestroy();
    DeleteAllItems();
    // m_curResult and m_curRow tell the lookup callback which cell to read; they are valid only
    // during this loop.
    m_curResult = param;
    const uint32_t rows = param.entries();
    m_ownedContainers.reserve(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        m_curRow = static_cast<long>(i);
        auto container = std::make_unique<QELAttributeContainerEx>();
        container->addCallback(QELAttributeContainer::lookupCallback, &CQELListCtrl::AttributeLookupCallback,
                               reinterpret_cast<unsigned long>(this));
        // The returned field is not needed here. Asking the new, empty container for an attribute
        // is what runs the lookup callback, which reads the cell and inserts the field, so after
        // this loop the container holds the mapped values of its row.
        for (const auto& [id, col] : m_attrColumns)
            if (id != 0 && id != kNoAttr)
                container->findAttribute(static_cast<uint32_t>(id));
        // Taken off once the container is filled, so that a later search for an absent attribute
        // does not come back to this list.
        container->removeCallback(QELAttributeContainer::lookupCallback, &CQELListCtrl::AttributeLookupCallback,
                                  reinterpret_cast<unsigned long>(this));
        // The address stays good after the move and when the vector grows, since only the
        // unique_ptr moves and not the container.
        QELAttributeContainerEx* raw = container.get();
        m_ownedContainers.push_back(std::move(container));
        AddRow(*raw, static_cast<int>(i), table ? &(*table)[i] : nullptr, atTop);
    }
    // With no current row and no result the callback answers that the attribute is absent.
    m_curRow = -1;
    m_curResult = QELMethodParam();
    SetRedraw(TRUE);
    return 1;
}

void CQELListCtrl::AttributeLookupCallback(unsigned long clientData, void* callData, QELCallbackObj* source)
{
    // The client data is the list's own address, as given to addCallback in Load; this static
    // function only passes the call on to that list.
    if (clientData)
        reinterpret_cast<CQELListCtrl*>(clientData)->attributeLookupCallback(clientData, callData, source);
}

void CQELListCtrl::attributeLookupCallback(unsigned long, void* callData, QELCallbackObj* source)
{
    auto* lookup = static_cast<QELAttributeLookup*>(callData);
    // From here on the answer is preset to null, so each early return below means that the
    // attribute is absent.
    if (!lookup || !lookup->result)
        return;
    *lookup->result = nullptr;
    if (m_curRow < 0 || !m_curResult.isValid())
        return;
    auto it = m_attrColumns.find(lookup->id);
    if (it == m_attrColumns.end())
        return;
    const uint32_t col = static_cast<uint32_t>(it->second.column);
    if (col >= m_curResult.columns())
        return; // no such column in this result: the attribute stays absent
    const tagQELVARIANT* cell = m_curResult(static_cast<uint32_t>(m_curRow), col);
    // The field is made even when the result has no cell at this place. The attribute then exists
    // without a transferred value, which AddRow treats differently from a missing one.
    auto* field = new QELVField(lookup->id);
    if (cell)
        field->fromXmitToTarget(static_cast<int32_t>(lookup->id), cell);
    auto* container = dynamic_cast<QELAttributeContainer*>(source);
    // Without a container to take the field it is still ours and has to be deleted; the answer
    // stays null.
    if (!container) {
        delete field;
        return;
    }
    container->insertAttribute(field);
    *lookup->result = field;
}

QELString CQELListCtrl::CellText(const QELVField& field, tagQELVARIANT_TYPE vType)
{
    // AddRow and DrawListViewSubItem both get their text here, so a stored cell and an owner-drawn
    // one show a field in the same form.
    return ListCellText::FieldText(field, vType);
}

int CQELListCtrl::AddRow(const QELAttributeContainer& container, int row, ListCtrlRow* tableRow, int atTop)
{
    // Columns must be added from 0 upwards, because AddCell creates the item at column 0 and the
    // later columns only set texts on it.
    for (int c = 0; c < GetColDescCount(); ++c) {
        ColDesc* d = GetColDesc(c);
        if (!d)
            continue;
        QELString text;
        const QELVField* field = nullptr;
        if (d->attrId != kNoAttr) {
            field = container.findAttribute(static_cast<uint32_t>(d->attrId));
            if (!field) {
                // A missing attribute still needs its cell, above all in column 0, which creates
                // the item. The formatter is not called for it.
                AddCell(row, c, "", &container, -1, atTop);
                continue;
            }
            text = CellText(*field, d->vType);
        }
        // A column without an attribute comes here with an empty text and a null field, so what it
        // shows is up to its formatter. The row passed is the load's running number, which differs
        // from the item's position when rows are added at the top.
        if (d->hasFormatter())
            d->Format(row, c, text, &container, field);
        // The cell edits the object's own field; the list is its window.
        if (tableRow && field)
            (*tableRow)[unsigned(c)].Initialize(this, 0, const_cast<QELVField*>(field));
        AddCell(row, c, text.c_str(), &container, -1, atTop);
    }
    return 1;
}

int CQELListCtrl::AddCell(int row, int column, const char* text, const QELAttributeContainer* container, int image,
                          int atTop)
{
    // With atTop each new row goes in at item 0 and its other cells follow there, so the order is
    // turned round: after rows 0, 1 and 2, row 2 is item 0 and row 0 is item 2.
    const int item = atTop ? 0 : row;
    const LPARAM data = reinterpret_cast<LPARAM>(container);
    if (column == 0) {
        if (InsertItem(item, text, data, image) == -1)
            return FALSE;
    } else if (!SetItemText(item, column, text)) {
        return FALSE;
    }
    SetItemData(item, data);
    return TRUE;
}

// ---- items -----------------------------------------------------------------

int CQELListCtrl::GetItemCount() const { return static_cast<int>(m_items.size()); }

LPARAM CQELListCtrl::GetItemData(int item) const
{
    // 0 is returned for a bad index, and also for an item that has no data.
    if (item < 0 || item >= static_cast<int>(m_items.size()))
        return 0;
    return m_items[static_cast<size_t>(item)].data;
}

BOOL CQELListCtrl::SetItemData(int item, LPARAM data)
{
    if (item < 0 || item >= static_cast<int>(m_items.size()))
        return FALSE;
    m_items[static_cast<size_t>(item)].data = data;
    return TRUE;
}

int CQELListCtrl::InsertItem(int index, const char* text, LPARAM data, int image)
{
    if (index < 0)
        return -1;
    // An index past the end appends: index 9 in a list of 3 items becomes 3. The index really used
    // is returned.
    index = std::min(index, static_cast<int>(m_items.size()));
    Item it;
    it.texts.emplace_back(text ? text : "");
    it.data = data;
    it.image = image;
    // The model must be told before and after the change to m_items. While redraw is off it is
    // told nothing, and SetRedraw(TRUE) makes up for it with one reset.
    if (m_redraw && m_model)
        m_model->beginRows(index, index);
    m_items.insert(m_items.begin() + index, std::move(it));
    if (m_redraw && m_model)
        m_model->endRows();
    else
        m_pendingReset = true;
    return index;
}

BOOL CQELListCtrl::SetItemText(int item, int column, const char* text)
{
    if (item < 0 || item >= static_cast<int>(m_items.size()) || column < 0)
        return FALSE;
    auto& texts = m_items[static_cast<size_t>(item)].texts;
    // Rows store texts only as far as they were set: setting column 3 on a row with one text makes
    // four, with columns 1 and 2 empty. The column is not compared with the number of header
    // columns.
    if (static_cast<size_t>(column) >= texts.size())
        texts.resize(static_cast<size_t>(column) + 1);
    texts[static_cast<size_t>(column)] = text ? text : "";
    if (m_redraw && m_model)
        m_model->cellsChanged(item, item);
    return TRUE;
}

QELString CQELListCtrl::GetItemText(int item, int column) const
{
    if (item < 0 || item >= static_cast<int>(m_items.size()) || column < 0)
        return QELString();
    const auto& texts = m_items[static_cast<size_t>(item)].texts;
    // A row with fewer texts than columns reads as empty beyond its last one.
    return static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)] : QELString();
}

int CQELListCtrl::GetItemImage(int item) const
{
    if (item < 0 || item >= static_cast<int>(m_items.size()))
        return -1;
    return m_items[static_cast<size_t>(item)].image;
}

BOOL CQELListCtrl::DeleteAllItems()
{
    // The items go before the containers their data points to. Under SetRedraw(FALSE) the model
    // learns of it only at the later reset.
    m_items.clear();
    // The containers of an earlier method-result load go with its items.
    m_ownedContainers.clear();
    ItemsReset();
    return TRUE;
}

void CQELListCtrl::ItemsReset()
{
    if (m_redraw && m_model)
        m_model->reset();
    else
        m_pendingReset = true;
}

UINT CQELListCtrl::GetItemState(int item, UINT mask) const
{
    QTableView* v = GetView();
    if (!v || item < 0 || item >= GetItemCount() || !v->selectionModel())
        return 0;
    UINT state = 0;
    QItemSelectionModel* sm = v->selectionModel();
    // Selected means that the whole row is selected; focused means that the view's current index
    // lies in it.
    if ((mask & LVIS_SELECTED) && sm->isRowSelected(item, QModelIndex()))
        state |= LVIS_SELECTED;
    if ((mask & LVIS_FOCUSED) && sm->currentIndex().isValid() && sm->currentIndex().row() == item)
        state |= LVIS_FOCUSED;
    return state;
}

BOOL CQELListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    QTableView* v = GetView();
    if (!v || item < 0 || item >= GetItemCount() || !m_model)
        return FALSE;
    QItemSelectionModel* sm = v->selectionModel();
    const QModelIndex idx = m_model->index(item, 0);
    // Only the states named in mask change. Focus moves with NoUpdate, so the selection stays as
    // it was, and taking the focus from a row that does not have it does nothing.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        else if (sm->currentIndex().isValid() && sm->currentIndex().row() == item)
            sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_SELECTED) {
        // No Clear flag is given, so other selected rows stay selected; a caller that wants a
        // single selection has to deselect them.
        sm->select(idx, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                            QItemSelectionModel::Rows);
    }
    return TRUE;
}

int CQELListCtrl::GetNextItem(int start, UINT flags) const
{
    const int n = GetItemCount();
    // The search begins after start, so -1 begins at the first row. With both flags set a row must
    // be focused and selected; -1 means that no row is left.
    for (int i = start + 1; i < n; ++i) {
        if (flags == LVNI_ALL)
            return i;
        if ((flags & LVNI_FOCUSED) && !GetItemState(i, LVIS_FOCUSED))
            continue;
        if ((flags & LVNI_SELECTED) && !GetItemState(i, LVIS_SELECTED))
            continue;
        return i;
    }
    return -1;
}

BOOL CQELListCtrl::EnsureVisible(int item)
{
    QTableView* v = GetView();
    if (!v || !m_model || item < 0 || item >= GetItemCount())
        return FALSE;
    v->scrollTo(m_model->index(item, 0), QAbstractItemView::EnsureVisible);
    return TRUE;
}

void CQELListCtrl::RedrawItems(int first, int last)
{
    if (!m_model || !m_redraw)
        return;
    // Callers may pass a range that is too long: RemoveColDesc passes the item count as last,
    // which for 5 rows is cut from 5 to 4.
    last = std::min(last, GetItemCount() - 1);
    m_model->cellsChanged(std::max(first, 0), last);
    if (QTableView* v = GetView())
        v->viewport()->update();
}

void CQELListCtrl::SetRedraw(BOOL redraw)
{
    // This is a switch and not a counter: one SetRedraw(TRUE) ends the pause, however many
    // SetRedraw(FALSE) calls came before.
    m_redraw = redraw != FALSE;
    QTableView* v = GetView();
    if (v)
        v->setUpdatesEnabled(m_redraw);
    // The items may have changed without the model's knowledge, so it is reset before the view
    // paints again. However many rows were added meanwhile, this happens once.
    if (m_redraw && m_pendingReset && m_model) {
        m_pendingReset = false;
        m_model->reset();
    }
    if (m_redraw && v)
        v->viewport()->update();
}

// ---- header columns --------------------------------------------------------

int CQELListCtrl::InsertColumn(int index, const char* caption, int width)
{
    index = std::clamp(index, 0, GetHeaderItemCount());
    if (m_model)
        m_model->beginColumns(index, index);
    m_columnCaptions.insert(m_columnCaptions.begin() + index, caption ? caption : "");
    // Texts from this column on move right with their columns. Rows that do not reach so far need
    // nothing, as their missing texts read as empty.
    for (Item& it : m_items)
        if (static_cast<size_t>(index) < it.texts.size())
            it.texts.insert(it.texts.begin() + index, QELString());
    if (m_model)
        m_model->endColumns();
    QTableView* v = GetView();
    // The width can be set only after endColumns, when the header has the new section.
    SetColumnWidth(index, LayoutMetrics::ColumnWidth(v ? v->horizontalHeader() : nullptr,
                                                     QString::fromStdString(m_columnCaptions[static_cast<size_t>(index)]),
                                                     width));
    // In a view other than the report view the new column has to be hidden like the others.
    ApplyViewType();
    return index;
}

BOOL CQELListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= GetHeaderItemCount())
        return FALSE;
    if (m_model)
        m_model->beginRemoveCols(column, column);
    // The column's descriptor is not touched here; RemoveColDesc and RemoveColDescs take care of
    // it.
    m_columnCaptions.erase(m_columnCaptions.begin() + column);
    for (Item& it : m_items)
        if (static_cast<size_t>(column) < it.texts.size())
            it.texts.erase(it.texts.begin() + column);
    if (m_model)
        m_model->endRemoveCols();
    return TRUE;
}

int CQELListCtrl::GetHeaderItemCount() const { return static_cast<int>(m_columnCaptions.size()); }

QELString CQELListCtrl::GetHeaderCaption(int column) const
{
    return column >= 0 && column < GetHeaderItemCount() ? m_columnCaptions[static_cast<size_t>(column)] : QELString();
}

int CQELListCtrl::GetColumnWidth(int column) const
{
    QTableView* v = GetView();
    if (!v || column < 0 || column >= GetHeaderItemCount())
        return 0;
    // The column is the logical one, so the answer does not depend on the order the user dragged
    // the columns into.
    return v->horizontalHeader()->sectionSize(column);
}

BOOL CQELListCtrl::SetColumnWidth(int column, int width)
{
    QTableView* v = GetView();
    if (!v || column < 0 || column >= GetHeaderItemCount() || width < 0)
        return FALSE;
    // If this changes the size, the sectionResized handler set up in Create also writes it to the
    // width record.
    v->horizontalHeader()->resizeSection(column, width);
    return TRUE;
}

void CQELListCtrl::FitColumnToContents(int column)
{
    // Reads every row and sets no upper limit, unlike the automatic fit, so it can be slow on a
    // long list.
    FitColumn(column, GetItemCount(), std::numeric_limits<int>::max());
}

void CQELListCtrl::FitColumn(int column, int rows, int most)
{
    QTableView* v = GetView();
    if (!v || column < 0 || column >= GetHeaderItemCount())
        return;
    int wanted = LayoutMetrics::HeaderTextWidth(v->horizontalHeader(),
                                                QString::fromStdString(m_columnCaptions[static_cast<size_t>(column)]));
    // When the caption alone reaches the limit, the rows cannot change the result and are not
    // read.
    if (wanted < most) wanted = std::max(wanted, RowsTextWidth(column, rows));
    // With a caption of 60, rows of 140, a limit of 120 and a present width of 80, the column
    // becomes 120; a column already 130 wide stays so.
    wanted = std::min(wanted, most);
    if (wanted > GetColumnWidth(column))
        SetColumnWidth(column, wanted);
}

int CQELListCtrl::RowsTextWidth(int column, int rows)
{
    rows = std::min(rows, GetItemCount());
    if (rows <= 0) return 0;
    const FitRead reading(*this);
    return WidestText(*this, m_font, column, 0, rows - 1);
}

void CQELListCtrl::FitColumnsLater()
{
    // Many inserted rows lead to one waiting call, and none is queued once the columns are fitted
    // or the user has set a width.
    QTableView* v = GetView();
    if (!v || m_fitted || m_widthsKept || m_fitPending)
        return;
    // After the fill: the rows of one load come in many steps. The call
    // waits on a token of this list's own, which the list's destructor
    // deletes: a view widget may outlive its list for a moment.
    m_fitPending = true;
    auto* token = new QObject(v);
    PendingFits()[this] = token;
    QTimer::singleShot(0, token, [this, token] {
        // The entry goes first, so that the destructor cannot find a token that is already on its
        // way out. The token is deleted later because this call is still running on it.
        PendingFits().erase(this);
        token->deleteLater();
        m_fitPending = false;
        FitColumnsAtFirstShow();
    });
}

void CQELListCtrl::FitColumnsAtFirstShow()
{
    QTableView* v = GetView();
    // Reached both from the room-sharing callback and from the queued call; m_fitted lets
    // whichever comes first do the work. An empty list is not marked as fitted, so its first rows
    // still get their fit.
    if (!v || m_fitted || m_widthsKept || GetItemCount() == 0)
        return;
    m_fitted = true;
    const int most = LayoutMetrics::MaxFittedColumnWidth(m_font);
    QHeaderView* h = v->horizontalHeader();
    // One read for every column: a row's cells are read from one answer.
    const FitRead reading(*this);
    for (int c = 0; c < GetHeaderItemCount(); ++c)
        if (!h->isSectionHidden(c) && GetColumnWidth(c) > 0)  // a hidden column stays hidden
            FitColumn(c, kRowsMeasured, most);
}

std::vector<int> CQELListCtrl::GetColumnOrder() const
{
    std::vector<int> order;
    QTableView* v = GetView();
    const int n = GetHeaderItemCount();
    // Entry p is the logical column shown at position p; without a view the columns count as
    // unmoved.
    for (int p = 0; p < n; ++p)
        order.push_back(v ? v->horizontalHeader()->logicalIndex(p) : p);
    return order;
}

BOOL CQELListCtrl::SetColumnOrder(const std::vector<int>& order)
{
    QTableView* v = GetView();
    const int n = GetHeaderItemCount();
    if (!v || static_cast<int>(order.size()) != n)
        return FALSE;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    // Together with the equal length, refusing duplicates and values out of range ensures that
    // every column occurs exactly once. The check is complete before the first section moves, so a
    // bad order changes nothing.
    for (int c : order) {
        if (c < 0 || c >= n || seen[static_cast<size_t>(c)])
            return FALSE; // not a permutation of the columns
        seen[static_cast<size_t>(c)] = true;
    }
    QHeaderView* h = v->horizontalHeader();
    // The sectionMoved signal would call OnHeaderEndDrag for each step; it is held back and the
    // view is repainted once below.
    const bool blocked = h->blockSignals(true);
    // Positions are filled from the left, and each section comes from p or further right, so those
    // already placed stay put. For the order 2, 0, 1 the first move brings column 2 to the front
    // and the others are then in place.
    for (int p = 0; p < n; ++p)
        h->moveSection(h->visualIndex(order[static_cast<size_t>(p)]), p);
    h->blockSignals(blocked);
    v->viewport()->update();
    return TRUE;
}

// ---- look ------------------------------------------------------------------

QFont CQELListCtrl::GetListFont() const { return m_font; }

void CQELListCtrl::SetListFont(const QFont& font)
{
    m_font = font;
    if (QTableView* v = GetView()) {
        v->setFont(font);
        // The row height depends on the font and is set again there.
        ApplyViewType();
        v->viewport()->update();
    }
}

void CQELListCtrl::SetViewType(int type)
{
    if (!GetView())
        return;
    // Only the type bits are replaced; the other style bits stay.
    ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(type) & LVS_TYPEMASK);
    ApplyViewType();
}

void CQELListCtrl::ApplyViewType()
{
    QTableView* v = GetView();
    if (!v)
        return;
    const int type = GetViewType();
    const bool report = type == LVS_REPORT;
    v->horizontalHeader()->setVisible(report);
    // Views other than the report show column 0 alone, stretched over the full width and without a
    // header.
    for (int c = 1; c < GetHeaderItemCount(); ++c)
        v->setColumnHidden(c, !report);
    v->horizontalHeader()->setStretchLastSection(!report);
    // Rows are as high as the list asks, whatever the style's minimum.
    v->verticalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(type == LVS_ICON ? 2 * RowHeight() : RowHeight());
}

DWORD CQELListCtrl::SetExtendedStyle(DWORD exStyle)
{
    const DWORD was = m_exStyle;
    // Selecting whole rows and dragging headers stay on whatever the caller asks. Hence the
    // returned former style can contain bits the caller did not set.
    m_exStyle = exStyle | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    if (QTableView* v = GetView())
        v->setShowGrid((exStyle & LVS_EX_GRIDLINES) != 0);
    return was;
}

void CQELListCtrl::SetTextColor(COLORREF c)
{
    m_textColor = c;
    if (QTableView* v = GetView())
        v->viewport()->update();
}

void CQELListCtrl::SetBkColor(COLORREF c)
{
    m_bkColor = c;
    if (QTableView* v = GetView())
        v->viewport()->update();
}

int CQELListCtrl::MeasureItem() const { return QFontMetrics(m_font).height() + 1; }

// ---- drawing ---------------------------------------------------------------

void CQELListCtrl::PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected, bool focused)
{
    const QPalette pal = GetView() ? GetView()->palette() : QPalette();
    dc.setFont(m_font);
    dc.setPen(selected ? pal.color(QPalette::HighlightedText) : ToQColor(m_textColor));
    dc.setBackground(selected ? pal.color(QPalette::Highlight) : ToQColor(m_bkColor));
    // A copy, because the owner-draw function takes its rectangle by reference and could change
    // it, while the focus lines below need the cell's own edges.
    QRect r = rect;
    // Owner-drawn lists read the attribute from the container at each paint; the others draw the
    // text stored when the row was added.
    if (GetStyle() & LVS_OWNERDRAWFIXED) {
        DrawListViewSubItem(dc, item, static_cast<unsigned>(column), r, AttributeContainer(item));
    } else {
        const QELString text = GetItemText(item, column);
        DrawItemColumn(dc, text.c_str(), r, static_cast<unsigned>(column));
    }
    if (focused) {
        dc.setPen(QPen(dc.pen().color(), 1, Qt::DotLine));
        dc.drawLine(rect.topLeft(), rect.topRight());
        dc.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

void CQELListCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                       const QELAttributeContainer* container)
{
    ColDesc* d = GetColDesc(static_cast<int>(column));
    if (!d)
        return;
    QELString text;
    const QELVField* field = nullptr;
    if (d->attrId != kNoAttr) {
        // Without a container or the attribute nothing is drawn at all, not even the background.
        if (!container)
            return;
        field = container->findAttribute(static_cast<uint32_t>(d->attrId));
        if (!field)
            return;
        text = CellText(*field, d->vType);
    } else {
        text = GetItemText(item, static_cast<int>(column));
    }
    // Here the formatter gets the item's position in the list, whereas AddRow passes the load's
    // row number.
    if (d->hasFormatter())
        d->Format(item, static_cast<int>(column), text, container, field);
    DrawItemColumn(dc, text.c_str(), rect, column);
}

void CQELListCtrl::DrawItemColumn(QPainter& dc, const char* text, const QRect& rect, unsigned column)
{
    ColDesc* d = GetColDesc(static_cast<int>(column));
    if (!d)
        return;
    char buffer[kCellTextBuffer];
    // strncpy writes no closing zero when the text fills the space, so the last byte is set by
    // hand.
    std::strncpy(buffer, text ? text : "", sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    // A text that does not fit even as "..." is not drawn: a cut-off letter
    // beside a colour block or a picture says nothing.
    constexpr int kTextMargin = 4;
    // CalcStringEllipsis works on the buffer, which is why the text was copied; what is drawn
    // below is the buffer as it left it.
    const bool fits = rect.width() > kTextMargin &&
                      CalcStringEllipsis(&dc, buffer, kCellTextBuffer, static_cast<unsigned>(rect.width()));
    // Filled before the test, so a cell too narrow for its text still covers what was there
    // before.
    dc.fillRect(rect, dc.background());
    if (!fits)
        return;
    const QString s = QString::fromUtf8(buffer);
    const QFontMetrics fm = dc.fontMetrics();
    // Two pixels stay free at the side. For a cell from 100 that is 80 wide and a text of 30, the
    // text starts at 102 by default, at 148 with format 1 and at 124 with format 2.
    int x = rect.left() + 2;
    if (d->format == 1)
        x = rect.right() + 1 - 2 - fm.horizontalAdvance(s);
    else if (d->format == 2)
        x = rect.left() + rect.width() / 2 - 1 - fm.horizontalAdvance(s) / 2;
    dc.save();
    dc.setClipRect(rect);
    // One pixel below the cell's top, unless the letters' descent (an
    // underscore) would then run past the cell's last pixel, where the grid
    // line or the next row paints over it.
    const int baseline = std::min(rect.top() + 1 + fm.ascent(), rect.bottom() + 1 - fm.descent());
    dc.drawText(QPoint(x, baseline), s);
    dc.restore();
}

bool CQELListCtrl::PaintHeaderSection(QPainter&, const QRect&, int, bool) { return false; }

void CQELListCtrl::OnColumnClick(int) {}

void CQELListCtrl::OnHeaderEndDrag()
{
    if (QTableView* v = GetView())
        v->viewport()->update();
}

bool CQELListCtrl::OnRowsMousePress(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { return false; }

bool CQELListCtrl::OnRowsBeginDrag(int) { return false; }

// ---- width record ----------------------------------------------------------

int CQELListCtrl::SetColWidth(unsigned column, int width)
{
    // Only columns with a descriptor are recorded. The return value is the width recorded before,
    // which is 0 at the first time, or -1 for a refused column.
    if (column >= static_cast<unsigned>(GetColDescCount()))
        return -1;
    if (!m_hasWidthRecord) {
        m_widthRecord.assign(kWidthBlock, 0);
        m_hasWidthRecord = true;
    }
    if (column >= m_widthRecord.size())
        m_widthRecord.resize((column / kWidthBlock + 1) * kWidthBlock, 0);
    const int before = m_widthRecord[column];
    m_widthRecord[column] = width;
    return before;
}

int CQELListCtrl::CreateColCache()
{
    if (m_colDescs.empty())
        return -1;
    // Sets all widths to 0 and does not ask the header; real widths come in through SetColWidth.
    m_widthRecord.assign(m_colDescs.size(), 0);
    m_hasWidthRecord = true;
    return GetColDescCount();
}

int CQELListCtrl::GetColWidth(unsigned column)
{
    if (m_colDescs.empty() || column >= static_cast<unsigned>(GetColDescCount()))
        return -1;
    // The answer comes from the record, so a column whose width was not recorded since the record
    // was started gives 0.
    if (!m_hasWidthRecord)
        CreateColCache();
    return column < m_widthRecord.size() ? m_widthRecord[column] : 0;
}

// ---- messages --------------------------------------------------------------

LRESULT CQELListCtrl::OnSetNotifyWnd(WPARAM wParam, LPARAM)
{
    m_notifyWnd = static_cast<HWND>(wParam);
    return 1;
}

int CQELListCtrl::RowStatus() const
{
    const int n = GetItemCount();
    if (n <= 1)
        return LCRS_NOSTEP;
    const int cur = GetCurSel();
    if (cur == 0)
        return LCRS_FIRST;
    if (cur == n - 1)
        return LCRS_LAST;
    // Also the answer when a list of several rows has no current row; Step therefore tests for -1
    // itself.
    return LCRS_MIDDLE;
}

LRESULT CQELListCtrl::OnGetRowStatus(WPARAM wParam, LPARAM)
{
    // The message carries the address of the caller's int32_t, or 0 when no answer is wanted.
    if (auto* status = reinterpret_cast<int32_t*>(wParam))
        *status = RowStatus();
    return 1;
}

int CQELListCtrl::Step(int delta, int32_t* status)
{
    const int s = RowStatus();
    // Filled before any return, so the caller learns the position even when no step is possible.
    if (status)
        *status = s;
    const bool allowed = delta > 0 ? (s == LCRS_FIRST || s == LCRS_MIDDLE) : (s == LCRS_LAST || s == LCRS_MIDDLE);
    if (!allowed)
        return 0;
    const int cur = GetCurSel();
    if (cur == -1)
        return 0;
    // The row left loses selection and focus, while the new one gets the focus only. In a list of
    // 3 rows, a step forward from row 0 makes row 1 current and changes the status from LCRS_FIRST
    // to LCRS_MIDDLE.
    SetItemState(cur, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(cur + delta, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (status)
        *status = RowStatus();
    // No row crosses the queue: the window reads the current row when the
    // message arrives (a refresh may have freed the one current now).
    if (m_notifyWnd)
        ::PostMessage(m_notifyWnd, QELM_DISPLAYNEWDATA, 0, 0);
    return 1;
}

// Returns 1 when the current row moved and 0 when it could not; wParam may carry the address for
// the status.
LRESULT CQELListCtrl::OnNextRow(WPARAM wParam, LPARAM) { return Step(1, reinterpret_cast<int32_t*>(wParam)); }

LRESULT CQELListCtrl::OnPrevRow(WPARAM wParam, LPARAM) { return Step(-1, reinterpret_cast<int32_t*>(wParam)); }

LRESULT CQELListCtrl::OnUpdateHeaderWidth(WPARAM, LPARAM lParam)
{
    QTableView* v = GetView();
    // lParam is the column; its present header width is copied to the width record. A column out
    // of range only causes a repaint.
    if (v && lParam >= 0 && lParam < GetHeaderItemCount())
        SetColWidth(static_cast<unsigned>(lParam), v->horizontalHeader()->sectionSize(static_cast<int>(lParam)));
    if (v)
        v->viewport()->update();
    return 0;
}

void CQELListCtrl::OnDestroy()
{
    // Containers this control made for a method result are its own; model
    // objects never are.
    FreeOwnedContainers();
    // The destructor frees the containers again, but after the call above the vector is empty and
    // that second call has nothing to do.
    CWnd::OnDestroy();
}
