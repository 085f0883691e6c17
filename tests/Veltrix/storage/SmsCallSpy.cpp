/*
 * Stands between the code under test and the SMS provider by defining the __wrap_ functions that
 * the linker's --wrap option substitutes for each SMS call. A wrapper first asks Called, which
 * counts the call and may supply a forced status; otherwise it goes on to the __real_ function.
 * Calls that open or close filters and folders also update sets of open handles. All of this lives
 * in one process-wide State, so counts, failures and handles carry over from one test to the next
 * until Reset is called.
 */
#include "SmsCallSpy.h"

#include <map>
#include <mutex>
#include <optional>

namespace {
struct State {
    std::mutex mutex;
    std::map<std::string, int> counts;
    // Per call name, the absolute count at which to fail and the status to return. There is one
    // entry per name, so a second Fail for the same call replaces the first.
    std::map<std::string, std::pair<int, SmsStatus>> failures;
    std::set<SmsHandle> folders;
    std::set<SmsHandle> filters;
};
State& S()
{
    static State s;
    return s;
}

// Counts the call; the status to answer when it is to fail.
std::optional<SmsStatus> Called(const char* call)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    // Counted before the failure check, so forced failures are included in Count. As the count
    // only rises, an entry fires once and can stay in the map.
    int n = ++S().counts[call];
    auto it = S().failures.find(call);
    if (it != S().failures.end() && it->second.first == n)
        return it->second.second;
    return std::nullopt;
}

// Takes the non-recursive mutex itself, so it must not be called with the lock held.
void Track(std::set<SmsHandle>& set, SmsHandle h, bool open)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    if (open)
        set.insert(h);
    else
        set.erase(h);
}
}

void SmsCallSpy::Reset()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().counts.clear();
    S().failures.clear();
    S().folders.clear();
    S().filters.clear();
}

void SmsCallSpy::Fail(const std::string& call, int nth, SmsStatus status)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    // Turns the relative nth into an absolute count: after 2 calls, nth 1 stores 3, and the next
    // call matches. An nth below 1 names a count already passed and does not fire.
    S().failures[call] = {S().counts[call] + nth, status};
}

int SmsCallSpy::Count(const std::string& call)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().counts[call];
}

std::set<SmsHandle> SmsCallSpy::OpenFolders()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().folders;
}

std::set<SmsHandle> SmsCallSpy::OpenFilters()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().filters;
}

// One pass-through per call: WRAP(name, (parameters), (arguments)).
#define WRAP(name, params, args)                 \
    extern "C" SmsStatus __real_##name params;   \
    extern "C" SmsStatus __wrap_##name params    \
    {                                            \
        if (std::optional<SmsStatus> f = Called(#name)) \
            return *f;                           \
        return __real_##name args;               \
    }

// The macro's #name makes the function's own name the key that Fail and Count must use. A forced
// failure here leaves output parameters untouched.
WRAP(SmsDataSourceDisconnect, (SmsHandle c), (c))
WRAP(SmsOpenContainer, (uint32_t t, SmsHandle c, SmsHandle* h), (t, c, h))
WRAP(SmsCloseContainer, (SmsHandle h), (h))
WRAP(SmsAddToken, (SmsHandle f, int32_t a, const SmsTokenRecord* t, int32_t p), (f, a, t, p))
WRAP(SmsSetFilter, (SmsHandle c, SmsHandle f), (c, f))
WRAP(SmsPopulate, (SmsHandle c, uint32_t o, const void* n), (c, o, n))
WRAP(SmsGetFolderID, (SmsHandle f, char* id, size_t n), (f, id, n))
WRAP(SmsGetFolderType, (SmsHandle f, uint32_t* t, char* name, size_t n), (f, t, name, n))
WRAP(SmsGetFolderCount, (SmsHandle f, uint32_t t, uint32_t* n), (f, t, n))
WRAP(SmsGetScalarCount, (SmsHandle f, uint32_t* n), (f, n))
WRAP(SmsRewind, (SmsHandle f, uint32_t o), (f, o))
WRAP(SmsGetNextScalar, (SmsHandle f, SmsScalarRecord* s), (f, s))

// The calls that hand out or take back handles also follow them in `tracked`.
namespace {
// The real call runs without the lock held; a null `tracked` means the handle is counted but not
// followed.
template <class Fn>
SmsStatus Opening(const char* call, SmsHandle* out, std::set<SmsHandle>* tracked, Fn real)
{
    if (std::optional<SmsStatus> f = Called(call)) {
        *out = 0;
        return *f;
    }
    SmsStatus r = real();
    if (r == kSmsOk && tracked)
        Track(*tracked, *out, true);
    return r;
}

template <class Fn>
SmsStatus Closing(const char* call, SmsHandle handle, std::set<SmsHandle>& tracked, Fn real)
{
    if (std::optional<SmsStatus> f = Called(call))
        return *f;
    SmsStatus r = real();
    // A failed close, forced or real, keeps the handle listed as open.
    if (r == kSmsOk)
        Track(tracked, handle, false);
    return r;
}
}

extern "C" SmsStatus __real_SmsDataSourceConnect(const SmsConnectParams* p, SmsHandle* c);
extern "C" SmsStatus __wrap_SmsDataSourceConnect(const SmsConnectParams* p, SmsHandle* c)
{
    return Opening("SmsDataSourceConnect", c, nullptr, [&] { return __real_SmsDataSourceConnect(p, c); });
}

extern "C" SmsStatus __real_SmsCreateFilter(uint32_t t, SmsHandle c, SmsHandle* h);
extern "C" SmsStatus __wrap_SmsCreateFilter(uint32_t t, SmsHandle c, SmsHandle* h)
{
    return Opening("SmsCreateFilter", h, &S().filters, [&] { return __real_SmsCreateFilter(t, c, h); });
}

extern "C" SmsStatus __real_SmsGetNextFolder(SmsHandle p, uint32_t t, SmsHandle* h);
extern "C" SmsStatus __wrap_SmsGetNextFolder(SmsHandle p, uint32_t t, SmsHandle* h)
{
    return Opening("SmsGetNextFolder", h, &S().folders, [&] { return __real_SmsGetNextFolder(p, t, h); });
}

extern "C" SmsStatus __real_SmsCloseFilter(SmsHandle h);
extern "C" SmsStatus __wrap_SmsCloseFilter(SmsHandle h)
{
    return Closing("SmsCloseFilter", h, S().filters, [&] { return __real_SmsCloseFilter(h); });
}

extern "C" SmsStatus __real_SmsCloseFolder(SmsHandle h);
extern "C" SmsStatus __wrap_SmsCloseFolder(SmsHandle h)
{
    return Closing("SmsCloseFolder", h, S().folders, [&] { return __real_SmsCloseFolder(h); });
}
