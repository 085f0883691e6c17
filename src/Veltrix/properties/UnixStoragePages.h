#pragma once
// The pages of Unix storage objects: a mounted file system, a disk
// partition (with the Veritas VM disk it belongs to and "Goto VM Disk"),
// and a physical disk's geometry and manufacturer data.
#include "CPgStorage.h"

class CPgUnixFileSystem : public CPgStorage {
    DECLARE_DYNCREATE(CPgUnixFileSystem)
public:
    enum : UINT { IDD = 495 };
    enum : int { IDC_MOUNT_POINT = 2558, IDC_MOUNT_DATE = 2148 };
    CPgUnixFileSystem();
};

class CPgUnixPartition : public CPgStorage {
    DECLARE_DYNCREATE(CPgUnixPartition)
public:
    enum : UINT { IDD = 492 };
    enum : int { IDC_SIZE = 2540, IDC_OFFSET = 2541, IDC_UNIT = 2542, IDC_VM_DISK = 2145, IDC_GOTO_VM_DISK = 2539 };
    CPgUnixPartition();
};

class CPgUXPDGeometry : public CPgStorage {
    DECLARE_DYNCREATE(CPgUXPDGeometry)
public:
    enum : UINT { IDD = 494 };
    CPgUXPDGeometry();
};

class CPgUXPDManufacturer : public CPgStorage {
    DECLARE_DYNCREATE(CPgUXPDManufacturer)
public:
    enum : UINT { IDD = 493 };
    CPgUXPDManufacturer();
};
