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

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CDocTemplate.h"
#include "CVeltrixApp.h"
#include "PageFactories.h"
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

// What an operator does: the frame's own menus and a LOB view.
const std::vector<Stop> kOperatorStops = {
    {"operator-about", {{S::Menu, "Help>About Quillon..."}}, {"CAboutDlg", "About", ""}},
};

// The sheet of an object of the enterprise, by its path in the tree.
#define PROPERTIES(picture, path, shows) \
    Stop { picture, {ENTERPRISE, {S::Select, path}, {S::Context, "Properties..."}}, {"CPsObjProperties", "", shows} }

// A page of the sheet of an object of the enterprise: the sheet's title
// names the object, the page shows a value of it.
#define PAGE(picture, path, tab, title, shows)                                                                \
    Stop                                                                                                    \
    {                                                                                                       \
        picture, {ENTERPRISE, {S::Select, path}, {S::Context, "Properties..."}, {S::Tab, tab}},               \
        {                                                                                                   \
            "CPsObjProperties", title, shows                                                                \
        }                                                                                                   \
    }

// A status view of an object of the enterprise, from a menu of the frame.
#define STATUS(picture, path, item, cls, title, shows, rows) \
    Stop { picture, {ENTERPRISE, {S::Select, path}, {S::Menu, item}}, {cls, title, shows, rows} }

// The transaction lists ask nothing until a current state, a registration
// and an alert state are chosen: every one of them, then Refresh.
#define TRANSACTION_SEARCH                                                                                     \
    {S::Row, "Enabled"}, {S::Button, "Registered"}, {S::Button, "Unregistered"}, {S::Button, "Green"},          \
        {S::Button, "Yellow"}, {S::Button, "Red"}, { S::Button, "Refresh" }

