/*
 * Lays out the event record dialog and fills it from the record passed in. Build is registered
 * under IDD by a static object, and the constructor hands the same IDD to CDialog. OnInitDialog
 * then copies the record's texts into the controls, so every id it uses has to appear in Build.
 */
#include "EventRecordDlg.h"

#include <QPlainTextEdit>

#include "DialogTemplate.h"

namespace {

void Build(DialogTemplate& t)
{
    using D = EventRecordDlg;
    t.Caption("Event Record");
    t.BeginColumn();
    t.BeginForm();
    const struct {
        const char* label;
        int id;
    } fields[] = {
        {"Type:", D::IDC_TYPE},         {"Date:", D::IDC_DATE}, {"Time:", D::IDC_TIME},
        {"Source:", D::IDC_SOURCE},     {"Category:", D::IDC_CATEGORY}, {"User:", D::IDC_USER},
        {"Computer:", D::IDC_COMPUTER},
    };
    for (const auto& f : fields) {
        t.Static(IDC_STATIC, f.label);
        t.Edit(f.id, WS_TABSTOP | ES_READONLY);
    }
    t.Static(IDC_STATIC, "&Event:");
    t.MultiLineEdit(D::IDC_TEXT, WS_TABSTOP | ES_MULTILINE | ES_READONLY);
    // Each End closes the innermost open block: the form here, then the button row and the outer
    // column below.
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(IDCANCEL, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(EventRecordDlg::IDD, &Build);

}  // namespace

// The dialog keeps its own copy of the record, so the caller's may change or go while it is open.
EventRecordDlg::EventRecordDlg(const Record& record, CWnd* parent) : CDialog(IDD, parent), m_record(record) {}

BOOL EventRecordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TYPE, m_record.type);
    SetDlgItemText(IDC_DATE, m_record.date);
    SetDlgItemText(IDC_TIME, m_record.time);
    SetDlgItemText(IDC_SOURCE, m_record.source);
    SetDlgItemText(IDC_CATEGORY, m_record.category);
    SetDlgItemText(IDC_USER, m_record.user);
    SetDlgItemText(IDC_COMPUTER, m_record.computer);
    if (auto* text = GetDlgItemAs<QPlainTextEdit>(IDC_TEXT)) {
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        text->setPlainText(QString::fromStdString(m_record.text));
        // Room for a few lines of a long entry at first sight.
        text->setMinimumSize(text->fontMetrics().averageCharWidth() * 60, text->fontMetrics().lineSpacing() * 8);
    }
    // There is nothing to confirm, so the cancelling button is also the default one.
    SetDefID(IDCANCEL);
    return TRUE;
}
