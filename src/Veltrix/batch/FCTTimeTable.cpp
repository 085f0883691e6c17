/*
 * Keeps the edits of a list of times until they are written. Entries are keyed by the text now
 * shown, so a change moves its entry to a new key, while the object id tells stored times from new
 * ones. Removed ids are gathered separately.
 */
#include "FCTTimeTable.h"

#include <QString>
#include <QStringList>
#include <cstdio>

bool FCTTimeTable::Add(const QELString& text, const ObjID* id)
{
    if (m_entries.count(text)) return false;
    auto e = std::make_unique<FCTTimeEntry>();
    e->stored = e->current = text;
    e->id = id ? *id : ObjID();
    e->state = id ? FCTTimeEntry::Unchanged : FCTTimeEntry::New;
    m_entries.emplace(text, std::move(e));
    return true;
}

bool FCTTimeTable::Change(const QELString& newText, const QELString& oldText)
{
    auto it = m_entries.find(oldText);
    if (it == m_entries.end()) return false;
    // Taken out before the erase, which would otherwise destroy the entry.
    std::unique_ptr<FCTTimeEntry> e = std::move(it->second);
    m_entries.erase(it);
    e->current = newText;
    if (!e->id.isNull()) {
        // Stored "08:00:00" changed to "09:00:00" is Changed; changed back, it is Unchanged.
        e->state = newText == e->stored ? FCTTimeEntry::Unchanged : FCTTimeEntry::Changed;
    } else {
        e->state = FCTTimeEntry::New;
        e->stored = newText;
    }
    m_entries[newText] = std::move(e);
    return true;
}

bool FCTTimeTable::Remove(const QELString& text)
{
    auto it = m_entries.find(text);
    if (it == m_entries.end()) return false;
    // A time without an object leaves nothing to delete.
    if (!it->second->id.isNull()) m_deleted.push_back(it->second->id);
    m_entries.erase(it);
    return true;
}

void FCTTimeTable::Clear()
{
    m_entries.clear();
    m_deleted.clear();
}

QELString FCTTimeTable::TimeText(int hour, int minute, int second)
{
    if (hour == 0 && minute == 0 && second == 0) return "NOW";
    char text[16];
    // The remainders keep each part to two digits, so eight characters and the zero fit the
    // buffer.
    std::snprintf(text, sizeof text, "%2.2u:%2.2u:%2.2u", unsigned(hour) % 100, unsigned(minute) % 100,
                  unsigned(second) % 100);
    return text;
}

void FCTTimeTable::ParseTimeText(const QELString& text, int& hour, int& minute, int& second)
{
    hour = minute = second = 0;
    const QString t = QString::fromStdString(text);
    if (t.compare("NOW", Qt::CaseInsensitive) == 0) return;
    const QStringList parts = t.split(':');
    // Missing or unreadable parts stay 0: "8:30" gives 8, 30 and 0.
    if (parts.size() > 0) hour = parts[0].toInt();
    if (parts.size() > 1) minute = parts[1].toInt();
    if (parts.size() > 2) second = parts[2].toInt();
}
