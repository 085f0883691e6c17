#pragma once
// The console's reader of the local system journal, which the event-log
// page lists in place of an event log. Each of the page's three sources is
// a set of journal matches:
//   "Application"  programs' own messages: facility user, or a program's
//                  standard output;
//   "System"       the kernel and the system services: facility kern or
//                  daemon, or the kernel transport;
//   "Security"     facility auth or authpriv, or the audit transport.
// Another source name reads nothing. Only this computer's journal is read:
// the system's, or the journal files of a directory named for it (where a
// machine keeps the journal it stands for elsewhere, as the demo does).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QELString.h"

struct SystemJournalRecord {
    int priority = -1;   // "PRIORITY", -1 when the entry has none
    int facility = -1;   // "SYSLOG_FACILITY", -1 when the entry has none
    uint64_t usec = 0;   // wall-clock time of the entry, microseconds since 1970
    QELString source;    // "SYSLOG_IDENTIFIER", else "_COMM"
    QELString message;   // "MESSAGE"
    QELString computer;  // "_HOSTNAME"
};

class SystemJournal {
public:
    SystemJournal() = default;
    // The journal files of a directory; empty: the system's journal.
    explicit SystemJournal(std::string directory) : m_directory(std::move(directory)) {}
    virtual ~SystemJournal() = default;
    const std::string& Directory() const { return m_directory; }

    // The match groups of a source: the matches of a group hold together,
    // any one group selects an entry. Empty for a source of no known name.
    static std::vector<std::vector<std::string>> Matches(const QELString& source);

    // At most max entries of the source, newest first; false when the
    // journal cannot be opened or the source has no known name.
    virtual bool ReadNewest(const QELString& source, size_t max, std::vector<SystemJournalRecord>& out);

private:
    std::string m_directory;
};