// What an administrator does. The frame's own menus come first, while no
// view is open.
const std::vector<Stop> kAdminStops = {
    {"authorization", {{S::Menu, "View>Authorization..."}}, {"CViewAuthorization", "Authorization", "Open existing document", 10}},
    {"about", {{S::Menu, "Help>About Quillon..."}}, {"CAboutDlg", "About", ""}},
    {"file-new", {{S::Menu, "File>New"}}, {"CNewLob", "", ""}},
    // The views of a line of business.
    {"lob-tree", {PAYROLL}, {"CVeltrixView", "Payroll", "SYSA"}},
    {"options", {PAYROLL, {S::Menu, "Tools>Options..."}}, {"CPsOptions", "Options", ""}},
    {"hyper-view", {{S::OpenLobAs, "Root>Lines of Business>Trading"}}, {"CHyperView", "Trading", "TRADING SETTLEMENT", 10}},
    {"lob-entry-properties",
     {PAYROLL, {S::Select, "SYSA"}, {S::Context, "Properties..."}},
     {"CPsObjProperties", "SYSA", "SYSA"}},
    {"lob-properties", {PAYROLL, {S::Select, ""}, {S::Context, "Properties..."}}, {"CPsObjProperties", "Payroll", "Payroll"}},
    {"recipient-list",
     {PAYROLL, {S::Select, "SYSA"}, {S::Context, "Recipient List..."}},
     {"CRecipientList", "", ""}},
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
     {"CBatchCycleJobHistView", "Batch Job History", "AEXTRACT is BATC_RUNNING", 1}},
    {"reschedule-cycles",
     {ENTERPRISE, {S::Select, "SYSB"}, {S::Context, "Batch Management Summary..."}, {S::Row, ""},
      {S::RowContext, "Offset Scheduled Time(s)..."}},
     {"CRescheduleBatchJobs", "", ""}},
    {"graph-view", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Graph View"}}, {"CGraphView", "SYSA", "", 5}},
    {"web-view", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Web Page"}}, {"CWebView", "SYSA", "demo.html?name=SYSA"}},
    {"control-view",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Control View"}},
     {"CActiveXView", "SYSA", "SYSA"}},
    {"rename", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Rename..."}}, {"CRenameObjDlg", "Rename", "SYSA"}},
    {"insert-note", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Insert Note..."}}, {"CSimpleNoteDlg", "", ""}},
    {"view-notes", {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "View Notes..."}}, {"CViewNotes", "", "", 1}},
    {"note-details",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "View Notes..."}, {S::Row, ""}, {S::Button, "Details"}},
     {"CSimpleNoteDlg", "", "IPL planned for Sunday"}},
    {"take-ownership",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Take Ownership..."}},
     {"CSimpleNoteDlg", "", ""}},
    // The sheets of the enterprise's objects.
    PROPERTIES("properties-mvs-system", "SYSA", "SYSA"),
    PROPERTIES("properties-address-space", "SYSA>JES2", "JES2"),
    PROPERTIES("properties-logical-volume", "SYSA>PRDA01", "PRDA01"),
    PROPERTIES("properties-catalog", "SYSA>CATALOG.SYSA.MASTER", "CATALOG.SYSA.MASTER"),
    PROPERTIES("properties-dataset", "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.PARMLIB", "SYS1.SYSA.PARMLIB"),
    PROPERTIES("properties-batch-cycle", "SYSA>SYSA Production Batch>PAYROLL DAILY", "PAYROLL DAILY"),
    PROPERTIES("properties-cicsplex", "PLEXPROD", "PLEXPROD"),
    PROPERTIES("properties-cics-region", "PLEXPROD>CICSPA1", "CICSPA1"),
    // Dialogs of the sheets' pages.
    {"aggregation-rule",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Context, "Properties..."}, {S::Tab, "Aggregation"}, {S::Button, "New"}},
     {"CCreateCICSPlexAggrRuleDlg", "Create Aggregation Rule", ""}},
    {"scheduled-task",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Context, "Properties..."}, {S::Tab, "Tasks"},
      {S::Button, "Create a new scheduled task"}},
     {"CCreateScheduledTaskDlg", "Create Scheduled Task", ""}},
    {"exception-detail",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Context, "Properties..."}, {S::Tab, "Exceptions"},
      {S::DoubleClick, ""}},
     {"CExceptionDetail", "Exception Detail", ""}},
    PROPERTIES("properties-transaction", "PLEXPROD>CICSPA1>TA1A", "TA1A"),
    PROPERTIES("properties-cmas", "SYSC>CMASP1", "CMASP1"),
    PROPERTIES("properties-subnet", "10.1.20.0", "10.1.20.0"),
    PROPERTIES("properties-segment", "10.1.20.0>Operations LAN", "Operations LAN"),
    PROPERTIES("properties-snmp-host", "10.1.20.0>Operations LAN>router1", "router1"),
    PROPERTIES("properties-windows-host", "OPS-CONSOLE-01", "OPS-CONSOLE-01"),
    PROPERTIES("properties-unix-file-system", "unixhost1>/export/home", "/export/home"),
    PROPERTIES("properties-unix-disk", "unixhost1>c0t0d0", "c0t0d0"),
    PROPERTIES("properties-unix-partition", "unixhost1>c0t0d0>c0t0d0s0", "c0t0d0s0"),
    PROPERTIES("properties-volume-manager", "unixhost1>vxconfigd", "vxconfigd"),
    PROPERTIES("properties-disk-group", "unixhost1>rootdg", "rootdg"),
    PROPERTIES("properties-vm-disk", "unixhost1>rootdg>disk01", "disk01"),
    PROPERTIES("properties-sub-disk", "unixhost1>rootdg>disk1-01", "disk1-01"),
    PROPERTIES("properties-veritas-volume", "unixhost1>rootdg>vol01", "vol01"),
    PROPERTIES("properties-veritas-plex", "unixhost1>rootdg>vol01>vol01-01", "vol01-01"),
    PROPERTIES("properties-veritas-file-system", "unixhost1>rootdg>vol01>/data", "/data"),
    PROPERTIES("properties-vm-logical-volume", "SYSB>LV01", "LV01"),
    PROPERTIES("properties-performance-monitor", "OMEGA1", "OMEGA1"),
    PROPERTIES("properties-monitored-resource", "MVSRES1", "MVSRES1"),
    PROPERTIES("properties-sms-site", "Central Site A01", "Central Site A01"),
    PROPERTIES("properties-sms-configuration", "Central Site A01>Site A01 Configuration", "Site A01 Configuration"),
    PROPERTIES("properties-batch-cycle-set", "SYSA>SYSA Production Batch", "SYSA Production Batch"),
    PROPERTIES("properties-cycle-job", "SYSA>SYSA Production Batch>PAYROLL DAILY>PAYD10", "PAYD10"),
    PROPERTIES("properties-batch-job", "SYSA>AARCHIVE", "AARCHIVE"),
    PROPERTIES("properties-business-object", "Payroll Service", "Payroll Service"),
    PROPERTIES("properties-complex", "PLEXP1", "PLEXP1"),
    PROPERTIES("properties-cics-file", "PLEXPROD>CICSPA1>ACCTMST", "ACCTMST"),
    {"schedule-detail",
     {ENTERPRISE, {S::Select, "SYSA>SYSA Production Batch>PAYROLL DAILY"}, {S::Context, "Properties..."},
      {S::Tab, "Schedule"}, {S::Button, "New..."}},
     {"CScheduleDetail", "", ""}},
    {"schedule-share-as",
     {ENTERPRISE, {S::Select, "SYSA>SYSA Production Batch>PAYROLL DAILY"}, {S::Context, "Properties..."},
      {S::Tab, "Schedule"}, {S::Button, "Share As..."}},
     {"CSchedShareAs", "", ""}},
    {"rule-dialog",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Properties..."}, {S::Tab, "Rules"}, {S::Button, "New rule"}},
     {"CRuleDlg", "", ""}},
    {"message-detail",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Properties..."}, {S::Tab, "States"}, {S::DoubleClick, "IRA201E"}},
     {"CMessageDetail", "", "IRA201E"}},
    PROPERTIES("properties-operating-system", "PLEXN1>NODEHOST1", "NODEHOST1"),
    PROPERTIES("properties-jobtrac-settings", "SYSA>Jobtrac Settings", "JOBTRAC.SCHEDULE.DAILY"),
    PROPERTIES("properties-machine", "CEC1", "CEC1"),
    PROPERTIES("properties-logical-partition", "CEC1>PRODLP1", "PRODLP1"),
    PROPERTIES("properties-db-connection", "CEC1>PRODLP1>DB2P-PAYROLL", "DB2P-PAYROLL"),
    PROPERTIES("properties-ims-region", "CEC1>PRODLP1>IMSP1", "IMSP1"),
    PROPERTIES("properties-idms-region", "CEC1>PRODLP1>IDMSP1", "IDMSP1"),
    PROPERTIES("properties-logical-unit", "CEC1>PRODLP1>PAYT01", "PAYT01"),
    PROPERTIES("properties-tape", "CEC1>PRODLP1>TAP001", "TAP001"),
    PROPERTIES("properties-managed-workstation", "ws-ops-01", "ws-ops-01"),
    PROPERTIES("properties-unix-host", "unixhost1", "unixhost1"),
    PROPERTIES("properties-sms-package", "Office Suite 2026", "Office Suite 2026"),
    PROPERTIES("properties-sms-site-folder", "Central Site A01>Central Workstations", "Central Workstations"),
    // Objects that hang below their hosts by links of their own kind, each
    // on the page of its kind.
    PAGE("page-disk-volume", "CEC1>PRODLP1>PRD001", "Attributes", "PRD001", "PRD001"),
    PAGE("page-db2-subsystem", "CEC1>PRODLP1>DB2A", "Attributes", "DB2A", "DB2A"),
    PAGE("page-cics-folder", "PLEXPROD>PAYMENTS", "Attributes", "PAYMENTS", "CICSP*"),
    PAGE("page-managed-product", "SYSB>MONITOR", "Attributes", "MONITOR", "Performance Monitor"),
    PAGE("page-rodm-resource", "SYSB>NETA.LU0003", "RODM", "NETA.LU0003", "NETA"),
    PAGE("page-vm-physical-drive", "SYSB>DRIVE7", "Attributes", "DRIVE7", "DRIVE7"),
    PAGE("page-network-node", "PLEXN1>NETNODE1", "Attributes", "NETNODE1", "Building 7, rack 3"),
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
     {"CActiveXView", "", "Region stopping"}},
    {"status-row-note",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS Status Summary..."}, {S::Row, "PLEXPROD/CICSPB1"},
      {S::RowContext, "Insert>Note..."}},
     {"CActiveXDialog", "", ""}},
    STATUS("cics-file-status", "PLEXPROD", "View>CICS / File Status...", "CFileStatusView", "CICS / File Status", "PLEXPROD/CICSPB1", 4),
    {"cics-transaction-status",
     {ENTERPRISE, {S::Select, "PLEXPROD"}, {S::Menu, "View>CICS / Transaction Status..."}, {S::Row, "CICSPA1"},
      TRANSACTION_SEARCH},
     {"CCICSTranStatusView", "CICS / Transaction Status", "TA1A", 4}},
    STATUS("catalog-dataset-status", "SYSA", "View>Catalog / Dataset Status...", "CCatalogueStatusView",
           "Catalog / Dataset Status", "CATALOG.SYSA.USER", 2),
    STATUS("dataset-status", "SYSA>CATALOG.SYSA.MASTER", "View>Dataset Status...", "CDatasetStatusView", "Dataset Status",
           "SYS1.SYSA.PROCLIB", 8),
    STATUS("dataset-dependencies", "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.MASTER.FILE", "View>Dataset Dependencies...",
           "CDatasetDependenciesView", "Dataset Dependencies", "CICSPA1", 4),
    STATUS("logical-volume-dataset-status", "SYSA", "View>Logical Volume / Dataset Status...",
           "CLogicalVolumeStatusView", "Logical Volume / Dataset Status", "PRDA01", 6),
    {"transaction-status",
     {ENTERPRISE, {S::Select, "PLEXPROD>CICSPA1"}, {S::Menu, "View>Transaction Status..."}, TRANSACTION_SEARCH},
     {"CTransactionStatusView", "Transaction Summary", "TA1A", 3}},
    {"event-history",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"}, {S::Button, "Refresh"}},
     {"CEventHistoryView", "Event History", "PAYROLL NIGHTLY is BTCY_COMPLETED", 5}},
    // A history longer than the server sends at once: the console asks how
    // many events to fetch.
    {"large-result",
     {ENTERPRISE, {S::Select, "unixhost1"}, {S::Menu, "View>Event History..."}, {S::Choose, "All"},
      {S::Button, "Refresh"}},
     {"CLargeResultSetDlg", "Retrieve Large Result Set", "of 300 objects."}},
    STATUS("scheduled-checks", "SYSA", "View>Scheduled Checks...", "CScheduledChecksView", "Scheduled Checks", "ABILLING END", 2),
    STATUS("scheduled-rule-checks", "SYSA", "View>Scheduled Rule Checks...", "CScheduledRuleChecksView",
           "Scheduled Checks", "Nightly payroll must start", 2),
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
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Methods>Two Tables..."}, {S::Button, "Refresh"}},
     {"CMethodResultsFormView", "SYSA", "item 2", 3}},
    {"method-text",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Methods>Objects as Text..."}, {S::Button, "Execute"}},
     {"CMethodResultsTextView", "SYSA", "JES2"}},
    {"method-info",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Methods>Objects as Text..."}, {S::Button, "Help"}},
     {"CMethodInfoDlg", "", "Lists the objects below an MVS system"}},
    {"control-dialog",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Context, "Demo Control Dialog..."}},
     {"CActiveXDialog", "", "Shown for SYSA"}},
    // The Edit and View menus of the LOB tree on the selected object.
    {"object-types", {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Object Types..."}}, {"CEditObjTypes", "Object Types", "CICS Transaction", 20}},
    {"object-type-sheet",
     {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "Edit>Object Types..."}, {S::DoubleClick, "CICS Region"}},
     {"CPsObjTypeProperties", "CICS Region", "Critical"}},
    {"move-to",
     {ENTERPRISE, {S::Select, "SYSA>CATALOG.SYSA.MASTER>SYS1.SYSA.PARMLIB"}, {S::Context, "Move To>Catalog..."}},
     {"CMoveToDlg", "", "SYS1.SYSA.PARMLIB"}},
    {"note-list", {ENTERPRISE, {S::Select, "SYSA"}, {S::Menu, "View>Note List..."}}, {"CNoteDlg", "", "CICS hung", 3}},
};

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

