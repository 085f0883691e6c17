// The operator tour: every view, property page, sheet and dialog of the
// console, reached from a login the way a person reaches it (File › Open,
// a LOB tree, a right click, a menu item, a tab, a button), each checked
// for its class, its title and the model's data it shows, with a picture
// of each stop under screenshots/tour/. The last check lists the console's
// document templates, page-factory rows and dialog classes and names every
// one no stop reached.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CDocTemplate.h"
#include "CVeltrixApp.h"
#include "ControlHost.h"
#include "DemoViewControl.h"
#include "PageFactories.h"
#include "QELAuthorization.h"
#include "ReqSvrStore.h"
#include "SqliteDb.h"
#include "Tour.h"

namespace {

using tour::Console;
using tour::Expect;
using tour::Step;
using tour::Stop;

using S = Step;

// ------------------------------------------------------------ the stops

// Paths of the lines of business and of the enterprise in File › Open.
#define PAYROLL S{S::OpenLob, "Root>Lines of Business>Payroll"}
#define TRADING S{S::OpenLob, "Root>Lines of Business>Trading"}
#define ENTERPRISE S{S::OpenLob, "Root>Enterprise"}

// The operator's views: the lines of business his first workspace opens.
#define OP_PAYROLL S{S::Window, "Payroll"}
// An item refused in the operator's Payroll view: the view he stays in,
// its system in sight at the top (its entries below it run past the view).
#define OP_PAYROLL_SHOWN Expect{"CVeltrixView", "Payroll", "MVS System: SYSA"}
// The enterprise's view, where a refused item leaves the administrator.
#define ENTERPRISE_SHOWN Expect{"CVeltrixView", "Enterprise", "Batch Job: ABACKUP"}
#define OP_TRADING S{S::Window, "Trading"}
#define OP_BANKING S{S::Window, "Online Banking"}

// The transaction lists ask nothing until a current state, a registration
// and an alert state are chosen: every one of them, then Refresh.
#define TRANSACTION_SEARCH                                                                                     \
    {S::Row, "Enabled"}, {S::Button, "Registered"}, {S::Button, "Unregistered"}, {S::Button, "Green"},          \
        {S::Button, "Yellow"}, {S::Button, "Red"}, { S::Button, "Refresh" }

// The sheet of an entry of a line of business, and the value each tab's page shows.
#define OP_SHEET(picture, lob, path, ...) \
    Stop { picture, {lob, {S::Select, path}, {S::Context, "Properties..."}}, {"CPsObjProperties", "", ""}, nullptr, {__VA_ARGS__} }

// What an operator does, from his first login: the three lines of business
// of his workspace, each kind of object in them with its sheet, its context
// menu and the View menu; what he may not do is absent or greyed.
const std::vector<Stop> kOperatorStops = {
    {"operator-about", {{S::Menu, "Help>About Quillon..."}}, {"CAboutDlg", "About", "operator"}},
    {"operator-payroll", {OP_PAYROLL}, {"CVeltrixView", "Payroll", "Batch Cycle: PAYROLL DAILY", 6}},
    {"operator-trading", {OP_TRADING}, {"CVeltrixView", "Trading", "TRD.SYSB.MASTER.FILE", 6}},
    {"operator-online-banking", {OP_BANKING}, {"CVeltrixView", "Online Banking", "OPS-CONSOLE-01", 5}},
    OP_SHEET("operator-sheet-lob", OP_PAYROLL, "", {"Attributes", "Salaries, pensions and expenses"}),
    OP_SHEET("operator-sheet-mvs-system", OP_PAYROLL, "SYSA", {"Attributes", "Production system A"}),
    OP_SHEET("operator-sheet-batch-cycle", OP_PAYROLL, "PAYROLL DAILY", {"Attributes", "No open events for PAYROLL DAILY"}),
    OP_SHEET("operator-sheet-dataset", OP_PAYROLL, "PAY.SYSA.MASTER.FILE", {"Attributes", "No open events for PAY.SYSA.MASTER.FILE"}),
    OP_SHEET("operator-sheet-cics-region", OP_PAYROLL, "CICSPA1", {"Attributes", "Local MAS"}),
    // The operator's narrow sheet shows an event's text, next to its type.
    OP_SHEET("operator-sheet-windows-host", OP_PAYROLL, "FILESRV-01", {"Attributes", "No open events for FILESRV-01"},
             {"NT EventLog", "Job PAYROLL-NIGHTLY completed with exceptions: 2 files were skipped."}),
    OP_SHEET("operator-sheet-unix-host", OP_TRADING, "unixhost3", {"Attributes", "unixhost3.example.net"}),
    OP_SHEET("operator-sheet-sms-site", OP_TRADING, "Branch Office (Branch Office B02)", {"Attributes", "B02"}),
    OP_SHEET("operator-sheet-cicsplex", OP_BANKING, "PLEXPROD", {"Attributes", "Production CICSPlex"}),
    OP_SHEET("operator-sheet-subnet", OP_BANKING, "10.1.20.0", {"Attributes", "No open events for 10.1.20.0"}),
    OP_SHEET("operator-sheet-sms-machine", OP_BANKING, "OPS-CONSOLE-01", {"Attributes", "A0100001"}),
    // What only chooses what a page shows is his to choose: a machine's
    // inventory category, and its rows.
    {"operator-sms-category",
     {OP_BANKING, {S::Select, "OPS-CONSOLE-01"}, {S::Context, "Properties..."}, {S::Tab, "Attributes"},
      {S::Choose, "Memory"}},
     {"CPsObjProperties", "", "131072"}},
    // A RODM resource below its system: its class and status marks.
    OP_SHEET("operator-sheet-rodm-resource", OP_PAYROLL, "SYSA>NETA.LU0001", {"RODM", "GMFHS_Managed_Real_Objects_Class"},
             {"RODM", "[x] Dependency"}),
    // The context menu of an entry.
    {"operator-view-notes", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "View Notes..."}}, {"CViewNotes", "", "Maintenance window", 1}},
    {"operator-insert-note", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Insert Note..."}}, {"CSimpleNoteDlg", "", "operator"}},
    {"operator-take-ownership",
     {OP_TRADING, {S::Select, "CICSPB1"}, {S::Context, "Take Ownership..."}},
     {"CSimpleNoteDlg", "", "[x] Ownership"}},
    {"operator-recipient-list",
     {OP_TRADING, {S::Select, ""}, {S::Context, "Recipient List..."}},
     {"CRecipientList", "", "trading-ops@example.net;batch-oncall@example.net"}},
    {"operator-filter", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Menu, "Edit>Filter..."}}, {"CFilterDlg", "", "Veritas Disk Group\tVDG"}},
    // His alert options, as his settings have them.
    {"operator-options", {OP_PAYROLL, {S::Menu, "Tools>Options..."}}, {"CPsOptions", "Options", "[x] Red Alerts"}},
    {"operator-hyper-view", {OP_TRADING, {S::Select, "SYSB"}, {S::Context, "Hyper View"}}, {"CHyperView", "SYSB", "MVS System: SYSB", 3}},
    {"operator-graph-view", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Graph View"}}, {"CGraphView", "SYSA", "Address Space: OPERLOG", 5}},
    {"operator-web-view", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Web Page"}}, {"CWebView", "SYSA", "http://127.0.0.1:8780/demo.html?name=SYSA"}},
    {"operator-control-view", {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Control View"}}, {"CActiveXView", "SYSA", "Opened for SYSA"}},
    {"operator-control-dialog",
     {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Control Dialog..."}},
     {"CActiveXDialog", "", "Object: SYSA"}},
    {"operator-event-history",
     {OP_PAYROLL, {S::Select, "SYSA"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CEventHistoryView", "Event History", "AEXTRACT is Completed", 1}},
    {"operator-region-event-history",
     {OP_TRADING, {S::Select, "CICSPB1"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CEventHistoryView", "Event History", "CICSPB1 is Stopping (desired Active)", 2}},
    // The batch, status and scheduled-check views.
    {"operator-batch-management-summary",
     {OP_PAYROLL, {S::Select, "SYSA"}, {S::Context, "Batch Management Summary..."}},
     {"CBatchCycleView", "Batch Management Summary", "Mon-Fri 22:00", 2}},
    {"operator-catalog-dataset-status",
     {OP_PAYROLL, {S::Select, "SYSA"}, {S::Menu, "View>Catalog / Dataset Status..."}},
     {"CCatalogueStatusView", "Catalog / Dataset Status", "CATALOG.SYSA.USER", 2}},
    {"operator-cics-status-summary",
     {OP_BANKING, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS Status Summary..."}},
     {"CCICSStatusView", "CICS Status Summary", "PLEXPROD/CICSPA1", 4}},
    {"operator-scheduled-checks",
     {OP_PAYROLL, {S::Select, "SYSA"}, {S::Menu, "View>Scheduled Checks..."}},
     {"CScheduledChecksView", "Scheduled Checks", "ABILLING END", 2}},
    // What an operator may not do.
    {"operator-no-file-open", {OP_PAYROLL, {S::MenuRefused, "File>Open..."}}, OP_PAYROLL_SHOWN},
    {"operator-no-file-new", {OP_PAYROLL, {S::MenuRefused, "File>New"}}, OP_PAYROLL_SHOWN},
    {"operator-no-authorization", {OP_PAYROLL, {S::MenuRefused, "View>Authorization..."}}, OP_PAYROLL_SHOWN},
    {"operator-no-rename", {OP_PAYROLL, {S::Select, "SYSA"}, {S::ContextRefused, "Rename..."}}, OP_PAYROLL_SHOWN},
    {"operator-no-delete", {OP_PAYROLL, {S::Select, "SYSA"}, {S::MenuRefused, "Edit>Delete..."}}, OP_PAYROLL_SHOWN},
    {"operator-no-insert", {OP_PAYROLL, {S::Select, "SYSA"}, {S::ContextRefused, "New"}}, OP_PAYROLL_SHOWN},
    // A transaction row's own menu opens its sheet and greys what he may
    // not do to it.
    {"operator-transaction-row-properties",
     {OP_PAYROLL, {S::Select, "CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH,
      {S::Row, "TA1A"}, {S::RowContext, "Properties..."}},
     {"CPsObjProperties", "TA1A", ""}, nullptr, {{"Attributes", "PGMTA1A"}}},
    {"operator-transaction-row-no-rename",
     {OP_PAYROLL, {S::Select, "CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH,
      {S::Row, "TA1A"}, {S::RowContextRefused, "Rename..."}},
     {"CTransactionStatusView", "Transaction Summary", "PGMTA1A", 3}},
    {"operator-transaction-row-no-delete",
     {OP_PAYROLL, {S::Select, "CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH,
      {S::Row, "TA1A"}, {S::RowContextRefused, "Delete..."}},
     {"CTransactionStatusView", "Transaction Summary", "PGMTA1A", 3}},
};

// The sheet of an object of the enterprise, by its path in the tree, and
// the value each named tab's page shows.
#define PROPERTIES(picture, path, ...) \
    Stop { picture, {ENTERPRISE, {S::Select, path}, {S::Context, "Properties..."}}, {"CPsObjProperties", "", ""}, nullptr, {__VA_ARGS__} }

// A status view of an object of the enterprise, from a menu of the frame.
#define STATUS(picture, path, item, cls, title, shows, rows) \
    Stop { picture, {ENTERPRISE, {S::Select, path}, {S::Menu, item}}, {cls, title, shows, rows} }

// What an administrator does. The frame's own menus come first, while no
// view is open.
const std::vector<Stop> kAdminStops = {
    {"authorization", {{S::Menu, "View>Authorization..."}}, {"CViewAuthorization", "Authorization", "Open existing document", 10}},
    {"about", {{S::Menu, "Help>About Quillon..."}}, {"CAboutDlg", "About", "admin"}},
    {"file-new", {{S::Menu, "File>New"}, {S::Type, "Treasury"}}, {"CNewLob", "", "Treasury"}},
    // The views of a line of business.
    {"lob-tree", {PAYROLL}, {"CVeltrixView", "Payroll", "PAY.SYSA.MASTER.FILE"}},
    {"options", {PAYROLL, {S::Menu, "Tools>Options..."}, {S::Type, "/usr/bin/xmessage"}},
     {"CPsOptions", "Options", "/usr/bin/xmessage"}},
    {"hyper-view", {{S::OpenLobAs, "Root>Lines of Business>Trading"}}, {"CHyperView", "Trading", "Batch Job: BARCHIVE", 10}},
    {"lob-entry-properties",
     {PAYROLL, {S::Select, "SYSA"}, {S::Context, "Properties..."}},
     {"CPsObjProperties", "SYSA", "Production system A"}},
    {"lob-properties", {PAYROLL, {S::Select, ""}, {S::Context, "Properties..."}}, {"CPsObjProperties", "Payroll", "Payroll"}},
    {"recipient-list",
     {TRADING, {S::Select, ""}, {S::Context, "Recipient List..."}},
     {"CRecipientList", "", "trading-ops@example.net;batch-oncall@example.net"}},
    // An MVS system's views and dialogs.
    {"batch-management-summary",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Management Summary..."}},
     {"CBatchCycleView", "Batch Management Summary", "Daily 18:30", 2}},
    {"batch-cycle-sets",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Cycle Sets..."}},
     {"CBatchCycleSetView", "Batch Management Summary", "PRODB", 1}},
    {"batch-cycle-history",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Management Summary..."}, {S::Row, ""},
      {S::RowContext, "View>Schedule History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CBatchCycleHistView", "Batch Schedule History", "TRADING SETTLEMENT", 1}},
    {"batch-job-history",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Batch Management Summary..."}, {S::Row, "Mon-Fri 22:00"},
      {S::Row, "AEXTRACT"}, {S::RowContext, "View>Schedule History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CBatchCycleJobHistView", "Batch Job History", "1 Feb 2026 00:05:00", 1}},
    {"reschedule-cycles",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Management Summary..."}, {S::Row, ""},
      {S::RowContext, "Offset Scheduled Time(s)..."}},
     {"CRescheduleBatchJobs", "", "00:00"}},
    {"graph-view", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Graph View"}}, {"CGraphView", "SYSA", "Address Space: OPERLOG", 5}},
    {"web-view", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Web Page"}}, {"CWebView", "SYSA", "http://127.0.0.1:8780/demo.html?name=SYSA"}},
    {"control-view",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Control View"}},
     {"CActiveXView", "SYSA", "Opened for SYSA"}},
    {"rename", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Rename..."}, {S::Type, "SYSA.NEW.NAME"}},
     {"CRenameObjDlg", "Rename", "SYSA.NEW.NAME"}},
    {"insert-note", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Insert Note..."}}, {"CSimpleNoteDlg", "", "admin"}},
    {"view-notes", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "View Notes..."}}, {"CViewNotes", "", "Maintenance window", 1}},
    {"note-details",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "View Notes..."}, {S::Row, ""}, {S::Button, "Details"}},
     {"CSimpleNoteDlg", "", "IPL planned for Sunday 02:00."}},
    {"take-ownership",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Take Ownership..."}},
     {"CSimpleNoteDlg", "", "[x] Ownership"}},
    // The sheets of the enterprise's objects.
    PROPERTIES("properties-mvs-system", "SYSA", {"Attributes", "Message: IRA201E  Auxiliary storage 70% full"}, {"Pavis/390", "Registered"}),
    // The Priority page lists a category's exception types once one is chosen.
    {"properties-mvs-system-priority",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Properties..."}, {S::Tab, "Priority"}, {S::Choose, "Batch exceptions"}},
     {"CPsObjProperties", "SYSA", "ABEND"}},
    PROPERTIES("properties-address-space", "SYSA>JES2", {"Attributes", "No open events for JES2"}),
    PROPERTIES("properties-logical-volume", "SYSA>PRDA01", {"Attributes", "PRD001"}),
    PROPERTIES("properties-catalog", "SYSA>CATALOG.SYSA.MASTER", {"Attributes", "No open events for CATALOG.SYSA.MASTER"}),
    PROPERTIES("properties-dataset", "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.PARMLIB", {"Attributes", "No open events for SYS1.SYSA.PARMLIB"}),
    PROPERTIES("properties-batch-cycle", "SYSA>SYSA Production Batch>PAYROLL DAILY", {"Attributes", "Current State: Completed"},
               {"Statistics", "07:30:00"}),
    PROPERTIES("properties-cicsplex", "PLEXPROD", {"Attributes", "No open events for PLEXPROD"}, {"Aggregation", "PAYRULE"},
               {"ChildEvents", "Transaction PAY1 failed with abend ASRA"}),
    PROPERTIES("properties-cics-region", "PLEXPROD>CICSPA1", {"Attributes", "Local MAS"},
               {"States", "DFHSI1517"}, {"ChildEvents", "Transaction TA1A ended with abend AEY9"},
               {"Exceptions", "Short on storage below the line"}, {"FCT Times", "18:30:00"}, {"Tasks", "Region file status every morning"}),
    // Dialogs that the sheets' pages open with their buttons.
    {"aggregation-rule",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Context, "Properties..."}, {S::Tab, "Aggregation"}, {S::Button, "New"}},
     {"CCreateCICSPlexAggrRuleDlg", "Create Aggregation Rule", "CMAS"}},
    {"scheduled-task",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Context, "Properties..."}, {S::Tab, "Tasks"},
      {S::Button, "Create a new scheduled task"}, {S::Choose, "Ask an MVS system for the status of a file"}},
     {"CCreateScheduledTaskDlg", "Create Scheduled Task", "FileName"}},
    {"exception-detail",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Context, "Properties..."}, {S::Tab, "Exceptions"},
      {S::DoubleClick, ""}},
     {"CExceptionDetail", "Exception Detail", "System initialisation parameters changed"}},
    {"event-record",
     {ENTERPRISE, {S::Select, "OPS-CONSOLE-01"}, {S::Context, "Properties..."}, {S::Tab, "NT EventLog"},
      {S::DoubleClick, "Job PAYROLL-NIGHTLY completed with exceptions: 2 files were skipped."}},
     {"EventRecordDlg", "Event Record", "Job PAYROLL-NIGHTLY completed with exceptions: 2 files were skipped."}},
    PROPERTIES("properties-transaction", "PLEXPROD>CICSPA1>TA1A", {"Attributes", "PGMTA1A"}),
    PROPERTIES("properties-cmas", "SYSC>CMASP1", {"Attributes", "CMASP1J"}),
    PROPERTIES("properties-subnet", "10.1.20.0", {"Attributes", "No open events for 10.1.20.0"}, {"IP Attributes", "Headquarters"}, {"Associated Hosts", "00:1a:2b:01:01:01"}),
    PROPERTIES("properties-segment", "10.1.20.0>Operations LAN", {"Attributes", "No open events for Operations LAN"}, {"IP Attributes", "Ethernet"}, {"Associated Hosts", "router6.example.net"}),
    PROPERTIES("properties-snmp-host", "10.1.20.0>Operations LAN>router1", {"Attributes", "No open events for router1"}, {"MIB Attributes", "Edge router1 software 12.4"}, {"Interfaces", "10.1.20.2"}),
    PROPERTIES("properties-windows-host", "OPS-CONSOLE-01", {"Attributes", "No open events for OPS-CONSOLE-01"},
               {"Demo", "OPS-CONSOLE-01"},
               {"NT EventLog", "Job PAYROLL-NIGHTLY completed with exceptions: 2 files were skipped."}),
    PROPERTIES("properties-unix-file-system", "unixhost1>/export/home", {"Attributes", "No open events for /export/home"}, {"File System Attributes", "/dev/dsk/c0t0d0s7"}),
    PROPERTIES("properties-unix-disk", "unixhost1>c0t0d0", {"Attributes", "No open events for c0t0d0"}, {"Geometry", "78125000"}, {"Manufacturer Info", "ST340014A"}),
    PROPERTIES("properties-unix-partition", "unixhost1>c0t0d0>c0t0d0s0", {"Attributes", "No open events for c0t0d0s0"}, {"Partition Attributes", "disk01"}),
    PROPERTIES("properties-volume-manager", "unixhost1>vxconfigd", {"Attributes", "Volume manager is running"}, {"I/O Performance", "69"}, {"RAID Administration", "78"}),
    PROPERTIES("properties-disk-group", "unixhost1>rootdg", {"Attributes", "1139832401.1025.unixhost1"}),
    PROPERTIES("properties-vm-disk", "unixhost1>rootdg>disk01", {"Attributes", "No open events for disk01"}, {"Veritas Attributes", "35366224"}),
    PROPERTIES("properties-sub-disk", "unixhost1>rootdg>disk1-01", {"Attributes", "No open events for disk1-01"}, {"Statistics", "1006"}, {"Veritas Attributes", "STRIPE"}),
    PROPERTIES("properties-veritas-volume", "unixhost1>rootdg>vol01", {"Attributes", "No open events for vol01"}, {"Statistics", "1006"}, {"Veritas Attributes", "/data/archive"}),
    PROPERTIES("properties-veritas-plex", "unixhost1>rootdg>vol01>vol01-01", {"Attributes", "No open events for vol01-01"}, {"Statistics", "1007"}, {"Veritas Attributes", "disk1-02"}),
    PROPERTIES("properties-veritas-file-system", "unixhost1>rootdg>vol01>/data", {"Attributes", "2097152"}),
    PROPERTIES("properties-vm-logical-volume", "SYSB>LV01", {"Attributes", "/vm/lv01"}),
    PROPERTIES("properties-performance-monitor", "OMEGA1", {"Attributes", "No open events for OMEGA1"}, {"Pavis/390", "OMEGMV1"}),
    PROPERTIES("properties-monitored-resource", "MVSRES1", {"Attributes", "No open events for MVSRES1"}, {"Pavis/390", "OMEGRES1"}),
    PROPERTIES("properties-sms-site", "Central Site A01", {"Attributes", "SMSPRIMARY01"}),
    PROPERTIES("properties-sms-configuration", "Central Site A01>Site A01 Configuration", {"Attributes", "SMSSVC"}),
    PROPERTIES("properties-batch-cycle-set", "SYSA>SYSA Production Batch", {"Attributes", "Current State: Completed"}),
    PROPERTIES("properties-cycle-job", "SYSA>SYSA Production Batch>PAYROLL DAILY>PAYD10", {"Attributes", "6 Jan 2026 06:07:30"}),
    PROPERTIES("properties-batch-job", "SYSA>ABACKUP", {"Attributes", "No open events for ABACKUP"}),
    PROPERTIES("properties-business-object", "Payroll Service", {"Attributes", "Salaries paid every month"}),
    PROPERTIES("properties-complex", "PLEXP1", {"Attributes", "No open events for PLEXP1"}, {"Pavis/390", "UPLDP1"}),
    PROPERTIES("properties-cics-file", "PLEXPROD>CICSPA1>ACCTMST", {"Attributes", "CICS.VSAM.ACCTMST"}),
    {"schedule-detail",
     {ENTERPRISE, {S::Select, "SYSA>SYSA Production Batch>PAYROLL DAILY"}, {S::Context, "Properties..."},
      {S::Tab, "Schedule"}, {S::Button, "New..."}, {S::Type, "MONTH END"}},
     {"CScheduleDetail", "", "MONTH END"}},
    {"schedule-share-as",
     {ENTERPRISE, {S::Select, "SYSA>SYSA Production Batch>PAYROLL DAILY"}, {S::Context, "Properties..."},
      {S::Tab, "Schedule"}, {S::Button, "Share As..."}, {S::Type, "PAYROLL SHARED"}},
     {"CSchedShareAs", "", "PAYROLL SHARED"}},
    {"rule-dialog",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Properties..."}, {S::Tab, "Rules"}, {S::Button, "New rule"},
      {S::Type, "Page the on-call operator"}},
     {"CRuleDlg", "", "Page the on-call operator"}},
    {"message-detail",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Properties..."}, {S::Tab, "States"}, {S::DoubleClick, "IRA201E"}},
     {"CMessageDetail", "", "IRA201E"}},
    PROPERTIES("properties-operating-system", "PLEXN1>NODEHOST1", {"Attributes", "Building 4, rack 12"}, {"Pavis/390", "upload-1.example.net"}),
    PROPERTIES("properties-jobtrac-settings", "SYSA>Jobtrac Settings", {"Jobtrac", "JOBTRAC.SCHEDULE.DAILY"}),
    PROPERTIES("properties-machine", "CEC1", {"Attributes", "02-7A4F8"}),
    PROPERTIES("properties-logical-partition", "CEC1>PRODLP1", {"Attributes", "Production partition"}),
    PROPERTIES("properties-db-connection", "CEC1>PRODLP1>DB2P-PAYROLL", {"Attributes", "Payroll connection to DB2P"}),
    PROPERTIES("properties-ims-region", "CEC1>PRODLP1>IMSP1", {"Attributes", "IMS control region"}),
    PROPERTIES("properties-idms-region", "CEC1>PRODLP1>IDMSP1", {"Attributes", "IDMS central version"}),
    PROPERTIES("properties-logical-unit", "CEC1>PRODLP1>PAYT01", {"Attributes", "Payroll terminal"}),
    PROPERTIES("properties-tape", "CEC1>PRODLP1>TAP001", {"Attributes", "Backup tape"}),
    PROPERTIES("properties-managed-workstation", "ws-ops-01", {"Attributes", "WS-OPS-01-NODE-A"}, {"TNG Attributes", "57532d4f50532d30312d4e4f44452d41"}),
    PROPERTIES("properties-unix-host", "unixhost1", {"Attributes", "unixhost1.example.net"}, {"Trouble Tickets", "Trouble tickets of unixhost1: none recorded."}),
    PROPERTIES("properties-sms-package", "Office Suite 2026", {"Attributes", "PKG00017"}),
    PROPERTIES("properties-sms-site-folder", "Central Site A01>Central Workstations", {"Attributes", "No open events for Central Workstations"}),
    // Objects that hang below their hosts by links of their own kind, each
    // on the page of its kind.
    PROPERTIES("page-disk-volume", "CEC1>PRODLP1>PRD001", {"Attributes", "No open events for PRD001"}),
    PROPERTIES("page-db2-subsystem", "CEC1>PRODLP1>DB2A", {"Attributes", "No open events for DB2A"}),
    PROPERTIES("page-cics-folder", "PLEXPROD>PAYMENTS", {"Attributes", "CICSP*"}),
    PROPERTIES("page-managed-product", "SYSB>MONITOR", {"Attributes", "Performance Monitor"}),
    PROPERTIES("page-rodm-resource", "SYSB>NETA.LU0003", {"RODM", "NETA"}),
    PROPERTIES("page-vm-physical-drive", "SYSB>DRIVE7", {"Attributes", "0A02"}),
    PROPERTIES("page-network-node", "PLEXN1>NETNODE1", {"Attributes", "Building 7, rack 3"}),
    // The status views of the current object, from the LOB tree's View menu
    // and from the objects' own menus.
    {"file-status",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Menu, "View>File Status..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CFileStatusView", "File Status", "CICS.VSAM.ACCTMST", 1}},
    STATUS("cics-status-summary", "PLEXPROD", "View>CICS Status Summary...", "CCICSStatusView", "CICS Status Summary", "PLEXPROD/CICSPA1", 4),
    // The row of a status view: its notes in the note summary, a new note in the note editor.
    {"status-row-notes",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS Status Summary..."}, {S::Row, "PLEXPROD/CICSPB1"},
      {S::RowContext, "View>Notes..."}},
     {"CActiveXView", "", "Ownership"}},
    {"status-row-note",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS Status Summary..."}, {S::Row, "PLEXPROD/CICSPB1"},
      {S::RowContext, "Insert>Note..."}},
     {"CActiveXDialog", "", "[x] Problem"}},
    STATUS("cics-file-status", "PLEXPROD", "View>CICS / File Status...", "CFileStatusView", "CICS / File Status", "PLEXPROD/CICSPB1", 4),
    {"cics-transaction-status",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS / Transaction Status..."}, {S::Row, "CICSPA1"},
      // At 1024x768 the lower pane opens shrunk to its results: its search
      // criteria are expanded for the search, then both panes' criteria are
      // shrunk to see the transactions found.
      {S::Button, "Expand >>"}, TRANSACTION_SEARCH, {S::Button, "Shrink <<"}, {S::Button, "Shrink <<"}},
     {"CCICSTranStatusView", "CICS / Transaction Status", "TA1A", 4}},
    // A catalogue clicked in the upper pane lists its datasets in the lower one.
    {"catalog-dataset-status",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Catalog / Dataset Status..."}, {S::Row, "CATALOG.SYSA.MASTER"}},
     {"CCatalogueStatusView", "Catalog / Dataset Status", "SYS1.SYSA.PARMLIB", 2}},
    STATUS("dataset-status", "SYSA>CATALOG.SYSA.MASTER", "View>Dataset Status...", "CDatasetStatusView", "Dataset Status",
           "SYS1.SYSA.PROCLIB", 8),
    STATUS("dataset-dependencies", "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.MASTER.FILE", "View>Dataset Dependencies...",
           "CDatasetDependenciesView", "Dataset Dependencies", "CICSPA1", 4),
    // A volume clicked in the upper pane lists its datasets in the lower one.
    {"logical-volume-dataset-status",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Logical Volume / Dataset Status..."}, {S::Row, "PRDA01"}},
     {"CLogicalVolumeStatusView", "Logical Volume / Dataset Status", "SYS1.SYSA.CNTL", 6}},
    {"transaction-status",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH},
     {"CTransactionStatusView", "Transaction Summary", "TA1A", 3}},
    // A transaction row's own menu: the sheet of that transaction.
    {"transaction-row-properties",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH,
      {S::Row, "TA1A"}, {S::RowContext, "Properties..."}},
     {"CPsObjProperties", "TA1A", ""}, nullptr, {{"Attributes", "PGMTA1A"}}},
    {"event-history",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CEventHistoryView", "Event History", "PAYROLL NIGHTLY is Completed", 5}},
    // A history longer than the server sends at once: the console asks how
    // many events to fetch.
    {"large-result",
     {ENTERPRISE, {S::Select, "unixhost1"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"},
      {S::Button, "Refresh"}},
     {"CLargeResultSetDlg", "Retrieve Large Result Set", "of 300 objects."}},
    STATUS("scheduled-checks", "SYSA", "View>Scheduled Checks...", "CScheduledChecksView", "Scheduled Checks", "ABILLING END", 2),
    STATUS("scheduled-rule-checks", "SYSA", "View>Scheduled Rule Checks...", "CScheduledRuleChecksView",
           "Scheduled Checks", "31 Jan 2026 22:00:00", 2),
    {"mvs-address-spaces",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Status Views>MVS Address Spaces..."}},
     {"CMVSAddressSpacesView", "Uncategorized MVS Resources", "DB2PMSTR", 5}},
    {"reclassify",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Status Views>MVS Address Spaces..."}, {S::Row, ""},
      {S::RowContext, "Reclassify..."}},
     {"CMVSAddressSpacesReclassifyDlg", "", "Production system A"}},
    {"resource-type-map",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Status Views>Automation Resource Type Map..."}},
     {"CAutomationResourceTypeMapView", "Automation Resource Type Map", "CICSP*", 3}},
    {"resource-type-mapping",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Status Views>Automation Resource Type Map..."}, {S::DoubleClick, ""}},
     {"CCreateAutomationResourceTypeMappingDlg", "Automation Resource Type Mapping", "CICSP*"}},
    // The demo methods' results, as a form and as text, and the method's
    // information behind Help.
    {"method-form",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Two Tables..."}, {S::Button, "Refresh"}},
     {"CMethodResultsFormView", "SYSA", "item 2", 3}},
    // A row of objects gives its object's own menu from the server.
    {"method-form-row-menu",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Objects..."}, {S::Button, "Refresh"},
      {S::Row, "JES2"}, {S::RowContext, "Methods>Echo Name..."}, {S::Button, "Refresh"}},
     {"CMethodResultsFormView", "JES2", "JES2, as typed"}},
    {"method-text",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Objects as Text..."}, {S::Button, "Execute"}},
     {"CMethodResultsTextView", "SYSA", "JES2"}},
    {"method-info",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Objects as Text..."}, {S::Button, "Help"}},
     {"CMethodInfoDlg", "", "Lists the objects below an MVS system"}},
    {"control-dialog",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demos>Demo Control Dialog..."}},
     {"CActiveXDialog", "", "Object: SYSA"}},
    // The Edit and View menus of the LOB tree on the selected object.
    {"object-types", {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Object Types..."}}, {"CEditObjTypes", "Object Types", "Veritas Volume", 20}},
    {"object-type-sheet",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Object Types..."}, {S::DoubleClick, "MVS System"},
      {S::Choose, "Batch exceptions"}},
     {"CPsObjTypeProperties", "MVS System", "ABEND"}},
    // A type with thresholds of its own (the CICS regions'): its message
    // descriptions and both matrices.
    {"object-type-sheet-cics-region",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Object Types..."}, {S::DoubleClick, "CICS Region"},
      {S::Tab, "States"}},
     {"CPsObjTypeProperties", "CICS Region", "Node action taken"}, nullptr,
     {{"Exceptions", "20"}, {"ChildEvents", "3"}}},
    {"move-to",
     {ENTERPRISE, {S::Select, "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.PARMLIB"}, {S::Context, "Move To>Catalog..."},
      {S::Button, "Find"}},
     {"CMoveToDlg", "", "CATALOG.SYSA.USER"}},
    {"note-list", {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Note List..."}}, {"CNoteDlg", "", "CICS hung. Support group was called.", 3}},
    // The filter, the batch job navigator, the deleted entry of a line of
    // business, and a new object made with Insert › New that then shows in
    // the tree.
    {"filter", {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Filter..."}}, {"CFilterDlg", "", "Veritas Disk Group\tVDG"}},
    {"batch-job-navigator",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Batch Management Summary..."}, {S::Row, "Mon-Fri 22:00"},
      {S::Row, "AEXTRACT"}, {S::RowContext, "Batch Job Navigator..."}},
     {"CBatchJobNavigatorFrame", "Batch Job Navigator", "PAYN30", 1}},
    {"deleted-entry", {PAYROLL, {S::Select, "PAYROLL WEEKLY"}, {S::Context, "Properties..."}}, {"CPsObjProperties", "", "29 Mar 2026 02:30:00"}},
    {"insert-new",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "New>Address Space..."}, {S::Type, "TOUR.NEW.1"}, {S::Button, "Create"}, {S::Button, "OK"},
      {S::Window, "Enterprise"}, {S::Select, "SYSA>TOUR.NEW.1"}},
     {"CVeltrixView", "Enterprise", "TOUR.NEW.1"}},
};

