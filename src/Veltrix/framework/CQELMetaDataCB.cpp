/*
 * Fills a combo box with rows of the model's metadata. Each entry's item data points to a small
 * heap record of a kind and a row address; the box owns the record but not the row. Texts are
 * worked out from the row whenever they are needed, and rows are found again by address. The typed
 * overloads at the end only choose the kind or the cast and pass on to the untyped methods.
 */
#include "CQELMetaDataCB.h"

#include <new>

#include "QELAbstractApp.h"

namespace {

// The description when there is one, else the name.
QELString DescrOrName(const QELString& descr, const QELString& name) { return descr.empty() ? name : descr; }

}  // namespace

CQELMetaDataCB::CQELMetaDataCB() = default;

// Emptied here because virtual calls no longer reach this class once its destructor has ended.
CQELMetaDataCB::~CQELMetaDataCB() { ResetContent(); }

const CQELMetaDataCB::Item* CQELMetaDataCB::Record(std::uintptr_t data)
{
    // Both 0 and kNoItem count as no record, so callers have a single null to test.
    return data == 0 || data == kNoItem ? nullptr : reinterpret_cast<const Item*>(data);
}

// The kind decides the cast, so it must match the row's real type; nothing checks it. A class is
// looked up by its cid and shows its description only, while the other kinds fall back on the
// name. An empty result also keeps a row out of the box, see AddItem.
QELString CQELMetaDataCB::ItemText(int kind, const void* row)
{
    if (!row) return QELString();
    switch (kind) {
    case kObjType: {
        if (!g_theQELAbstractApp) return QELString();
        const ObjClassRow* cls = g_theQELAbstractApp->objClass(static_cast<const IsAChainRow*>(row)->cid.c_str());
        return cls ? cls->descr : QELString();
    }
    case kEnumValue: {
        const auto* v = static_cast<const EnumValueRow*>(row);
        return DescrOrName(v->descr, v->name);
    }
    case kNamedRow: {
        const auto* m = static_cast<const MethodRow*>(row);
        return DescrOrName(m->descr, m->name);
    }
    default:
        return QELString();
    }
}

QELString CQELMetaDataCB::GetDrawText(std::uintptr_t data) const
{
    const Item* item = Record(data);
    return item ? ItemText(item->kind, item->row) : QELString();
}

// Deleting the null that Record may return does nothing.
void CQELMetaDataCB::OnDeleteItem(std::uintptr_t data) { delete Record(data); }

void CQELMetaDataCB::OnDestroy()
{
    // The entries go before the base handles the window's destruction.
    ResetContent();
    QELOwnerDrawCB::OnDestroy();
}

// ---- loads -------------------------------------------------------------------

BOOL CQELMetaDataCB::LoadObjTypes(QELMetaRowIterator<IsAChainRow>& types, BOOL bReset, DWORD mask)
{
    if (bReset) ResetContent();
    while (const IsAChainRow* row = types()) {
        const ObjClassRow* cls = g_theQELAbstractApp ? g_theQELAbstractApp->objClass(row->cid.c_str()) : nullptr;
        // One common bit is enough: flags 6 with mask 2 is loaded, flags 4 with mask 2 is not, and
        // a mask of 0 loads nothing. The call returns TRUE even when no row was added.
        if (cls && (static_cast<DWORD>(cls->flags) & mask)) AddItem(kObjType, row);
    }
    return TRUE;
}

BOOL CQELMetaDataCB::LoadEnumValues(const EnumerationRow* enumeration, BOOL bReset)
{
    // The reset comes before the check, so a null enumeration with bReset leaves an empty box and
    // returns FALSE.
    if (bReset) ResetContent();
    if (!enumeration || !g_theQELAbstractApp) return FALSE;
    QELMetaRowIterator<EnumValueRow> values = g_theQELAbstractApp->metaDatabase().enumValueTableIterator(enumeration->id);
    while (const EnumValueRow* value = values()) AddItem(kEnumValue, value);
    return TRUE;
}

// ---- items -------------------------------------------------------------------

