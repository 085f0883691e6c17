/*
 * Gives message names their numbers and windows their handles, and carries messages from any
 * thread to the window behind a handle. A posted message becomes a Qt event for one dispatcher
 * object on the application's thread, which looks the handle up again on delivery and calls the
 * window. A sent message calls the window directly on that thread, or blocks the caller while the
 * dispatcher runs the call. The name and handle tables are process-wide, each behind its own
 * mutex.
 */
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "CWnd.h"

namespace {

// Built on first use, as the tables below are, so a name can be registered from another file's
// static initialiser.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

struct MessageNames {
    std::unordered_map<std::string, UINT> byName;   // folded name -> id
    std::unordered_map<UINT, QELString> byId;
};

MessageNames& Names() {
    static MessageNames names;
    return names;
}

std::mutex& HandleMutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<HWND, CWnd*>& Handles() {
    static std::unordered_map<HWND, CWnd*> handles;
    return handles;
}

// Counts up only, so a handle kept after its window is gone finds no entry rather than a newer
// window.
std::atomic<HWND> g_nextHandle{0x10000};

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// One posted message. When it is destroyed without having been handed to its
// window (target gone, queue dropped at shut-down) it frees its payload.
class MessageEvent : public QEvent {
public:
    MessageEvent(HWND h, UINT msg, WPARAM w, LPARAM l, MessagePayloadDeleter del)
        : QEvent(kMessageEvent), hWnd(h), message(msg), wParam(w), lParam(l), freePayload(std::move(del)) {}
    ~MessageEvent() override {
        if (freePayload) freePayload();
    }
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    MessagePayloadDeleter freePayload;
};

std::atomic<class MessageDispatcher*> g_dispatcher{nullptr};

// Lives on the GUI thread and hands posted messages to their windows; it
// goes with the application object.
class MessageDispatcher : public QObject {
public:
    // Cleared so that Dispatcher() does not return a dead object; a later application object gets
    // a new one.
    ~MessageDispatcher() override { g_dispatcher = nullptr; }
    void customEvent(QEvent* e) override {
        if (e->type() != kMessageEvent) return;
        auto* m = static_cast<MessageEvent*>(e);
        CWnd* wnd = window_handles::Lookup(m->hWnd);
        if (!wnd) return;  // the event's destructor frees the payload
        // Drops the deleter without running it. If it stayed set, the event's destructor would
        // free the payload a second time after the handler took it.
        m->freePayload = nullptr;  // the handler owns it now
        wnd->SendMessage(m->message, m->wParam, m->lParam);
    }
};

MessageDispatcher* Dispatcher() {
    if (MessageDispatcher* d = g_dispatcher.load()) return d;
    static std::mutex creating;
    std::lock_guard<std::mutex> lock(creating);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    if (!g_dispatcher.load()) {
        auto* d = new MessageDispatcher;
        // The order matters: Qt refuses to move an object that has a parent, and a parent must
        // live in the same thread as its child.
        d->moveToThread(app->thread());
        d->setParent(app);
        g_dispatcher = d;
    }
    return g_dispatcher.load();
}

// False as well when there is no application object; SendMessage then finds no dispatcher and
// returns 0.
bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

UINT RegisterWindowMessage(const char* name) {
    if (!name || !*name) return 0;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    MessageNames& names = Names();
    std::string key = QELString(name).toLower();
    auto it = names.byName.find(key);
    if (it != names.byName.end()) return it->second;
    // Names are never removed, so the table's size is the next free offset: the first name gets
    // 0xC000, the third 0xC002. After 0xFFFF a new name gets 0, while known names still resolve.
    UINT id = kFirstRegisteredMessage + static_cast<UINT>(names.byName.size());
    if (id > 0xFFFF) return 0;
    names.byName.emplace(key, id);
    // Keeps the spelling of the first registration: "Abc" followed by "ABC" gives one id, whose
    // name stays "Abc".
    names.byId.emplace(id, name);
    return id;
}

QELString RegisteredMessageName(UINT message) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Names().byId.find(message);
    return it == Names().byId.end() ? QELString() : it->second;
}

// The payload is given up by the call whatever it returns, so the caller must not touch it
// afterwards. TRUE means queued, not handled: the window may still go before delivery.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, MessagePayloadDeleter freePayload) {
    MessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher || !IsWindow(hWnd)) {
        if (freePayload) freePayload();
        return FALSE;
    }
    QCoreApplication::postEvent(dispatcher, new MessageEvent(hWnd, message, wParam, lParam, std::move(freePayload)));
    return TRUE;
}

// On the GUI thread this overtakes messages still waiting in the queue. From another thread the
// caller must hold nothing the GUI thread may wait for, or both block for good.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnGuiThread()) {
        CWnd* wnd = window_handles::Lookup(hWnd);
        return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
    }
    MessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher || !IsWindow(hWnd)) return 0;
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        dispatcher,
        [=] {
            // Looked up anew, since the window may have gone between the check above and this
            // call's turn on the GUI thread.
            CWnd* wnd = window_handles::Lookup(hWnd);
            return wnd ? wnd->SendMessage(message, wParam, lParam) : LRESULT(0);
        },
        Qt::BlockingQueuedConnection, &result);
    return result;
}

BOOL IsWindow(HWND hWnd) {
    std::lock_guard<std::mutex> lock(HandleMutex());
    return Handles().count(hWnd) ? TRUE : FALSE;
}

void PumpPostedMessages() {
    // Restricted to posted messages: calls that other threads make through SendMessage are a
    // different event type and wait for the normal event loop.
    if (MessageDispatcher* dispatcher = Dispatcher())
        QCoreApplication::sendPostedEvents(dispatcher, kMessageEvent);
}

namespace window_handles {

HWND Acquire(CWnd* wnd) {
    Dispatcher();  // made on the GUI thread with the first window
    HWND h = g_nextHandle++;
    std::lock_guard<std::mutex> lock(HandleMutex());
    Handles().emplace(h, wnd);
    return h;
}

// Messages still queued for the handle are dropped on delivery and their payloads freed.
void Release(HWND hWnd) {
    std::lock_guard<std::mutex> lock(HandleMutex());
    Handles().erase(hWnd);
}

// The lock ends before the window is called, so a handler may itself create or release windows
// without deadlock.
CWnd* Lookup(HWND hWnd) {
    std::lock_guard<std::mutex> lock(HandleMutex());
    auto it = Handles().find(hWnd);
    return it == Handles().end() ? nullptr : it->second;
}

}  // namespace window_handles
