/*
 * Works out what a drop on the LOB tree may do and prepares the SMS job command with its messages;
 * no process is started here. For a drop, EffectOfKeys reads the modifier keys, PartiesOf collects
 * ids, types and the operator's right from the model, and Effect combines both results. For a job,
 * SmsJobArguments turns the template into an argument vector, IsAllowedProgram looks the program
 * up in the registry, and ShownCommand and SmsJobOutcomeText word the messages. The shared state
 * is the job timeout and an optional settings key, held as a plain pointer that is not deleted
 * here.
 */
#include "LobDragDrop.h"

#include <atomic>

#include "CVeltrixApp.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"

namespace LobDragDrop {
namespace {

std::atomic<long long> s_timeoutMs{30000};
QELRegKey* s_settingsKey = nullptr;

const char* const kSmsTargets[] = {"SITF", "DOMF", "DC", "SRVR", "MACF"};

// The type code of the object the model object stands for.
QELString InstanceType(QELLOBObj* obj)
{
    // A missing object, physical object or type gives an empty text, which simply fails the
    // comparison with "LOB".
    QELLOBObj* physical = obj ? obj->GetPhysicalObj() : nullptr;
    const ObjType* type = physical ? physical->objType() : nullptr;
    return type ? type->asString() : QELString();
}

}  // namespace

DROPEFFECT EffectOfKeys(DWORD keys)
{
    const bool ctrl = (keys & MK_CONTROL) != 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    if (ctrl && shift) return DROPEFFECT_NONE;
    return ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

bool IsPackage(const QELString& type) { return type == "PKGF"; }

bool IsSmsTarget(const QELString& type)
{
    for (const char* t : kSmsTargets)
        if (type == t) return true;
    return false;
}

DROPEFFECT Effect(const Parties& p, DROPEFFECT keysEffect)
{
    if (keysEffect == DROPEFFECT_NONE || !p.mayCreate) return DROPEFFECT_NONE;
    if (p.source == p.target) return DROPEFFECT_NONE;
    // This test must stand before the LOB test, since an SMS target need not stand for a LOB. It
    // also overrides the keys: a package dropped on a "DC" with Ctrl held moves, although the keys
    // chose copy.
    if (IsPackage(p.sourceType) && IsSmsTarget(p.targetType)) return DROPEFFECT_MOVE;
    if (!p.targetIsLOB) return DROPEFFECT_NONE;  // also a LOB over an object that is none
    if (IsPackage(p.sourceType) && p.targetType == "PKGF") return DROPEFFECT_NONE;
    return keysEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

std::optional<Parties> PartiesOf(QELLOBObj* source, QELLOBObj* target)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!source || !target || !model) return std::nullopt;
    Parties p;
    {
        // Ids and type texts are copied while the model is locked, so the result does not depend
        // on the objects afterwards.
        QELLOBAppLock lock;
        const ObjType* st = source->objType();
        const ObjType* tt = target->objType();
        if (!st || !tt) return std::nullopt;
        p.source = source->objID();
        p.target = target->objID();
        p.sourceType = st->asString();
        p.targetType = tt->asString();
        p.sourceIsLOB = InstanceType(source) == "LOB";
        p.targetIsLOB = InstanceType(target) == "LOB";
    }
    // The right is asked for after the lock's block has ended, using the copied target id; a
    // result of 0 counts as granted.
    p.mayCreate = model->getAuthorization("object_create", nullptr, &p.target) == 0;
    return p;
}

std::optional<std::vector<QELString>> SmsJobArguments(const QELString& tmpl, const QELString& sourceFolder,
                                                      const QELString& targetFolder, unsigned folderType)
{
    // Split into words first; the values never take part in the split.
    std::vector<QELString> words;
    QELString word;
    bool inWord = false, quoted = false;
    for (char c : tmpl) {
        // Quotes are removed but may stand inside a word: a"b c"d becomes the one word ab cd.
        // Setting inWord here lets "" produce an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(word);
    if (words.empty()) return std::nullopt;

    const QELString values[] = {sourceFolder, targetFolder, std::to_string(folderType)};
    // Index of the next value to place: 0 and 1 need %s, 2 needs a number conversion. With the
    // values F1, F2 and 7, the template tool -p %s "-t %s" %u gives the five arguments tool, -p,
    // F1, -t F2 and 7.
    int next = 0;
    std::vector<QELString> argv;
    for (const QELString& w : words) {
        QELString arg;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%') {
                arg.push_back(w[i]);
                continue;
            }
            if (i + 1 >= w.size()) return std::nullopt;
            const char conv = w[++i];
            if (conv == '%') {
                arg.push_back('%');
                continue;
            }
            const bool wanted = next < 2 ? conv == 's' : (conv == 'd' || conv == 'u' || conv == 'i');
            // A fourth conversion is refused here, before values could be read past its end.
            if (next >= 3 || !wanted) return std::nullopt;
            if (argv.empty()) return std::nullopt;  // the program never comes from a value
            arg += values[next++];
        }
        argv.push_back(arg);
    }
    // All three values must have been placed, and a template that starts with "" has no program to
    // run.
    if (next != 3 || argv[0].empty()) return std::nullopt;
    return argv;
}

QELString ShownCommand(const std::vector<QELString>& argv)
{
    QELString shown;
    for (const QELString& a : argv) {
        if (!shown.empty()) shown += ' ';
        // An empty argument is quoted as well, so that it stays visible. Backslashes are doubled
        // only inside quotes: C:\a is shown unchanged, C:\my dir as "C:\\my dir".
        if (!a.empty() && a.find_first_of(" \t\"") == QELString::npos) {
            shown += a;
            continue;
        }
        shown += '"';
        for (char c : a) {
            if (c == '"' || c == '\\') shown += '\\';
            shown += c;
        }
        shown += '"';
    }
    return shown;
}

bool IsAllowedProgram(const QELString& program)
{
    if (program.empty()) return false;
    QELRegKey list(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\AllowedPrograms");
    unsigned long allowed = 0;
    // The whole program text is the value's name. A missing key, a missing value and a zero all
    // refuse.
    return list.isValid() && list.GetValue(program, allowed) && allowed != 0;
}

QELRegKey* SettingsKey()
{
    if (s_settingsKey) return s_settingsKey;
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app ? app->GetModelRegKey() : nullptr;
}
void SetSettingsKey(QELRegKey* key) { s_settingsKey = key; }

std::chrono::milliseconds SmsJobTimeout() { return std::chrono::milliseconds(s_timeoutMs.load()); }
void SetSmsJobTimeout(std::chrono::milliseconds timeout) { s_timeoutMs = timeout.count(); }

QELString SmsJobOutcomeText(const ToolOutcome& outcome, const QELString& d, const QELString& command)
{
    switch (outcome.kind) {
    case ToolOutcome::TimedOut:
        return "Timed-out while creating SMS Job from " + d + ".  Check SMS to verify results.";
    case ToolOutcome::NoExitCode:
        return "Could not create SMS Job from " + d + " because <" + command + "> ended without an exit code.";
    case ToolOutcome::Exited:
        break;
    }
    // Only a tool that exited gets this far, and only exit code 0 counts as success.
    if (outcome.exitCode != 0)
        return "Could not create SMS Job from " + d + " because <" + command + "> FAILED with error " +
               std::to_string(outcome.exitCode) + ".";
    return "Successfully created SMS Job from " + d + ".";
}

}  // namespace LobDragDrop
