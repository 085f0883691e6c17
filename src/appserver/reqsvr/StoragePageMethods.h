#pragma once
// The methods the console's storage pages run. "GetLVPDs" lists the
// physical drives of a VM logical volume (the destinations of its "LVPD"
// links): id, cid, name and DeviceID. "LookupTargetDevice" takes (1) a
// device id, (2) a class code and (3) 0, and answers (1) 0 and (2) the
// number of the object of that class whose "DeviceAddress" is the device
// id, 0 when there is none. "SendMVSRegisterObjects" (1: 1 register, 0
// unregister) sets the object's "ConsoleTrapStatus"; "SendMVSOmegamonConnect"
// (1: 1 connect, 2 disconnect, 3 recycle) makes a monitor active or inactive;
// "CreateOmegamonLogin" (1 APPLID, 2 interval "HH:MM:SS", 3 logical rows)
// makes the object's monitor login and names it in the object's
// "OmegamonLoginID" in one change, answering (1) its number; refused whole
// while the object has a login. All three need "ftp_settings_modify".
// "GetLinks" is wrapped so that the calls it gets are kept (the last few),
// for the tests of the pages that send them.
#include <string>
#include <vector>

#include "MethodRegistry.h"

namespace StoragePageMethods {
MethodRegistry withStoragePageMethods(MethodRegistry registry);

// One "GetLinks" call as received: the link type and the two ends in their
// text form.
struct LinkCall {
    std::string linkType, source, destination;
};
// The calls kept since the last clear, oldest first (at most 256).
std::vector<LinkCall> linkCalls();
void clearLinkCalls();
}  // namespace StoragePageMethods
