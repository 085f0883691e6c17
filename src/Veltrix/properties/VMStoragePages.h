#pragma once
// The pages of VM storage: a logical volume with its physical drives (from
// the server method "GetLVPDs"), a double click opening one; a physical
// drive whose "Goto Device" asks the server ("LookupTargetDevice") which
// logical volume its device id names.
#include "CPgStorageAttribute.h"

class CPgVMLogicalVolume : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVMLogicalVolume)
public:
    enum : UINT { IDD = 474 };
    enum : int { IDC_FILESYSTEM_NAME = 2136, IDC_DRIVES = 2501 };
    CPgVMLogicalVolume();

protected:
    bool LoadOwnList() override;
};

class CPgVMPhysicalDrive : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVMPhysicalDrive)
public:
    enum : UINT { IDD = 475 };
    enum : int { IDC_DEVICE_ID = 2499, IDC_GOTO_DEVICE = 2320 };
    CPgVMPhysicalDrive();
    // The logical volume the device id names as typed; null when none.
    ObjID FindDevice();
    void OnGotoDevice();
};
