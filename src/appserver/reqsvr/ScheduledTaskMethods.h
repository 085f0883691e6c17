#pragma once
// Scheduled tasks (class "STSK"): a task hangs below its target and holds a
// method call that the server runs for it, with frequency fields saying
// when. "GetScheduledTasks" lists the tasks of an object (of the object a
// line-of-business entry stands for) with their last and next runs;
// "RunScheduledTask" runs a task's call now, with the caller's rights, and
// "StopScheduledTask" stops it. At its times a task runs with the rights
// of its owner, the user who created it (stamped by the server, never
// written by a client). A task's call is read strictly: one method that tasks may run (method
// flag 1), bound to the target's class, on the task's own target, with the
// method's declared parameters as values; it is never a command line.
//
// Times are the server's naive wall-clock times: dates as YYYYMMDD, times
// of day as HHMMSS.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MethodRegistry.h"
#include "StoreTypes.h"

class ReqSvrStore;

namespace ScheduledTaskMethods {

// The frequency fields of a task.
struct Schedule {
    int32_t freqType = 2;  // 1 one time, 2 on demand, 4 daily, 8 weekly, 16 monthly, 32 monthly relative
    int32_t freqSubType = 1;  // 1 once a day, 4 every N minutes, 8 every N hours
    int32_t freqSubInterval = 0;
    int32_t freqInterval = 0;
    int32_t freqRecurrenceFactor = 0;
    int32_t freqRelativeInterval = 0;  // 1 first, 2 second, 4 third, 8 fourth, 16 last
    int32_t activeStartDate = 0;
    int32_t activeEndDate = 99991231;
    int32_t activeStartTime = 0;
    int32_t activeEndTime = 235959;
    bool enabled = true;
};

struct WallTime {
    int32_t date = 0;  // YYYYMMDD
    int32_t time = 0;  // HHMMSS
    friend bool operator==(const WallTime&, const WallTime&) = default;
    friend auto operator<=>(const WallTime& a, const WallTime& b) = default;
};

// The first run strictly after `after`; none for a disabled or on-demand
// task, a schedule that cannot run, or one whose last day has passed.
// Day N of a month that has fewer days is its last day. A time of day that
// the local clock skips (a daylight-saving gap) runs at the first time
// after the gap; a time the clock repeats runs once.
std::optional<WallTime> nextRun(const Schedule& s, WallTime after);

// The local wall-clock time of an instant, and the time at which a wall
// time runs (itself, or the end of the gap it falls in).
WallTime wallTimeOf(std::time_t t);
WallTime runTimeOf(WallTime w);

// A task's call, read: the method's name, the target's class code and
// number, and the named values (a quoted value is a text).
struct CommandArg {
    std::string name;
    std::string value;
    bool quoted = false;
};
struct Command {
    std::string method;
    std::string cid;
    int64_t objNo = 0;
    std::vector<CommandArg> args;
};
// "[T]_Name 'T',N[,@name=value]..." and nothing else; nullopt otherwise.
std::optional<Command> parseCommand(const std::string& text);

// Whether a tag lets operators run and stop the task: it begins with
// "operator" in any letter case.
bool operatorMayRun(const std::string& tag);

constexpr const char* kTaskClass = "STSK";
constexpr const char* kOwnerAttr = "owner";

// A new task's owner is the user who creates it, whatever the fields say.
void StampNewTask(const ReqSvrStore& store, const std::string& user, std::vector<StoreField>& fields);
// Whether a client may write the attribute of a task: never its owner.
bool MayWrite(const ReqSvrStore& store, int32_t attrId);

// The tasks with a run in (after, upTo], in the order of their ids.
std::vector<StoreObjId> dueTasks(const ReqSvrStore& store, WallTime after, WallTime upTo);
// Runs a task at its time through "RunScheduledTask" of the registry, as
// its owner with the owner's rights as they are now. A task without an
// owner, whose owner is gone or may not run it does not run; that is
// recorded as a failed run at `at`. The result of the run.
int runAsOwner(const MethodRegistry& registry, ReqSvrStore& store, StoreObjId task, WallTime at);

constexpr const char* kGetScheduledTasks = "GetScheduledTasks";
constexpr const char* kRunScheduledTask = "RunScheduledTask";
constexpr const char* kStopScheduledTask = "StopScheduledTask";
constexpr const char* kSendMVSFileStatusReq = "SendMVSFileStatusReq";

using Clock = std::function<std::time_t()>;

// Adds the task methods and "SendMVSFileStatusReq"; a task runs its call
// through the registry given here. `clock` tells the time (the system's
// when empty).
MethodRegistry withScheduledTaskMethods(MethodRegistry registry, Clock clock = {});

}  // namespace ScheduledTaskMethods
