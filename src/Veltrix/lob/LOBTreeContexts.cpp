/*
 * Keeps the callback contexts in one hash map behind one mutex; the four calls reach it through
 * TheTable and hold the lock until they return. Keys count up from 1.
 */
#include "LOBTreeContexts.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<unsigned long, OPAQUE_HGUINOTIFYDATA> contexts;
    unsigned long next = 1;
};

Table& TheTable()
{
    static Table* table = new Table;  // never destroyed: callbacks may come while the process ends
    return *table;
}

}  // namespace

unsigned long LOBTreeContexts::Add(const OPAQUE_HGUINOTIFYDATA& context)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    const unsigned long key = t.next++;
    t.contexts.emplace(key, context);
    return key;
}

void LOBTreeContexts::Remove(unsigned long key)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Erasing a key that is already gone does nothing, so a repeated Remove is harmless.
    t.contexts.erase(key);
}

BOOL LOBTreeContexts::Find(unsigned long key, OPAQUE_HGUINOTIFYDATA& context)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto found = t.contexts.find(key);
    if (found == t.contexts.end()) return FALSE;
    // The context is copied under the lock, so the caller's copy stays usable after another thread
    // removes the key.
    context = found->second;
    return TRUE;
}

size_t LOBTreeContexts::Count()
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.contexts.size();
}
