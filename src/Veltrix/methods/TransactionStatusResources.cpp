// The transaction status view's form and texts.
#include <QLineEdit>
#include <QTreeWidget>

#include "CListCtrl.h"
#include "DialogTemplate.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"

namespace {

// An edit that keeps its text in upper case.
void UpperCase(QLineEdit* edit)
{
    // textEdited fires for the operator's typing but not for setText, so the setText below does
    // not call this handler again. The edit is also the connection's context object, which ends
    // the connection when the edit is destroyed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText puts the cursor at the end, so its place is kept and restored. Without that, a
        // letter typed in the middle of a name would throw the operator to the end of it.
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

// A list of state names, one column without a header or a scroll bar across.
void StateList(QTreeWidget* list)
{
    list->setFixedSize(88, 70);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void BuildTransactionStatusForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Search Criteria");
    t.BeginRow();
    t.BeginForm();
    const std::pair<int, const char*> patterns[] = {
        {IDC_TRAN_NAME_PATTERN, "&Transaction:"}, {IDC_TRAN_PROGRAM_PATTERN, "&Program:"}, {IDC_TRAN_CLASS_PATTERN, "Cla&ss:"}};
    for (const auto& [id, caption] : patterns) {
        t.Static(IDC_STATIC, caption);
        QLineEdit* edit = t.Edit(id);
        edit->setFixedWidth(90);
        UpperCase(edit);
    }
    t.End();
    t.BeginColumn();
    t.Static(IDC_STATIC, "Current State:");
    StateList(t.ListView(IDC_TRAN_CURRENT_STATES, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SHOWSELALWAYS));
    t.Stretch();
    t.End();
    t.BeginColumn();
    t.Static(IDC_STATIC, "Desired State:");
    StateList(t.ListView(IDC_TRAN_DESIRED_STATES, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SHOWSELALWAYS));
    t.Stretch();
    t.End();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Transaction Priority");
    t.BeginForm();
    // The first pair names its type so that the list's element type can be deduced; the second
    // one's bare braces then convert to it.
    for (const auto& [id, caption] : {std::pair{IDC_TRAN_PRIORITY_FROM, "&From"}, {IDC_TRAN_PRIORITY_TO, "T&o"}}) {
        t.Static(IDC_STATIC, caption);
        QLineEdit* edit = t.Edit(id);
        edit->setFixedWidth(50);
        UpperCase(edit);
    }
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Registration Status");
    t.Check(IDC_SHOW_REGISTERED, "Registere&d");
    t.Check(IDC_SHOW_UNREGISTERED, "&Unregistered");
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Alert States");
    t.Check(IDC_TRAN_GREEN, "Green");
    t.Check(IDC_TRAN_YELLOW, "Yellow");
    t.Check(IDC_TRAN_RED, "Red");
    t.Stretch();
    t.End();
    t.End();
    // This closes the "Search Criteria" group. The outermost column and the row in it are still
    // open when BuildStateFormEnd takes over, so an End added or dropped above would shift
    // whatever it adds.
    t.End();
    BuildStateFormEnd(t, 150);
}
const DialogTemplate::Registrar s_form{IDD_TRANSACTION_STATUS, &BuildTransactionStatusForm};

// The title has two %s places, so the code that formats it has to pass exactly two strings.
const StringTable::Entries s_strings{
    {IDS_UNREGISTERED, "Unregistered"},
    {IDS_REGISTERED, "Registered"},
    {IDS_TRANSACTION_TOTAL, "Total"},
    {IDS_TRANSACTION_STATUS_TITLE, "Transaction Summary for %s: %s"},
};

}  // namespace

// Nothing else names the static objects above. A call to this function makes the linker take this
// object file from a static library, and their registration comes with it. The answer is true only
// when the form is registered and the state status resources report the same.
bool TransactionStatusResourcesLinked()
{
    return DialogTemplate::Exists(IDD_TRANSACTION_STATUS) && StateStatusResourcesLinked();
}
