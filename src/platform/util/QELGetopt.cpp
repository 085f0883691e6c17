/*
 * Scans command-line words one option per call, keeping its place between calls in globals, so
 * scans cannot be interleaved or run on several threads at once. The word index is public and the
 * position inside a word is private; the latter is trusted only while the index, vector and option
 * string match the previous call.
 */
#include "QELGetopt.h"

#include <cstring>

namespace qel {

char* optarg = nullptr;
int optind = 1;
int optopt = 0;

namespace {
// Position inside a word of grouped letters ("-abc"), valid while optind
// keeps the value the last call left in it and the same vector and option
// string are scanned.
int g_next = 0;
int g_lastOptind = -1;
char* const* g_lastArgv = nullptr;
const char* g_lastOptstring = nullptr;
}

int getopt(int argc, char* const argv[], const char* optstring)
{
    optarg = nullptr;
    if (optind < 1)
        optind = 1;
    // Compares pointers, not contents. A caller that moved optind lands at the start of a word,
    // never in the middle.
    if (optind != g_lastOptind || argv != g_lastArgv || optstring != g_lastOptstring)
        g_next = 0;
    g_lastArgv = argv;
    g_lastOptstring = optstring;

    auto finish = [](int result) {
        g_lastOptind = optind;
        return result;
    };

    if (!optstring)
        optstring = "";
    const bool colonMode = optstring[0] == ':';
    if (colonMode)
        ++optstring;

    if (g_next == 0) {
        if (optind >= argc || !argv[optind])
            return finish(-1);
        const char* word = argv[optind];
        if (word[0] != '-' || word[1] == '\0')
            return finish(-1);
        if (std::strcmp(word, "--") == 0) {
            ++optind;
            return finish(-1);
        }
        g_next = 1;
    }

    const char* word = argv[optind];
    const char c = word[g_next++];
    // For "-ab" with neither taking an argument, the first call answers 'a' and leaves optind
    // alone; the second answers 'b' and steps to the next word.
    const bool lastInWord = word[g_next] == '\0';
    // A ':' in the option string is only a marker, so "-:" must not match it.
    const char* spec = c == ':' ? nullptr : std::strchr(optstring, c);
    optopt = static_cast<unsigned char>(c);

    if (!spec) {
        if (lastInWord) {
            ++optind;
            g_next = 0;
        }
        return finish('?');
    }
    if (spec[1] != ':') {
        if (lastInWord) {
            ++optind;
            g_next = 0;
        }
        return finish(static_cast<unsigned char>(c));
    }
    // The option takes an argument.
    const int rest = g_next;
    g_next = 0;
    ++optind;
    if (!lastInWord) {
        optarg = const_cast<char*>(word + rest);
        return finish(static_cast<unsigned char>(c));
    }
    if (optind < argc && argv[optind]) {
        // The next word is taken as it stands, even when it begins with '-'.
        optarg = argv[optind++];
        return finish(static_cast<unsigned char>(c));
    }
    return finish(colonMode ? ':' : '?');
}

}  // namespace qel
