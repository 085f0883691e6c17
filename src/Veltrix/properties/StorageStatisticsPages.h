#pragma once
// The I/O counters of Veritas plexes, sub disks and volumes, and the kernel,
// RAID, recovery and tracing tunables of the Veritas volume manager.
#include "CPgStorage.h"

class CPgVPLXStatistics : public CPgStorage {
    DECLARE_DYNCREATE(CPgVPLXStatistics)
public:
    enum : UINT { IDD = 483 };
    CPgVPLXStatistics();
};

class CPgVSDStatistics : public CPgStorage {
    DECLARE_DYNCREATE(CPgVSDStatistics)
public:
    enum : UINT { IDD = 481 };
    CPgVSDStatistics();
};

class CPgVVOLStatistics : public CPgStorage {
    DECLARE_DYNCREATE(CPgVVOLStatistics)
public:
    enum : UINT { IDD = 482 };
    enum : int { IDC_READ_COUNT = 2138 };
    CPgVVOLStatistics();
};

class CPgVVMPerformance : public CPgStorage {
    DECLARE_DYNCREATE(CPgVVMPerformance)
public:
    enum : UINT { IDD = 490 };
    enum : int { IDC_IO_COUNT_MAX = 2531, IDC_IO_DELAY_DEFAULT = 2512 };
    CPgVVMPerformance();
};

class CPgVVMRAIDAdministration : public CPgStorage {
    DECLARE_DYNCREATE(CPgVVMRAIDAdministration)
public:
    enum : UINT { IDD = 491 };
    CPgVVMRAIDAdministration();
};