TEST_F(Tour, AnAdministratorsPaths) { WalkAll("admin", "admin-tour", kAdminStops); }

// ------------------------------------------------------------ what no stop reaches

// Windows no authority level can open: the rights they need are held by
// no level of the application server.
const std::map<std::string, std::string> kAllowList = {
    {"CCalendarDetail", "opened from Tools › Calendars only, which needs \"calendars_view\" (held by no level)"},
    {"CDiscoverDetailDlg", "opened from Tools › Discover only, which needs \"discovery_view\" (held by no level)"},
    {"CCalendars", "Tools › Calendars needs \"calendars_view\", which no authority level holds"},
    {"CDiscoverDlg", "Tools › Discover needs \"discovery_view\", which no authority level holds"},
    {"CQueryDlg", "Edit › Query needs \"queryObjs_exec\", which no authority level holds"},
    {"CFilterDlg", "the LOB filter needs \"filter_view\", which no authority level holds"},
    {"CSchedules", "Tools › Shared Schedules needs \"schedules_view\", which no authority level holds"},
    {"CCopyToDlg", "Edit › Copy Object To is removed without \"object_copy\", a right the authorization table does not "
                   "hold, so no level has it"},
};

// Windows that the console cannot open yet, each with what is missing.
const std::map<std::string, std::string> kNotReachableYet = {};

// The page-factory table of the console: its names and the page class each
// makes, read from the table's source; every name must be one the console
// finds.
std::map<std::string, std::string> FactoryTable()
{
    std::map<std::string, std::string> rows;
    QFile file(QString(VELTRIX_SOURCE_DIR) + "/src/Veltrix/app/PageFactories.cpp");
    if (!file.open(QIODevice::ReadOnly)) return rows;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression row(R"re(\{\s*"(\w+)"\s*,\s*&Make<(\w+)>\s*\})re");
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        rows[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    return rows;
}

// The dialog classes of the console: every class of its headers that is a
// dialog or property sheet (and not a page, nor a base of other dialogs).
std::set<std::string> DialogClasses()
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
        if (!derives(cls, "CDialog") || derives(cls, "CPropertyPage") || derives(cls, "CQELDlgPage")) continue;
        if (bases.count(cls)) continue;  // reached through the classes made of it
        dialogs.insert(cls);
    }
    return dialogs;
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

    // Dialog classes.
    const auto dialogs = DialogClasses();
    ASSERT_GT(dialogs.size(), 20u) << "the dialog classes were not read";
    for (const std::string& cls : dialogs) check(cls, seen.dialogs.count(cls) != 0);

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
