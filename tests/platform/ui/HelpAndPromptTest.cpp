/*
 * Checks that a help request ends in a page URL or in a message box, and that boxes, beeps, wait
 * cursors and file, font and colour choices reach the installed answerer. The help tests keep
 * their registry and pages in temporary folders and give HelpService an opener that stores the
 * URL, so no browser starts. Constructing a PromptRecorder is enough to install it, and its
 * records are then compared with the URLs opened. Opener, settings key and answerer are set
 * through static calls, so a test that borrows a local object for them has to put back or clear
 * what it set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <thread>

#include "CWnd.h"
#include "HelpService.h"
#include "HelpTopics.h"
#include "QELRegKey.h"
#include "PromptService.h"
#include "support/UiTestSupport.h"

namespace {

// The recorder is a fixture member, so a new one with empty records serves each test. Creating the
// application once for the suite comes first, because widgets need it.
class HelpAndPromptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

// Pairs of control id and topic. The lookup gets a pointer without a count, so the zero pair has
// to stay last as the end mark.
const tagHELPTOPIC_ENTRY kEntries[] = {{2135, 4552}, {2138, 4553}, {0, 0}};
const char* const kKey = "SOFTWARE\\Tests\\Help";

// A registry of its own and an opener that records what it was given.
class HelpServiceTest : public HelpAndPromptTest {
protected:
    // The environment variable is set before a key is opened, so what the tests write lands in the
    // temporary folder and not in the user's own settings. The opener answers with the current
    // value of opens, which lets a case play a browser that refuses.
    void SetUp() override {
        ASSERT_TRUE(registry.isValid() && help.isValid());
        qputenv("VELTRIX_REGISTRY_DIR", registry.path().toUtf8());
        HelpService::SetSettingsKey(kKey);
        HelpService::SetOpener([this](const QUrl& url) {
            opened.push_back(url);
            return opens;
        });
    }
    // The opener holds a pointer to this fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override {
        HelpService::SetOpener({});
        HelpService::SetSettingsKey(QELString());
        qunsetenv("VELTRIX_REGISTRY_DIR");
    }
    // The root decides which hive gets the value. A failed ASSERT here leaves just this helper:
    // the failure is recorded but the calling test goes on.
    void SetFolder(HKEY root, const QString& folder) {
        QELRegKey key(root, kKey, 1);
        ASSERT_TRUE(key.SetValue(HelpService::kFolderValue, folder.toStdString()));
    }
    // The file is closed when the local QFile goes out of scope, so the page is on disk by the
    // time the caller asks for help. A page's name is its topic number with .html.
    void WritePage(const QString& name) {
        QFile page(help.path() + "/" + name);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html>topic</html>");
    }

    QTemporaryDir registry, help;
    // URLs in the order the opener got them, including those it then refused.
    std::vector<QUrl> opened;
    bool opens = true;
};

// 2138 matches the second pair and gives 4553. 9999 matches none and gives 0, as does a null list,
// so 0 means that there is no topic.
TEST_F(HelpAndPromptTest, TopicsAreLookedUpInTheEntryList) {
    EXPECT_EQ(HelpTopicFor(kEntries, 2138), 4553u);
    EXPECT_EQ(HelpTopicFor(kEntries, 9999), 0u);
    EXPECT_EQ(HelpTopicFor(nullptr, 2135), 0u);
}

// Each way help can go: the page opens in the browser, or the operator is
// told why not; nothing is ever silent.
TEST_F(HelpServiceTest, ATopicOpensItsPageOrTheOperatorIsToldWhy) {
    // Missing differs from NotSet: the value is written, but it names a folder that does not
    // exist.
    enum Folder { Set, UserHive, NotSet, Missing };
    struct Case {
        const char* name;
        Folder folder;
        bool pagePresent;
        bool opens;
        int ctrlId;            // of the control that asks (2135: topic 4552)
        // Tells whether the opener is called, not whether it succeeds. The browser that refuses
        // has true here and a message as well.
        bool expectOpened;
        const char* told;      // a part of the message box's text, "" for none
    };
    const Case cases[] = {
        {"topic present", Set, true, true, 2135, true, ""},
        {"folder of the user's hive", UserHive, true, true, 2135, true, ""},
        {"no folder set", NotSet, true, true, 2135, false, "no help folder is set"},
        {"folder missing", Missing, true, true, 2135, false, "does not exist"},
        {"topic missing", Set, false, true, 2135, false, "Help topic 4552 is not installed"},
        {"control without topic", Set, true, true, 77, false, "No help topic is associated with this item."},
        // The same cause gets the same words, with a topic or without one.
        {"control without topic, no folder set", NotSet, true, true, 77, false, "Help is not installed: no help folder is set."},
        {"control without topic, folder missing", Missing, true, true, 77, false, "Help is not installed: the help folder"},
        {"browser refuses", Set, true, false, 2135, true, "could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one pair of folders, so the page and both hives of the previous case go
        // first. Otherwise the page written for the first case would still be found by "topic
        // missing".
        QFile::remove(help.path() + "/4552.html");
        QFile::remove(registry.path() + "/machine.reg");
        QFile::remove(registry.path() + "/user.reg");
        prompts.boxes.clear();
        opened.clear();
        opens = c.opens;
        if (c.pagePresent) WritePage("4552.html");
        if (c.folder == Set) SetFolder(HKEY_LOCAL_MACHINE, help.path());
        if (c.folder == UserHive) SetFolder(HKEY_CURRENT_USER, help.path());
        if (c.folder == Missing) SetFolder(HKEY_LOCAL_MACHINE, help.path() + "/gone");

        QLineEdit control;
        CWnd::SetControlId(&control, c.ctrlId);
        // The entry list travels as an integer, as WinHelp's data argument demands. The control's
        // id picks the pair: 2135 leads to 4552, while 77 is not listed and leads to a message.
        const BOOL shown = WinHelp(&control, "veltrix.hlp", HELP_WM_HELP, reinterpret_cast<std::uintptr_t>(kEntries));
        // Success needs both a page to open and an opener that accepts it: for "browser refuses"
        // this is true and false, so FALSE is expected.
        EXPECT_EQ(shown != FALSE, c.expectOpened && c.opens);
        if (c.expectOpened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(help.path() + "/4552.html").absoluteFilePath()));
        } else {
            EXPECT_TRUE(opened.empty());
        }
        if (*c.told) {
            // ASSERT guards the index below; with no box recorded, reading the first one would be
            // out of range.
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].text.find(c.told), QELString::npos) << prompts.boxes[0].text;
        } else {
            EXPECT_TRUE(prompts.boxes.empty());
        }
    }
}

// The three commands find their page differently. HELP_CONTEXTMENU looks the control's id up in
// the list (2138 gives 4553), HELP_CONTEXT carries the topic number itself and needs no control,
// and HELP_FINDER opens index.html.
TEST_F(HelpServiceTest, WinHelpCommandsNameTheirTopics) {
    SetFolder(HKEY_LOCAL_MACHINE, help.path());
    WritePage("4553.html");
    WritePage("index.html");
    QLineEdit control;
    CWnd::SetControlId(&control, 2138);
    EXPECT_TRUE(WinHelp(&control, "veltrix.hlp", HELP_CONTEXTMENU, reinterpret_cast<std::uintptr_t>(kEntries)));
    EXPECT_TRUE(WinHelp(nullptr, "veltrix.hlp", HELP_CONTEXT, 4553));
    EXPECT_TRUE(WinHelp(nullptr, "veltrix.hlp", HELP_FINDER, 0));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/4553.html"));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith("/4553.html"));
    EXPECT_TRUE(opened[2].toLocalFile().endsWith("/index.html"));
    // The recorder also notes each help request with its resolved topic, even when a page opens
    // and no box is shown.
    ASSERT_EQ(prompts.helps.size(), 3u);
    EXPECT_EQ(prompts.helps[0].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(prompts.helps[0].ctrlId, 2138);
    EXPECT_EQ(prompts.helps[0].topic, 4553u);
    EXPECT_TRUE(prompts.boxes.empty());
}

// A window whose help knows one control: it opens that control's topic by
// the entry list; any other control is not its to answer.
class HelpedWnd : public CWnd {
public:
    // The id is stored before the decision, so a test sees that the window was asked even when it
    // declines. Returning FALSE leaves the answer to HelpService, which then tells the operator
    // that there is no topic.
    BOOL OnHelpInfo(HELPINFO* info) override {
        asked.push_back(info->iCtrlId);
        if (info->iCtrlId != 2135) return FALSE;
        return WinHelp(static_cast<QWidget*>(info->hItemHandle), "veltrix.hlp", HELP_WM_HELP,
                       reinterpret_cast<std::uintptr_t>(kEntries));
    }
    std::vector<int> asked;
};

TEST_F(HelpServiceTest, ContextHelpAsksTheWindowOfTheNextClickAndIsNeverSilent) {
    SetFolder(HKEY_LOCAL_MACHINE, help.path());
    WritePage("4552.html");
    QWidget form;
    HelpedWnd window;
    ASSERT_TRUE(window.Attach(&form));
    // A control with a topic, one without, and a plain child inside the first.
    auto* known = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    CWnd::SetControlId(known, 2135);
    CWnd::SetControlId(other, 2138);
    // It is given no control id, so a click on it has to be answered for the control around it,
    // 2135.
    auto* inner = new QWidget(known);
    // sendEvent delivers the press before it returns, so the caller can check the outcome at once
    // without running the event loop.
    auto click = [](QWidget* w, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        return press.isAccepted();
    };
    struct Case {
        const char* what;
        QWidget* clicked;
        Qt::MouseButton button;
        int asked;           // the control id the window was asked for; 0: not asked
        bool opened;
        const char* told;    // "" for no box
    } cases[] = {
        {"a control with a topic", known, Qt::LeftButton, 2135, true, ""},
        {"a widget inside it", inner, Qt::LeftButton, 2135, true, ""},
        {"a control without a topic", other, Qt::LeftButton, 2138, false, "No help topic is associated with this item."},
        {"another button", known, Qt::RightButton, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.asked.clear();
        opened.clear();
        prompts.boxes.clear();
        HelpService::BeginContextHelp(&form);
        EXPECT_TRUE(HelpService::InContextHelp());
        // overrideCursor() is null when no cursor is set; the arrow stands in then, so the check
        // fails instead of dereferencing null.
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::WhatsThisCursor);
        click(c.clicked, c.button);
        // This holds for the right button too: it ends the mode, but the window is not asked and
        // nothing is shown.
        EXPECT_FALSE(HelpService::InContextHelp()) << "one click ends the mode";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Comparing whole vectors also proves that the window is asked once per click, not again
        // for the parent of the clicked widget.
        EXPECT_EQ(window.asked, c.asked ? std::vector<int>{c.asked} : std::vector<int>{});
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (*c.told) {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, c.told);
        } else {
            EXPECT_TRUE(prompts.boxes.empty());
        }
    }
    // Escape leaves the mode; the next click is an ordinary one.
    HelpService::BeginContextHelp(&form);
    // The key goes to a child and not to the form handed to BeginContextHelp, so the mode must
    // notice events of the widgets inside it as well.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(known, &escape);
    EXPECT_FALSE(HelpService::InContextHelp());
    window.asked.clear();
    click(known, Qt::LeftButton);
    EXPECT_TRUE(window.asked.empty());
    // The form belongs to the test and not to the window, which lets go of it before both leave
    // scope.
    window.Detach();
}

TEST_F(HelpAndPromptTest, PromptsGoToTheAnswerer) {
    // Answers are used up in order: the first box gets IDNO, the second IDYES, and the third finds
    // none left and gets IDOK.
    prompts.answers = {IDNO, IDYES};
    EXPECT_EQ(AfxMessageBox("Delete the view?", MB_YESNO | MB_ICONQUESTION), IDNO);
    CWnd wnd;
    EXPECT_EQ(wnd.MessageBox("Really?", "Confirm", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox("Done."), IDOK);
    ASSERT_EQ(prompts.boxes.size(), 3u);
    EXPECT_EQ(prompts.boxes[0].caption, "Veltrix");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(prompts.boxes[1].caption, "Confirm");

    MessageBeep(MB_OK);
    // The extra parentheses keep the preprocessor from splitting a braced list at its commas.
    EXPECT_EQ(prompts.beeps, (std::vector<UINT>{MB_OK}));

    {
        // Wait cursors nest by count. The depth goes 1, 2, 1, 0, and the answerer hears only of
        // the steps from 0 to 1 and back to 0.
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(PromptService::WaitCursorDepth(), 2);
        }
        EXPECT_EQ(PromptService::WaitCursorDepth(), 1);
    }
    EXPECT_EQ(PromptService::WaitCursorDepth(), 0);
    EXPECT_EQ(prompts.waitCursor, (std::vector<bool>{true, false}));  // shown once, removed once

    FileDialogRequest open;
    open.title = "Open Workspace";
    open.filter = "Workspaces (*.wsp)";
    // Without a file answer the request counts as cancelled, yet it is recorded, which is why two
    // requests are expected below.
    EXPECT_FALSE(PromptService::GetFileName(nullptr, open));
    prompts.fileAnswer = "/tmp/demo.wsp";
    EXPECT_TRUE(PromptService::GetFileName(nullptr, open));
    EXPECT_EQ(open.path, "/tmp/demo.wsp");
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Open Workspace");

    QFont font;
    // With no font answer set, the recorder still accepts a plain font request and hands back a
    // bold font.
    EXPECT_TRUE(PromptService::ChooseFont(nullptr, font));
    EXPECT_TRUE(font.bold());
}

// A box asked by a worker thread is shown on the GUI thread while the
// worker waits for the answer.
TEST_F(HelpAndPromptTest, BoxesAskedFromAWorkerAreShownOnTheGuiThread) {
    // Constructing it takes the place of the fixture's recorder. The thread list has no lock,
    // which works because both calls are expected on the GUI thread and the list is read after the
    // join.
    struct ThreadAnswerer : uitest::PromptRecorder {
        int MessageBox(const QELString& text, const QELString& caption, UINT type) override {
            threads.push_back(QThread::currentThread());
            return PromptRecorder::MessageBox(text, caption, type);
        }
        void MessageBeep(UINT type) override {
            threads.push_back(QThread::currentThread());
            PromptRecorder::MessageBeep(type);
        }
        std::vector<QThread*> threads;
    } answerer;
    answerer.answers = {IDRETRY};
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        MessageBeep(MB_ICONHAND);
        answer = PromptService::MessageBox(nullptr, "The server went away.", "Error", MB_RETRYCANCEL);
        done = true;
    });
    // The GUI thread must keep handling events here. Joining first would deadlock, with the worker
    // waiting for an answer that this thread has to give.
    EXPECT_TRUE(uitest::ProcessUntil([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(answer.load(), IDRETRY);
    ASSERT_EQ(answerer.threads.size(), 2u);
    EXPECT_EQ(answerer.threads[0], qApp->thread());
    EXPECT_EQ(answerer.threads[1], qApp->thread());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "The server went away.");
}

// A message naming a long unbroken value (a 300-character name) wraps inside
// the screen, and the operator reads the whole value.
TEST(PromptServiceTest, ABoxWithALongWordStaysOnTheScreen)
{
    uitest::EnsureApplication();
    // With no answerer a real QMessageBox is shown, whose size can be measured.
    PromptService::SetAnswerer(nullptr);
    // Four characters and 296 more make a name of 300 without a place to break.
    const std::string name = "SYSB" + std::string(296, 'X');
    const QELString text = "Could not rename MVS System SYSB to " + name + ".\n\nThe value was refused.";
    QRect shown;
    QString read;
    // MessageBox blocks until the box is closed, so the inspection is queued beforehand and runs
    // inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Geometry and text are read before done() closes the box. Zero-width spaces are taken out
        // because they merely offer places to wrap and are not part of the value.
        shown = box->frameGeometry();
        read = box->text().remove(QChar(0x200B));
        box->done(QMessageBox::Ok);
    });
    EXPECT_EQ(PromptService::MessageBox(nullptr, text, "Error", MB_OK | MB_ICONERROR), IDOK);
    // A default QRect is invalid, so this fails if the timer found no box.
    ASSERT_TRUE(shown.isValid()) << "no box was shown";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(shown.width(), screen.width()) << "the box is wider than the screen";
    EXPECT_EQ(read.toStdString(), text);
}

TEST(PromptServiceTest, TheFontDialogWithColourAnswersBothOnlyOnOK)
{
    uitest::EnsureApplication();
    uitest::PromptRecorder prompts;
    QFont font("Arial");
    COLORREF colour = RGB(0, 0, 128);
    // Until hasFontAnswer is set the recorder refuses, and a refusal must leave both the font and
    // the colour as the caller passed them.
    EXPECT_FALSE(PromptService::ChooseFontAndColor(nullptr, font, colour));
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(colour, RGB(0, 0, 128));
    prompts.hasFontAnswer = true;
    prompts.fontAnswer = QFont("Courier");
    prompts.colorAnswer = RGB(255, 0, 0);
    EXPECT_TRUE(PromptService::ChooseFontAndColor(nullptr, font, colour));
    EXPECT_EQ(font.family(), "Courier");
    EXPECT_EQ(colour, RGB(255, 0, 0));
    ASSERT_EQ(prompts.fontColorRequests.size(), 2u);
    EXPECT_EQ(prompts.fontColorRequests[0].second, RGB(0, 0, 128));  // the dialog starts from the caller's colour

    // An answerer that only knows fonts leaves the colour as it was.
    struct FontOnly : PromptAnswerer {
        int MessageBox(const QELString&, const QELString&, UINT) override { return IDOK; }
        bool ChooseFont(QFont& f) override
        {
            f.setItalic(true);
            return true;
        }
    } fontOnly;
    // The answerer is a local object held by pointer, so the recorder is put back before the test
    // ends. FontOnly has no answer for colour, so the request has to fall back on its ChooseFont.
    PromptService::SetAnswerer(&fontOnly);
    EXPECT_TRUE(PromptService::ChooseFontAndColor(nullptr, font, colour));
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(colour, RGB(255, 0, 0));
    PromptService::SetAnswerer(&prompts);
    EXPECT_EQ(PromptService::BasicColors().size(), 16u);
}

}  // namespace
