/*
 * Describes five pages of Veritas figures as tables of attribute fields and leaves loading and
 * saving to the shared storage page base. Each layout is used twice: as a template argument, to
 * register the builder of the dialog, and as a constructor argument, to tell the page which
 * controls it has. Both uses must name the same layout, since a field is found by its control id.
 * Registration is a side effect of static initialisation, so no function here has to be called for
 * it.
 */
#include "StorageStatisticsPages.h"

#include "DialogTemplate.h"

namespace {
// The counters: a sub disk has the first six, a plex eight, a volume all ten.
const StorageField kCounters[] = {
    {2138, "Read Count:", "ReadCount"},
    {2507, "Read Blocks:", "ReadBlocks"},
    {2508, "Read Average Time:", "ReadAvgTime"},
    {2509, "Write Count:", "WriteCount"},
    {2510, "Write Blocks:", "WriteBlocks"},
    {2143, "Write Average Time:", "WriteAvgTime"},
    {2511, "Read Failures:", "ReadFailures"},
    {2512, "Write Failures:", "WriteFailures"},
    {2513, "Corrected Read Failures:", "CorrectedReadFail"},
    {2514, "Corrected Write Failures:", "CorrectedWriteFail"}};
// The three layouts are slices from the start of one array. Eight rows end at Write Failures, so
// the two corrected counts are left to the volume. A row inserted in the middle would shift what
// the shorter pages show, and a count must not exceed the ten rows.
const StorageLayout kPlex{"Statistics", "Veritas Plex Statistics", std::span(kCounters, 8)};
// Six rows end at Write Average Time, before the first failure counter.
const StorageLayout kSubDisk{"Statistics", "Veritas Sub Disk Statistics", std::span(kCounters, 6)};
const StorageLayout kVolume{"Statistics", "Veritas Volume Statistics", std::span(kCounters, 10)};

// Control ids need to be unique within one page only: 2512 is the I/O delay here but the write
// failures on a statistics page.
const StorageField kPerformance[] = {
    {2531, "I/O Count Maximum:", "KernelIOCountMax", "Kernel"},
    {2512, "I/O Delay Default", "IODelayDefault", "Kernel"},
    {2513, "Parallel I/O Maximum:", "ParallelIOMax", "Kernel"},
    {2514, "Kernel Map Memory Size:", "KernelMapMemorySize", "Kernel"},
    {2515, "Memory Size Base:", "IOMemorySizeBase", "Kernel"},
    {2516, "Memory Size Maximum:", "IOMemorySizeMax", "Kernel"},
    {2517, "Memory Chunk Size:", "MemoryChunkSize", "Kernel"},
    {2518, "I/O Maximum:", "IOMax", "Logical"},
    {2519, "Round Robin Maximum:", "RoundRobinMoveMax", "Logical"},
    {2520, "Maximum:", "ioctlMax", "ioctl"},
    {2521, "Special I/O Maximum:", "SpecialIOMax", "ioctl"}};
// The layout names no group box because each row names its own. The span takes its length from the
// array, so a new row needs no count changed.
const StorageLayout kVolumeManagerPerformance{"I/O Performance", nullptr, kPerformance};

// The minimum stands above the maximum on the form.
const StorageField kRaid[] = {
    {2532, "DRL Region Minimum:", "DRLVolumeRegionMin", "Log"},
    {2533, "DRL Region Maximum:", "DRLRegionMax", "Log"},
    {2534, "Checkpoint Default:", "RecoveryChkptDefault", "Recovery"},
    {2535, "Reconstruct Operation Max:", "ReconstructOperMax", "Recovery"},
    {2536, "Buffer Limit:", "TraceBufferLimit", "Tracing"},
    {2537, "Single Buffer Size Max:", "TraceSingleBufSizeMax", "Tracing"},
    {2522, "Buffer Default Size:", "BufferDefaultSize", "Tracing"},
    {2523, "Error Buffer Default Size:", "ErrorBufDefaultSize", "Tracing"},
    {2524, "Open Channel Max:", "TraceOpenChannelMax", "Tracing"}};
const StorageLayout kVolumeManagerRaid{"RAID Administration", nullptr, kRaid};

// The lambda runs once, and the bool exists only to give it an initialiser to run in. The builders
// take their layout by reference as a template argument, so a layout must have static storage.
const bool s_templates = [] {
    DialogTemplate::Register(CPgVPLXStatistics::IDD, &BuildPlainStoragePage<kPlex>);
    DialogTemplate::Register(CPgVSDStatistics::IDD, &BuildPlainStoragePage<kSubDisk>);
    DialogTemplate::Register(CPgVVOLStatistics::IDD, &BuildPlainStoragePage<kVolume>);
    DialogTemplate::Register(CPgVVMPerformance::IDD, &BuildPlainStoragePage<kVolumeManagerPerformance>);
    DialogTemplate::Register(CPgVVMRAIDAdministration::IDD, &BuildPlainStoragePage<kVolumeManagerRaid>);
    return true;
}();
}  // namespace

IMPLEMENT_DYNCREATE(CPgVPLXStatistics, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVSDStatistics, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVVOLStatistics, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVVMPerformance, CPgStorage)
IMPLEMENT_DYNCREATE(CPgVVMRAIDAdministration, CPgStorage)

CPgVPLXStatistics::CPgVPLXStatistics() : CPgStorage(IDD, kPlex) {}
// The page parts keep a reference to the layout, not a copy, so it has to outlive the page.
CPgVSDStatistics::CPgVSDStatistics() : CPgStorage(IDD, kSubDisk) {}
CPgVVOLStatistics::CPgVVOLStatistics() : CPgStorage(IDD, kVolume) {}
CPgVVMPerformance::CPgVVMPerformance() : CPgStorage(IDD, kVolumeManagerPerformance) {}
CPgVVMRAIDAdministration::CPgVVMRAIDAdministration() : CPgStorage(IDD, kVolumeManagerRaid) {}
