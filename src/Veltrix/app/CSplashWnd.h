#pragma once
// The picture shown in the middle of the screen while the console starts:
// borderless, on top, for one and a half seconds or until a key or a mouse
// button is pressed (that press is consumed). At most one exists; start-up
// shows it once.
#include "CWnd.h"

class CSplashWnd : public CWnd {
public:
    static void EnableSplashScreen(BOOL enable);
    static BOOL IsEnabled();
    // Shows the window when enabled and none is shown yet.
    static void ShowSplashScreen(CWnd* parent);
    // TRUE when the splash window took the event (a key or a button press
    // while it is shown); other events pass.
    static BOOL PreTranslateAppMessage(QEvent* event);
    static void HideSplashScreen();
    // The one splash window, or null.
    static CSplashWnd* Current();

    void OnTimer(UINT id) override;

protected:
    CSplashWnd() = default;
    ~CSplashWnd() override;
    BOOL Create(CWnd* parent);
    void PostNcDestroy() override;
};
