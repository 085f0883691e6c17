#pragma once
// The result list of the transaction status view: the alert state as a
// coloured block and the priority from the highest down, as the other state
// lists draw and sort them; the current and desired states are values of
// the transaction state enumerations, sorted by the names the view holds
// for them (never by the model's state objects, and with no call per
// comparison).
#include <unordered_map>

#include "CStateStatusListCtrl.h"

class CTransactionStatusListCtrl : public CStateStatusListCtrl {
public:
    using Names = std::unordered_map<long, QELString>;
    // The names of the values of each state column (-1: none); the maps
    // belong to the caller and outlive the list.
    void SetStateNames(int currentCol, const Names* current, int desiredCol, const Names* desired);

    // The name of a state value from the map; false when the map has none.
    static bool StateName(const Names* names, const tagQELVARIANT* value, QELString& name);

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;

private:
    int m_currentCol = -1, m_desiredCol = -1;
    const Names* m_current = nullptr;
    const Names* m_desired = nullptr;
};
