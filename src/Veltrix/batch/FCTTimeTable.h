#pragma once
// What the FCT times page has to write: each time shown, by its text, with
// the text its object holds (its stored text), its object (null for a time
// that has none yet) and its state, and the objects of stored times that
// were deleted. A time changed back to its stored text, or added and
// deleted again before the page applies, writes nothing.
#include <map>
#include <memory>
#include <vector>

#include "ObjID.h"
#include "QELString.h"

struct FCTTimeEntry {
    enum State { Unchanged = 0, New = 1, Changed = 2 };
    QELString stored;
    QELString current;
    ObjID id;
    int state = Unchanged;
};

class FCTTimeTable {
public:
    // A text not yet in the table: new when no object is given, else as stored.
    bool Add(const QELString& text, const ObjID* id);
    bool Change(const QELString& newText, const QELString& oldText);
    bool Remove(const QELString& text);
    void Clear();

    const std::map<QELString, std::unique_ptr<FCTTimeEntry>>& Entries() const { return m_entries; }
    std::map<QELString, std::unique_ptr<FCTTimeEntry>>& Entries() { return m_entries; }
    std::vector<ObjID>& Deleted() { return m_deleted; }

    // "hh:mm:ss", or "NOW" for 00:00:00.
    static QELString TimeText(int hour, int minute, int second);
    // The hour, minute and second of a time text ("NOW" in any case is midnight).
    static void ParseTimeText(const QELString& text, int& hour, int& minute, int& second);

private:
    std::map<QELString, std::unique_ptr<FCTTimeEntry>> m_entries;
    std::vector<ObjID> m_deleted;
};
