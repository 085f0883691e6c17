#pragma once
// Help topics as HTML pages in the desktop's browser. The installed help is
// one folder with one page per topic id ("<topic>.html"; "index.html" for the
// contents); the folder is the text value "HelpDirectory" of the product's
// key (set with SetSettingsKey), read from the machine hive and, when absent
// there, from the user's. Each request reads the value again.
//
// Help is never silent: a request without a topic, a folder that is not set
// or not there, a topic without its page or a page the browser did not take
// is told to the operator in a message box.
#include <QUrl>
#include <functional>

#include "QELString.h"
#include "UiDefs.h"

class QWidget;

class HelpService {
public:
    // Opens a page's address; false when it could not. The default goes
    // through PromptService::OpenUrl (the desktop's browser, or the prompt
    // answerer of a test).
    using Opener = std::function<bool(const QUrl&)>;

    // The registry key (below both hive roots) that holds "HelpDirectory".
    static void SetSettingsKey(const QELString& keyPath);
    static QELString SettingsKey();
    // An empty opener brings back the default.
    static void SetOpener(Opener opener);

    // The folder the setting names ("" when not set).
    static QELString Folder();
    // Shows a topic (0: the contents page); the message boxes are owned by
    // parent. TRUE when a page was opened.
    static BOOL ShowTopic(QWidget* parent, DWORD topic);
    // The topic of a control that asked for help: 0 (none in its map) is
    // told to the operator as such.
    static BOOL ShowItemTopic(QWidget* parent, DWORD topic);

    // Context help: the pointer becomes a question mark and the next left
    // click asks the window under it for the help of the control clicked,
    // as F1 on that control does (WM_HELP); a window without help passes
    // the question on to the window that holds it, and when none answers the
    // operator is told that the item has no topic. Escape or another button
    // ends the mode without help. The click itself goes nowhere else.
    static void BeginContextHelp(QWidget* parent);
    static bool InContextHelp();
    // What a context-help click on the widget does (the mode's dispatch).
    static BOOL HelpForClickedItem(QWidget* clicked, QWidget* parent);

    static constexpr const char* kFolderValue = "HelpDirectory";
};
