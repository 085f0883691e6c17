/*
 * Fills a row's cells from a database row or from another row, and orders rows by their first
 * cell. Equal and Less both go through compareFirst, which returns the order and reports
 * separately whether the cells could be compared.
 */
#include "ResultRowX.h"

#include "CvtAutomation.h"

ResultRowX::ResultRowX(CTableXImpl* owner, const QELDBRow& row) : RowXImpl(owner, false)
{
    for (size_t i = 0; i < row.entries(); ++i) {
        VARIANT cell = CvtQELDBColumnToVariant(&row[i]);
        Cells().Add(&cell);
    }
}

// The copy points to the same owner without holding a reference to it, and it starts with its own
// cell collection and a reference count of 0.
ResultRowX::ResultRowX(const ResultRowX& other) : RowXImpl(other.Owner(), false)
{
    ResultRowX& from = const_cast<ResultRowX&>(other);
    for (size_t i = 0; i < from.Cells().size(); ++i) {
        VARIANT cell;
        VariantInit(&cell);
        VariantCopy(&cell, &from.Cells().at(i));
        Cells().Add(&cell);
    }
}

int ResultRowX::compareFirst(const ResultRowX& a, const ResultRowX& b, bool& comparable)
{
    auto& x = const_cast<ResultRowX&>(a);
    auto& y = const_cast<ResultRowX&>(b);
    comparable = false;
    if (x.Cells().size() == 0 || y.Cells().size() == 0)
        return 0;
    const VARIANT& p = x.Cells().at(0);
    const VARIANT& q = y.Cells().at(0);
    comparable = true;
    switch (p.vt) {
    case VT_I2: return p.iVal < q.iVal ? -1 : p.iVal > q.iVal;
    case VT_I4: return p.lVal < q.lVal ? -1 : p.lVal > q.lVal;
    case VT_R4: return p.fltVal < q.fltVal ? -1 : p.fltVal > q.fltVal;
    case VT_R8: return p.dblVal < q.dblVal ? -1 : p.dblVal > q.dblVal;
    // A null text counts as empty, as does a second cell that holds no text.
    case VT_BSTR: return WideStrCmp(p.bstrVal ? p.bstrVal : u"", q.vt == VT_BSTR && q.bstrVal ? q.bstrVal : u"");
    default: comparable = false; return 0;
    }
}

bool ResultRowX::Equal(const ResultRowX& a, const ResultRowX& b)
{
    bool comparable = false;
    // A 0 also comes back for rows that cannot be compared, so comparable must be tested too,
    // after the call has set it.
    return compareFirst(a, b, comparable) == 0 && comparable;
}

bool ResultRowX::Less(const ResultRowX& a, const ResultRowX& b)
{
    bool comparable = false;
    return compareFirst(a, b, comparable) < 0 && comparable;
}
