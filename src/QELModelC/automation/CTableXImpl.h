#pragma once
// The collection part of every table object (the meta tables and the
// result tables): its owner, its row objects, its column names, its name
// and a word for the owner. The table's class (CMetaTableX) adds the
// interfaces and answers for them with these operations.
//
// Row objects made by AddRow are held by the table (one reference each)
// and know it as their owner; when the table goes, they forget it (their
// Parent then answers E_FAIL). Row objects that lookups hand out hold a
// reference on their table instead.
#include <cstdint>
#include <vector>

#include "CCollectionX.h"
#include "QELDBRow.h"
#include "QELString.h"

class RowXBase;
class QELClientDBContext;
struct IMetaDatabaseX;

class CTableXImpl {
public:
    virtual ~CTableXImpl();
    CTableXImpl(const CTableXImpl&) = delete;
    CTableXImpl& operator=(const CTableXImpl&) = delete;

    // Fills the rows from a database context with the class's query; the
    // context's answer, or the integer it threw.
    int Load(QELClientDBContext& context);
    // Makes and appends the row object of one database row; 1.
    int AddRow(const QELDBRow& row);

    virtual int GetTableClass() const = 0;
    const QELString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    void SetUserWord(DWORD word) { m_userWord = word; }
    DWORD GetUserWord() const { return m_userWord; }
    // The table's own dual interface (no reference added).
    virtual IDispatch* GetDispatch() = 0;
    // The position of the column of that name, -1 when none.
    LONG FindColumn(LPCOLESTR name) const;
    IUnknown* GetOwner() const { return m_owner; }
    CCollectionX& Columns() { return *m_columns; }

    HRESULT ColumnsOut(ICollectionX** columns);
    HRESULT CountOut(LONG* count);
    HRESULT ItemOut(VARIANT index, VARIANT* item);
    HRESULT NewEnumOut(IUnknown** enumerator);
    HRESULT NameOut(BSTR* name);
    HRESULT NameIn(BSTR name);
    // The meta-database object of the application automation object.
    static HRESULT ParentOut(IMetaDatabaseX** parent);

protected:
    CTableXImpl(const char* name, const char* query, IUnknown* owner);
    // The row object of the table's row class for a database row, with its
    // count at 0; null when the class makes none.
    virtual RowXBase* MakeRow(const QELDBRow& row);

private:
    static int rowCallback(void* context, QELDBRow& row);

    IUnknown* m_owner;
    const char* m_query;
    std::vector<RowXBase*> m_rows;
    CCollectionX* m_columns;
    QELString m_name;
    DWORD m_userWord = 0;
};
