#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QApplication>

#include <atomic>
#include <thread>

#include "CWnd.h"
#include "HelpTopics.h"
#include "PromptService.h"
#include "support/UiTestSupport.h"

namespace {

class HelpAndPromptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

const tagHELPTOPIC_ENTRY kEntries[] = {{2135, 4552}, {2138, 4553}, {0, 0}};

TEST_F(HelpAndPromptTest, HelpTopicsOpenTheirPagesAndMissingHelpIsQuiet) {
    EXPECT_EQ(HelpTopicFor(kEntries, 2138), 4553u);
    EXPECT_EQ(HelpTopicFor(kEntries, 9999), 0u);
    EXPECT_EQ(HelpTopicFor(nullptr, 2135), 0u);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELTRIX_HELP_DIR", dir.path().toUtf8());
    QDir(dir.path()).mkpath("veltrix");
    QFile page(dir.path() + "/veltrix/4552.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html>topic</html>");
    page.close();

    QLineEdit withPage, withoutPage, unmapped;
    CWnd::SetControlId(&withPage, 2135);
    CWnd::SetControlId(&withoutPage, 2138);
    CWnd::SetControlId(&unmapped, 77);
    const auto entries = reinterpret_cast<std::uintptr_t>(kEntries);

    EXPECT_TRUE(WinHelp(&withPage, "veltrix.hlp", HELP_WM_HELP, entries));
    ASSERT_EQ(prompts.urls.size(), 1u);
    EXPECT_EQ(prompts.urls[0], (dir.path() + "/veltrix/4552.html").toStdString());

    // A topic whose page is missing, a control without topic, a help file
    // without folder: nothing opens, nothing fails loudly.
    EXPECT_FALSE(WinHelp(&withoutPage, "veltrix.hlp", HELP_CONTEXTMENU, entries));
    EXPECT_FALSE(WinHelp(&unmapped, "veltrix.hlp", HELP_WM_HELP, entries));
    EXPECT_FALSE(WinHelp(&withPage, "other.hlp", HELP_WM_HELP, entries));
    EXPECT_FALSE(WinHelp(nullptr, nullptr, HELP_WM_HELP, 0));
    EXPECT_EQ(prompts.urls.size(), 1u);

    ASSERT_EQ(prompts.helps.size(), 5u);
    EXPECT_EQ(prompts.helps[1].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(prompts.helps[1].ctrlId, 2138);
    EXPECT_EQ(prompts.helps[1].topic, 4553u);
    EXPECT_EQ(prompts.helps[2].topic, 0u);

    // The contents page by HELP_FINDER, a topic by HELP_CONTEXT.
    QFile index(dir.path() + "/veltrix/index.html");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    EXPECT_TRUE(WinHelp(nullptr, "veltrix.hlp", HELP_FINDER, 0));
    EXPECT_TRUE(WinHelp(nullptr, "veltrix.hlp", HELP_CONTEXT, 4552));
    qunsetenv("VELTRIX_HELP_DIR");
}

TEST_F(HelpAndPromptTest, PromptsGoToTheAnswerer) {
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
    EXPECT_EQ(prompts.beeps, (std::vector<UINT>{MB_OK}));

    {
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
    EXPECT_FALSE(PromptService::GetFileName(nullptr, open));
    prompts.fileAnswer = "/tmp/demo.wsp";
    EXPECT_TRUE(PromptService::GetFileName(nullptr, open));
    EXPECT_EQ(open.path, "/tmp/demo.wsp");
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Open Workspace");

    QFont font;
    EXPECT_TRUE(PromptService::ChooseFont(nullptr, font));
    EXPECT_TRUE(font.bold());
}

// A box asked by a worker thread is shown on the GUI thread while the
// worker waits for the answer.
TEST_F(HelpAndPromptTest, BoxesAskedFromAWorkerAreShownOnTheGuiThread) {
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
    EXPECT_TRUE(uitest::ProcessUntil([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(answer.load(), IDRETRY);
    ASSERT_EQ(answerer.threads.size(), 2u);
    EXPECT_EQ(answerer.threads[0], qApp->thread());
    EXPECT_EQ(answerer.threads[1], qApp->thread());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "The server went away.");
}

TEST(PromptServiceTest, TheFontDialogWithColourAnswersBothOnlyOnOK)
{
    uitest::EnsureApplication();
    uitest::PromptRecorder prompts;
    QFont font("Arial");
    COLORREF colour = RGB(0, 0, 128);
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
    PromptService::SetAnswerer(&fontOnly);
    EXPECT_TRUE(PromptService::ChooseFontAndColor(nullptr, font, colour));
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(colour, RGB(255, 0, 0));
    PromptService::SetAnswerer(&prompts);
    EXPECT_EQ(PromptService::BasicColors().size(), 16u);
}

}  // namespace
