#pragma once
// The string table: texts by id. Each module adds its own entries when the
// program starts (a static StringTable::Entries in the source file that
// uses them). Texts may hold inserts: "%1" or "%1!s!" numbered arguments
// (FormatString) or printf conversions (FormatStringV).
#include <initializer_list>
#include <utility>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class StringTable {
public:
    // Whose strings an entry is: the application's own, or a library's. A
    // library's ids are its own business and may equal the application's
    // control ids; they answer only where nothing of the application does.
    enum class Owner { Application, Library };

    static void Add(UINT id, const char* text, Owner owner = Owner::Application);
    // The application's text of the id, else a library's.
    static bool Lookup(UINT id, QELString& text);
    // The application's own text only (a control's tooltip is the
    // application's string of the control id).
    static bool LookupApplication(UINT id, QELString& text);
    static bool Contains(UINT id);

    // Adds its entries at static initialisation.
    struct Entries {
        Entries(std::initializer_list<std::pair<UINT, const char*>> entries, Owner owner = Owner::Application);
    };
};

// The text of the id, "" when the table has none.
QELString LoadString(UINT id);
BOOL LoadString(QELString& text, UINT id);

// Numbered inserts: %1 .. %99, each optionally followed by a !format! part
// ("%1!s!", "%2!d!"); the argument texts are inserted as they are. "%%" is
// a percent sign, "%n" a line break, "%0" ends the text.
QELString FormatMessageText(const QELString& format, const std::vector<QELString>& args);
QELString FormatString(UINT id, const std::vector<QELString>& args);
inline QELString AfxFormatString1(UINT id, const QELString& a) { return FormatString(id, {a}); }
inline QELString AfxFormatString2(UINT id, const QELString& a, const QELString& b) { return FormatString(id, {a, b}); }
// printf style: the table's text is the format.
QELString FormatStringV(UINT id, ...);

// Texts of the framework's own prompts (data exchange).
enum : UINT {
    AFX_IDP_PARSE_INT = 0xF110,
    AFX_IDP_PARSE_REAL = 0xF111,
    AFX_IDP_PARSE_INT_RANGE = 0xF112,
    AFX_IDP_PARSE_REAL_RANGE = 0xF113,
    AFX_IDP_PARSE_STRING_SIZE = 0xF114,
};
