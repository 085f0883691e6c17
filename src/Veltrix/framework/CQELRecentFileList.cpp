/*
 * Keeps a fixed number of path slots in memory, where an empty string marks a free slot. ReadList
 * overwrites all slots from the registry subkey and so belongs before the first Add; Add and
 * Remove change memory only, and WriteList must follow for a change to last. UpdateMenu turns the
 * filled slots into commands numbered by slot.
 */
#include "CQELRecentFileList.h"

#include <unistd.h>

#include <QMenu>
#include <algorithm>

#include "MenuTables.h"
#include "QELRegKey.h"

// A negative size counts as 0, which gives a list that Add leaves unchanged.
CQELRecentFileList::CQELRecentFileList(UINT firstIndex, const QELString& section, const QELString& entryFormat,
                                       int size, const QELRegKey* key, int maxDisplayLength)
    : m_firstIndex(firstIndex), m_section(section), m_entryFormat(entryFormat),
      m_maxDisplayLength(maxDisplayLength), m_names(static_cast<size_t>(std::max(size, 0)))
{
    if (key) m_pKey = std::make_unique<QELRegKey>(*key, section, 1);
}

CQELRecentFileList::~CQELRecentFileList() = default;

bool CQELRecentFileList::HasEntries() const
{
    return std::any_of(m_names.begin(), m_names.end(), [](const QELString& n) { return !n.empty(); });
}

// The number is index + 1 and replaces the first %d only; a format without %d gets it at the end.
QELString CQELRecentFileList::EntryName(int index) const
{
    QELString name = m_entryFormat;
    const size_t at = name.find("%d");
    const QELString number = std::to_string(index + 1);
    if (at == QELString::npos) return name + number;
    return name.replace(at, 2, number);
}

void CQELRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize()) return;
    m_names.erase(m_names.begin() + index);
    // The empty slot at the end keeps the size fixed and makes WriteList delete the value of the
    // last place.
    m_names.emplace_back();
}

void CQELRecentFileList::Add(const QELString& fileName)
{
    if (fileName.empty() || m_names.empty()) return;
    QELString path = fileName;
    if (path.front() != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return;
        path = QELString(cwd) + "/" + path;
    }
    auto it = std::find(m_names.begin(), m_names.end(), path);
    if (it == m_names.end()) it = m_names.end() - 1;  // the last one drops out
    // Slots before it move down by one: a, b, c with c added becomes c, a, b. For a new d the same
    // rotation brings c to the front, where the next line overwrites it, leaving d, a, b.
    std::rotate(m_names.begin(), it, it + 1);
    m_names.front() = path;
}

void CQELRecentFileList::ReadList()
{
    for (int i = 0; i < GetSize(); ++i) m_names[static_cast<size_t>(i)] = ReadEntry(m_section, EntryName(i), "");
}

void CQELRecentFileList::WriteList()
{
    for (int i = 0; i < GetSize(); ++i) {
        const QELString& name = m_names[static_cast<size_t>(i)];
        if (!name.empty()) WriteEntry(m_section, EntryName(i), name);
        else if (m_pKey && m_pKey->isValid()) m_pKey->DeleteValue(EntryName(i));
    }
}

// The section is not needed here, as m_pKey was opened with it in the constructor.
BOOL CQELRecentFileList::WriteEntry(const QELString&, const QELString& entry, const QELString& value)
{
    if (!m_pKey || !m_pKey->isValid()) return FALSE;
    return m_pKey->SetValue(entry, value) ? TRUE : FALSE;
}

QELString CQELRecentFileList::ReadEntry(const QELString&, const QELString& entry, const QELString& defaultValue)
{
    QELString value;
    if (m_pKey && m_pKey->isValid() && m_pKey->GetValue(entry, value)) return value;
    return defaultValue;
}

QELString CQELRecentFileList::GetDisplayName(int index) const
{
    if (index < 0 || index >= GetSize()) return QELString();
    const QELString& path = m_names[static_cast<size_t>(index)];
    const size_t limit = static_cast<size_t>(std::max(m_maxDisplayLength, 8));
    if (path.size() <= limit) return path;
    // The file name stays whole as long as it fits; the folders give way.
    const size_t slash = path.rfind('/');
    const QELString file = slash == QELString::npos ? path : QELString(path.substr(slash + 1));
    const QELString dots = "...";
    if (file.size() + dots.size() + 1 >= limit) return dots + file.substr(file.size() - (limit - dots.size()));
    // The folders get what is left of limit: with limit 30, "/home/operator/workspaces/night.wsp"
    // (35) keeps 30 - 9 - 3 - 1 = 17 characters in front and gives
    // "/home/operator/wo.../night.wsp".
    const size_t head = limit - file.size() - dots.size() - 1;
    return path.substr(0, head) + dots + "/" + file;
}

void CQELRecentFileList::UpdateMenu(QMenu* menu, UINT placeholderId, UINT firstId, CCmdTarget* target) const
{
    if (!menu) return;
    QAction* placeholder = nullptr;
    for (QAction* a : menu->actions())
        if (MenuTables::CommandId(a) == placeholderId) placeholder = a;
    if (!placeholder) return;
    const bool any = HasEntries();
    placeholder->setVisible(!any);
    if (!any) {
        placeholder->setEnabled(false);
        return;
    }
    int shown = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if (m_names[static_cast<size_t>(i)].empty()) continue;
        QString text = QString("&%1 %2").arg(++shown).arg(QString::fromStdString(GetDisplayName(i)));
        // Doubling also hits the mnemonic mark in front, which the second replace makes single
        // again: "&1 R&D" becomes "&&1 R&&D", then "&1 R&&D".
        text.replace("&", "&&").replace(0, 2, "&");  // an '&' of the name is shown as it is
        // The command follows the slot while the shown number counts filled slots: with slots 0
        // and 2 set, the second item reads 2 but sends firstId + m_firstIndex + 2.
        QAction* item = MenuTables::AppendItem(menu, firstId + m_firstIndex + static_cast<UINT>(i), text, target);
        menu->removeAction(item);
        menu->insertAction(placeholder, item);
    }
}
