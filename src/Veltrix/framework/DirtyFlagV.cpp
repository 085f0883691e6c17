#include "DirtyFlagV.h"

#include <cstdarg>

DirtyFlagV::DirtyFlagV() { m_entries.reserve(64); }

DirtyFlagV::~DirtyFlagV() = default;

BOOL DirtyFlagV::Register(DirtyFlagCallback callback, void* owner, int id, ...) {
    m_callback = callback;
    m_owner = owner;
    GetFlag(id);
    va_list ap;
    va_start(ap, id);
    for (int next = va_arg(ap, int); next != -1; next = va_arg(ap, int)) GetFlag(next);
    va_end(ap);
    return TRUE;
}

DirtyFlagEntry* DirtyFlagV::GetFlag(int id) {
    auto it = m_entries.find(id);
    if (it != m_entries.end()) return it->second.get();
    auto entry = std::make_unique<DirtyFlagEntry>(DirtyFlagEntry{this, FALSE, id, &DirtyFlagV::OnEntryChanged});
    DirtyFlagEntry* raw = entry.get();
    m_entries.emplace(id, std::move(entry));
    raw->Set();  // a new field counts as changed
    return raw;
}

void DirtyFlagV::ClearAll() {
    for (auto& [id, entry] : m_entries) entry->Clear();
}

void DirtyFlagV::SetAll() {
    for (auto& [id, entry] : m_entries) entry->Set();
}

void DirtyFlagV::OnEntryChanged(DirtyFlagV* set, DirtyFlagEntry*, BOOL newState) {
    set->m_count += newState ? 1 : -1;
    if (set->m_callback) set->m_callback(set->m_count != 0, set->m_owner);
}
