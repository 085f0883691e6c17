#pragma once
// The SMS calls that the console's inventory classes make pass through here
// on their way to the provider (the test program is linked with --wrap for
// each of them): they are counted, the folder and filter handles they hand
// out are followed until closed, and any call can be made to fail.
#include <set>
#include <string>

#include "SmsApi.h"

class SmsCallSpy {
public:
    // Forgets counts, failures and handles.
    static void Reset();
    // The nth call (from 1, counted from now) of `call` answers `status`
    // without reaching the provider.
    static void Fail(const std::string& call, int nth, SmsStatus status);
    static int Count(const std::string& call);
    // Folder and filter handles handed out and not closed yet.
    static std::set<SmsHandle> OpenFolders();
    static std::set<SmsHandle> OpenFilters();
};