// The administrator's last stops: each starts the console again.
const std::vector<Stop> kAdminLastStops = {
    // The cycle sets with a set and a cycle chosen, kept in the workspace:
    // after the next login the window is back, its last pane listing the
    // jobs of the cycle chosen in the pane above, which lists the cycles of
    // the set chosen in the first.
    {"batch-cycle-sets-after-login",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Cycle Sets..."}, {S::Row, "PRODB"}, {S::Row, "Daily 18:30"},
      {S::SaveAndLogInAgain, "cycle-sets.wsp"}, {S::Window, "Batch Management Summary"}},
     {"CBatchCycleJobView", "Batch Management Summary", "TRDS10", 5}},
};

// The administrator's stops that check the allow-list's items (below).
std::vector<Stop> RefusalStops();

class Tour : public ::testing::Test {
protected:
    void WalkAll(const char* user, const char* password, const std::vector<Stop>& stops)
    {
        Console console;
        ASSERT_TRUE(console.Start(user, password));
        ListConsoleTables(console);
        for (const Stop& stop : stops) console.Walk(stop);
        console.Close();
    }
    // The console's own document templates, read while it runs.
    static void ListConsoleTables(Console& console)
    {
        for (CDocTemplate* tmpl : console.App()->GetDocTemplates()) {
            QELString type;
            tmpl->GetDocString(type, CDocTemplate::regFileTypeId);
            std::string views;
            if (tmpl->GetViewClass()) views = tmpl->GetViewClass()->GetName();
            Templates()[type] = views;
        }
    }

public:
    static std::map<std::string, std::string>& Templates()
    {
        static std::map<std::string, std::string> t;
        return t;
    }
};

