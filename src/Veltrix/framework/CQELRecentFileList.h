#pragma once
// The most-recently-used file list, kept under a registry key of the
// console's own: the values "<format with 1>", "<format with 2>", ... of the
// section below the key given to the constructor hold full file names,
// newest first. The menu shows the entries, shortened for display only, as
// commands firstId, firstId + 1, ... in place of the menu's placeholder item.
//
//   CQELRecentFileList list(0, "Workstation\\Workspace\\MRU List", "Workspace %d", 9, &key, 30);
//   list.ReadList();
//   list.Add("/home/op/night.wsp");
//   list.WriteList();
//
// Paths are POSIX paths, compared exactly; a relative name gets the current
// directory in front. GUI thread.
#include <memory>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class CCmdTarget;
class QELRegKey;
class QMenu;

class CQELRecentFileList {
public:
    // key null: the list reads nothing and writes nothing. The caller keeps
    // its key; the list opens (making it when missing) its own subkey.
    CQELRecentFileList(UINT firstIndex, const QELString& section, const QELString& entryFormat, int size,
                       const QELRegKey* key, int maxDisplayLength);
    virtual ~CQELRecentFileList();
    CQELRecentFileList(const CQELRecentFileList&) = delete;
    CQELRecentFileList& operator=(const CQELRecentFileList&) = delete;

    int GetSize() const { return static_cast<int>(m_names.size()); }
    const QELString& operator[](int index) const { return m_names[static_cast<size_t>(index)]; }
    // True when any entry is set.
    bool HasEntries() const;

    // The entry goes; the ones after it move up one place.
    virtual void Remove(int index);
    // Moves an equal entry to the front or puts the name in front, dropping
    // the last one. An empty name, or a relative one when the current
    // directory cannot be read, adds nothing.
    virtual void Add(const QELString& fileName);
    // Entries are the values, "" where missing.
    virtual void ReadList();
    // Every entry set is written; the value of an empty entry is deleted,
    // so that a removed entry does not come back when the list is read again.
    virtual void WriteList();
    virtual BOOL WriteEntry(const QELString& section, const QELString& entry, const QELString& value);
    virtual QELString ReadEntry(const QELString& section, const QELString& entry, const QELString& defaultValue);

    // The value name of entry index (from 0).
    QELString EntryName(int index) const;
    // The menu text of an entry: its file name, shortened in the middle to
    // the maximum display length ("/home/…/night.wsp").
    QELString GetDisplayName(int index) const;
    // Puts the entries into the menu in place of the item placeholderId
    // ("&1 name", ... as commands firstId + first index + i); without entries the
    // placeholder shows, disabled.
    void UpdateMenu(QMenu* menu, UINT placeholderId, UINT firstId, CCmdTarget* target) const;

private:
    UINT m_firstIndex;
    QELString m_section;
    QELString m_entryFormat;
    int m_maxDisplayLength;
    std::vector<QELString> m_names;
    std::unique_ptr<QELRegKey> m_pKey;
};
