/*
 * Sorts the two columns registered through SetStateNames by the label of the state value and
 * leaves other columns to the base class. The label maps are borrowed by pointer, so labels loaded
 * into them later count without another call.
 */
#include "CTransactionStatusListCtrl.h"

#include "MethodResultRowSorter.h"
#include "QELListCtrlSortData.h"

void CTransactionStatusListCtrl::SetStateNames(int currentCol, const Names* current, int desiredCol,
                                               const Names* desired)
{
    m_currentCol = currentCol;
    m_current = current;
    m_desiredCol = desiredCol;
    m_desired = desired;
}

bool CTransactionStatusListCtrl::StateName(const Names* names, const tagQELVARIANT* value, QELString& name)
{
    if (!names || !value) return false;
    long v = 0;
    if (value->type == QELV_LONG) v = value->u.longVal;
    else if (value->type == QELV_ULONG) v = static_cast<long>(value->u.ulongVal);
    else return false;
    auto it = names->find(v);
    if (it == names->end()) return false;
    name = it->second;
    return true;
}

int CTransactionStatusListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    const int col = data ? data->col() : -1;
    // A missing column is -1, the same as an unset state column, so negative values are ruled out
    // before the comparisons.
    const Names* names = col < 0 ? nullptr : col == m_currentCol ? m_current : col == m_desiredCol ? m_desired : nullptr;
    if (!names) return CStateStatusListCtrl::OnSortCompare(a, b, key);
    // Named values by their names, before values without a name (by value).
    QELString na, nb;
    const bool hasA = StateName(names, static_cast<const tagQELVARIANT*>(a), na);
    const bool hasB = StateName(names, static_cast<const tagQELVARIANT*>(b), nb);
    if (hasA && hasB) return na.compare(nb);
    // Exactly one side has a name here: if only b has one, the result is 1 and a goes after it.
    if (hasA != hasB) return hasA ? -1 : 1;
    return MethodResultRowSorter::StandardSort(a, b, key);
}
