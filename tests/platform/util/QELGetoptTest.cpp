#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QELGetopt.h"

namespace {

// Runs one scan as the callers do: optind set to 1, '?' answered by
// skipping one more word when `skipForeign` is set. Each answer is written
// as the letter, "=arg" when there is one, and "!x" for ':' or '?' with
// optopt x.
std::string scan(std::vector<std::string> words, const char* optstring, bool skipForeign, int* endIndex = nullptr)
{
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());
    std::string out;
    qel::optind = 1;
    int c;
    while ((c = qel::getopt(argc, argv.data(), optstring)) != -1) {
        if (!out.empty())
            out += ' ';
        out += char(c);
        if (c == '?' || c == ':')
            out += std::string("!") + char(qel::optopt);
        else if (qel::optarg)
            out += std::string("=") + qel::optarg;
        if (c == '?' && skipForeign)
            ++qel::optind;
    }
    if (endIndex)
        *endIndex = qel::optind;
    return out;
}

}  // namespace

TEST(QELGetopt, ScansTheWaysTheProgramsUseIt)
{
    struct Case {
        std::vector<std::string> words;
        const char* optstring;
        bool skipForeign;
        const char* expected;
        int endIndex;
    } cases[] = {
        {{"prog", "-H", "host", "-pncalrpc"}, ":C:H:N:R:S:p:", false, "H=host p=ncalrpc", 4},
        // The console's own "-l dir" skipped together with its argument.
        {{"prog", "-l", "/tmp/logs", "-H", "host"}, ":C:H:N:R:S:p:", true, "?!l H=host", 5},
        {{"prog", "-ldir", "-H", "host"}, ":C:H:", true, "?!l H=host", 4},
        // Without the skip the foreign option's argument ends the scan.
        {{"prog", "-l", "/tmp/logs", "-H", "host"}, ":H:", false, "?!l", 2},
        {{"prog", "-H", "host", "-C"}, ":C:H:N:R:S:p:", false, "H=host :!C", 4},
        {{"prog", "-C"}, "C:", false, "?!C", 2},  // no leading ':'
        {{"prog", "-t", "-x", "3"}, ":d:x:l:H:S:n:p:t", false, "t x=3", 4},
        {{"prog", "-th", "-o", "out"}, ":D:P:S:U:c:Hho:i:t:", false, "t=h o=out", 4},
        {{"prog", "-Hh", "-tz"}, ":D:P:S:U:c:Hho:i:t:", false, "H h t=z", 3},
        // No reordering: the scan stops at the first word that is no option.
        {{"prog", "file", "-H", "host"}, ":H:", false, "", 1},
        {{"prog", "-", "-H", "host"}, ":H:", false, "", 1},
        {{"prog", "--", "-H", "host"}, ":H:", false, "", 2},
        {{"prog", "-:"}, ":H:", false, "?!:", 2},
        {{"prog"}, ":H:", false, "", 1},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.words)
            line += w + ' ';
        SCOPED_TRACE(line + "with " + c.optstring);
        int end = 0;
        EXPECT_EQ(scan(c.words, c.optstring, c.skipForeign, &end), c.expected);
        EXPECT_EQ(end, c.endIndex);
    }
}

TEST(QELGetopt, SettingOptindStartsAFreshScan)
{
    std::vector<std::string> words{"prog", "-nS", "-x", "1", "-ab"};
    // A first pass that leaves off inside the grouped word "-ab", as a
    // caller that stops early does.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const char* first = ":n:ab";
    qel::optind = 1;
    EXPECT_EQ(qel::getopt(5, argv.data(), first), 'n');
    EXPECT_EQ(std::string(qel::optarg), "S");
    EXPECT_EQ(qel::getopt(5, argv.data(), first), '?');
    ++qel::optind;
    EXPECT_EQ(qel::getopt(5, argv.data(), first), 'a');
    // A second pass with another option string sees every word again.
    EXPECT_EQ(scan(words, ":d:x:n:ab", false), "n=S x=1 a b");
    EXPECT_EQ(scan(words, ":d:x:n:ab", false), "n=S x=1 a b");

    // A caller that steps back one word reads it again (a password option
    // whose argument looks like the next option).
    std::vector<std::string> pw{"prog", "-P", "-U", "user"};
    std::vector<char*> pv;
    for (auto& w : pw)
        pv.push_back(w.data());
    pv.push_back(nullptr);
    qel::optind = 1;
    EXPECT_EQ(qel::getopt(4, pv.data(), ":P:U:"), 'P');
    EXPECT_EQ(std::string(qel::optarg), "-U");
    --qel::optind;
    EXPECT_EQ(qel::getopt(4, pv.data(), ":P:U:"), 'U');
    EXPECT_EQ(std::string(qel::optarg), "user");
    EXPECT_EQ(qel::getopt(4, pv.data(), ":P:U:"), -1);
}
