// Feeds arbitrary text to the filter parser in each of its forms, and to the
// link-path parser. An accepted filter must be SQL of our own text: one
// placeholder per value, no quote and no statement end; an accepted path
// must name what its text says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FilterText.h"
#include "QELLinkPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::vector<FilterField> all = {{"f.name", "o.name", FilterField::Text},
                                                 {"f._PriorityID", "p.value", FilterField::Number}};
    const auto form = static_cast<FilterText::Form>(data[0] % 4);
    std::vector<FilterField> fields = all;
    if (form == FilterText::Form::Like)
        fields = {all[0]};
    else if (form != FilterText::Form::Where)
        fields = {all[1]};
    std::string why;
    if (auto f = FilterText::parse(form, text, fields, why)) {
        size_t marks = 0;
        for (char c : f->sql()) {
            marks += c == '?';
            if (c == '\'' || c == ';' || c == '"')
                std::abort();
        }
        if (marks != f->values().size())
            std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    if (auto p = QELLinkPath::parse(text)) {
        if (p->dstCode.empty() || p->dstCode.size() > 4 || (p->isShort() && !p->namesObject()) ||
            text.find(p->dstCode) == std::string_view::npos)
            std::abort();
    }
    return 0;
}