BOOL CQELMetaDataCB::AddItem(int kind, const void* row)
{
    // A row without text would show as a blank line, so it is refused.
    if (ItemText(kind, row).empty()) return FALSE;
    auto* item = new (std::nothrow) Item{kind, row};
    if (!item) return FALSE;
    // A negative index means the box did not take the record, which must then be freed here.
    if (AddItemData(reinterpret_cast<std::uintptr_t>(item)) < 0) {
        delete item;
        return FALSE;
    }
    return TRUE;
}

BOOL CQELMetaDataCB::GetItem(int index, const void*& row) const
{
    // On FALSE the caller's row is left unchanged.
    if (index < 0 || index >= GetCount()) return FALSE;
    const Item* item = Record(GetItemData(index));
    if (!item || !item->row) return FALSE;
    row = item->row;
    return TRUE;
}

BOOL CQELMetaDataCB::GetCurItem(const void*& row) const
{
    const int sel = GetCurSel();
    return sel < 0 ? FALSE : GetItem(sel, row);
}

int CQELMetaDataCB::FindItem(const void* row) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const Item* item = Record(GetItemData(i));
        // Addresses are compared, not contents: an equal copy of a row is not found. If a row was
        // added twice, the first entry wins.
        if (item && item->row == row) return i;
    }
    return -1;
}

int CQELMetaDataCB::SelectItem(const void* row)
{
    const int index = FindItem(row);
    // A row that is not in the box leaves the current selection alone.
    if (index >= 0) SetCurSel(index);
    return index;
}

// ---- typed forms -------------------------------------------------------------

template <class Row> BOOL CQELMetaDataCB::TypedGet(int index, const Row*& row) const
{
    const void* any = nullptr;
    if (!GetItem(index, any)) return FALSE;
    // The stored kind is not compared with Row, so ask only for the type that was loaded into the
    // box.
    row = static_cast<const Row*>(any);
    return TRUE;
}

template <class Row> BOOL CQELMetaDataCB::TypedGetCur(const Row*& row) const
{
    const int sel = GetCurSel();
    return sel < 0 ? FALSE : TypedGet(sel, row);
}

// The address of the caller's row is kept, so the row must outlive its entry; a temporary will not
// do.
BOOL CQELMetaDataCB::AddItem(const EnumValueRow& row) { return AddItem(kEnumValue, &row); }
BOOL CQELMetaDataCB::AddItem(const MethodRow& row) { return AddItem(kNamedRow, &row); }
BOOL CQELMetaDataCB::AddItem(const IsAChainRow& row) { return AddItem(kObjType, &row); }

// The type of the pointer passed in selects the overload and with it the cast.
BOOL CQELMetaDataCB::GetCurItem(const EnumValueRow*& row) const { return TypedGetCur(row); }
BOOL CQELMetaDataCB::GetCurItem(const MethodRow*& row) const { return TypedGetCur(row); }
BOOL CQELMetaDataCB::GetCurItem(const IsAChainRow*& row) const { return TypedGetCur(row); }

BOOL CQELMetaDataCB::GetItem(int index, const EnumValueRow*& row) const { return TypedGet(index, row); }
BOOL CQELMetaDataCB::GetItem(int index, const MethodRow*& row) const { return TypedGet(index, row); }
BOOL CQELMetaDataCB::GetItem(int index, const IsAChainRow*& row) const { return TypedGet(index, row); }

// Pass the row itself, as obtained from the metadata or GetItem, since its address is what is
// searched for.
int CQELMetaDataCB::FindItem(const EnumValueRow& row) const { return FindItem(static_cast<const void*>(&row)); }
int CQELMetaDataCB::FindItem(const MethodRow& row) const { return FindItem(static_cast<const void*>(&row)); }
int CQELMetaDataCB::FindItem(const IsAChainRow& row) const { return FindItem(static_cast<const void*>(&row)); }

int CQELMetaDataCB::SelectItem(const EnumValueRow& row) { return SelectItem(static_cast<const void*>(&row)); }
int CQELMetaDataCB::SelectItem(const MethodRow& row) { return SelectItem(static_cast<const void*>(&row)); }
int CQELMetaDataCB::SelectItem(const IsAChainRow& row) { return SelectItem(static_cast<const void*>(&row)); }
