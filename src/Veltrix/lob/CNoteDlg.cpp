/*
 * Shows a fixed sample history next to the fields of a note. The template builder lays out the
 * controls, and OnInitDialog sets up the history list's columns, fills them from kHistory, fits
 * their widths and then turns the form read-only.
 */
#include "CNoteDlg.h"

#include "DialogTemplate.h"
#include "QELDialogUtil.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

void BuildNote(DialogTemplate& t)
{
    t.Caption("Note");
    t.BeginRow();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Note Type");
    t.Radio(IDC_NOTE_PROBLEM, "Problem");
    t.Radio(IDC_NOTE_INFORMATIONAL, "Informational");
    t.End();
    t.BeginGroup(IDC_STATIC, "Status:");
    t.Radio(IDC_NOTE_OPEN, "Open");
    t.Radio(IDC_NOTE_CLOSED, "Closed");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Problem Notes:");
    t.BeginForm();
    t.Static(1009, "Problem ID:");
    t.Edit(IDC_NOTE_PROBLEM_ID);
    t.Static(1010, "Tracker:");
    t.Edit(IDC_NOTE_TRACKER);
    t.Static(IDC_STATIC, "Problem Managment:");
    t.ListBox(IDC_NOTE_MANAGEMENT);
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "History:");
    t.ListView(IDC_NOTE_HISTORY);
    t.End();
    t.BeginGroup(IDC_STATIC, "Note:");
    t.MultiLineEdit(IDC_NOTE_TEXT);
    t.End();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
    OkCancelColumn(t);
    t.End();
}
// Registered during static initialisation under the same id the constructor passes to CQELDialog.
const DialogTemplate::Registrar s_template(IDD_NOTE_LIST, &BuildNote);

struct HistoryRow {
    const char* date;
    const char* time;
    const char* user;
    const char* description;
};
// The order here is the order on screen: OnInitDialog numbers the rows as it walks the array, so a
// new entry belongs at its place in time.
constexpr HistoryRow kHistory[] = {
    {"01/30/96", "12:20p", "XUSER12", "CICS hung. Support group was called."},
    {"01/30/96", "12:45p", "XUSER03", "Omegamon shows high eng activity on disk DISK01"},
    {"01/30/96", "12:47p", "XUSER30", "Test job X12345 was cancelled.  Performance improved.  Problem closed."},
};

}  // namespace

// The ids are those of the simple note editor; of them only the note type
// buttons stand on this template.
const tagHELPTOPIC_ENTRY CNoteDlg::m_HelpTopicEntries[] = {
    {2121, 4620}, {1101, 4625}, {1001, 4628}, {1002, 4629}, {2202, 4630}, {2205, 4626},
    {2122, 4627}, {2199, 4631}, {2206, 4632}, {2207, 4633}, {0, 0}};
const tagHELPTOPIC_MAP CNoteDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CNoteDlg::m_HelpTopicEntries};

CNoteDlg::CNoteDlg(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_NOTE_LIST), pParent, nullptr, nullptr) {}

BOOL CNoteDlg::OnInitDialog()
{
    // The result is kept because the columns and rows are set up only if the list control was
    // placed; the read-only step at the end runs either way.
    const BOOL placed = PlaceListCtrl(m_history, IDC_NOTE_HISTORY);
    CQELDialog::OnInitDialog();
    if (placed) {
        constexpr unsigned long kText = CQELListCtrl::kNoAttr;
        // The column arguments come in groups of four, and this typed null pointer closes them. A
        // column added to the call goes before it.
        const char* const kEnd = nullptr;
        QELDialogUtil::SetupListCtrl(m_history, "Date", 50, kText, 0, "Time", 50, kText, 0, "User", 50, kText, 0,
                                     "Description", 50, kText, 0, kEnd);
        // The history reads in the order it was written: the earliest entry
        // first, each row at its own place (not at the top of the list).
        int row = 0;
        for (const HistoryRow& r : kHistory) {
            const char* cells[] = {r.date, r.time, r.user, r.description};
            // The cell index is also the column index, so the order in cells must match the
            // headings given to SetupListCtrl. The entry of 12:45p, for example, goes to row 1
            // with its user in column 2.
            for (int column = 0; column < 4; ++column) m_history.AddCell(row, column, cells[column], nullptr, -1, 0);
            ++row;
        }
        // Each column whole: the list asks the room for them as the dialog shows.
        for (int column = 0; column < 4; ++column) m_history.FitColumnToContents(column);
    }
    // The history list is not among these ids. A field added to the template that should take no
    // input has to be named here too.
    ShowAsReadOnly(*this,
                   {IDC_NOTE_PROBLEM, IDC_NOTE_INFORMATIONAL, IDC_NOTE_PROBLEM_ID, IDC_NOTE_TRACKER,
                    IDC_NOTE_MANAGEMENT, IDC_NOTE_OPEN, IDC_NOTE_CLOSED, IDC_NOTE_TEXT},
                   IDC_READONLY_NOTE,
                   "The history shown is an example: notes are only shown here, this dialog cannot save one.");
    return TRUE;
}
