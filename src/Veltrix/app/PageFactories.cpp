/*
 * Turns the page names that object types carry into new property pages, through one constant table
 * of names and maker functions. FindPageFactory searches it by name, and Create on the row found
 * builds the page. FindPageName goes the other way, from a row's address to its name, and
 * PageFactoryRows hands out copies. Beside the table stand the makers for the object-type sheet,
 * the ids of the console's own controls and the test that enables the monitor connection commands.
 */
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
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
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
// the storage pages
#include "StorageStatisticsPages.h"
#include "UnixStoragePages.h"
#include "VMStoragePages.h"
#include "VeritasPages.h"
#include "CPgGenericSMSAttribs.h"
#include "CPgSMSConfiguration.h"
#include "CPgUploadOmegamon.h"
#include "CPgUploadOmegamonLogin.h"
#include "CPgUploadOSOmegamonLogin.h"
#include "CPgUploadSecurity.h"
#include "EventsControl.h"
#include "NoteEditorControl.h"
#include "NoteSummaryControl.h"
// the rules and current-messages pages
#include "CPgDefineMsgs.h"
#include "CPgRuleTemplates.h"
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
#include "CPgBatchCycleStatistics.h"
#include "CPgBatchCycleJob.h"

namespace {

// Gives every page class a maker of the same signature, so that a table row can hold it as a plain
// function pointer. Page must derive from CQELPropertyPage and be constructible without arguments,
// or the row does not compile.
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
    {"CreatePgVMLogicalVolume", &Make<CPgVMLogicalVolume>},
    {"CreatePgVMPhysicalDrive", &Make<CPgVMPhysicalDrive>},
    {"CreatePgLogicalVolume", &Make<CPgLogicalVolume>},
    {"CreatePgVeritasDiskGroup", &Make<CPgVeritasDiskGroup>},
    {"CreatePgVeritasFileSystem", &Make<CPgVeritasFileSystem>},
    {"CreatePgVeritasVolumeManager", &Make<CPgVeritasVolumeManager>},
    {"CreatePgDerivedAttribs", &Make<CPgDerivedAttribs>},
    {"CreatePgCICSFolder", &Make<CPgCICSFolder>},
    {"CreatePgCMAS", &Make<CPgCMAS>},
    {"CreatePgCICSPlexAggregationRules", &Make<CPgCICSPlexAggregationRules>},
    {"CreatePgGMSC", &Make<CPgGMSC>},
    {"CreatePgChildEvents", &Make<CPgChildEvents>},
    {"CreatePgSchedule", &Make<CPgSchedule>},
    {"CreatePgExceptions", &Make<CPgExceptions>},
    {"CreatePgSetEPriority", &Make<CPgSetEPriority>},
    {"CreatePgDefineMsgs", &Make<CPgDefineMsgs>},
    {"CreatePgGenericAttribs", &Make<CPgGenericAttribs>},
    {"CreatePgGenericSMSAttribs", &Make<CPgGenericSMSAttribs>},
    {"CreatePgSMSConfiguration", &Make<CPgSMSConfiguration>},
    {"CreatePgNTEventViewer", &Make<CPgNTEventViewer>},
    {"CreatePgBusinessObject", &Make<CPgJob>},
    {"CreatePgBatchCycle", &Make<CPgBatchCycle>},
    {"CreatePgBatchCycleStatistics", &Make<CPgBatchCycleStatistics>},
    {"CreatePgBatchCycleJob", &Make<CPgBatchCycleJob>},
    {"CreatePgRuleTemplates", &Make<CPgRuleTemplates>},
    {"CreatePgScheduledTasks", &Make<CPgScheduledTasks>},
    {"CreatePgBatchCycleSet", &Make<CPgBatchCycleSet>},
    {"CreatePgJobtrac", &Make<CPgJobtrac>},
    {"CreatePgSNMPHost", &Make<CPgSNMPHost>},
    {"CreatePgSegment", &Make<CPgSegment>},
    {"CreatePgSubnet", &Make<CPgSubnet>},
    {"CreatePgSNMPHostInterfaces", &Make<CPgSNMPHostInterfaces>},
    {"CreatePgSegmentInterfaces", &Make<CPgSegmentInterfaces>},
    {"CreatePgSubnetInterfaces", &Make<CPgSubnetInterfaces>},
    {"CreatePgVeritasPlex", &Make<CPgVeritasPlex>},
    {"CreatePgVSDStatistics", &Make<CPgVSDStatistics>},
    {"CreatePgVVOLStatistics", &Make<CPgVVOLStatistics>},
    {"CreatePgVeritasSubDisk", &Make<CPgVeritasSubDisk>},
    {"CreatePgVeritasVolume", &Make<CPgVeritasVolume>},
    {"CreatePgVeritasVMDisk", &Make<CPgVeritasVMDisk>},
    {"CreatePgVVMPerformance", &Make<CPgVVMPerformance>},
    {"CreatePgVVMRAIDAdministration", &Make<CPgVVMRAIDAdministration>},
    {"CreatePgUnixPartition", &Make<CPgUnixPartition>},
    {"CreatePgVPLXStatistics", &Make<CPgVPLXStatistics>},
    {"CreatePgUXPDManufacturer", &Make<CPgUXPDManufacturer>},
    {"CreatePgUXPDGeometry", &Make<CPgUXPDGeometry>},
    {"CreatePgUnixFileSystem", &Make<CPgUnixFileSystem>},
    {"CreatePgTickets", &Make<CPgTickets>},
    {"CreatePgUploadSecurity", &Make<CPgUploadSecurity>},
    {"CreatePgUploadOmegamon", &Make<CPgUploadOmegamon>},
    {"CreatePgUploadOmegamonLogin", &Make<CPgUploadOmegamonLogin>},
    {"CreatePgUploadConsoleTrapJob", &Make<CPgUploadConsoleTrapJob>},
    {"CreatePgUploadOSOmegamonLogin", &Make<CPgUploadOSOmegamonLogin>},
    {"CreatePgFCTTimes", &Make<CPgFCTTimes>},
    {"CreatePgDerivedMNO2Attribs", &Make<CPgDerivedMNO2Attribs>},
    {"CreatePgTNMODerivedAttribs", &Make<CPgTNMODerivedAttribs>},
    {"CreatePgRODM", &Make<CPgRODM>},
    {"CreatePgSNNT", &Make<CPgSNNT>},
};

}  // namespace

