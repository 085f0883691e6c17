/*
 * Builds common pieces of dialog forms and turns finished forms into read-only ones. The builders
 * add controls to a template's current layout; the ShowAsReadOnly functions work on controls that
 * already exist, and then write the note.
 */
#include "ReadOnlyForm.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "CQELDialog.h"
#include "CWnd.h"
#include "DateTimeField.h"
#include "DialogTemplate.h"
#include "ResourceIds.h"
#include "SystemTimeConversion.h"

void ButtonColumn(DialogTemplate& t, std::initializer_list<FormButton> buttons)
{
    t.BeginColumn();
    for (const FormButton& b : buttons) t.Button(b.id, b.text, b.style);
    // The stretch after the last button takes up the spare height and so keeps the buttons at the
    // top.
    t.Stretch();
    t.End();
}

void DateField(DialogTemplate& t, int id)
{
    auto* date = new DateTimeField(LocaleDateFormat());
    date->setCalendarPopup(true);
    // No date yet: the field shows nothing rather than a made-up date.
    date->setSpecialValueText(" ");
    // Qt shows the special text just while the value equals the minimum, so the field must stand
    // on its minimum date to look empty.
    date->setDate(date->minimumDate());
    t.Control(date, id, WS_TABSTOP);
}

void MonthChecks(DialogTemplate& t, int checkAllId)
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    t.BeginRow();
    // The month ids must be consecutive: "Dec" gets IDC_MONTH_JAN + 11.
    for (int i = 0; i < 12; ++i) t.Check(IDC_MONTH_JAN + i, kMonths[i]);
    t.Check(checkAllId, "Check All");
    t.End();
}

void OkCancelColumn(DialogTemplate& t, const char* okText, const char* cancelText)
{
    ButtonColumn(t, {{IDOK, okText, WS_TABSTOP | BS_DEFPUSHBUTTON}, {IDCANCEL, cancelText}});
}

namespace {

// Text and date fields become read-only (they can still be read and
// copied); every other control is disabled.
void TakeNoInput(QWidget* w)
{
    // A null widget fails each cast and the last test, so an id without a control is passed over.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(true);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) text->setReadOnly(true);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->setReadOnly(true);
    else if (w) w->setEnabled(false);
}

}  // namespace

void ShowAsReadOnly(CQELDialog& dlg, std::initializer_list<int> controls, int noteId, const QELString& note)
{
    dlg.SetCloseOnly(TRUE);
    for (int id : controls) TakeNoInput(dlg.GetDlgItem(id));
    dlg.SetDlgItemText(noteId, note);
}

void ShowPageAsReadOnly(CWnd& page, int noteId, const QELString& note)
{
    // The pointers become null when their widget is destroyed, hence the first test.
    for (const QPointer<QWidget>& w : page.Controls())
        if (w && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) TakeNoInput(w);
    page.SetDlgItemText(noteId, note);
}
