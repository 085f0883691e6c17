/*
 * Adds to the shared attribute page what the tables cannot express for two VM pages. The logical
 * volume fills its list from a server method of its own instead of from links, and opens a row
 * directly on a double click. The physical drive asks the server which volume a device id belongs
 * to, turns the number in the reply into an object id and goes there. Both work on the sheet's
 * target object and give up quietly when there is none.
 */
#include "VMStoragePages.h"

#include "DialogTemplate.h"
#include "QELLOBObj.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
const StorageField kLogicalVolumeFields[] = {{2136, "File System Name:", "FilesystemName"}};
// Filled by "GetLVPDs"; a double click posts the drive without a message.
const StorageList kDrives{2501, "Physical Drives:", {nullptr, 0, "VMPD"}, 150, nullptr, false,
                          "Device ID", "DeviceID"};
// The empty braces stand for no Goto rows; they are needed to reach the list pointer that follows.
const StorageLayout kLogicalVolume{"Attributes", "Additional Attributes", kLogicalVolumeFields, {}, &kDrives};

const StorageField kDriveFields[] = {{2499, "Device ID:", "DeviceID"}};
const StorageLayout kDrive{"Attributes", "Additional Attributes", kDriveFields};

// The button is added by hand because its target comes from a server lookup, not from a link, so
// it does not fit a Goto row.
void DriveControls(DialogTemplate& t)
{
    StoragePageParts::BuildControls(t, kDrive);
    t.Button(CPgVMPhysicalDrive::IDC_GOTO_DEVICE, "Goto Device");
}

const bool s_templates = [] {
    DialogTemplate::Register(CPgVMLogicalVolume::IDD, &BuildAttributeStoragePage<kLogicalVolume>);
    DialogTemplate::Register(CPgVMPhysicalDrive::IDD,
                             [](DialogTemplate& t) { StoragePageParts::BuildAttribute(t, &DriveControls); });
    return true;
}();
}  // namespace

IMPLEMENT_DYNCREATE(CPgVMLogicalVolume, CPgStorageAttribute)
IMPLEMENT_DYNCREATE(CPgVMPhysicalDrive, CPgStorageAttribute)

CPgVMLogicalVolume::CPgVMLogicalVolume() : CPgStorageAttribute(IDD, kLogicalVolume)
{
    // Replaces the usual double click, which would look the object up first. A row without an
    // object does nothing.
    Parts().onDoubleClick = [this](int row) {
        const ObjID id = Parts().ListRowTarget(row);
        if (!id.isNull()) RequestObjChange(id);
    };
}

bool CPgVMLogicalVolume::LoadOwnList()
{
    const RPQELLOBObj obj = GetSheetTarget();
    tagMETHOD_PARAMS* result = nullptr;
    if (!obj || !StatusMethodCall::Run(*obj, "GetLVPDs", std::vector<QELVariant>{}, result)) return false;
    // The list owns the result from this call on, so it must not be released here.
    Parts().LoadListResult(result);
    return true;
}

CPgVMPhysicalDrive::CPgVMPhysicalDrive() : CPgStorageAttribute(IDD, kDrive)
{
    AddNotifyHandler(IDC_GOTO_DEVICE, BN_CLICKED, [this] { OnGotoDevice(); });
}

ObjID CPgVMPhysicalDrive::FindDevice()
{
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return ObjID();
    tagMETHOD_PARAMS* result = nullptr;
    // The guard refers to the pointer itself, not to its present null value, so it releases
    // whatever the call below stores there, on each way out.
    struct Free {
        tagMETHOD_PARAMS*& p;
        ~Free() { XCMETHOD_PARAMS::release(p); }
    } freeResult{result};
    // The device id as typed, saved or not.
    if (!StatusMethodCall::Run(*obj, "LookupTargetDevice",
                               {QELVariant(GetDlgItemText(IDC_DEVICE_ID)), QELVariant("SYLV"), QELVariant(int32_t(0))},
                               result))
        return ObjID();
    // The reply's parameter 2 holds the volume's number, 0 for none.
    QELVariant number;
    if (!StatusMethodCall::ResultValue(result, 2, number) || number.isNull() || number.asULong() == 0) return ObjID();
    // The reply holds only a number, so the class is added here: number 17 with class number 5
    // becomes the id (17, 5). When the meta data lacks the class, its number is 0 and the result
    // is a null id.
    const uint16_t cls = StoragePageParts::ClassNumber("SYLV");
    return cls ? ObjID(uint32_t(number.asULong()), cls) : ObjID();
}

// The lookup runs anew on each click, so an edited device id takes effect at once. Its failures
// all come back as a null id and lead to the same message.
void CPgVMPhysicalDrive::OnGotoDevice() { Parts().GoTo(FindDevice(), "Unable to locate the Device."); }
