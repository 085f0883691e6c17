/*
 * Defines four pages of Unix storage data purely as tables: which attribute stands in which
 * control, and for a partition which linked object can be opened. The templates registered during
 * static initialisation build the controls, and the constructors give the same layouts to the
 * shared page base, which loads and saves by them. The pages add no behaviour of their own.
 */
#include "UnixStoragePages.h"

#include "DialogTemplate.h"

namespace {
// The third column is the attribute name asked of the object. A name the object does not have
// raises no error on loading; the field just stays as it was. The mount point and mount date ids
// also appear as constants in the header, so the two places must agree.
const StorageField kFileSystemFields[] = {
    {2558, "Mount Point:", "MountPoint"},   {2559, "Device Name:", "DeviceName"},
    {2560, "Type:", "FileSystemType"},      {2561, "Option List:", "OptionList"},
    {2562, "Dump Level:", "DumpLevel"},     {2563, "FSCK Order:", "FSCKOrder"},
    {2144, "Block Count:", "BlockCount"},   {2145, "Bytes Per Block:", "BytesPerBlock"},
    {2146, "File Count:", "FileCount"},     {2147, "Used Blocks:", "UsedBlocks"},
    {2148, "Mount Date:", "MountDateTime"}};
const StorageLayout kFileSystem{"File System Attributes", "File System Attributes", kFileSystemFields};

// These three ids are repeated as constants in the page's class and must change together with
// them.
const StorageField kPartitionFields[] = {
    {2540, "Size:", "Size"}, {2541, "Offset:", "Offset"}, {2542, "Size Unit:", "BytesPerUnit"}};
// The VM disk is the source of the "VDPT" link that ends at the partition.
const StorageGoto kPartitionGotos[] = {{{"VDPT", 3, "VVMD"}, 2145, "Veritas VM Disk:", 2539, "Goto VM Disk",
                                        "Unable to locate the VM Disk."}};
// The partition is the destination of the link, hence parameter 3, and "VVMD" is the class wanted
// at the source end. Control 2145 shows the disk's name here, while on the file system page the
// same id is the block count; ids are shared between pages but not within one.
const StorageLayout kPartition{"Partition Attributes", "Partition Attributes", kPartitionFields, kPartitionGotos};

// The rows name no group, so they belong to the layout's group box. Their order is that of the
// table, not of the ids: 2549 comes before 2548.
const StorageField kGeometryFields[] = {
    {2557, "Bytes / Sector:", "BytesPerSector"},       {2546, "Sectors / Track:", "SectorsPerTrack"},
    {2547, "Tracks / Cylinder:", "TracksPerCylinder"}, {2549, "Cylinders:", "Cylinders"},
    {2548, "Sectors:", "Sectors"},                     {2551, "RPM:", "RPM"},
    {2552, "Interleave:", "Interleave"},               {2553, "Track Skew:", "TrackSkew"},
    {2554, "Cylinder Skew:", "CylinderSkew"},          {2555, "Head Switch:", "HeadSwitch"}};
const StorageLayout kGeometry{"Geometry", "Disk Geometry", kGeometryFields};

const StorageField kManufacturerFields[] = {{2545, "Vendor:", "VendorName"},
                                            {2139, "Part Number:", "PartNumber"},
                                            {2140, "Revision Number:", "RevisionNumber"},
                                            {2141, "Serial Number:", "SerialNumber"},
                                            {2142, "Drive Data:", "DriveData"}};
const StorageLayout kManufacturer{"Manufacturer Info", "Manufacturer Information", kManufacturerFields};

// Each id is paired with the layout that the constructor of the same page uses. If the two
// differed, the page would look for controls its dialog does not have.
const bool s_templates = [] {
    DialogTemplate::Register(CPgUnixFileSystem::IDD, &BuildPlainStoragePage<kFileSystem>);
    DialogTemplate::Register(CPgUnixPartition::IDD, &BuildPlainStoragePage<kPartition>);
    DialogTemplate::Register(CPgUXPDGeometry::IDD, &BuildPlainStoragePage<kGeometry>);
    DialogTemplate::Register(CPgUXPDManufacturer::IDD, &BuildPlainStoragePage<kManufacturer>);
    return true;
}();
}  // namespace

IMPLEMENT_DYNCREATE(CPgUnixFileSystem, CPgStorage)
IMPLEMENT_DYNCREATE(CPgUnixPartition, CPgStorage)
IMPLEMENT_DYNCREATE(CPgUXPDGeometry, CPgStorage)
IMPLEMENT_DYNCREATE(CPgUXPDManufacturer, CPgStorage)

CPgUnixFileSystem::CPgUnixFileSystem() : CPgStorage(IDD, kFileSystem) {}
// The only page here with a Goto row; its single entry has index 0 in the lookup and button calls.
CPgUnixPartition::CPgUnixPartition() : CPgStorage(IDD, kPartition) {}
CPgUXPDGeometry::CPgUXPDGeometry() : CPgStorage(IDD, kGeometry) {}
CPgUXPDManufacturer::CPgUXPDManufacturer() : CPgStorage(IDD, kManufacturer) {}
