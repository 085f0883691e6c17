/*
 * Reads the newest entries of one journal source into plain records. The source name is first
 * turned into groups of match strings, which are given to the journal as a filter; the reader then
 * steps backwards from the end and copies the wanted fields of each entry. A field an entry lacks
 * keeps the record's default.
 */
#include "SystemJournal.h"

#include <systemd/sd-journal.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {
// The longest message text kept of an entry.
constexpr size_t kMaxMessage = 1024;

// The value of a field of the current entry, without its "NAME=" prefix.
bool Field(sd_journal* j, const char* name, std::string& value)
{
    const void* data = nullptr;
    size_t length = 0;
    // The returned bytes belong to the journal and last only until a later call on it, so the
    // value is copied out below. They are counted by length, not ended by a null.
    if (sd_journal_get_data(j, name, &data, &length) < 0) return false;
    const std::string_view field(static_cast<const char*>(data), length);
    const size_t eq = field.find('=');
    if (eq == std::string_view::npos) return false;
    value.assign(field.substr(eq + 1));
    return true;
}

// Takes one to four decimal digits, so atoi cannot overflow: "6" gives 6, while "-1", "12345" and
// a missing field all give -1.
int Number(sd_journal* j, const char* name)
{
    std::string text;
    if (!Field(j, name, text) || text.empty() || text.size() > 4) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoi(text.c_str());
}
}  // namespace

// An empty source counts as "Application". The journal treats matches on the same field as
// alternatives, so "System" selects facility 0 or 3, not an entry with both.
std::vector<std::vector<std::string>> SystemJournal::Matches(const QELString& source)
{
    const QELString name = source.empty() ? QELString("Application") : source;
    if (name == "Application") return {{"SYSLOG_FACILITY=1"}, {"_TRANSPORT=stdout"}};
    if (name == "System") return {{"SYSLOG_FACILITY=0", "SYSLOG_FACILITY=3"}, {"_TRANSPORT=kernel"}};
    if (name == "Security") return {{"SYSLOG_FACILITY=4", "SYSLOG_FACILITY=10"}, {"_TRANSPORT=audit"}};
    return {};
}

bool SystemJournal::ReadNewest(const QELString& source, size_t max, std::vector<SystemJournalRecord>& out)
{
    out.clear();
    const auto groups = Matches(source);
    if (groups.empty()) return false;
    sd_journal* opened = nullptr;
    const int opening = m_directory.empty() ? sd_journal_open(&opened, SD_JOURNAL_LOCAL_ONLY)
                                            : sd_journal_open_directory(&opened, m_directory.c_str(), 0);
    if (opening < 0 || !opened) return false;
    // Closes the journal on each return from here on.
    const std::unique_ptr<sd_journal, void (*)(sd_journal*)> j(opened, &sd_journal_close);
    // The threshold is only a hint that spares the journal from unpacking long fields; a longer
    // value can still arrive, which is why the message is cut again below.
    sd_journal_set_data_threshold(j.get(), kMaxMessage);
    for (size_t g = 0; g < groups.size(); ++g) {
        // The disjunction goes between groups, not before the first. Without it the journal would
        // combine different fields with "and", and "Application" would need facility 1 and the
        // stdout transport at once.
        if (g > 0 && sd_journal_add_disjunction(j.get()) < 0) return false;
        for (const std::string& m : groups[g])
            if (sd_journal_add_match(j.get(), m.data(), m.size()) < 0) return false;
    }
    if (sd_journal_seek_tail(j.get()) < 0) return false;
    // Seeking to the tail selects no entry yet; the first step back lands on the newest one. The
    // start of the journal (0) and an error (negative) both end the loop, and the entries read so
    // far are kept.
    while (out.size() < max && sd_journal_previous(j.get()) > 0) {
        SystemJournalRecord r;
        r.priority = Number(j.get(), "PRIORITY");
        r.facility = Number(j.get(), "SYSLOG_FACILITY");
        sd_journal_get_realtime_usec(j.get(), &r.usec);
        std::string text;
        if (Field(j.get(), "SYSLOG_IDENTIFIER", text) || Field(j.get(), "_COMM", text)) r.source = text;
        if (Field(j.get(), "MESSAGE", text)) r.message = text.substr(0, kMaxMessage);
        if (Field(j.get(), "_HOSTNAME", text)) r.computer = text;
        out.push_back(std::move(r));
    }
    return true;
}
