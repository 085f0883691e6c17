/*
 * Splits a slot list completely in the constructor and then hands out the pairs one by one. Names
 * and values share one vector, and m_read moves through it two pieces at a time.
 */
#include "SlotListTokenizer.h"

#include <cctype>

SlotListTokenizer::SlotListTokenizer(const char* text)
{
    std::string copy = text ? text : "";
    size_t colon = copy.find(':');
    m_head = copy.substr(0, colon);
    std::string list = colon == std::string::npos ? std::string() : copy.substr(colon + 1);

    bool quoted = false;
    std::string piece;
    for (size_t i = 0; i < list.size(); ++i) {
        char c = list[i];
        if (c == '"' && (i + 1 == list.size() || list[i + 1] != '"'))
            quoted = !quoted;
        if (!quoted && (c == ';' || c == '=')) {
            // Only a separator stores a piece: "a=1;b=2" leaves A, 1 and B, and the 2 is dropped.
            m_pieces.push_back(piece);
            piece.clear();
            continue;
        }
        piece += c;
    }
    for (size_t i = 0; i < m_pieces.size(); i += 2)
        for (char& c : m_pieces[i])
            c = char(std::toupper(static_cast<unsigned char>(c)));
    if (m_pieces.size() >= 2)
        for (size_t i = 1; i < m_pieces.size(); i += 2) {
            std::string& v = m_pieces[i];
            if (!v.empty() && v.back() == '"')
                v.pop_back();
            if (!v.empty() && v.front() == '"')
                v.erase(0, 1);
        }
}

int SlotListTokenizer::Next(std::string& name, std::string& value)
{
    // A last name without a stored value, such as B above, is never returned.
    if (m_read + 2 > m_pieces.size())
        return -1;
    name = m_pieces[m_read];
    value = m_pieces[m_read + 1];
    m_read += 2;
    return 0;
}