TEST_F(Tour, AnOperatorsPaths) { WalkAll("operator", "operator-tour", kOperatorStops); }

TEST_F(Tour, AnAdministratorsPaths)
{
    std::vector<Stop> stops = kAdminStops;
    for (Stop& s : RefusalStops()) stops.push_back(std::move(s));
    stops.insert(stops.end(), kAdminLastStops.begin(), kAdminLastStops.end());
    WalkAll("admin", "admin-tour", stops);
}

// The tab of the demo's hosted control on a sheet.
constexpr const char* kHostedPageTab = "Demo";

// Every stop names a value of its own window: not the selected object's
// name and not a text of the items that led there; a stop that ends in a
// refusal checks it, and the window it was refused in.
TEST(TourTables, EveryStopChecksAValueOfItsOwn)
{
    std::vector<Stop> all = kOperatorStops;
    all.insert(all.end(), kAdminStops.begin(), kAdminStops.end());
    all.insert(all.end(), kAdminLastStops.begin(), kAdminLastStops.end());
    for (const Stop& stop : all) {
        SCOPED_TRACE(stop.name);
        std::vector<std::string> values;
        if (stop.expect.shows && *stop.expect.shows) values.push_back(stop.expect.shows);
        // A hosted control's page shows the object it was handed by its name:
        // that name is its own value.
        for (const auto& page : stop.pages)
            if (std::string(page.tab) != kHostedPageTab) values.push_back(page.shows);
        EXPECT_FALSE(values.empty()) << stop.name << " checks no value";
        std::string selected, typed;
        std::vector<std::string> items;
        for (const Step& step : stop.path) {
            const QString text = QString::fromUtf8(step.text);
            if (step.kind == Step::Select && selected.empty()) selected = text.section('>', -1).toStdString();
            if (step.kind == Step::Type) typed = step.text;
            if (step.kind == Step::Context || step.kind == Step::Menu)
                for (const QString& part : text.split('>')) items.push_back(part.toStdString());
        }
        // The fixed texts of the window each value was looked for in, where
        // the walk ran before in this program.
        auto fixedOf = [&](const std::string& key) {
            const auto& seen = Console::Seen().fixedTexts;
            auto it = seen.find(key);
            return it == seen.end() ? QStringList{} : it->second;
        };
        std::vector<std::pair<std::string, std::string>> keyed;
        if (stop.expect.shows && *stop.expect.shows) keyed.emplace_back(stop.name, stop.expect.shows);
        for (const auto& page : stop.pages) keyed.emplace_back(std::string(stop.name) + "/" + page.tab, page.shows);
        for (const auto& [key, v] : keyed)
            for (const QString& fixed : fixedOf(key))
                EXPECT_FALSE(fixed == QString::fromStdString(v))
                    << key << " checks \"" << v << "\", a fixed text of its window (a caption or column header)";
        for (const std::string& v : values) {
            EXPECT_NE(v, "TBD");
            if (v == typed) continue;  // what was typed, shown back where it went
            EXPECT_NE(v, selected) << stop.name << " checks only the object's name";
            for (const std::string& item : items)
                EXPECT_EQ(item.find(v), std::string::npos) << stop.name << " checks a text of the item " << item;
        }
    }
}

