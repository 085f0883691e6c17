/*
 * Keeps the rows and column names of a table and carries out the collection calls for it. Rows
 * enter through AddRow, called directly or once per database row while Load runs its query, and
 * their order of arrival is their zero-based position. The owner is kept as a plain pointer
 * without a reference.
 */
#include "CTableXImpl.h"

#include "CLOBAppX.h"
#include "CvtAutomation.h"
#include "IMetaDatabaseX.h"
#include "QELClientDBContext.h"
#include "RowXBase.h"

CTableXImpl::CTableXImpl(const char* name, const char* query, IUnknown* owner)
    : m_owner(owner), m_query(query), m_columns(new CCollectionX), m_name(name)
{
    m_rows.reserve(64);
    m_columns->AddRef();
}

CTableXImpl::~CTableXImpl()
{
    // Clients may still hold rows, so each one forgets the table before its reference is dropped;
    // after Release the row may no longer exist.
    for (RowXBase* row : m_rows) {
        row->DetachOwner();
        row->Dispatch()->Release();
    }
    m_columns->Release();
}

int CTableXImpl::rowCallback(void* context, QELDBRow& row)
{
    auto* table = static_cast<CTableXImpl*>(context);
    return table ? table->AddRow(row) : 0;
}

int CTableXImpl::Load(QELClientDBContext& context)
{
    try {
        return context.processQuery(&rowCallback, m_query ? m_query : "", this) ? 1 : 0;
    } catch (int code) {
        // Only a thrown integer becomes the result; other exceptions pass on to the caller.
        return code;
    }
}

RowXBase* CTableXImpl::MakeRow(const QELDBRow&) { return nullptr; }

int CTableXImpl::AddRow(const QELDBRow& row)
{
    // A made row arrives with count 0, so this AddRef is the table's own reference, given back in
    // the destructor. A class that makes no row still gets 1.
    if (RowXBase* made = MakeRow(row)) {
        made->Dispatch()->AddRef();
        m_rows.push_back(made);
    }
    return 1;
}

LONG CTableXImpl::FindColumn(LPCOLESTR name) const
{
    for (size_t i = 0; i < m_columns->size(); ++i) {
        const VARIANT& column = m_columns->at(i);
        if (column.vt == VT_BSTR && WideStrCmp(column.bstrVal ? column.bstrVal : u"", name ? name : u"") == 0)
            return static_cast<LONG>(i);
    }
    return -1;
}

HRESULT CTableXImpl::ColumnsOut(ICollectionX** columns)
{
    if (!columns)
        return E_POINTER;
    m_columns->AddRef();
    *columns = m_columns;
    return S_OK;
}

HRESULT CTableXImpl::CountOut(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_rows.size());
    return S_OK;
}

HRESULT CTableXImpl::ItemOut(VARIANT index, VARIANT* item)
{
    ComVariant position;
    HRESULT hr = VariantChangeType(&position, &index, 0, VT_I4);
    if (FAILED(hr))
        return hr;
    if (!item)
        return E_POINTER;
    VariantClear(item);
    // With three rows, positions 0 to 2 are accepted; -1 and 3 give E_INVALIDARG and leave the
    // item cleared.
    if (position.lVal < 0 || static_cast<size_t>(position.lVal) >= m_rows.size())
        return E_INVALIDARG;
    item->vt = VT_DISPATCH;
    return m_rows[position.lVal]->Dispatch()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&item->pdispVal));
}

HRESULT CTableXImpl::NewEnumOut(IUnknown** enumerator)
{
    // The enumerator gets a snapshot: every entry carries its own reference, so rows added later
    // do not appear in it.
    std::vector<VARIANT> items;
    for (RowXBase* row : m_rows) {
        row->Dispatch()->AddRef();
        items.push_back(DispatchVariant(row->Dispatch()));
    }
    return NewEnumTakingOver(std::move(items), enumerator);
}

HRESULT CTableXImpl::NameOut(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = AnsiToBstr(std::string_view(m_name));
    return S_OK;
}

HRESULT CTableXImpl::NameIn(BSTR name)
{
    m_name = BstrToAnsi(name);
    return S_OK;
}

HRESULT CTableXImpl::ParentOut(IMetaDatabaseX** parent) { return CLOBAppX::Instance().get_MetaDatabase(parent); }
