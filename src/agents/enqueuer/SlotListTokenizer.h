#pragma once
// The reader of a slot list, the text of an event's tag 65000:
// "HEAD:name=value;name=value;...". The head is the text before the first
// ':' (the whole text when there is none). In the list after it, ';' and '='
// outside double quotes end a piece; the text after the last of them is not
// kept. Pieces at even positions are names (upper-cased), those at odd
// positions values, from which one closing and one opening double quote are
// removed. A double quote switches the quoting only when no double quote
// follows it, so two in a row switch it once.
//
//   SlotListTokenizer t("CLS:a=1;b=\"x;y\";");
//   t.Head();                       // "CLS"
//   while (t.Next(name, value) == 0) ...   // (A, 1), (B, x;y)
#include <string>
#include <vector>

class SlotListTokenizer {
public:
    explicit SlotListTokenizer(const char* text);

    // 0 with the next pair whose value was ended by a separator; -1 when none
    // is left (name and value are not touched).
    int Next(std::string& name, std::string& value);
    const std::string& Head() const { return m_head; }
    size_t PieceCount() const { return m_pieces.size(); }

private:
    std::string m_head;
    std::vector<std::string> m_pieces;
    size_t m_read = 0;
};
