/*
 * Shows discovery definitions and their schedules from two constant tables. The template builder
 * fixes the layout, and OnInitDialog places two list controls in it, sets up their columns, copies
 * the tables into them and finally applies the read-only state. New and Modify share a handler
 * that opens the detail form without passing it a selection.
 */
#include "CDiscoverDlg.h"

#include "CDiscoverDetailDlg.h"
#include "DialogTemplate.h"
#include "QELDialogUtil.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

// Opens and closes its own form, so the caller's nesting is unchanged. It serves both the start
// and the end group, which differ only in the IDs they pass.
void DateAndTime(DialogTemplate& t, int dateId, int timeId)
{
    t.BeginForm();
    t.Static(IDC_STATIC, "&Date:");
    DateField(t, dateId);
    t.Static(IDC_STATIC, "&Time:");
    t.Edit(timeId);
    t.End();
}

void BuildDiscover(DialogTemplate& t)
{
    t.Caption("Discover");
    t.BeginRow();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Discovery List:");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Type:");
    t.Combo(IDC_DISCOVER_TYPE);
    t.End();
    t.BeginRow();
    t.ListView(IDC_DISCOVER_LIST);
    ButtonColumn(t, {{IDC_DISCOVER_NEW, "&New..."}, {IDC_DISCOVER_MODIFY, "&Modify..."}, {IDC_DISCOVER_DELETE, "D&elete"}});
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Discovery Schedule");
    t.BeginForm();
    t.Static(IDC_STATIC, "Location:");
    t.Edit(IDC_DISCOVER_LOCATION);
    t.End();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Start");
    DateAndTime(t, IDC_DISCOVER_START_DATE, IDC_DISCOVER_START_TIME);
    t.End();
    t.BeginGroup(IDC_STATIC, "&End");
    DateAndTime(t, IDC_DISCOVER_END_DATE, IDC_DISCOVER_END_TIME);
    t.End();
    t.End();
    t.Static(IDC_STATIC, "Schedule List:");
    t.BeginRow();
    t.ListView(IDC_DISCOVER_SCHEDULES);
    ButtonColumn(t, {{IDC_DISCOVER_NOW, "Now"}, {IDC_DISCOVER_ADD_SCHEDULE, "&Add"}, {IDC_DISCOVER_DELETE_SCHEDULE, "&Delete"}});
    t.End();
    t.End();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
    OkCancelColumn(t);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_DISCOVER, &BuildDiscover);

// The fields stand in the order of the list's three columns; the aggregate initializers below
// depend on that order.
struct DiscoveryRow {
    const char* name;
    const char* expressions;
    const char* description;
};
// In the order they are added; each goes to the top of the list.
constexpr DiscoveryRow kDiscoveries[] = {
    {"Prod Batch", "", "Rediscovering Production Batch"},
    {"Work Moved", "", "New Machine load"},
    {"Extended", "", "Online Extended"},
};

// Five texts for a list of six columns: there is none for Description, whose cells are therefore
// never filled.
struct ScheduleRow {
    const char* location;
    const char* startDate;
    const char* startTime;
    const char* endDate;
    const char* endTime;
};
constexpr ScheduleRow kSchedules[] = {
    {"D1", "03/15/96", "01:00", "03/16/96", "01:00"},
    {"E1", "03/15/96", "04:00", "03/15/96", "06:00"},
    {"H7", "03/18/96", "01:00", "03/18/96", "13:00"},
};

}  // namespace

const tagHELPTOPIC_ENTRY CDiscoverDlg::m_HelpTopicEntries[] = {
    {IDC_DISCOVER_END_DATE, 4508},        {IDC_DISCOVER_END_TIME, 4656},   {IDC_DISCOVER_START_DATE, 4510},
    {IDC_DISCOVER_START_TIME, 4657},      {IDC_DISCOVER_LOCATION, 4512},   {IDC_DISCOVER_LIST, 4513},
    {IDC_DISCOVER_SCHEDULES, 4514},       {IDC_DISCOVER_ADD_SCHEDULE, 4515}, {IDC_DISCOVER_DELETE_SCHEDULE, 4516},
    {IDC_DISCOVER_NEW, 4517},             {IDC_DISCOVER_MODIFY, 4518},     {IDC_DISCOVER_DELETE, 4658},
    {0, 0}};
