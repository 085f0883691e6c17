/*
 * Turns the text of one event into a binary queue record and a readable text form in a single
 * pass. FormatZrnEvent takes the two leading attributes through ExtractSlotValue and
 * ParseLeadingNumber, then calls ParseNextSlot until the text is used up; each parser of a piece
 * hands back the position where the next piece starts. The helpers report bad input by returning
 * false, which FormatZrnEvent turns into Invalid.
 */
#include "ZrnEventFormat.h"

#include <algorithm>

namespace {
constexpr size_t kNone = std::string_view::npos;
constexpr size_t kMaxValue = 1023;

bool ParseUnsigned16(std::string_view digits, unsigned& out)
{
    // At most five digits keep v at 99999 or below, so it cannot overflow and one range test after
    // the loop is enough: 70000 is refused there, while 00012 gives 12.
    if (digits.empty() || digits.size() > 5)
        return false;
    unsigned v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > 0xFFFF)
        return false;
    out = v;
    return true;
}

// The value of a leading attribute: a decimal number, optionally signed, of
// which the record keeps the low 16 bits. False when it is no number; `wide`
// set when it lies outside 0 to 65535.
bool ParseLeadingNumber(std::string_view text, unsigned& out, bool& wide)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    unsigned low = 0;
    bool over = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        unsigned next = low * 10 + unsigned(c - '0');
        over = over || next > 0xFFFF;
        low = next & 0xFFFF;  // the low 16 bits of v * 10 + d depend only on those of v
    }
    // A negative number is stored as its 16-bit two's complement: "-1" is wide and gives 65535,
    // "65537" sets over and gives 1, "-0" is not wide and gives 0.
    wide = over || (negative && low != 0);
    out = negative ? (0x10000 - low) & 0xFFFF : low;
    return true;
}

void Put16(std::vector<uint8_t>& r, size_t at, unsigned v)
{
    r[at] = uint8_t(v >> 8);
    r[at + 1] = uint8_t(v);
}

void Append16(std::vector<uint8_t>& r, unsigned v)
{
    r.push_back(uint8_t(v >> 8));
    r.push_back(uint8_t(v));
}
}

bool ExtractSlotValue(std::string_view text, size_t p, std::string_view& value, size_t& next)
{
    if (p >= text.size())
        return false;
    size_t eq = text.find('=', p);
    if (eq == kNone)
        return false;
    size_t begin = eq + 1, end;
    // With a quote at p the value runs to the next quote behind the "=", so it may hold commas. In
    // the plain case "a=5,b=6," yields 5, and next points at the b.
    if (text[p] == '\'') {
        if (begin < text.size() && text[begin] == '\'')
            ++begin;
        end = text.find('\'', begin);
        if (end == kNone)
            return false;
        next = text.find(',', end);
    } else {
        end = text.find(',', p);
        // A comma before the "=" means that the "=" belongs to a later attribute.
        if (end == kNone || end < eq)
            return false;
        next = end;
    }
    if (next == kNone)
        return false;
    value = text.substr(begin, end - begin);
    ++next;
    return true;
}

bool ParseNextSlot(std::string_view text, size_t p, ZrnSlot& slot)
{
    if (p >= text.size())
        return false;
    bool quoted = text[p] == '\'';
    // A quoted slot ends before ",'_F"; a plain one where the next slot
    // starts, quoted or not.
    size_t end = text.find(",'_F", p + 1);
    if (!quoted)
        end = std::min(end, text.find(",_F", p + 1));
    if (end != kNone) {
        slot.next = end + 1;
    } else {
        // The last slot ends at the first "]" after p, so its value cannot hold one unless that is
        // the end of the text.
        end = text.find(']', p);
        if (end == kNone)
            return false;
        slot.next = end + 1;
        if (slot.next < text.size() && text[slot.next] == '\'')
            ++slot.next;
        if (slot.next != text.size())
            return false;
    }
    size_t begin = p;
    if (quoted) {
        // The length test refuses a lone quote, which would otherwise serve as both the opening
        // and the closing one.
        if (end <= p + 1 || text[end - 1] != '\'')
            return false;
        begin = p + 1;
        --end;
    }
    std::string_view body = text.substr(begin, end - begin);
    if (body.substr(0, 2) != "_F")
        return false;
    size_t eq = body.find('=');
    if (eq == kNone)
        return false;
    slot.digits = body.substr(2, eq - 2);
    if (!ParseUnsigned16(slot.digits, slot.number))
        return false;
    std::string_view raw = body.substr(eq + 1);
    slot.value.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        slot.value.push_back(raw[i]);
        // The first quote of a pair is copied and the second skipped: it''s becomes it's.
        if (raw[i] == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'')
            ++i;
    }
    return true;
}

ZrnFormat FormatZrnEvent(std::string_view text, size_t bufferSize, std::vector<uint8_t>& record,
                         std::string& textForm)
{
    // Only Ok and Wrapped leave a complete result; after the other codes both outputs may hold a
    // part of it.
    record.clear();
    textForm.clear();
    size_t p = 0;
    if (p < text.size() && text[p] == '\'')
        ++p;
    if (p >= text.size() || text[p] != '[')
        return ZrnFormat::Invalid;
    ++p;
    unsigned numbers[2];
    bool wide = false;
    for (unsigned& n : numbers) {
        std::string_view value;
        bool outside = false;
        if (!ExtractSlotValue(text, p, value, p) || !ParseLeadingNumber(value, n, outside))
            return ZrnFormat::Invalid;
        wide = wide || outside;
        textForm.append(value).push_back('\\');
    }
    // Bytes 2 and 3 stay zero until the length is known at the end.
    record.resize(6);
    Put16(record, 0, numbers[0]);
    Put16(record, 4, numbers[1]);
    ZrnSlot slot;
    do {
        if (!ParseNextSlot(text, p, slot))
            return ZrnFormat::Invalid;
        if (slot.value.size() > kMaxValue)
            return ZrnFormat::TooLarge;
        p = slot.next;
        textForm.append(slot.digits).append(slot.value).push_back(p >= text.size() ? '~' : '\\');
        Append16(record, slot.number);
        Append16(record, unsigned(slot.value.size()));
        record.insert(record.end(), slot.value.begin(), slot.value.end());
        if (record.size() > bufferSize || record.size() - 4 > 0xFFFF || textForm.size() >= bufferSize)
            return ZrnFormat::TooLarge;
    } while (p < text.size());
    // The length leaves out the first attribute and itself. "[a=1,b=2,_F7=xy]" gives 12 bytes, 00
    // 01 00 08 00 02 00 07 00 02 and then xy, with the text form 1\2\7xy~.
    Put16(record, 2, unsigned(record.size() - 4));
    return wide ? ZrnFormat::Wrapped : ZrnFormat::Ok;
}