// ------------------------------------------------------------ what no stop reaches

// Windows no authority level can open: the right each needs is refused at
// every level, and the item that opens it is absent or greyed for the
// administrator (the tour checks both).
struct Unreachable {
    const char* right;   // the right the item needs
    Step offer;          // the item that would open the window, with an object of the enterprise selected
    const char* reason;
};
const std::map<std::string, Unreachable> kAllowList = {
    {"CCalendarDetail", {"calendars_view", {S::MenuRefused, "Tools>Calendars..."}, "opened from Tools › Calendars only"}},
    {"CDiscoverDetailDlg", {"discovery_view", {S::MenuRefused, "Tools>Discover..."}, "opened from Tools › Discover only"}},
    {"CCalendars", {"calendars_view", {S::MenuRefused, "Tools>Calendars..."}, "Tools › Calendars"}},
    {"CDiscoverDlg", {"discovery_view", {S::MenuRefused, "Tools>Discover..."}, "Tools › Discover"}},
    {"CQueryDlg", {"queryObjs_exec", {S::MenuRefused, "Edit>Query..."}, "Edit › Query"}},
    {"CSchedules", {"schedules_view", {S::MenuRefused, "Tools>Shared Schedules..."}, "Tools › Shared Schedules"}},
    {"CCopyToDlg",
     {"object_copy", {S::MenuRefused, "Edit>Copy Object To"}, "Edit › Copy Object To, a right the authorization table does not hold"}},
};

