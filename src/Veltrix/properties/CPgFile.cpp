/*
 * Shows a file's attributes below the base page's fields and writes one of them back, the
 * registration. The combo's change handler sets FLAG_REGISTRATION, LoadPage fills the controls and
 * clears the flag again, and SavePage writes DISCOVERY_IND only while the flag is set. One table,
 * kRegistrations, supplies the combo's entries and both translations between stored code and shown
 * text.
 */
#include "CPgFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <strings.h>

#include "DialogTemplate.h"
#include "ListCellText.h"
#include "PromptService.h"
#include "QELLOBObj.h"
#include "QELTime.h"
#include "QELVField.h"

namespace {
struct Registration {
    const char* code;
    const char* text;
};
// A code or a text may stand here only once: both lookups return the first match, so a second
// entry would not be reached.
constexpr Registration kRegistrations[] = {{"MON", "Registered"}, {"AUTO", "Unregistered"}};

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Registration:");
    t.Combo(CPgFile::IDC_REGISTRATION);
    t.Static(IDC_STATIC, "&Dataset Name:");
    t.Edit(CPgFile::IDC_DATASET, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Last &Update:");
    t.Edit(CPgFile::IDC_LAST_UPDATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Status:");
    t.Edit(CPgFile::IDC_STATUS, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Static(IDC_STATIC, "Current Calendar/Schedule:");
    t.End();
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildAdditional); }
const DialogTemplate::Registrar s_template(CPgFile::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgFile, CQELAttributePage)

CPgFile::CPgFile() : CQELAttributePage(IDD, 0)
{
    for (const char* name : {"LastUpdateTime", "Dataset", "Status", "Stale", "DISCOVERY_IND"}) AttrId(name);
    AddNotifyHandler(IDC_REGISTRATION, CBN_SELCHANGE, [this] { DirtyFlags().GetFlag(FLAG_REGISTRATION)->Set(); });
}

QELString CPgFile::RegistrationText(const QELString& code)
{
    for (const Registration& r : kRegistrations)
        if (strcasecmp(r.code, code.c_str()) == 0) return r.text;
    return QELString();
}

QELString CPgFile::RegistrationCode(const QELString& text)
{
    for (const Registration& r : kRegistrations)
        if (strcasecmp(r.text, text.c_str()) == 0) return r.code;
    return QELString();
}

QComboBox* CPgFile::RegistrationBox() const { return GetDlgItemAs<QComboBox>(IDC_REGISTRATION); }

BOOL CPgFile::OnInitDialog()
{
    CQELAttributePage::OnInitDialog();
    DirtyFlags().GetFlag(FLAG_REGISTRATION)->Clear();
    if (QComboBox* box = RegistrationBox()) {
        // Listed alphabetically, as a sorted list shows them.
        QStringList texts;
        for (const Registration& r : kRegistrations) texts << r.text;
        texts.sort();
        box->addItems(texts);
        box->setCurrentIndex(-1);
    }
    // With no sheet object or no id for DISCOVERY_IND a choice could not be written, so the combo
    // is disabled.
    if (!GetSheetObj() || !AttrId("DISCOVERY_IND")) EnableDlgItem(IDC_REGISTRATION, FALSE);
    return TRUE;
}

BOOL CPgFile::LoadPage()
{
    if (!CQELAttributePage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        // Gives null both for a name without an attribute id and for an object without the
        // attribute. The text fields are then left as they are.
        auto field = [&](const char* name) -> QELVField* {
            const uint32_t id = AttrId(name);
            return id ? obj->findAttribute(id) : nullptr;
        };
        const QELVField* stale = field("Stale");
        // Read before the time stamp because it decides the ending of that text; any value but 0
        // counts as stale.
        const uint8_t staleMark = stale ? stale->asByte() : 0;
        if (const QELVField* f = field("LastUpdateTime")) {
            // The stamp in the user's form of a date and time, as the file lists show it.
            QELString text = ListCellText::FieldText(*f, QELV_QELSystemTime);
            if (staleMark) text += " (Stale)";
            SetDlgItemText(IDC_LAST_UPDATE, text);
        }
        if (const QELVField* f = field("Dataset")) SetDlgItemText(IDC_DATASET, f->asString());
        if (const QELVField* f = field("Status")) SetDlgItemText(IDC_STATUS, f->asString());
        // A registration the page does not know shows as none (and stays as the server keeps it).
        if (QComboBox* box = RegistrationBox()) {
            const QELVField* f = field("DISCOVERY_IND");
            const QELString text = f ? RegistrationText(f->asString()) : QELString();
            // The entry is found by its text because the combo is sorted and need not follow the
            // table's order. A code "auto" becomes "Unregistered" and selects that entry.
            box->setCurrentIndex(text.empty() ? -1 : box->findText(QString::fromStdString(text)));
        }
        return TRUE;
    });
    // Comes after the fill, since setting the combo may run the change handler. A flag left set
    // would make the next save write a value the operator did not choose.
    DirtyFlags().GetFlag(FLAG_REGISTRATION)->Clear();
    return result;
}

BOOL CPgFile::SavePage()
{
    CWaitCursor wait;
    if (!CQELAttributePage::SavePage()) return FALSE;
    if (!GetSheetObj()) return TRUE;
    DirtyFlagEntry* flag = DirtyFlags().GetFlag(FLAG_REGISTRATION);
    if (!flag->IsSet()) return TRUE;
    const QComboBox* box = RegistrationBox();
    const QELString code = box ? RegistrationCode(box->currentText().toStdString()) : QELString();
    // Choosing "Registered" writes "MON". An empty code, as from a combo with nothing selected,
    // skips the write and still clears the flag. A refused write returns before the flag is
    // cleared, so the next save tries again.
    if (!code.empty() && !WriteText(AttrId("DISCOVERY_IND"), code)) return ReportRefused("the registration");
    flag->Clear();
    return TRUE;
}
