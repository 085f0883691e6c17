#pragma once
// What the web view asks of its browser control (the control registered as
// "Shell.Explorer"): the control's widget implements this interface beside
// QWidget, and the view finds it there. The console's own control wraps the
// browser engine (src/Veltrix/web); a control that does not implement it
// leaves the view's buttons without effect.
#include "QELString.h"

class IWebBrowser {
public:
    // Navigate flags.
    enum : long { navNoHistory = 0x2, navNoReadFromCache = 0x4, navNoWriteToCache = 0x8 };

    virtual ~IWebBrowser() = default;
    virtual void Navigate(const QELString& url, long flags) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // To the home page: the "HomePage" setting (WebHome), else the first
    // page the control was asked for.
    virtual void GoHome() = 0;
};

namespace WebHome {
// The home page: the user's "HomePage" value under the console's "Web" key
// when it is an http or https address, else firstUrl.
QELString Url(const QELString& firstUrl);
// Whether the text is an http or https address (the scheme in any case).
bool IsWebAddress(const QELString& url);
}  // namespace WebHome
