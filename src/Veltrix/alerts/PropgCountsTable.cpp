/*
 * Takes the tree lock and reports success without applying cells.
 */
#include "PropgCountsTable.h"

#include <mutex>

int PropgCountsTable::Apply()
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return TRUE;
}
