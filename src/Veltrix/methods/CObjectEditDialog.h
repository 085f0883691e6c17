#pragma once
// The base of the modeless dialogs that create or change one model object
// for the window that opened them: OK closes only after a good save (a
// refused one has been reported and what was typed stays), Cancel closes;
// when the window is gone the opener (if it is still there) is sent the
// dialog's closing message, and the dialog deletes itself. An opener that
// goes first forgets itself with ForgetOwner: no message then.
#include <functional>

#include "CQELDialog.h"

class CObjectEditDialog : public CQELDialog {
public:
    CObjectEditDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT closedMessage);

    BOOL Create();
    void ForgetOwner() { m_hOwner = 0; }

    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

protected:
    // Runs a save; an exception is reported through the console and counts
    // as a failed save. A save that returns false is reported as a failure
    // of `operation` ("create the rule R1") with the server's reason when
    // the server refused (the recorded refusal is taken), else with
    // `failedText`, the dialog's own message. The dialog then stays open
    // with what was typed.
    static bool SaveOrSay(const QELString& operation, const QELString& failedText, const std::function<bool()>& save);

private:
    UINT m_nIDTemplate;
    UINT m_closedMessage;
    HWND m_hOwner;
};
