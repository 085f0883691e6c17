#include "ReadOnlyForm.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "CQELDialog.h"
#include "DialogTemplate.h"

void ButtonColumn(DialogTemplate& t, std::initializer_list<FormButton> buttons)
{
    t.BeginColumn();
    for (const FormButton& b : buttons) t.Button(b.id, b.text, b.style);
    t.Stretch();
    t.End();
}

void OkCancelColumn(DialogTemplate& t, const char* okText, const char* cancelText)
{
    ButtonColumn(t, {{IDOK, okText, WS_TABSTOP | BS_DEFPUSHBUTTON}, {IDCANCEL, cancelText}});
}

void ShowAsReadOnly(CQELDialog& dlg, std::initializer_list<int> controls, int noteId, const QELString& note)
{
    dlg.SetCloseOnly(TRUE);
    for (int id : controls) {
        QWidget* w = dlg.GetDlgItem(id);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(true);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) text->setReadOnly(true);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->setReadOnly(true);
        else if (w) w->setEnabled(false);
    }
    dlg.SetDlgItemText(noteId, note);
}
