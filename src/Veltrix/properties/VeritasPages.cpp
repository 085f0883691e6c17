/*
 * Describes the pages of eight Veritas object types as constant tables and binds each to a dialog
 * id and a page class. The tables hold the attribute fields, the linked objects that can be opened
 * by a button, and the linked objects shown in a list. Some pages build on the attribute page,
 * which puts the General group and desired state before the fields, the others on the plain one.
 * For each page the registered builder, the base class and the layout given to the constructor
 * have to agree.
 */
#include "VeritasPages.h"

#include "DialogTemplate.h"

namespace {
// Each link type keeps its direction: a sub disk is the source of the
// links to its disk group ("VGSD") and to its plex ("VPXS"), a file system
// the source of the "VVFS" link to its volume, a VM disk the source of the
// "VDPT" link to its partition.
constexpr const char* kSubDiskMessage = "Unable to locate the sub disk.";

const StorageField kDiskGroupFields[] = {{2522, "Veritas ID:", "ID"}};
// The sub disk is the source of "VGSD", so the group itself goes in as the destination, parameter
// 3, and the objects found are of class "VSD". The sub disk page follows the same link from the
// other end with parameter 2.
const StorageList kDiskGroupList{2506, "Sub Disks:", {"VGSD", 3, "VSD"}, 150, kSubDiskMessage};
const StorageLayout kDiskGroup{"Attributes", "Additional Attributes", kDiskGroupFields, {}, &kDiskGroupList};

// Shared by the file system page and the front page; a row added here appears on both.
const StorageField kLengthField[] = {{2511, "Length:", "Length"}};
const StorageGoto kFileSystemGotos[] = {
    {{"VVFS", 2, "VVOL"}, 2527, "Veritas Volume:", 2528, "Goto Volume", "Unable to locate the volume."}};
const StorageLayout kFileSystem{"Attributes", "Additional Attributes", kLengthField, kFileSystemGotos};
// The same field as the file system layout but without the way to a volume.
const StorageLayout kFrontPage{"Attributes", "Additional Attributes", kLengthField};

// Several ids return on the other pages with another attribute: 2513 is the kernel state here and
// on the volume page, but 2517 is the offset only on the sub disk page. Compare ids within a page,
// not across pages.
const StorageField kPlexFields[] = {
    {2511, "Length:", "Length"},        {2512, "State:", "State"},    {2513, "Kernel State:", "KernelState"},
    {2514, "Layout:", "Layout"},        {2515, "Column Count:", "NumberofColumns"},
    {2516, "Width:", "Width"},          {2144, "Mode:", "Mode"}};
// The plex's sub disks are listed once, when the page is made.
const StorageList kPlexList{2506, "Sub Disks:", {"VPXS", 3, "VSD"}, 100, kSubDiskMessage, true};
// The list is filled once, so sub disks linked later do not show until the page is made again,
// while the fields follow each load.
const StorageLayout kPlex{"Veritas Attributes", "Veritas Plex Attributes", kPlexFields, {}, &kPlexList};

const StorageField kSubDiskFields[] = {{2511, "Length:", "Length"},
                                       {2514, "Layout:", "Layout"},
                                       {2518, "Column:", "Column"},
                                       {2517, "Offset:", "Offset"},
                                       {2144, "Mode:", "Mode"}};
// The position in this array is the index used by the lookup and the button: 0 is the plex, 1 the
// disk group. Changing the order changes what an index means.
const StorageGoto kSubDiskGotos[] = {
    {{"VPXS", 2, "VPLX"}, 2523, "Veritas Plex:", 2524, "Goto Plex", "Unable to locate the plex."},
    {{"VGSD", 2, "VDG"}, 2137, "Veritas Disk Group:", 2504, "Goto Disk Group", "Unable to locate the disk group."}};
const StorageLayout kSubDisk{"Veritas Attributes", "Veritas Sub Disk Attributes", kSubDiskFields, kSubDiskGotos};

const StorageField kVMDiskFields[] = {{2511, "Length:", "Length"},
                                      {2139, "Private Region Length:", "PrivateRegionLength"},
                                      {2140, "Public Region Length:", "PublicRegionLength"},
                                      {2141, "Spare:", "Spare"},
                                      {2142, "Type:", "Type"},
                                      {2143, "Volatile:", "Volatile"}};
// The counterpart of the partition page's link: the same "VDPT", but the disk is the source, so
// parameter 2 is its own and the partition is found at the other end.
const StorageGoto kVMDiskGotos[] = {{{"VDPT", 2, "UXPT"}, 2543, "UNIX Partition:", 2544, "Goto UNIX Partition",
                                     "Unable to locate the UNIX Partition."}};
const StorageLayout kVMDisk{"Veritas Attributes", "Veritas VM Disk Attributes", kVMDiskFields, kVMDiskGotos};

// Preferred Plex is a plain text attribute, not a link, so it has no button to open the plex.
const StorageField kVolumeFields[] = {
    {2511, "Length:", "Length"},          {2512, "State:", "State"},
    {2513, "Kernel State:", "KernelState"}, {2514, "Layout:", "Layout"},
    {2519, "Use Type:", "Usetype"},       {2520, "Read Policy:", "ReadPolicy"},
    {2521, "Preferred Plex:", "PreferredPlex"}, {2144, "Mode:", "Mode"},
    {2145, "User:", "User"},              {2146, "Group:", "Group"},
    {2147, "Writeback:", "Writeback"},    {2148, "Log Type:", "LogType"},
    {2149, "Log Length:", "LogLength"}};
// A volume is the destination of "VVFS", so it takes parameter 3 and lists the file systems at the
// source end. Unlike the plex's list, this one is filled again on each load.
const StorageList kVolumeList{2526, "File Systems:", {"VVFS", 3, "VFS"}, 150, "Unable to locate the File System."};
const StorageLayout kVolume{"Veritas Attributes", "Veritas Volume Attributes", kVolumeFields, {}, &kVolumeList};

// Ids 2530 and 2531 are counts of this page only; 2531 is also the I/O count maximum on the
// performance page, which is a separate dialog.
const StorageField kVolumeManagerFields[] = {{2530, "Volume Maximum:", "VolumeMax"},
                                             {2531, "Sub Disk Maximum:", "SubDiskMax"}};
const StorageLayout kVolumeManager{"Attributes", "Object Counts", kVolumeManagerFields};

// Four ids get the attribute builder and four the plain one. The choice must follow the base class
// in the matching macro and constructor below, because the attribute base expects the General
// group that only the attribute builder creates.
const bool s_templates = [] {
    DialogTemplate::Register(CPgVeritasDiskGroup::IDD, &BuildAttributeStoragePage<kDiskGroup>);
    DialogTemplate::Register(CPgVeritasFileSystem::IDD, &BuildAttributeStoragePage<kFileSystem>);
    DialogTemplate::Register(CPgVeritasFrontPage::IDD, &BuildAttributeStoragePage<kFrontPage>);
    DialogTemplate::Register(CPgVeritasPlex::IDD, &BuildPlainStoragePage<kPlex>);
    DialogTemplate::Register(CPgVeritasSubDisk::IDD, &BuildPlainStoragePage<kSubDisk>);
    DialogTemplate::Register(CPgVeritasVMDisk::IDD, &BuildPlainStoragePage<kVMDisk>);
    DialogTemplate::Register(CPgVeritasVolume::IDD, &BuildPlainStoragePage<kVolume>);
    DialogTemplate::Register(CPgVeritasVolumeManager::IDD, &BuildAttributeStoragePage<kVolumeManager>);
    return true;
}();
}  // namespace