// Hands over only the addresses of the four makers; no page is built here. These pages have no row
// in kFactories, so FindPageFactory does not find them.
void InstallTypeSheetPages()
{
    CPsObjTypeProperties::PageMakers makers;
    makers.priorities = &Make<CPgObjTypeExceptionPriorities>;
    makers.states = &Make<CPgObjTypeStateMessageReln>;
    makers.exceptions = &Make<CPgObjTypeExceptionThreshholds>;
    makers.childEvents = &Make<CPgObjTypeChildEventThreshholds>;
    CPsObjTypeProperties::SetPageMakers(makers);
}

// A row without a maker gives null, so the caller must test the result before using it.
CQELPropertyPage* PageFactory::Create() const { return make ? make() : nullptr; }

// Scans from the top and stops at the first match, so of the two CreatePgEnterprise rows the
// second is never returned. The pointer leads into the constant table and stays valid for the
// whole run. Names can share a class: CreatePgTape and CreatePgDASD are separate rows that both
// make a CPgDASD, so the class of a page does not tell which name was asked for.
const PageFactory* FindPageFactory(const char* name)
{
    if (!name) return nullptr;
    for (const PageFactory& f : kFactories)
        if (std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

// The list ends with a null pointer, which is the caller's only sign to stop, as no count is
// returned.
const char* const* ConsoleControlIds()
{
    // Filled on the first call. Only the pointers are kept, so the text each ProgId returns has to
    // last as long as the program.
    static const char* const ids[] = {EventsControl::ProgId(),      DemoControl::ProgId(),       TicketControl::ProgId(),
                                      NoteSummaryControl::ProgId(), NoteEditorControl::ProgId(), nullptr};
    return ids;
}

// Copies the rows, the repeated name included. A copy lies outside the table, so FindPageName does
// not recognise its address.
std::vector<PageFactory> PageFactoryRows() { return {std::begin(kFactories), std::end(kFactories)}; }

const char* FindPageName(const PageFactory* factory)
{
    // Compares addresses, not names: a pointer from FindPageFactory gives its name, while null or
    // a copied row gives null, even if the copy has the same name and maker.
    for (const PageFactory& f : kFactories)
        if (&f == factory) return f.name;
    return nullptr;
}

// Sorts the object into one of three cases by its class code: OMEG goes to the test of
// CPgUploadOmegamon, OMGR or a class that is one goes to that of CPgUploadOmegamonLogin, and the
// rest get FALSE.
BOOL IsMonitorConnectEnabled(QELLOBObj* obj, void* menuItem)
{
    if (!obj || !g_theQELAbstractApp) return FALSE;
    QELString cid;
    {
        // The lock covers only the read of the type. The class code is kept in cid, so the page
        // tests below run after the lock is released.
        QELLOBAppLock lock;
        if (const ObjType* type = obj->objType()) cid = type->asString();
    }
    if (cid == "OMEG") return CPgUploadOmegamon::IsConnectEnabled(obj, menuItem);
    // OMGR itself is settled by the comparison alone. For another code the meta data is asked for
    // an is-a chain from that class to OMGR, and one entry is enough.
    const bool resource =
        cid == "OMGR" || g_theQELAbstractApp->metaDatabase().isAChainIterator(cid.c_str(), "OMGR", nullptr).entries() > 0;
    return resource ? CPgUploadOmegamonLogin::IsConnectEnabled(obj, menuItem) : FALSE;
}
