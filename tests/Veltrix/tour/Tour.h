#pragma once
// The operator tour: the stand-in servers with the sample enterprise in this
// process, the console started as a person starts it (its login dialog
// answered), and a walker that takes a stop's path through the console's
// own menus, trees, tabs and buttons. Each stop ends in a window: a view, a
// property sheet or a dialog, whose class, title and data are checked and
// whose picture is kept under screenshots/tour/. The walker records every
// document template, property page and dialog class it saw, for the check
// that every one of them is on the tour.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/UiTestSupport.h"

class CDialog;
class CDocTemplate;
class CMDIChildWnd;
class CPropertyPage;
class CPropertySheet;
class CVeltrixApp;
class CVeltrixView;
class QAbstractItemView;
class QWidget;
class ReqSvrStore;
class ReqSvrServer;
class MulticasterServer;

namespace tour {

// One step of a path. The texts are what a person reads: menu paths are
// item texts joined by "/" without the '&' marks and without accelerators
// ("Edit/Properties..."); tree paths are the names of the objects below the
// view's root ("SYSA/SYSA Production Batch").
struct Step {
    enum Kind {
        OpenLob,      // File › Open: the container path, "/", the view's name
        OpenLobAs,    // the same, opened as the second "Open As" kind (hyper view)
        Window,       // an open window, by a part of its title (a view the login opened)
        Select,       // in a LOB view: expand down to an object and select it
        Context,      // right-click the selected object, choose the item
        Menu,         // the main window's menu bar
        Tab,          // a tab of the sheet or view
        Button,       // a button of the window, by its text
        Row,          // select the first row of a list that shows the text ("": the first row)
        DoubleClick,  // the same, double-clicked
        RowContext,   // right-click the selected row of the window's list, choose the item
        Choose,       // choose the item of a combo box of the window that lists it
        Type,         // type the text into the window's first field that takes text
        // An item the user may not take: the main menu's or the selected
        // object's context menu lacks it or shows it greyed. The stop ends
        // here; its check is that refusal.
        MenuRefused,
        ContextRefused,
        RowContextRefused,  // the same in the selected row's context menu
        // File › Save Workspace As... under the step's file name, then the
        // console ends and starts again as the same user, keeping his
        // settings: his login reopens the workspace. The path goes on in
        // the main window.
        SaveAndLogInAgain,
    };
    Kind kind;
    const char* text;
};

// What the window at the end of the path shows.
struct Expect {
    const char* cls;      // the class of the view (any of its views) or of the dialog
    const char* title;    // the window's title contains this
    const char* shows;    // a value of the model the window (a sheet: its page at the stop) shows
    int minRows = 0;      // the largest list of the window has at least this many rows
};

// A tab of a sheet and a value only its page shows.
struct PageValue {
    const char* tab;
    const char* shows;
};

struct Stop {
    const char* name;     // the picture's name
    std::vector<Step> path;
    Expect expect;
    // Why the window opens without the data it is to show: the data checks
    // are left out (and a note is printed once the window shows its data).
    const char* dataPending = nullptr;
    // A sheet's tabs, each with the value its page is to show; a page
    // counts as reached only where its value was checked.
    std::vector<PageValue> pages = {};
};

// The key of Reached::sheetPages under which an object type's own sheet
// records its pages: this, then the type's code.
inline constexpr const char* kTypeSheetOf = "type sheet of ";

// What the tour reached.
struct Reached {
    std::set<std::string> templates;   // document type ids of the templates that opened a document
    std::set<std::string> views;       // view classes
    std::set<std::string> pageClasses; // property page classes shown on a sheet
    std::map<std::string, std::set<std::string>> sheetPages;  // object class -> page classes shown on its sheet
    std::set<std::string> dialogs;     // dialog and sheet classes
    std::set<std::string> frames;      // frame windows of their own (not MDI children)
    std::set<std::string> controls;    // hosted control classes that showed data at a checked stop
    std::set<std::string> refused;     // items found absent or greyed, "main:" or "context:" and the path
    // The fixed texts of the window each value was looked for in: "stop" or
    // "stop/tab" -> its templates' captions and its lists' column headers
    // (of a sheet: of the sheet with all its pages).
    std::map<std::string, QStringList> fixedTexts;
};

// The demangled class of a polymorphic object.
std::string ClassName(const std::type_info& type);
// A text as the tour compares it: no '&' marks, nothing from a tab on.
QString Plain(const QString& text);
// The texts of a window that are there whatever the model holds: the
// captions of its templates (its own, its forms' and its pages', a sheet's
// every page also before it is shown) and the column headers of its lists.
QStringList FixedTexts(QWidget* window);

class Console {
public:
    Console();
    ~Console();

