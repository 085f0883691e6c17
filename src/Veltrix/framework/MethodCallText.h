#pragma once
// The two text forms of a method call, read and written in one place.
//
// Call text:    [T]_Name 'T',N[,@name=value]...
//   A value is written as it stands when it is a number (sign, digits with
//   at most one point, exponent); any other value is put in single quotes,
//   each single quote inside doubled. Readers accept single or double
//   quotes, a doubled quote standing for one, and blanks around "=" and
//   after a comma.
// Command text: [T]_Name name=value ...
//   Words separated by blanks; a value that was quoted in the call text is
//   put in double quotes, each double quote inside doubled.
//
// Whatever a value holds (quotes, commas, blanks, a fraction) comes back
// unchanged from a text these functions wrote.
#include <cstdint>
#include <vector>

#include "QELString.h"

struct MethodCallArg {
    QELString name;    // without the "@"
    QELString value;   // as typed, quotes undone
    bool quoted = false;
};

// The parts of a call text. Not "MethodCall": the stand-in request server,
// linked into the same test programs, has a struct of that name, and two
// classes of one name make one of them use the other's members.
struct MethodCallParts {
    QELString head;    // "[T]_Name"
    QELString typeName;
    QELString objectNumber;
    std::vector<MethodCallArg> args;
};

class MethodCallText {
public:
    // A well-formed number: optional sign, digits with at most one decimal
    // point and at least one digit, optional exponent; nothing else.
    static bool IsNumber(const QELString& text);
    // The value between quote characters, each quote inside doubled.
    static QELString Quote(const QELString& value, char quote = '\'');

    // The call text of a head ("[T]_Name"), the object's type code and
    // number, and the named arguments.
    static QELString Build(const QELString& head, const QELString& typeCode, uint32_t objNum,
                           const std::vector<MethodCallArg>& args);
    // Reads a call text. The named arguments are read up to the first thing
    // that does not fit; those read before stay in call.args. True when the
    // whole text was read.
    static bool Parse(const QELString& callText, MethodCallParts& call);
    // Reads the named arguments ("@name=value", separated by commas) from
    // position from on, appending them to args; true when the text ended
    // after a whole argument. Values keep fractions, quotes and commas.
    static bool ParseArgs(const QELString& text, size_t from, std::vector<MethodCallArg>& args);

    // Reads the words of a command text from position from on: name=value,
    // separated by blanks or commas outside double quotes, a leading "@" of
    // a name dropped; a value in double quotes is a text (doubled quotes
    // stand for one), any other is a number or, when it is none, a text.
    // The words read are appended to args; false when a word is not of that
    // form (no "=", no name, no value, an unclosed or trailing quote).
    static bool ParseCommandArgs(const QELString& text, size_t from, std::vector<MethodCallArg>& args);

    static QELString CommandTextToCallText(const QELString& commandText, const QELString& typeCode,
                                           uint32_t objNum);
    static QELString CallTextToCommandText(const QELString& callText);
};
