#pragma once
// The console's browser control: the browser engine's view, registered as
// "Shell.Explorer" for the web view. Its page follows http and https
// addresses only, opens no windows of its own, and reads and writes no
// cache when asked not to.
#include <QWebEngineView>

#include "IWebBrowser.h"

class QWebEngineProfile;

class WebEngineBrowser : public QWebEngineView, public IWebBrowser {
public:
    explicit WebEngineBrowser(QWidget* parent);
    ~WebEngineBrowser() override;

    void Navigate(const QELString& url, long flags) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh() override;
    void GoHome() override;

    // Registers the control with the control host and allows it.
    static void Install();
    // Before the QApplication is made: the engine's process settings; when
    // the console runs as root, where the engine's sandbox cannot run, the
    // sandbox is switched off for this process's engine.
    static void PrepareProcess();

private:
    QWebEngineProfile* m_profile;
    QELString m_firstUrl;
};