const tagHELPTOPIC_MAP CDiscoverDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CDiscoverDlg::m_HelpTopicEntries};

CDiscoverDlg::CDiscoverDlg(CWnd* pParentWnd) : CQELDialog(IDD_DISCOVER, pParentWnd, nullptr, nullptr)
{
    AddCommand(IDC_DISCOVER_NEW, [this](UINT) { OnShowDetail(); });
    AddCommand(IDC_DISCOVER_MODIFY, [this](UINT) { OnShowDetail(); });
}

void CDiscoverDlg::OnShowDetail()
{
    // The dialog is the parent, so it stays blocked while the form is open. The result of DoModal
    // is not used, since the form has nothing to hand back.
    CDiscoverDetailDlg detail(this);
    detail.DoModal();
}

BOOL CDiscoverDlg::OnInitDialog()
{
    // Both list controls are put at their template positions before the base initialization, and
    // get columns and rows only after it.
    PlaceListCtrl(m_discoveryList, IDC_DISCOVER_LIST);
    PlaceListCtrl(m_scheduleList, IDC_DISCOVER_SCHEDULES);
    CQELDialog::OnInitDialog();

    constexpr unsigned long kText = CQELListCtrl::kNoAttr;
    const char* const kEnd = nullptr;
    // Each column takes a group of four values: title, width, kText and 0. The typed null kEnd
    // closes the argument list, so a new column needs a complete group in front of it.
    QELDialogUtil::SetupListCtrl(m_discoveryList, "Name", 100, kText, 0, "Expression List", 200, kText, 0,
                                 "Description", 200, kText, 0, kEnd);
    for (const DiscoveryRow& r : kDiscoveries) {
        // Row 0 is used for each entry, column 0 first and then the others of the same row. As
        // each new entry goes on top, the list ends up reading Extended, Work Moved, Prod Batch.
        QELDialogUtil::AddListCtrlCell(m_discoveryList, 0, 0, r.name);
        QELDialogUtil::AddListCtrlCell(m_discoveryList, 0, 1, r.expressions);
        QELDialogUtil::AddListCtrlCell(m_discoveryList, 0, 2, r.description);
    }
    QELDialogUtil::SetupListCtrl(m_scheduleList, "Location", 75, kText, 0, "Start Date", 75, kText, 0, "Start Time", 75,
                                 kText, 0, "End Date", 75, kText, 0, "End Time", 75, kText, 0, "Description", 75,
                                 kText, 0, kEnd);
    for (const ScheduleRow& r : kSchedules) {
        const char* cells[] = {r.location, r.startDate, r.startTime, r.endDate, r.endTime};
        // The bound 5 must match the number of texts in cells. The rows come out reversed here
        // too: H7, E1, D1.
        for (int column = 0; column < 5; ++column)
            QELDialogUtil::AddListCtrlCell(m_scheduleList, 0, column, cells[column]);
    }
    // Each column whole: each list asks the room for them as the dialog shows.
    for (CQELListCtrl* list : {&m_discoveryList, &m_scheduleList})
        for (int column = 0; column < list->GetHeaderItemCount(); ++column) list->FitColumnToContents(column);

    // New and Modify are not in this list, because they must stay usable to open the detail form.
    // The two list controls are not in it either.
    ShowAsReadOnly(*this,
                   {IDC_DISCOVER_TYPE, IDC_DISCOVER_DELETE, IDC_DISCOVER_LOCATION, IDC_DISCOVER_START_DATE,
                    IDC_DISCOVER_START_TIME, IDC_DISCOVER_END_DATE, IDC_DISCOVER_END_TIME, IDC_DISCOVER_NOW,
                    IDC_DISCOVER_ADD_SCHEDULE, IDC_DISCOVER_DELETE_SCHEDULE},
                   IDC_READONLY_NOTE,
                   "Discoveries are only shown here: this console cannot change, schedule or start them.");
    return TRUE;
}
