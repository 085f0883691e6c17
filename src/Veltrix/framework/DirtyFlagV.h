#pragma once
// One "changed" flag per editable field of a page, keyed by an id the page
// chooses. The set counts the flags that are set and tells its owner after
// every single change whether any flag is set.
#include <memory>
#include <unordered_map>

#include "DirtyFlagEntry.h"

using DirtyFlagCallback = void (*)(BOOL anySet, void* owner);

class DirtyFlagV {
public:
    DirtyFlagV();
    virtual ~DirtyFlagV();
    DirtyFlagV(const DirtyFlagV&) = delete;
    DirtyFlagV& operator=(const DirtyFlagV&) = delete;

    // Stores the callback and owner, then makes the entry of id and of each
    // further id up to a terminating -1 (each new entry starts set).
    BOOL Register(DirtyFlagCallback callback, void* owner, int id, ...);
    // The entry of the id; an unknown id gets a new entry, set, which notifies.
    DirtyFlagEntry* GetFlag(int id);
    void ClearAll();
    void SetAll();
    BOOL IsDirty() const { return m_count != 0; }
    int Count() const { return m_count; }

private:
    static void OnEntryChanged(DirtyFlagV* set, DirtyFlagEntry* entry, BOOL newState);

    std::unordered_map<int, std::unique_ptr<DirtyFlagEntry>> m_entries;
    int m_count = 0;
    DirtyFlagCallback m_callback = nullptr;
    void* m_owner = nullptr;
};
