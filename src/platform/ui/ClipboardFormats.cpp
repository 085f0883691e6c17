/*
 * Keeps one mutex-guarded table for the process that turns format names into numbers and numbers
 * back into names and MIME types; entries are only added, so a number stays valid once given out.
 */
#include "ClipboardFormats.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Registered formats start where the registered window messages do.
constexpr UINT kFirstFormat = 0xC000;

// Both containers grow together under the mutex, since a format's number is its index in names
// plus kFirstFormat.
struct Formats {
    std::mutex mutex;
    std::map<std::string, UINT> byName;  // lower-case name
    std::vector<std::string> names;      // as registered, by number - kFirstFormat
    static Formats& Instance()
    {
        static Formats f;
        return f;
    }
};

std::string Lower(std::string s)
{
    // Going through unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name) return 0;
    Formats& f = Formats::Instance();
    std::lock_guard<std::mutex> lock(f.mutex);
    // With two names stored, a new one gets 0xC002; a known name in other case keeps its number
    // and first spelling.
    auto [it, added] = f.byName.emplace(Lower(name), kFirstFormat + static_cast<UINT>(f.names.size()));
    if (added) f.names.emplace_back(name);
    return it->second;
}

QELString ClipboardFormatName(UINT format)
{
    Formats& f = Formats::Instance();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (format < kFirstFormat || format - kFirstFormat >= f.names.size()) return QELString();
    return f.names[format - kFirstFormat];
}

QString ClipboardFormatMimeType(UINT format)
{
    // Built from the name, not the number, which depends on registration order and can differ
    // between processes.
    const QELString name = ClipboardFormatName(format);
    if (name.empty()) return QString();
    // The name in lower case, percent-encoded, as a parameter of our own type.
    return "application/x-veltrix-clipformat;name=" +
           QString::fromLatin1(QByteArray::fromStdString(Lower(name)).toPercentEncoding());
}
