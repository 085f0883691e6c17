#pragma once
// Shared by the GUI tests: the application object (offscreen), a prompt
// answerer that records what was asked and answers from a script, and small
// helpers to let queued work run.
#include <deque>
#include <functional>
#include <QFont>
#include <QString>
#include <utility>
#include <vector>

#include "CMDIFrameWnd.h"
#include "PromptService.h"

class QAbstractItemView;
class QWidget;

namespace uitest {

// Creates the QApplication once (offscreen unless a platform is set).
void EnsureApplication();
// Lets posted events and messages run until pred holds or timeoutMs passes.
bool ProcessUntil(const std::function<bool()>& pred, int timeoutMs = 2000);
void ProcessEvents();
// Clicks the cell of a list (at its middle, or inside the list's right edge
// when the cell runs past it) and waits as long as the view delays the
// scroll that follows a click.
void ClickCell(QAbstractItemView* view, int row, int column);
// Gives a field the focus as an operator does, by Tab from the control
// before it or by a click into its middle, and types the keys as key events
// to the widget that then has the focus (the field's window is shown and
// made active). False when the field did not get the focus.
enum class Entered { ByTab, ByClick };
bool TypeInto(QWidget* field, Entered entered, const char* keys);
// Writes a picture of the widget to <binary dir>/screenshots/<name>.png;
// returns the path.
QString SaveScreenshot(QWidget* widget, const QString& name);

// A printed PDF file read back with poppler's tools (pdftotext -layout,
// pdfinfo): the text of one page (from 1), or of all pages when page is 0;
// the number of pages (-1 when the file cannot be read).
QString PdfText(const QString& path, int page = 0);
int PdfPageCount(const QString& path);
// The words of one page (from 1) with their boxes in points (pdftotext -bbox),
// in the order the page holds them.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
std::vector<PdfWord> PdfWords(const QString& path, int page);

// A main frame of the tests: a shown window with an MDI area.
class MdiTestFrame : public CMDIFrameWnd {
public:
    BOOL Create();
};

struct AskedBox {
    QELString text;
    QELString caption;
    UINT type;
};

class PromptRecorder : public PromptAnswerer {
public:
    PromptRecorder();
    ~PromptRecorder() override;

    int MessageBox(const QELString& text, const QELString& caption, UINT type) override;
    void MessageBeep(UINT type) override { beeps.push_back(type); }
    bool GetFileName(FileDialogRequest& request) override;
    bool ChooseFont(QFont& font) override;
    // Answers fontAnswer and colorAnswer when a font answer is set (false
    // without one); each request is recorded.
    bool ChooseFontAndColor(QFont& font, COLORREF& color) override;
    bool OpenUrl(const QELString& url) override;
    void ShowHelp(const HelpRequest& request) override { helps.push_back(request); }
    void WaitCursor(bool shown) override { waitCursor.push_back(shown); }
    void DialogShown(CDialog& dialog) override;

    // Answers for message boxes, in order; IDOK when the script is empty.
    std::deque<int> answers;
    // Called for each modal dialog that comes up, in order.
    std::deque<std::function<void(CDialog&)>> dialogDrivers;
    bool urlOpens = true;
    QELString fileAnswer;   // "" answers "no file chosen"

    std::vector<AskedBox> boxes;
    std::vector<UINT> beeps;
    std::vector<QELString> urls;
    std::vector<HelpRequest> helps;
    std::vector<bool> waitCursor;
    std::vector<FileDialogRequest> fileRequests;
    int fontRequests = 0;
    bool hasFontAnswer = false;
    QFont fontAnswer;
    COLORREF colorAnswer = 0;
    std::vector<std::pair<QFont, COLORREF>> fontColorRequests;
};

}  // namespace uitest
