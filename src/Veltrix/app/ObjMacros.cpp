/*
 * Fills placeholders from an object and decides whether the program named by the result may be
 * started. Expand does the scanning and asks a lookup for each name; ValueOf is the lookup that
 * answers from the object, under the application lock. CommandLine splits before it expands and
 * yields an argument vector, which StartAllowedProgram checks against the registry list before
 * starting it. SubstituteObjMacros expands a whole text instead and can test that its program
 * exists, but it does not consult the list.
 */
#include "ObjMacros.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CVeltrixApp.h"
#include "CWnd.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELVField.h"
#include "StringTable.h"

namespace {

enum : UINT { IDS_PROGRAM_NOT_ALLOWED = 61590 };

// The %s receives argv[0] in StartAllowedProgram, so a reworded message must keep exactly one text
// placeholder.
const StringTable::Entries s_strings{
    {IDS_PROGRAM_NOT_ALLOWED,
     "The program \"%s\" is not one that this workstation may start.\n\nAsk the administrator to add it to the "
     "workstation's allowed programs."},
};

// Null when the global application object is absent or of another type; ValueOf then leaves the
// class-based values empty.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QELString Escaped(const QELString& value)
{
    QELString out;
    // The unsigned type keeps isalnum defined for bytes above 0x7F, and the second test escapes
    // those bytes even where the locale calls them letters. A blank becomes %20, and a UTF-8 "é"
    // becomes %c3%a9.
    for (unsigned char c : value) {
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

QELString ObjMacros::Expand(const QELString& templ, const Lookup& value, bool url)
{
    QELString out;
    const size_t n = templ.size();
    for (size_t i = 0; i < n; ++i) {
        if (templ[i] != '%') {
            out += templ[i];
            continue;
        }
        if (i + 1 == n) break;
        // This test is made at an opening "%" and not at a closing one, which is why "%id%%name%"
        // yields two values and no literal "%".
        if (templ[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t end = templ.find('%', i + 1);
        if (end == QELString::npos) end = n;
        const QELString v = value ? value(templ.substr(i + 1, end - i - 1)) : QELString();
        out += url ? Escaped(v) : v;
        // Resuming at the closing "%" lets the loop's increment step past it. The inserted value
        // is not scanned again, so a "%" in an object's name stays plain text.
        i = end;
    }
    return out;
}

QELString ObjMacros::ValueOf(QELLOBObj* obj, const QELString& name)
{
    QELLOBApp* model = Model();
    if (!obj) return QELString();
    // Held until the function returns, because the class rows, the parent and the attribute are
    // used by pointer further down.
    QELLOBAppLock lock;
    const ObjID id = obj->objID();
    const ObjClassRow* cls = model ? model->objClass(id.classNum()) : nullptr;
    if (name == "cid") return cls ? cls->cid : QELString();
    if (name == "cno") return std::to_string(id.classNum());
    if (name == "cname") return cls ? cls->name : QELString();
    if (name == "id") return std::to_string(id.objNum());
    if (name == "name") return obj->name();
    if (name == "path") return obj->fullName();
    if (name == "key") return id.asString();
    if (name == "parentid" || name == "parentcid" || name == "parentname") {
        const QELAbstractObj* parent = obj->parent();
        // All three parent values depend on the parent's class row, so "parentname" too is empty
        // when that row is not found.
        const ObjClassRow* pcls = parent && model ? model->objClass(parent->objID().classNum()) : nullptr;
        if (!pcls) return QELString();
        if (name == "parentid") return std::to_string(parent->objID().objNum());
        if (name == "parentcid") return pcls->cid;
        return parent->name();
    }
    if (name == "hwnd") {
        CWnd* main = AfxGetMainWnd();
        return std::to_string(static_cast<unsigned long long>(main ? main->GetSafeHwnd() : 0));
    }
    // Reached when no fixed name matched, so an attribute called "name" or "id" is hidden by the
    // fixed one. A missing attribute, a null value and an exception all give an empty text.
    try {
        const QELVField* field = obj->findAttribute(name.c_str());
        return field && !field->value().isNull() ? field->value().asString() : QELString();
    } catch (...) {
        return QELString();
    }
}

std::vector<QELString> ObjMacros::CommandLine(QELLOBObj* obj, const QELString& templ)
{
    std::vector<QELString> argv;
    if (!obj) return argv;
    const Lookup value = [obj](const QELString& name) { return ValueOf(obj, name); };
    // A word that expands to nothing stays as an empty argument, so later arguments keep their
    // positions.
    for (const QELString& word : QELString::splitWords(templ)) argv.push_back(Expand(word, value, false));
    return argv;
}

QELString ObjMacros::FindProgram(const QELString& name)
{
    if (name.empty()) return QELString();
    auto runnable = [](const QELString& path) {
        struct stat st {};
        // Directories usually carry the execute bit as well, hence the test for a regular file.
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    // A name with a slash is taken as a path and returned as written, without a search.
    if (name.find('/') != QELString::npos) return runnable(name) ? name : QELString();
    const char* pathEnv = std::getenv("PATH");
    const QELString path = pathEnv ? pathEnv : "/usr/bin:/bin";
    // The <= admits an empty entry after a trailing colon: "/bin:" is searched as /bin and then
    // the current directory.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == QELString::npos) end = path.size();
        const QELString dir = end > start ? path.substr(start, end - start) : QELString(".");
        const QELString candidate = dir + "/" + name;
        if (runnable(candidate)) return candidate;
        start = end + 1;
    }
    return QELString();
}

bool ObjMacros::IsProgramAllowed(const QELString& program)
{
    if (program.empty()) return false;
    QELRegKey list(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\" + kAllowListKey);
    // Without a readable list no program is allowed.
    if (!list.isValid()) return false;
    auto listed = [&](const QELString& name) {
        unsigned long allowed = 0;
        // FindProgram gives an empty text for a program it cannot find; the empty test keeps that
        // from matching a value without a name.
        return !name.empty() && list.GetValue(name, allowed) && allowed != 0;
    };
    // An entry may hold the name as the command line writes it or the full path that the search
    // gives. The path is looked up when the name itself is not listed.
    return listed(program) || listed(FindProgram(program));
}

bool ObjMacros::StartAllowedProgram(const std::vector<QELString>& argv)
{
    if (argv.empty()) return false;
    if (!IsProgramAllowed(argv[0])) {
        QELLog::Write(3, "ObjMacros", __LINE__, argv[0] + " is not an allowed program; refused.");
        PromptService::MessageBox(nullptr, FormatStringV(IDS_PROGRAM_NOT_ALLOWED, argv[0].c_str()), QELString(),
                                  MB_ICONERROR);
        return false;
    }
    return CVeltrixApp::StartProgram(argv) != FALSE;
}

BOOL SubstituteObjMacros(QELLOBObj* obj, QELString& result, const char* templ, int flags)
{
    if (!obj || !templ) return FALSE;
    const QELString expanded = ObjMacros::Expand(
        templ, [obj](const QELString& name) { return ObjMacros::ValueOf(obj, name); },
        (flags & ObjMacros::kEscapeURL) != 0);
    // The text is appended before the program is looked for, so after a FALSE from that check the
    // caller's result already contains it.
    result += expanded;
    if (!(flags & ObjMacros::kCheckProgram)) return TRUE;
    QELString program;
    // For "/opt/my tool" -x in these quotes the program is /opt/my tool; without quotes the name
    // would end at the first blank. A missing closing quote takes the rest of the text.
    if (!expanded.empty() && expanded[0] == '"') {
        const size_t close = expanded.find('"', 1);
        program = expanded.substr(1, close == QELString::npos ? QELString::npos : close - 1);
    } else {
        program = expanded.substr(0, expanded.find_first_of(" \""));
    }
    return ObjMacros::FindProgram(program).empty() ? FALSE : TRUE;
}
