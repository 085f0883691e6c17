/*
 * Keeps accelerator tables as plain texts under their resource ids in one process-wide map behind
 * a mutex, and turns them into parsed key tables on request. Registering only copies the texts, so
 * a key text that does not parse is dropped at loading and not at registration. Parsing and lookup
 * both strip the keypad modifier, which lets one stored key match either twin.
 */
#include "AcceleratorTables.h"

#include <QKeySequence>
#include <map>
#include <mutex>
#include <string>

namespace {

struct AccelRegistry {
    std::mutex mutex;
    // The key texts are kept as given; they are parsed when a frame loads the table.
    std::map<UINT, std::vector<std::pair<std::string, UINT>>> tables;
    // Built on first use, so a registrar running during static initialization finds the map ready.
    static AccelRegistry& Instance() {
        static AccelRegistry r;
        return r;
    }
};

QKeyCombination WithoutKeypad(QKeyCombination key) {
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
}

}  // namespace

AcceleratorTable::AcceleratorTable(std::span<const AccelEntry> entries) {
    for (const AccelEntry& e : entries) {
        QKeyCombination key = ParseKey(e.key);
        // A failed parse gives Key_unknown; id 0 is left out because Find returns 0 for no match.
        if (key.key() != Qt::Key_unknown && e.id != 0) m_entries.emplace_back(key, e.id);
    }
}

QKeyCombination AcceleratorTable::ParseKey(const char* text) {
    if (!text || !*text) return QKeyCombination();
    QKeySequence sequence = QKeySequence::fromString(QString::fromUtf8(text), QKeySequence::PortableText);
    // "Ctrl+K, Ctrl+C" parses to a count of 2 and is refused here.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return QKeyCombination();
    return WithoutKeypad(sequence[0]);
}

UINT AcceleratorTable::Find(QKeyCombination key) const {
    const QKeyCombination wanted = WithoutKeypad(key);
    // With duplicate keys the earlier entry wins.
    for (const auto& [k, id] : m_entries)
        if (k == wanted) return id;
    return 0;
}

void AcceleratorTables::RegisterTable(UINT id, std::span<const AccelEntry> entries) {
    std::vector<std::pair<std::string, UINT>> copy;
    for (const AccelEntry& e : entries) copy.emplace_back(e.key ? e.key : "", e.id);
    AccelRegistry& r = AccelRegistry::Instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Registering an id again replaces its whole table.
    r.tables[id] = std::move(copy);
}

AcceleratorTable AcceleratorTables::Load(UINT id) {
    std::vector<std::pair<std::string, UINT>> texts;
    {
        AccelRegistry& r = AccelRegistry::Instance();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.tables.find(id);
        if (it == r.tables.end()) return AcceleratorTable();
        texts = it->second;
    }
    std::vector<AccelEntry> entries;
    // These entries borrow pointers into texts, which must outlive the constructor call below; the
    // table itself keeps only parsed keys.
    for (const auto& [key, command] : texts) entries.push_back({key.c_str(), command});
    return AcceleratorTable(entries);
}
