/*
 * Checks how window messages travel between threads and what becomes of them when the window goes
 * away. RecordingWindow logs each message with the thread that handles it and passes it on to
 * CWnd, while Payload counts its own deletions to show who frees it. Worker threads post or send,
 * and the GUI thread has to run its event loop before posted messages arrive.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <set>
#include <thread>

#include "CWnd.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

namespace {

class WindowMessagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
};

// A window that owns its widget and records the messages it gets.
struct RecordingWindow : CWnd {
    RecordingWindow() { Attach(new QWidget, true); }
    struct Got {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        QThread* thread;
    };
    std::vector<Got> got;
    // Recorded before the base class is called, so a message is logged whether or not a handler
    // added with AddMessageHandler answers it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        got.push_back({message, wParam, lParam, QThread::currentThread()});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A payload that counts its deletions.
struct Payload {
    explicit Payload(std::atomic<int>* deleted) : deleted(deleted) {}
    ~Payload() { ++*deleted; }
    // Points to a counter that has to outlive the payload; it is atomic because a payload may be
    // freed on another thread than the one reading it.
    std::atomic<int>* deleted;
    int value = 42;
};

TEST_F(WindowMessagesTest, OneIdPerNameForTheWholeProcess) {
    UINT a = RegisterWindowMessage("WM_QEL_TEST_ALPHA");
    UINT b = RegisterWindowMessage("WM_QEL_TEST_BETA");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, RegisterWindowMessage("WM_QEL_TEST_ALPHA"));
    EXPECT_EQ(a, RegisterWindowMessage("wm_qel_test_alpha"));  // names ignore case
    EXPECT_EQ(RegisteredMessageName(a), "WM_QEL_TEST_ALPHA");
    EXPECT_EQ(RegisterWindowMessage(""), 0u);

    // Threads racing on new names all get the same id per name.
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own element and nothing moves while
    // they run.
    std::vector<UINT> ids(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&ids, i] { ids[i] = RegisterWindowMessage("WM_QEL_TEST_RACE"); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), 1u);
}

TEST_F(WindowMessagesTest, PostFromWorkerArrivesOnGuiThread) {
    const UINT msg = RegisterWindowMessage("WM_QEL_TEST_PROGRESS");
    RecordingWindow wnd;
    HWND h = wnd.GetSafeHwnd();
    std::atomic<int> deleted{0};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostMessage(h, msg, static_cast<WPARAM>(i), -i));
        EXPECT_TRUE(PostOwnedMessage(h, msg, std::make_unique<Payload>(&deleted), 99));
    });
    // The worker is finished before events are processed, so the empty log below proves that
    // posting by itself runs no handler.
    worker.join();
    EXPECT_TRUE(wnd.got.empty()) << "a post must not be handled on the posting thread";
    ASSERT_TRUE(uitest::ProcessUntil([&] { return wnd.got.size() == 4; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wnd.got[i].message, msg);
        EXPECT_EQ(wnd.got[i].wParam, static_cast<WPARAM>(i));  // in posting order
        EXPECT_EQ(wnd.got[i].lParam, -i);
        EXPECT_EQ(wnd.got[i].thread, qApp->thread());
    }
    // The handler took the payload over: nothing was freed behind its back.
    EXPECT_EQ(deleted.load(), 0);
    // The message carried the raw pointer in wParam. Once it is delivered the receiver owns it, so
    // the test has to take it into a unique_ptr or it would leak.
    std::unique_ptr<Payload> taken(reinterpret_cast<Payload*>(wnd.got[3].wParam));
    EXPECT_EQ(taken->value, 42);
    taken.reset();
    EXPECT_EQ(deleted.load(), 1);
}

TEST_F(WindowMessagesTest, DestroyedWindowGetsNothingAndPayloadIsFreed) {
    const UINT msg = RegisterWindowMessage("WM_QEL_TEST_GONE");
    std::atomic<int> deleted{0};
    auto wnd = std::make_unique<RecordingWindow>();
    HWND h = wnd->GetSafeHwnd();
    std::thread worker([&] {
        EXPECT_TRUE(PostOwnedMessage(h, msg, std::make_unique<Payload>(&deleted)));
        EXPECT_TRUE(PostMessage(h, msg, 1, 2));
    });
    worker.join();
    // DestroyWindow ends the window but not the C++ object, which `wnd` still owns, so its log can
    // be read afterwards.
    RecordingWindow* raw = wnd.get();
    wnd->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    uitest::ProcessEvents();
    // Drops what was queued for the dead handle: no handler runs, but the owned payload has to be
    // deleted, bringing the count to 1.
    PumpPostedMessages();
    EXPECT_TRUE(raw->got.empty());
    EXPECT_EQ(deleted.load(), 1);

    // Posting to a window that is already gone fails and frees the payload at once.
    EXPECT_FALSE(PostOwnedMessage(h, msg, std::make_unique<Payload>(&deleted)));
    EXPECT_EQ(deleted.load(), 2);
    EXPECT_EQ(SendMessage(h, msg, 0, 0), 0);
}

TEST_F(WindowMessagesTest, WidgetDeletedFromOutsideInvalidatesHandle) {
    const UINT msg = RegisterWindowMessage("WM_QEL_TEST_PARENTGONE");
    auto* parent = new QWidget;
    auto* child = new QWidget(parent);
    CWnd wnd;
    // The parent widget owns the child here, so the CWnd must notice a deletion it did not start
    // and drop its widget pointer.
    ASSERT_TRUE(wnd.SubclassWindow(child));
    HWND h = wnd.GetSafeHwnd();
    std::atomic<int> deleted{0};
    EXPECT_TRUE(PostOwnedMessage(h, msg, std::make_unique<Payload>(&deleted)));
    delete parent;  // takes the child with it
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(wnd.GetWidget(), nullptr);
    PumpPostedMessages();
    EXPECT_EQ(deleted.load(), 1);
}

TEST_F(WindowMessagesTest, SendFromWorkerWaitsForGuiThreadAnswer) {
    const UINT msg = RegisterWindowMessage("WM_QEL_TEST_ASK");
    RecordingWindow wnd;
    wnd.AddMessageHandler(msg, [](WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; });
    HWND h = wnd.GetSafeHwnd();
    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] { answer = SendMessage(h, msg, 40, 2); });
    // The worker blocks in SendMessage until this thread handles the message. Joining before the
    // events are processed would deadlock, so the loop runs until -1 has been replaced by the
    // answer.
    ASSERT_TRUE(uitest::ProcessUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    ASSERT_EQ(wnd.got.size(), 1u);
    EXPECT_EQ(wnd.got[0].thread, qApp->thread());
    // On the GUI thread the handler runs at once.
    EXPECT_EQ(SendMessage(h, msg, 1, 1), 2);
}

}  // namespace