// Run-time creation uses the constructor without arguments, so each page takes its id and layout
// from constants. The second name in the macro must be the real base class.
IMPLEMENT_DYNCREATE(CPgVeritasDiskGroup, CPgStorageAttribute)
IMPLEMENT_DYNCREATE(CPgVeritasFileSystem, CPgStorageAttribute)
IMPLEMENT_DYNCREATE(CPgVeritasFrontPage, CPgStorageAttribute)
IMPLEMENT_DYNCREATE(CPgVeritasPlex, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVeritasSubDisk, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVeritasVMDisk, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVeritasVolume, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVeritasVolumeManager, CPgStorageAttribute)

CPgVeritasDiskGroup::CPgVeritasDiskGroup() : CPgStorageAttribute(IDD, kDiskGroup) {}
CPgVeritasFileSystem::CPgVeritasFileSystem() : CPgStorageAttribute(IDD, kFileSystem) {}
CPgVeritasFrontPage::CPgVeritasFrontPage() : CPgStorageAttribute(IDD, kFrontPage) {}
// From here to the volume the pages derive from the plain base; the volume manager returns to the
// attribute base.
CPgVeritasPlex::CPgVeritasPlex() : CPgStorage(IDD, kPlex) {}
CPgVeritasSubDisk::CPgVeritasSubDisk() : CPgStorage(IDD, kSubDisk) {}
CPgVeritasVMDisk::CPgVeritasVMDisk() : CPgStorage(IDD, kVMDisk) {}
CPgVeritasVolume::CPgVeritasVolume() : CPgStorage(IDD, kVolume) {}
CPgVeritasVolumeManager::CPgVeritasVolumeManager() : CPgStorageAttribute(IDD, kVolumeManager) {}
