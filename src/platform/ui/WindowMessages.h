#pragma once
// Registered window messages and their delivery.
//
// RegisterWindowMessage gives one id per name for the whole process (names
// compare without regard to case). PostMessage may be called from any thread:
// the message travels through the Qt event queue and is handled on the GUI
// thread. A message may own a payload (a heap record whose address travels
// in wParam or lParam); the receiver takes it over when the message is
// handled, and the payload is freed when the target window is gone by then
// (or was never there). A window that no longer exists receives nothing.
// SendMessage calls the window's handler at once on the GUI thread; from
// another thread it waits until the GUI thread has handled it.
#include <functional>
#include <memory>

#include "QELString.h"
#include "UiDefs.h"

class CWnd;

UINT RegisterWindowMessage(const char* name);
// The name a registered message was made from; "" for any other number.
QELString RegisteredMessageName(UINT message);

using MessagePayloadDeleter = std::function<void()>;

// FALSE when the window does not exist (then a payload is freed at once).
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                 MessagePayloadDeleter freePayload = nullptr);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);

// Posts a message that owns a heap record: its address goes in wParam; the
// receiving handler takes it over (wraps it in a unique_ptr of the same type).
template <class T>
BOOL PostOwnedMessage(HWND hWnd, UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0) {
    T* raw = payload.release();
    return PostMessage(hWnd, message, reinterpret_cast<WPARAM>(raw), lParam, [raw] { delete raw; });
}

// Runs every message posted so far whose target still exists (GUI thread;
// tests and modal loops use it).
void PumpPostedMessages();

namespace window_handles {
// Gives a window its handle; the handle is valid until Release.
HWND Acquire(CWnd* wnd);
void Release(HWND hWnd);
// The window of a handle (GUI thread), or null.
CWnd* Lookup(HWND hWnd);
}  // namespace window_handles
