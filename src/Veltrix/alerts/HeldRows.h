#pragma once
// Counted references on the objects of a list's rows: a row's object that
// the server deletes meanwhile stays readable until the list loads again.
#include <vector>

#include "CQELListCtrl.h"
#include "CountedRef.h"

inline std::vector<RPQELLOBObj> HoldRows(const CQELListCtrl& list)
{
    std::vector<RPQELLOBObj> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(Counted(dynamic_cast<QELLOBObj*>(list.AttributeContainer(i))));
    return rows;
}
