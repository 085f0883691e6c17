#pragma once
// Method texts of server menus and command buttons: the method's name
// (a leading "_" dropped), then parameters written name=value, each parted
// from what goes before by one blank or one comma outside double quotes:
//
//   _DemoPing
//   DemoEcho Text="a, ""quoted"" text" Count=3 @Amount=12.5
//
// A value is a text in double quotes (a double quote inside written twice)
// or a number. A name may start with "@", which is dropped. The text is
// split into its parameters before anything is put into a value, so that
// what a placeholder brings in stays inside its value.
//
// Ill-formed: an item without "=", an empty item (two separators in a row,
// a separator at the start or the end), a quote left open, a quoted value
// with a lone quote inside or text after its closing quote.
#include <vector>

#include "QELString.h"
#include "QELVariant.h"

struct MethodTextParam {
    QELString name;   // without "@"
    QELString value;  // quotes undone
    bool quoted = false;
};

class MethodText {
public:
    // The text up to the first blank or comma, without a leading "_"; empty
    // for an empty text or one that starts with a blank.
    static QELString GetMethodName(const QELString& text);
    // The parameters after the name; false when the text is ill-formed.
    static bool Split(const QELString& text, std::vector<MethodTextParam>& params);
    // The value of a parameter of the native type (DB-Library codes: 59, 60,
    // 62, 122 floating and money types keep their fractions; other
    // unquoted values are whole numbers read from the start of the text, as
    // "12abc" gives 12). False when an unquoted value starts with no number.
    static bool Value(const QELString& text, bool quoted, int nativeType, QELVariant& value);
};
