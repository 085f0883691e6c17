// Sorting of the method-result list: header clicks, the sort keys and their
// rebuilding from stored lists.
#include <QHeaderView>
#include <QTableView>
#include <cstdlib>
#include <typeinfo>

#include "CQELMethodListCtrl.h"
#include "KeyState.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELListCtrlSortData.h"

using SortKey = QELMethodResultRowSet::SortKey;

// Entries past n are ignored, and skipped empty entries let later ones move up: "3,,1 -2" with n =
// 2 gives 3 and 1. An entry that does not start with a number counts as 0, as atoi has it.
std::vector<int> CQELMethodListCtrl::SplitNumbers(const std::string& text, size_t n)
{
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size() && out.size() < n) {
        while (i < text.size() && (text[i] == ',' || text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ',' && text[j] != ' ' && text[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(std::atoi(text.substr(i, j - i).c_str()));
        i = j;
    }
    return out;
}

// Makes one empty slot per list column. Without reset, slots that exist are kept; with no columns
// nothing is made, and setColumnKey then ignores its calls.
void CQELMethodListCtrl::ensureColumnKeys(bool reset)
{
    const int n = GetNumCols();
    if (n <= 0)
        return;
    if (!m_hasColKeys || reset) {
        m_colKeys.assign(static_cast<size_t>(n), nullptr);
        m_hasColKeys = true;
    }
}

// The slots only point at keys held by the row sorter, so a slot has to be emptied or replaced
// when its key goes.
void CQELMethodListCtrl::setColumnKey(int column, SortKey* key)
{
    if (!m_hasColKeys || column < 0)
        return;
    if (static_cast<size_t>(column) >= m_colKeys.size())
        m_colKeys.resize(static_cast<size_t>(column) + 1, nullptr);
    m_colKeys[static_cast<size_t>(column)] = key;
}

const SortKey* CQELMethodListCtrl::ColumnSortKey(int column) const
{
    if (!m_hasColKeys || column < 0 || static_cast<size_t>(column) >= m_colKeys.size())
        return nullptr;
    return m_colKeys[static_cast<size_t>(column)];
}

void CQELMethodListCtrl::clearSortKeys(MethodResultRowSorter& sorter)
{
    // The sort data was made with new by this list, so it is deleted here, while the keys that
    // point to it can still be reached. A key whose data is null does no harm.
    for (unsigned i = 0; i < sorter.numSortKeys(); ++i)
        delete static_cast<QELListCtrlSortData*>(sorter.sortKey(i)->data);
    sorter.clearSortKeys();
    const int n = GetNumCols();
    if (n == -1 || n == 0) {
        // Without a usable column count the slots keep their number but are emptied, since the
        // keys they pointed at are gone.
        std::fill(m_colKeys.begin(), m_colKeys.end(), nullptr);
        return;
    }
    m_colKeys.assign(static_cast<size_t>(n), nullptr);
    m_hasColKeys = true;
}

int CQELMethodListCtrl::OnSortCompare(void* const a, void* const b, const SortKey& key)
{
    return MethodResultRowSorter::StandardSort(a, b, key);
}

bool CQELMethodListCtrl::UsesStandardSortCompare() const
{
#if defined(__GNUC__) && !defined(__clang__)
    // GCC gives the function that a virtual call on this object reaches.
    using Compare = int (*)(CQELMethodListCtrl*, void* const, void* const, const SortKey&);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    // A derived list that does not override OnSortCompare reaches the same function and counts as
    // standard here. The typeid test in the other branch answers false for it, which costs speed
    // but not correctness: its keys are then compared by calls.
    auto* self = const_cast<CQELMethodListCtrl*>(this);
    return reinterpret_cast<Compare>(self->*(&CQELMethodListCtrl::OnSortCompare)) ==
           reinterpret_cast<Compare>(&CQELMethodListCtrl::OnSortCompare);
#pragma GCC diagnostic pop
#else
    // Elsewhere only a list of this very class is known not to override it.
    return typeid(*this) == typeid(CQELMethodListCtrl);
#endif
}

// The list's row sorter: a key made by the list, whose sort data names a
// list that keeps the standard OnSortCompare, compares exactly as the
// standard comparison (StandardSort) and so sorts through the codes.
class CQELMethodListCtrl::ListRowSorter final : public MethodResultRowSorter {
protected:
    bool comparesAsStandard(const SortKey& key) const override
    {
        if (key.compare != &CQELMethodListCtrl::SortCompare)
            return MethodResultRowSorter::comparesAsStandard(key);
        const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
        // A key without data must not go through the codes: SortCompare calls all its rows equal,
        // which is not what the standard comparison gives.
        return data && data->instance() && data->instance()->UsesStandardSortCompare();
    }
};

std::unique_ptr<MethodResultRowSorter> CQELMethodListCtrl::makeRowSorter()
{
    return std::make_unique<ListRowSorter>();
}

// The sorter takes a plain function, so the list is found through the key's sort data and the call
// goes on to its virtual OnSortCompare. An exception there counts as "equal" and does not run
// through the sort.
int CQELMethodListCtrl::SortCompare(void* const a, void* const b, const SortKey* key)
{
    if (!key || !key->data)
        return 0;
    try {
        return static_cast<QELListCtrlSortData*>(key->data)->instance()->OnSortCompare(a, b, *key);
    } catch (...) {
        return 0;
    }
}

int CQELMethodListCtrl::resultSetColumnOf(const ColDesc& d) const
{
    if (!g_theQELAbstractApp)
        return -1;
    const char* name = g_theQELAbstractApp->idToString(static_cast<uint32_t>(d.attrId));
    return name ? m_table.columnDescriptionIndex(name) : -1;
}

void CQELMethodListCtrl::dropOtherKeyOf(unsigned long resultSetCol, QELListCtrlSortData* data)
{
    // Another list column showing the same result column gives its key up:
    // one sort data record belongs to one key only.
    SortKey* existing = m_sorter->findSortKey(resultSetCol);
    // When a key is only reversed, it carries the same record that is about to be inserted again.
    // Deleting it here would leave the new key with a dead pointer.
    if (!existing || !existing->data || existing->data == data)
        return;
    auto* old = static_cast<QELListCtrlSortData*>(existing->data);
    // The old column's slot is emptied only if it still points at this key; it may hold another by
    // now.
    if (ColumnSortKey(old->col()) == existing)
        setColumnKey(old->col(), nullptr);
    existing->data = nullptr;
    delete old;
}

namespace {
// After a sort: the object that was focused is focused (and shown) again,
// and every row is drawn anew.
void ShowSorted(CQELMethodListCtrl& list, const ObjID& focused)
{
    // Display positions change with the sort, so the focus is carried over by object id. With a
    // null id, or one no longer found, no row is focused.
    if (!focused.isNull()) {
        const int p = list.FindItem(focused);
        if (p >= 0) {
            list.SetItemStateEx(p, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            list.EnsureVisible(p);
        }
    }
    list.RedrawItems(0, list.GetItemCount());
}
}  // namespace

// A plain click makes the column the only key, ascending, or reverses it if it already was the
// only one. With Control held, the column is added as a further key, or its own key is reversed.
// So after A, then Control with B, a plain click on A drops B and sorts A ascending. Column -1
// sorts again with the keys as they are.
int CQELMethodListCtrl::SortByColumn(int column)
{
    BusyScope busy(*this);
    if (!m_result)
        return 1;
    if (column == -1) {
        m_sorter->sort();
        RedrawItems(0, GetItemCount());
        return 1;
    }
    // The object of the focused row is focused again after the sort.
    ObjID focused;
    // The object has to be looked up before the sort, because afterwards the same position may
    // show another row.
    const int cur = GetCurSel();
    if (cur >= 0)
        focused = FindObjID(cur);
    // Selection goes by position, so it is taken off before the rows change places.
    const int sel = GetNextItem(-1, LVNI_SELECTED);
    if (sel >= 0)
        SetItemStateEx(sel, 0, LVIS_SELECTED | LVIS_FOCUSED);

    ColDesc* d = GetColDesc(column);
    if (!d)
        return 0;
    const int rsCol = resultSetColumnOf(*d);
    SortKey* k = m_hasColKeys && static_cast<size_t>(column) < m_colKeys.size()
                     ? m_colKeys[static_cast<size_t>(column)]
                     : nullptr;
    // Only a new key counts against the limit; a column that has one can still be reversed.
    if (!k && m_sorter->numSortKeys() >= kMaxSortKeys) {
        MessageBeep(0);
        AfxMessageBox(IDS_SORTLIMIT, MB_OK);
        return 0;
    }
    if (rsCol < 0)
        return 0; // the result has no such column: nothing to sort by
    // Called only after the early returns above, so none of them leaves a record behind. The
    // record then belongs to its key, until clearSortKeys or dropOtherKeyOf deletes it.
    auto newData = [&] { return new QELListCtrlSortData(column, rsCol, d->attrId, d->vType, this); };
    QELMethodResultRowSet::Direction dir = QELMethodResultRowSet::Ascending;
    QELListCtrlSortData* data = nullptr;
    auto reverse = [&] {
        dir = k->direction == QELMethodResultRowSet::Ascending ? QELMethodResultRowSet::Descending
                                                               : QELMethodResultRowSet::Ascending;
        // The existing record is used again, which is how dropOtherKeyOf recognises the key as
        // this column's own.
        data = k->data ? static_cast<QELListCtrlSortData*>(k->data) : newData();
    };
    if (!KeyState::IsDown(KeyState::Control)) {
        if (k && m_sorter->numSortKeys() == 1) {
            reverse();
        } else {
            clearSortKeys(*m_sorter);
            // The key was just removed along with its data, so the pointer must not be used again.
            k = nullptr;
            data = newData();
        }
    } else if (!k) {
        if (m_sorter->numSortKeys() == 0)
            clearSortKeys(*m_sorter);
        data = newData();
    } else {
        reverse();
    }
    // Without slots setColumnKey would drop the new key silently, and the header would show no
    // mark.
    if (!m_hasColKeys)
        ensureColumnKeys(false);
    // This must come before insertSortKey, while the old record can still be reached through its
    // key.
    dropOtherKeyOf(static_cast<unsigned long>(rsCol), data);
    SortKey* key = m_sorter->insertSortKey(static_cast<unsigned long>(rsCol), QELMethodResultRowSet::kAppend, dir,
                                           &CQELMethodListCtrl::SortCompare, data);
    setColumnKey(column, key);
    m_sorter->sort();

    ShowSorted(*this, focused);
    return 1;
}

int CQELMethodListCtrl::RestoreResultOrder()
{
    BusyScope busy(*this);
    if (!m_result)
        return 1;
    const int cur = GetCurSel();
    const ObjID focused = cur >= 0 ? FindObjID(cur) : ObjID();
    // With no keys left, the sort puts the rows back into the result's order.
    clearSortKeys(*m_sorter);
    m_sorter->sort();
    ShowSorted(*this, focused);
    if (QTableView* v = GetView())
        v->horizontalHeader()->viewport()->update();
    return 1;
}

void CQELMethodListCtrl::OnColumnClick(int column)
{
    SortByColumn(column);
    // The sort redraws only the rows; the marks and key numbers in the header need their own
    // repaint.
    if (QTableView* v = GetView())
        v->horizontalHeader()->viewport()->update();
}

unsigned CQELMethodListCtrl::GetNumSortKeys() const { return m_sorter ? m_sorter->numSortKeys() : 0; }

int CQELMethodListCtrl::GetSortKeyColumn(unsigned index) const
{
    const SortKey* k = m_sorter ? m_sorter->sortKey(index) : nullptr;
    // The answer is -1 both when there is no such key and when the key has lost its sort data.
    if (!k || !k->data)
        return -1;
    return static_cast<const QELListCtrlSortData*>(k->data)->col();
}

QELMethodResultRowSet::Direction CQELMethodListCtrl::GetSortKeyDirection(unsigned index) const
{
    const SortKey* k = m_sorter ? m_sorter->sortKey(index) : nullptr;
    // A missing key gives a plain 0, so callers should check the index against GetNumSortKeys
    // first.
    return k ? k->direction : static_cast<QELMethodResultRowSet::Direction>(0);
}

void CQELMethodListCtrl::CreateSortKeysFromStrings(unsigned count, QELString& columns, QELString& resultSetColumns,
                                                   QELString& directions)
{
    if (!m_sorter || count == 0)
        return;
    clearSortKeys(*m_sorter);
    // The three lists are read in parallel, and an entry missing from one keeps a default that
    // makes the loop skip it. With count 3, columns "2,0", result columns "5,1,4" and directions
    // "1,-1,1", column 2 sorts ascending by result column 5, then column 0 descending by 1; the
    // third has no list column and is left out.
    std::vector<int> cols(count, -1), rsCols(count, -1), dirs(count, 0);
    const std::vector<int> c = SplitNumbers(columns, count);
    const std::vector<int> r = SplitNumbers(resultSetColumns, count);
    const std::vector<int> d = SplitNumbers(directions, count);
    std::copy(c.begin(), c.end(), cols.begin());
    std::copy(r.begin(), r.end(), rsCols.begin());
    std::copy(d.begin(), d.end(), dirs.begin());
    // The caller's strings come back empty, so a caller that still needs them must pass copies.
    columns.clear();
    resultSetColumns.clear();
    directions.clear();
    for (unsigned i = 0; i < count; ++i) {
        if (cols[i] == -1 || rsCols[i] < 0 || dirs[i] == 0)
            continue;
        ColDesc* desc = GetColDesc(cols[i]);
        if (!desc)
            continue;
        const auto dir = dirs[i] < 0 ? QELMethodResultRowSet::Descending : QELMethodResultRowSet::Ascending;
        // The test comes before the record is made, so a repeated result column leaves nothing to
        // free and the first entry wins.
        if (m_sorter->findSortKey(static_cast<unsigned long>(rsCols[i])))
            continue; // that result column has its key already
        auto* data = new QELListCtrlSortData(cols[i], rsCols[i], desc->attrId, desc->vType, this);
        SortKey* key = m_sorter->insertSortKey(static_cast<unsigned long>(rsCols[i]), QELMethodResultRowSet::kAppend,
                                               dir, &CQELMethodListCtrl::SortCompare, data);
        setColumnKey(cols[i], key);
    }
    // Sorts by the keys just made. While no result is loaded the call returns at once, and the
    // keys stay in the sorter.
    SortByColumn(-1);
}
