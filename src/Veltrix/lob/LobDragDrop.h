#pragma once
// The rules of dropping a model object on an item of the LOB tree, and the
// SMS job that a package dropped on an SMS target makes.
//
// The same rules decide what the cursor shows while the object hovers and
// whether the drop acts: a drop is checked again when it happens (right and
// rules), so a drop that hovering refused never acts.
#include <chrono>
#include <optional>
#include <vector>

#include "ObjID.h"
#include "QELString.h"
#include "UiDefs.h"

class QELLOBObj;
class QELRegKey;

namespace LobDragDrop {

// The two objects of a drop as the rules see them.
struct Parties {
    ObjID source;
    ObjID target;
    QELString sourceType;  // the objects' own type codes
    QELString targetType;
    bool sourceIsLOB = false;  // the object it stands for is a "LOB"
    bool targetIsLOB = false;
    bool mayCreate = false;  // the operator's right "object_create" on the target
};

// Shift and Ctrl: none; Ctrl: copy; anything else: move.
DROPEFFECT EffectOfKeys(DWORD keys);
bool IsPackage(const QELString& type);
bool IsSmsTarget(const QELString& type);
// The effect of dropping the source on the target with the effect the keys
// chose; DROPEFFECT_NONE refuses. A package over an SMS target always moves.
DROPEFFECT Effect(const Parties& parties, DROPEFFECT keysEffect);
// The parties of two model objects (rights asked of the model); nullopt
// when either is missing or has no type.
std::optional<Parties> PartiesOf(QELLOBObj* source, QELLOBObj* target);

// The argument vector of the SMS job tool from its template: words
// separated by blanks (a word in double quotes may hold blanks), with
// exactly three conversions, in this order: "%s" (the package's folder id),
// "%s" (the target's folder id) and "%d", "%u" or "%i" (the folder type);
// "%%" is a percent sign. Each value goes into the one argument that holds
// its conversion, whatever it contains. Nullopt for any other template.
std::optional<std::vector<QELString>> SmsJobArguments(const QELString& tmpl, const QELString& sourceFolder,
                                                      const QELString& targetFolder, unsigned folderType);
// The argument vector shown in messages: each argument with a blank or a
// double quote in double quotes, inner quotes doubled with a backslash.
QELString ShownCommand(const std::vector<QELString>& argv);

// Programs that the SMS job may start: listed with a non-zero value under
// the machine hive's "AllowedPrograms" key of the product.
bool IsAllowedProgram(const QELString& program);

// The key under whose "Tools\ManageSMS" the SMS job tool's template
// ("CreateJobFromPackage") stands: the model's settings key, or the key set
// here (tests; null goes back to the model's).
QELRegKey* SettingsKey();
void SetSettingsKey(QELRegKey* key);

// How long the SMS job tool is waited for (30 seconds; tests shorten it).
std::chrono::milliseconds SmsJobTimeout();
void SetSmsJobTimeout(std::chrono::milliseconds timeout);

// How the tool ended.
struct ToolOutcome {
    enum Kind { Exited, TimedOut, NoExitCode } kind = NoExitCode;
    int exitCode = 0;
};
// The text that reports the tool's outcome for the job described.
QELString SmsJobOutcomeText(const ToolOutcome& outcome, const QELString& description, const QELString& command);

}  // namespace LobDragDrop
