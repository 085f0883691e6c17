/*
 * Fills a list with the labels of an enumeration's values from the application's metadata and
 * returns the selected values as text. Load ties each item to its value row through the item data,
 * and SelectedIDList reads the numbers back from there.
 */
#include "CQELEnumListCtrl.h"

#include <string>

#include "QELAbstractApp.h"
#include "QELMetaDatabase.h"

bool CQELEnumListCtrl::Load(const char* enumeration)
{
    // The column is added on the first call only, even if that call then fails.
    if (!m_setUp) {
        InsertColumn(0, "", LVCFMT_LEFT);
        SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_setUp = true;
    }
    if (!g_theQELAbstractApp || !enumeration)
        return false;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* row = meta.enumeration(enumeration);
    if (!row)
        return false;
    auto values = meta.enumValueTableIterator(row->id);
    int position = 0;
    while (const EnumValueRow* value = values()) {
        const int item = InsertItem(position, value->label.c_str());
        if (item < 0)
            return false;
        // The item holds a pointer into the metadata, not a copy, so the value rows must outlive
        // the items.
        SetItemData(item, reinterpret_cast<LPARAM>(value));
        ++position;
    }
    return true;
}

const char* CQELEnumListCtrl::SelectedIDList()
{
    // The returned text lives in m_selected and is good only until the next call; no selection
    // gives an empty string.
    m_selected.clear();
    for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED)) {
        const auto* value = reinterpret_cast<const EnumValueRow*>(GetItemData(item));
        if (!value)
            continue;
        // A comma goes before each value but the first: 3 and 7 give "3,7".
        if (!m_selected.empty())
            m_selected += ',';
        m_selected += std::to_string(value->value);
    }
    return m_selected.c_str();
}
