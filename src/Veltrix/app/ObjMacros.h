#pragma once
// Placeholders in texts that launch something for an object (%name%, %id%,
// %cid%, %path%, %parentname%, an attribute's name, ...), filled from the
// object when the text is used.
//
// A placeholder never changes the shape of what it goes into: a command
// line is split into its argument vector first and each argument is
// expanded on its own, so an object named `a" b` gives one argument; a
// method text is split into its values first (MethodText) and each value is
// expanded on its own. Nothing goes through a shell.
//
// Scanning: "%%" gives one "%"; a "%" at the end of the text is dropped; a
// placeholder without its closing "%" runs to the end of the text; two
// placeholders written back to back both expand. Names are compared
// exactly; a name that is none of the fixed names is the object's attribute
// of that name (empty when the object has none).
#include <functional>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class QELLOBObj;

class ObjMacros {
public:
    enum Flags : int { kEscapeURL = 1, kCheckProgram = 2 };
    // The machine hive's list of programs that server menus, settings and
    // workspaces may start: a value named after the program (as the command
    // line names it, or its full path) with a non-zero number.
    static constexpr const char* kAllowListKey = "AllowedPrograms";

    using Lookup = std::function<QELString(const QELString& name)>;

    // The template with its placeholders replaced by value(name); with url
    // every byte of a value that is not an ASCII letter or digit is written
    // as "%xx".
    static QELString Expand(const QELString& templ, const Lookup& value, bool url);
    // The value of a placeholder for the object ("" when its source is
    // missing).
    static QELString ValueOf(QELLOBObj* obj, const QELString& name);

    // The argument vector of a command line for the object: the words of
    // the template (blanks separate, double quotes group), each expanded.
    // Empty for a null object or a template without words.
    static std::vector<QELString> CommandLine(QELLOBObj* obj, const QELString& templ);
    // The full path of the program on the search path; "" when not found.
    static QELString FindProgram(const QELString& program);
    static bool IsProgramAllowed(const QELString& program);
    // Starts the argument vector (without a shell) when its program is on
    // the allow-list; else refuses it with a message. TRUE when it started.
    static bool StartAllowedProgram(const std::vector<QELString>& argv);
};

// Appends the expansion of the template to result. FALSE for a null object
// or template (nothing appended), or with kCheckProgram when the program the
// expanded text names (the first word, or the text in leading double
// quotes) is not found.
BOOL SubstituteObjMacros(QELLOBObj* obj, QELString& result, const char* templ, int flags);
