#pragma once
// Forms of the LOB tree that show what they hold but cannot save anything
// (calendars, discovery): the dialog becomes close-only, the controls named
// take no input (text and date fields read-only, everything else disabled)
// and the note control tells the operator why.
#include <initializer_list>

#include "QELString.h"
#include "UiDefs.h"

class CQELDialog;
class CWnd;
class DialogTemplate;

struct FormButton {
    int id;
    const char* text;
    DWORD style = WS_TABSTOP | BS_PUSHBUTTON;
};

// A column of buttons, top-aligned, in the template's current layout.
void ButtonColumn(DialogTemplate& t, std::initializer_list<FormButton> buttons);
// A date field (with a calendar to pick from) in place of the date-time
// control; it starts empty.
void DateField(DialogTemplate& t, int id);
// A row of month check boxes "Jan" to "Dec" (IDC_MONTH_JAN on) and "Check All".
void MonthChecks(DialogTemplate& t, int checkAllId);
// The dialog's OK and Cancel column.
void OkCancelColumn(DialogTemplate& t, const char* okText = "OK", const char* cancelText = "Cancel");

void ShowAsReadOnly(CQELDialog& dlg, std::initializer_list<int> controls, int noteId, const QELString& note);
// A page of such a form: every control of the window takes no input (labels
// and group boxes stay as they are) and the note control says why.
void ShowPageAsReadOnly(CWnd& page, int noteId, const QELString& note);