    // Starts the servers (once per process) and the console, logged in as
    // the user; false (with a test failure) when any of it fails.
    bool Start(const char* user, const char* password, bool keepSettings = false);
    // The same user again, with the settings his last run left.
    bool StartAgain();
    // Closes every window, logs out and ends the console.
    void Close();

    // Walks one stop: the path, the checks, the picture; closes what the
    // stop opened except the LOB views (kept for later stops).
    void Walk(const Stop& stop);

    CVeltrixApp* App() const { return m_app.get(); }
    static ReqSvrStore* Store();
    uitest::PromptRecorder& Prompts() { return *m_prompts; }
    static Reached& Seen();
    struct Servers;

private:
    struct Target;
    void Continue(const Stop& stop, size_t next, Target target);
    void Finish(const Stop& stop, Target& target);
    // Runs an action that may open a window: a modal dialog continues the
    // path inside it; a new view or modeless window continues after it.
    void Act(const Stop& stop, size_t index, const Target& from, const std::function<bool()>& action,
             const std::function<void(CDialog&)>& driveFirst = nullptr);
    bool ChooseMainMenu(const QString& path);
    // True when the item of the path is absent or greyed.
    bool MainMenuRefuses(const QString& path, QString& why);
    bool ContextRefuses(CVeltrixView* view, const QString& path, QString& why);
    // A page whose value was checked counts as reached, on its object's class.
    void RecordPage(CPropertySheet& sheet, CPropertyPage& page);
    // The hosted controls of a region that show the value checked there.
    void RecordControls(QWidget* region, const QString& value);
    bool ChooseContext(CVeltrixView* view, const QString& path);
    bool ChooseRowContext(QWidget* window, const QString& path);
    bool RowContextRefuses(QWidget* window, const QString& path, QString& why);
    QList<QAbstractItemView*> RowLists(QWidget* window) const;
    bool SelectInTree(CVeltrixView* view, const QString& path);
    bool SelectRow(QWidget* window, const QString& text, bool doubleClick);
    bool DriveOpenLob(CDialog& dialog, const QString& path, int openAs);
    CVeltrixView* OpenLobView(const QString& path) const;
    void RecordWindow(CDialog& dialog);
    void RecordSheet(CPropertySheet& sheet, const Stop& stop);
    void CloseOpened();

    std::unique_ptr<uitest::PromptRecorder> m_prompts;
    std::unique_ptr<CVeltrixApp> m_app;
    std::string m_user, m_password;
    std::vector<QWidget*> m_before;       // top-level windows before the stop
    std::vector<CMDIChildWnd*> m_framesBefore;
    std::map<QString, CVeltrixView*> m_lobViews;
    bool m_failedStep = false;
    bool m_ended = false;                  // a refusal step ended the stop
    QAbstractItemView* m_rowView = nullptr;  // the list a Row step last clicked (RowContext's list)
    CPropertySheet* m_tabSheet = nullptr;    // the sheet and page a Tab step last turned to
    CPropertyPage* m_tabPage = nullptr;
};

}  // namespace tour