// The administrator's stops that check each allow-list entry's item.
std::vector<Stop> RefusalStops()
{
    std::vector<Stop> stops;
    for (const auto& [cls, u] : kAllowList)
        stops.push_back({cls.c_str(), {ENTERPRISE, {S::Select, "SYSA"}, u.offer}, ENTERPRISE_SHOWN});
    return stops;
}

// Windows that the console cannot open yet, each with what is missing.
const std::map<std::string, std::string> kNotReachableYet = {};

QString PageFactoriesSource()
{
    QFile file(QString(VELTRIX_SOURCE_DIR) + "/src/Veltrix/app/PageFactories.cpp");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The page-factory table of the console: its names and the page class each
// makes, read from the table's source; every name must be one the console
// finds.
std::map<std::string, std::string> FactoryTable()
{
    std::map<std::string, std::string> rows;
    static const QRegularExpression row(R"re(\{\s*"(\w+)"\s*,\s*&Make<(\w+)>\s*\})re");
    for (auto it = row.globalMatch(PageFactoriesSource()); it.hasNext();) {
        const auto m = it.next();
        rows[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    return rows;
}

// The page classes of an object type's own sheet, installed beside the
// table ("makers.priorities = &Make<...>").
std::set<std::string> TypeSheetPageClasses()
{
    std::set<std::string> classes;
    static const QRegularExpression maker(R"re(\bmakers\.\w+\s*=\s*&Make<(\w+)>)re");
    for (auto it = maker.globalMatch(PageFactoriesSource()); it.hasNext();) classes.insert(it.next().captured(1).toStdString());
    return classes;
}

// The classes of the console's headers that derive from `from` (not from
// any of `except`, and not a base of other such classes).
std::set<std::string> ConsoleClasses(const char* from, std::initializer_list<const char*> except)
{
    std::map<std::string, std::string> base;
    const QString root = QString(VELTRIX_SOURCE_DIR) + "/src";
    static const QRegularExpression decl(R"re(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))re");
    for (const char* dir : {"/Veltrix", "/platform/ui"}) {
        std::function<void(const QDir&)> scan = [&](const QDir& d) {
            for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (f.isDir()) {
                    scan(QDir(f.filePath()));
                    continue;
                }
                if (f.suffix() != "h") continue;
                QFile file(f.filePath());
                if (!file.open(QIODevice::ReadOnly)) continue;
                const QString text = QString::fromUtf8(file.readAll());
                for (auto it = decl.globalMatch(text); it.hasNext();) {
                    const auto m = it.next();
                    base[m.captured(1).toStdString()] = m.captured(2).toStdString();
                }
            }
        };
        scan(QDir(root + dir));
    }
    auto derives = [&](std::string cls, const char* from) {
        for (int depth = 0; depth < 20 && base.count(cls); ++depth) {
            cls = base[cls];
            if (cls == from) return true;
        }
        return false;
    };
    std::set<std::string> bases;
    for (const auto& [cls, b] : base) bases.insert(b);
    std::set<std::string> dialogs;
    for (const auto& [cls, b] : base) {
        if (!derives(cls, from)) continue;
        if (std::any_of(except.begin(), except.end(), [&](const char* e) { return derives(cls, e); })) continue;
        if (bases.count(cls)) continue;  // reached through the classes made of it
        dialogs.insert(cls);
    }
    return dialogs;
}

// The dialog classes of the console: dialogs and property sheets, not pages.
std::set<std::string> DialogClasses() { return ConsoleClasses("CDialog", {"CPropertyPage", "CQELDlgPage"}); }

// The frame windows of their own: not the main frame, not MDI children.
std::set<std::string> FrameClasses() { return ConsoleClasses("CFrameWnd", {"CMDIFrameWnd", "CMDIChildWnd"}); }

// The classes of the hosted controls the console registers.
std::set<std::string> HostedControlClasses()
{
    std::vector<const char*> ids{DemoViewControl::kProgID};
    for (const char* const* id = ConsoleControlIds(); *id; ++id) ids.push_back(*id);
    std::set<std::string> classes;
    for (const char* id : ids) {
        std::unique_ptr<QWidget> control(ControlHost::Create(id, nullptr));
        EXPECT_NE(control, nullptr) << id << " is not registered";
        if (control) classes.insert(tour::ClassName(typeid(*control)));
    }
    return classes;
}

// The page-factory names a class of objects lists on its sheet.
std::set<std::string> PageNamesOfClass(ReqSvrStore& store, const std::string& cid)
{
    std::set<std::string> names;
    const auto fnName = store.stringToId("FnName"), pages = store.stringToId("AttributePages");
    if (!fnName || !pages) return names;
    auto st = store.db().prepare(
        "SELECT v.value FROM objtype_links l JOIN attr_values v ON v.obj_no = l.dst_no AND v.cls_no = l.dst_cls"
        " AND v.attr_id = ?2 WHERE l.cid = ?1 AND l.attr_id = ?3");
    st.bind(1, cid).bind(2, *fnName).bind(3, *pages);
    while (st.step()) names.insert(st.text(0));
    return names;
}

TEST_F(Tour, EveryViewPageAndDialogIsOnTheTour)
{
    const tour::Reached& seen = Console::Seen();
    if (Templates().empty()) GTEST_SKIP() << "the tour did not run in this process";
    std::vector<std::string> missing, stale;
    auto check = [&](const std::string& what, bool reached) {
        const bool allowed = kAllowList.count(what) != 0;
        const bool waiting = kNotReachableYet.count(what) != 0;
        if (!reached && !allowed && !waiting) missing.push_back(what);
        if (reached && (allowed || waiting)) stale.push_back(what);
    };

    // Document templates.
    for (const auto& [type, view] : Templates()) check(type, seen.templates.count(type) != 0);

    // Page-factory rows: a page of the row's class shown on the sheet of a
    // class that lists the row's name.
    const auto rows = FactoryTable();
    ASSERT_GT(rows.size(), 40u) << "the page-factory table was not read";
    std::map<std::string, std::set<std::string>> namesOfCid;
    for (const auto& [cid, classes] : seen.sheetPages) namesOfCid[cid] = PageNamesOfClass(*Console::Store(), cid);
    for (const auto& [name, cls] : rows) {
        EXPECT_NE(FindPageFactory(name.c_str()), nullptr) << name << " is not a name the console finds";
        bool reached = false;
        for (const auto& [cid, classes] : seen.sheetPages)
            reached = reached || (classes.count(cls) && namesOfCid[cid].count(name));
        check(name, reached);
    }

    // The object-type sheet's pages: each shown, with a value checked, on
    // the sheet of a type.
    const auto typePages = TypeSheetPageClasses();
    ASSERT_EQ(typePages.size(), 4u) << "the object-type sheet's pages were not read";
    for (const std::string& cls : typePages) {
        bool reached = false;
        for (const auto& [key, classes] : seen.sheetPages)
            reached = reached || (key.rfind(tour::kTypeSheetOf, 0) == 0 && classes.count(cls));
        check(cls, reached);
    }

    // Dialog classes.
    const auto dialogs = DialogClasses();
    ASSERT_GT(dialogs.size(), 20u) << "the dialog classes were not read";
    for (const std::string& cls : dialogs) check(cls, seen.dialogs.count(cls) != 0);

    // Frames of their own, hosted pages and the hosted controls the console
    // registers, each reached by a stop that checked its data.
    const auto frames = FrameClasses();
    EXPECT_TRUE(frames.count("CBatchJobNavigatorFrame")) << "the frame classes were not read";
    for (const std::string& cls : frames) check(cls, seen.frames.count(cls) != 0);
    check("CPgActiveXControl", seen.pageClasses.count("CPgActiveXControl") != 0);
    for (const std::string& cls : HostedControlClasses()) check(cls, seen.controls.count(cls) != 0);

    // Each allow-list entry holds: its right is refused at every level and
    // its item was not offered to the administrator.
    for (const auto& [cls, u] : kAllowList) {
        QELAuthorization auth;
        for (long level : {0L, 1L, 2L, 3L}) {
            auth.authorize(level);
            EXPECT_NE(auth.getAuthorization(u.right, nullptr, nullptr), 0u)
                << cls << ": \"" << u.right << "\" is held at level " << level;
        }
        const std::string item = (u.offer.kind == Step::MenuRefused ? "main:" : "context:") + std::string(u.offer.text);
        EXPECT_TRUE(seen.refused.count(item)) << cls << ": " << u.offer.text << " was offered to the administrator";
    }

    std::ostringstream out;
    for (const auto& m : missing) out << "\n  " << m;
    out << "\nsheets seen:";
    for (const auto& [cid, classes] : seen.sheetPages) {
        out << "\n  " << cid << ":";
        for (const auto& c : classes) out << " " << c;
        out << " [";
        for (const auto& n : namesOfCid[cid]) out << " " << n;
        out << " ]";
    }
    EXPECT_TRUE(missing.empty()) << "no stop of the tour reaches:" << out.str();
    std::ostringstream again;
    for (const auto& s : stale) again << "\n  " << s;
    EXPECT_TRUE(stale.empty()) << "reached, so no longer to be listed as unreachable:" << again.str();
}

}  // namespace
