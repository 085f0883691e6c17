#include "PageFactories.h"

#include <cstring>
#include <iterator>

#include "CPgComplex.h"
#include "CPgDerivedAttribs.h"
#include "CPgDerivedMNO2Attribs.h"
#include "CPgGenericAttribs.h"
#include "CPgJob.h"
#include "CPgTNMODerivedAttribs.h"
#include "CPgVeltrixObject.h"
#include "CPgDASD.h"
#include "CPgDBConnection.h"
#include "CPgDataSet.h"
#include "CPgEnterprise.h"
#include "CPgLineOfBusiness.h"
#include "CPgLogicalPartition.h"
#include "CPgLogicalUnit.h"
#include "CPgMachine.h"
#include "CPgOperatingSystem.h"
#include "CPgSetEPriority.h"
#include "CQELPropertyPage.h"
#include "DemoControl.h"
// the pages of files, volumes, transactions, CICS regions and folders, products, RODM resources
// and networks
#include "CPgInterfaces.h"
#include "CPgNetworkAttribs.h"
#include "CPgCICS.h"
#include "CPgCICSFolder.h"
#include "CPgCMAS.h"
#include "CPgSNNT.h"
#include "CPgNTEventViewer.h"
#include "CPgTickets.h"
#include "CPgCICSPlexAggregationRules.h"
#include "TicketControl.h"
#include "CPgGMSC.h"
#include "CPgRODM.h"
#include "CPgFile.h"
#include "CPgLogicalVolume.h"
#include "CPgTransaction.h"
#include "EventsControl.h"
// the alert settings of object types
#include "CPgObjTypeChildEventThreshholds.h"
#include "CPgObjTypeExceptionPriorities.h"
#include "CPgObjTypeExceptionThreshholds.h"
#include "CPgObjTypeStateMessageReln.h"
#include "CPgChildEvents.h"
#include "CPgExceptions.h"
#include "CPsObjTypeProperties.h"
// scheduled tasks
#include "CPgScheduledTasks.h"
#include "CPgFCTTimes.h"
#include "CPgJobtrac.h"
#include "CPgSchedule.h"
#include "CPgBatchCycle.h"
#include "CPgBatchCycleSet.h"
#include "CPgBatchJob.h"

