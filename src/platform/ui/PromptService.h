#pragma once
// The one road of every prompt: message boxes, beeps, the wait cursor, file
// and font dialogs, opening documents and help pages in the desktop's
// handlers, and modal dialogs coming up. Without an answerer the real Qt
// dialogs are shown; tests install an answerer that sees what was asked and
// answers it. A message box or beep asked from another thread is shown by
// the GUI thread (the answerer too is asked there) while the asker waits.
#include <QFont>
#include <QString>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class QWidget;
class CDialog;

struct FileDialogRequest {
    bool open = true;           // open or save
    QELString title;
    QELString filter;           // "Workspaces (*.wsp);;All files (*)"
    QELString defaultExt;
    QELString path;             // in: initial path; out: the chosen one
};

struct HelpRequest {
    QELString helpFile;         // "veltrix.hlp"
    UINT command = 0;           // HELP_WM_HELP, HELP_CONTEXTMENU, HELP_CONTEXT, ...
    int ctrlId = 0;             // the control that asked, 0 when none
    DWORD topic = 0;            // the topic found for it, 0 when none
};

class PromptAnswerer {
public:
    virtual ~PromptAnswerer() = default;
    // Returns the id of the button pressed (IDOK, IDCANCEL, IDYES, ...).
    virtual int MessageBox(const QELString& text, const QELString& caption, UINT type) = 0;
    virtual void MessageBeep(UINT) {}
    // true with request.path set when a file was chosen.
    virtual bool GetFileName(FileDialogRequest&) { return false; }
    virtual bool ChooseFont(QFont&) { return false; }
    // The font dialog with a text colour; by default the colour stays.
    virtual bool ChooseFontAndColor(QFont& font, COLORREF&) { return ChooseFont(font); }
    // Opening a document or address in the desktop's handler; false when it failed.
    virtual bool OpenUrl(const QELString&) { return true; }
    virtual void ShowHelp(const HelpRequest&) {}
    virtual void WaitCursor(bool /*shown*/) {}
    // A modal dialog is up and its loop running; the answerer may drive it.
    virtual void DialogShown(CDialog&) {}
};

class PromptService {
public:
    // The answerer stays the caller's; null goes back to the real dialogs.
    static void SetAnswerer(PromptAnswerer* answerer);
    static PromptAnswerer* Answerer();

    // Caption "" means the application's name.
    static int MessageBox(QWidget* parent, const QELString& text, const QELString& caption = QELString(),
                          UINT type = MB_OK);
    static void MessageBeep(UINT type);
    static bool GetFileName(QWidget* parent, FileDialogRequest& request);
    static bool ChooseFont(QWidget* parent, QFont& font);
    // A font and a text colour (one of the sixteen basic colours); both are
    // set only when the operator chose OK.
    static bool ChooseFontAndColor(QWidget* parent, QFont& font, COLORREF& color);
    // The colours offered, with their names.
    struct NamedColor {
        const char* name;
        COLORREF color;
    };
    static const std::vector<NamedColor>& BasicColors();
    static bool OpenUrl(const QELString& url);
    static void ShowHelp(const HelpRequest& request);
    static void DialogShown(CDialog& dialog);

    // Nested: the first Begin shows the wait cursor, the last End removes it.
    static void BeginWaitCursor();
    static void EndWaitCursor();
    static int WaitCursorDepth();

    static QELString ApplicationName();
};

// The framework's free prompts.
int AfxMessageBox(const QELString& text, UINT type = MB_OK);
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK);
void MessageBeep(UINT type);

// The wait cursor for the life of the scope.
class CWaitCursor {
public:
    CWaitCursor() { PromptService::BeginWaitCursor(); }
    ~CWaitCursor() { PromptService::EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
