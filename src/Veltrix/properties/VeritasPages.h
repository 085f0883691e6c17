#pragma once
// The pages of Veritas objects: disk groups (with their sub disks), file
// systems (with their volume), plexes (with their sub disks), sub disks
// (with their plex and disk group), VM disks (with their Unix partition),
// volumes (with their file systems) and the volume manager.
#include "CPgStorage.h"
#include "CPgStorageAttribute.h"

class CPgVeritasDiskGroup : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVeritasDiskGroup)
public:
    enum : UINT { IDD = 480 };
    enum : int { IDC_VERITAS_ID = 2522, IDC_SUB_DISKS = 2506 };
    CPgVeritasDiskGroup();
};

class CPgVeritasFileSystem : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVeritasFileSystem)
public:
    enum : UINT { IDD = 487 };
    enum : int { IDC_LENGTH = 2511, IDC_VOLUME = 2527, IDC_GOTO_VOLUME = 2528 };
    CPgVeritasFileSystem();
};

// The length alone under the General group; no sheet asks for it.
class CPgVeritasFrontPage : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVeritasFrontPage)
public:
    enum : UINT { IDD = 484 };
    CPgVeritasFrontPage();
};

class CPgVeritasPlex : public CPgStorage {
    DECLARE_DYNCREATE(CPgVeritasPlex)
public:
    enum : UINT { IDD = 479 };
    enum : int { IDC_LENGTH = 2511, IDC_SUB_DISKS = 2506 };
    CPgVeritasPlex();
};

class CPgVeritasSubDisk : public CPgStorage {
    DECLARE_DYNCREATE(CPgVeritasSubDisk)
public:
    enum : UINT { IDD = 485 };
    enum : int { IDC_PLEX = 2523, IDC_GOTO_PLEX = 2524, IDC_DISK_GROUP = 2137, IDC_GOTO_DISK_GROUP = 2504 };
    CPgVeritasSubDisk();
};

class CPgVeritasVMDisk : public CPgStorage {
    DECLARE_DYNCREATE(CPgVeritasVMDisk)
public:
    enum : UINT { IDD = 489 };
    enum : int { IDC_PARTITION = 2543, IDC_GOTO_PARTITION = 2544 };
    CPgVeritasVMDisk();
};

class CPgVeritasVolume : public CPgStorage {
    DECLARE_DYNCREATE(CPgVeritasVolume)
public:
    enum : UINT { IDD = 486 };
    enum : int { IDC_LENGTH = 2511, IDC_LAYOUT = 2514, IDC_FILE_SYSTEMS = 2526 };
    CPgVeritasVolume();
};

class CPgVeritasVolumeManager : public CPgStorageAttribute {
    DECLARE_DYNCREATE(CPgVeritasVolumeManager)
public:
    enum : UINT { IDD = 488 };
    enum : int { IDC_VOLUME_MAX = 2530, IDC_SUB_DISK_MAX = 2531 };
    CPgVeritasVolumeManager();

protected:
    // The volume manager's states are shown by their descriptions.
    const char* DesiredStateText() const override { return "Desc"; }
};
