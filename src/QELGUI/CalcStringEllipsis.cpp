#include "CalcStringEllipsis.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view kEllipsis = "...";
constexpr unsigned kMargin = 4;

// Byte offsets at which a UTF-8 character starts, in increasing order, plus
// the length itself.
std::vector<size_t> characterBoundaries(std::string_view s)
{
    std::vector<size_t> at;
    at.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            at.push_back(i);
    at.push_back(s.size());
    return at;
}

} // namespace

int CalcStringEllipsis(const TextWidthMeasure& measure, char* text, int bufferSize, unsigned width)
{
    if (!text || bufferSize <= 0 || !measure)
        return 0;
    // The work copy: at most bufferSize - 1 characters of the text.
    const size_t length = strnlen(text, static_cast<size_t>(bufferSize));
    if (length >= static_cast<size_t>(bufferSize))
        return 0; // no terminating zero within the buffer
    const std::string work(text, length);

    // Unsigned arithmetic: a width below the margin wraps and fits everything.
    const unsigned room = width - kMargin;
    int full = 0;
    if (!measure(work, full))
        return 0;
    if (full >= 0 && static_cast<unsigned>(full) <= room)
        return 1;

    int dots = 0;
    if (!measure(kEllipsis, dots))
        return 0;

    // The longest prefix (in whole characters) that fits with "..." in the
    // width and, with "..." and the zero, in the buffer. Widths grow with the
    // prefix, so a binary search finds what cutting one by one would.
    const std::vector<size_t> at = characterBoundaries(work);
    auto fits = [&](size_t chars, bool& failed) {
        const size_t bytes = at[chars];
        if (bytes + kEllipsis.size() + 1 > static_cast<size_t>(bufferSize))
            return false;
        std::string cut(work, 0, bytes);
        cut.append(kEllipsis);
        int w = 0;
        if (!measure(cut, w)) {
            failed = true;
            return false;
        }
        return w >= 0 && static_cast<unsigned>(w) <= room;
    };
    bool failed = false;
    size_t lo = 0, hi = at.size() - 2; // a cut removes at least one character
    if (!fits(0, failed))
        return 0;
    while (lo < hi) {
        size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid, failed))
            lo = mid;
        else if (failed)
            return 0;
        else
            hi = mid - 1;
    }
    std::memcpy(text, work.data(), at[lo]);
    std::memcpy(text + at[lo], kEllipsis.data(), kEllipsis.size());
    text[at[lo] + kEllipsis.size()] = '\0';
    return 1;
}

int CalcStringEllipsis(const QFontMetrics& metrics, char* text, int bufferSize, unsigned width)
{
    return CalcStringEllipsis(
        [&metrics](std::string_view s, int& w) {
            w = metrics.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
            return true;
        },
        text, bufferSize, width);
}

int CalcStringEllipsis(QPainter* dc, char* text, int bufferSize, unsigned width)
{
    if (!dc)
        return 0;
    return CalcStringEllipsis(dc->fontMetrics(), text, bufferSize, width);
}