namespace {

template <class Page>
CQELPropertyPage* Make()
{
    return new Page;
}

// In lookup order; the first row of a name is the one found.
const PageFactory kFactories[] = {
    {"CreatePgEnterprise", &Make<CPgEnterprise>},
    {"CreatePgEnterprise", &Make<CPgEnterprise>},
    {"CreatePgComplex", &Make<CPgComplex>},
    {"CreatePgMachine", &Make<CPgMachine>},
    {"CreatePgLogicalPartition", &Make<CPgLogicalPartition>},
    {"CreatePgOperatingSystem", &Make<CPgOperatingSystem>},
    {"CreatePgCICS", &Make<CPgCICS>},
    {"CreatePgBatch", &Make<CPgBatchJob>},
    {"CreatePgSTC", &Make<CPgJob>},
    {"CreatePgIMS", &Make<CPgJob>},
    {"CreatePgDASD", &Make<CPgDASD>},
    {"CreatePgDataSet", &Make<CPgDataSet>},
    {"CreatePgLU", &Make<CPgLogicalUnit>},
    {"CreatePgDBConnection", &Make<CPgDBConnection>},
    {"CreatePgTransaction", &Make<CPgTransaction>},
    {"CreatePgFiles", &Make<CPgFile>},
    {"CreatePgDB2", &Make<CPgJob>},
    {"CreatePgIDMS", &Make<CPgJob>},
    {"CreatePgTape", &Make<CPgDASD>},
    {"CreatePgLineOfBusiness", &Make<CPgLineOfBusiness>},
    {"CreatePgVeltrixObject", &Make<CPgVeltrixObject>},
    {"CreatePgVMLogicalVolume", nullptr},  // CPgVMLogicalVolume: not in this program yet
    {"CreatePgVMPhysicalDrive", nullptr},  // CPgVMPhysicalDrive: not in this program yet
    {"CreatePgLogicalVolume", &Make<CPgLogicalVolume>},
    {"CreatePgVeritasDiskGroup", nullptr},  // CPgVeritasDiskGroup: not in this program yet
    {"CreatePgVeritasFileSystem", nullptr},  // CPgVeritasFileSystem: not in this program yet
    {"CreatePgVeritasVolumeManager", nullptr},  // CPgVeritasVolumeManager: not in this program yet
    {"CreatePgDerivedAttribs", &Make<CPgDerivedAttribs>},
    {"CreatePgCICSFolder", &Make<CPgCICSFolder>},
    {"CreatePgCMAS", &Make<CPgCMAS>},
    {"CreatePgCICSPlexAggregationRules", &Make<CPgCICSPlexAggregationRules>},
    {"CreatePgGMSC", &Make<CPgGMSC>},
    {"CreatePgChildEvents", &Make<CPgChildEvents>},
    {"CreatePgSchedule", &Make<CPgSchedule>},
    {"CreatePgExceptions", &Make<CPgExceptions>},
    {"CreatePgSetEPriority", &Make<CPgSetEPriority>},
    {"CreatePgDefineMsgs", nullptr},  // CPgDefineMsgs: not in this program yet
    {"CreatePgGenericAttribs", &Make<CPgGenericAttribs>},
    {"CreatePgGenericSMSAttribs", nullptr},  // CPgGenericSMSAttribs: not in this program yet
    {"CreatePgSMSConfiguration", nullptr},  // CPgSMSConfiguration: not in this program yet
    {"CreatePgNTEventViewer", &Make<CPgNTEventViewer>},
    {"CreatePgBusinessObject", &Make<CPgJob>},
    {"CreatePgBatchCycle", &Make<CPgBatchCycle>},
    {"CreatePgBatchCycleStatistics", nullptr},  // CPgBatchCycleStatistics: not in this program yet
    {"CreatePgBatchCycleJob", nullptr},  // CPgBatchCycleJob: not in this program yet
    {"CreatePgRuleTemplates", nullptr},  // CPgRuleTemplates: not in this program yet
    {"CreatePgScheduledTasks", &Make<CPgScheduledTasks>},
    {"CreatePgBatchCycleSet", &Make<CPgBatchCycleSet>},
    {"CreatePgJobtrac", &Make<CPgJobtrac>},
    {"CreatePgSNMPHost", &Make<CPgSNMPHost>},
    {"CreatePgSegment", &Make<CPgSegment>},
    {"CreatePgSubnet", &Make<CPgSubnet>},
    {"CreatePgSNMPHostInterfaces", &Make<CPgSNMPHostInterfaces>},
    {"CreatePgSegmentInterfaces", &Make<CPgSegmentInterfaces>},
    {"CreatePgSubnetInterfaces", &Make<CPgSubnetInterfaces>},
    {"CreatePgVeritasPlex", nullptr},  // CPgVeritasPlex: not in this program yet
    {"CreatePgVSDStatistics", nullptr},  // CPgVSDStatistics: not in this program yet
    {"CreatePgVVOLStatistics", nullptr},  // CPgVVOLStatistics: not in this program yet
    {"CreatePgVeritasSubDisk", nullptr},  // CPgVeritasSubDisk: not in this program yet
    {"CreatePgVeritasVolume", nullptr},  // CPgVeritasVolume: not in this program yet
    {"CreatePgVeritasVMDisk", nullptr},  // CPgVeritasVMDisk: not in this program yet
    {"CreatePgVVMPerformance", nullptr},  // CPgVVMPerformance: not in this program yet
    {"CreatePgVVMRAIDAdministration", nullptr},  // CPgVVMRAIDAdministration: not in this program yet
    {"CreatePgUnixPartition", nullptr},  // CPgUnixPartition: not in this program yet
    {"CreatePgVPLXStatistics", nullptr},  // CPgVPLXStatistics: not in this program yet
    {"CreatePgUXPDManufacturer", nullptr},  // CPgUXPDManufacturer: not in this program yet
    {"CreatePgUXPDGeometry", nullptr},  // CPgUXPDGeometry: not in this program yet
    {"CreatePgUnixFileSystem", nullptr},  // CPgUnixFileSystem: not in this program yet
    {"CreatePgTickets", &Make<CPgTickets>},
    {"CreatePgUploadSecurity", nullptr},  // CPgUploadSecurity: not in this program yet
    {"CreatePgUploadOmegamon", nullptr},  // CPgUploadOmegamon: not in this program yet
    {"CreatePgUploadOmegamonLogin", nullptr},  // CPgUploadOmegamonLogin: not in this program yet
    {"CreatePgUploadConsoleTrapJob", nullptr},  // CPgUploadConsoleTrapJob: not in this program yet
    {"CreatePgUploadOSOmegamonLogin", nullptr},  // CPgUploadOSOmegamonLogin: not in this program yet
    {"CreatePgFCTTimes", &Make<CPgFCTTimes>},
    {"CreatePgDerivedMNO2Attribs", &Make<CPgDerivedMNO2Attribs>},
    {"CreatePgTNMODerivedAttribs", &Make<CPgTNMODerivedAttribs>},
    {"CreatePgRODM", &Make<CPgRODM>},
    {"CreatePgSNNT", &Make<CPgSNNT>},
};

}  // namespace

void InstallTypeSheetPages()
{
    CPsObjTypeProperties::PageMakers makers;
    makers.priorities = &Make<CPgObjTypeExceptionPriorities>;
    makers.states = &Make<CPgObjTypeStateMessageReln>;
    makers.exceptions = &Make<CPgObjTypeExceptionThreshholds>;
    makers.childEvents = &Make<CPgObjTypeChildEventThreshholds>;
    CPsObjTypeProperties::SetPageMakers(makers);
}

CQELPropertyPage* PageFactory::Create() const { return make ? make() : nullptr; }

const PageFactory* FindPageFactory(const char* name)
{
    if (!name) return nullptr;
    for (const PageFactory& f : kFactories)
        if (std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

const char* const* ConsoleControlIds()
{
    static const char* const ids[] = {EventsControl::ProgId(), DemoControl::ProgId(), TicketControl::ProgId(), nullptr};
    return ids;
}

const char* FindPageName(const PageFactory* factory)
{
    for (const PageFactory& f : kFactories)
        if (&f == factory) return f.name;
    return nullptr;
}
