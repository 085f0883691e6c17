/*
 * Shows web pages in a Qt WebEngine view that has its own in-memory profile and follows only http
 * and https addresses. Navigate checks an address before loading it, and WebPage checks the
 * navigations that the page itself asks for. Install registers the view under the browser program
 * id, so that ControlHost can make it.
 */
#include "WebEngineBrowser.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <unistd.h>

#include "CActiveXCtl.h"
#include "CVeltrixApp.h"
#include "CWebView.h"
#include "ControlHost.h"

namespace {

// A page that goes to http and https addresses only: a link or a script
// that leads anywhere else (file:, data:, javascript: ...) is refused.
class WebPage final : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const bool web = WebHome::IsWebAddress(url.toString().toStdString());
        if (!web) CVeltrixApp::Log(3, __LINE__, "WebEngineBrowser: not an http or https address; refused.");
        return web;
    }
    // No view is offered for a new window, so pages cannot open any.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

}  // namespace

WebEngineBrowser::WebEngineBrowser(QWidget* parent) : QWebEngineView(parent), m_profile(new QWebEngineProfile(this))
{
    // An off-the-record profile of its own: nothing of the pages stays on disk.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    setPage(new WebPage(m_profile, this));
}

WebEngineBrowser::~WebEngineBrowser()
{
    // The page goes before its profile.
    QWebEnginePage* p = page();
    setPage(nullptr);
    delete p;
    // A profile must outlive the pages that use it; deleting both by hand fixes that order instead
    // of leaving it to Qt's clean-up of child objects.
    delete m_profile;
}

void WebEngineBrowser::Navigate(const QELString& url, long flags)
{
    if (!WebHome::IsWebAddress(url)) return;
    // Only the first accepted address is kept; GoHome derives the home page from it.
    if (m_firstUrl.empty()) m_firstUrl = url;
    // Either flag turns the cache off for the whole profile, and it stays off for later calls
    // without flags.
    if (flags & (navNoReadFromCache | navNoWriteToCache)) m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    load(QUrl(QString::fromStdString(url)));
}

void WebEngineBrowser::GoBack() { back(); }
void WebEngineBrowser::GoForward() { forward(); }
void WebEngineBrowser::Stop() { stop(); }
void WebEngineBrowser::Refresh() { reload(); }

void WebEngineBrowser::GoHome()
{
    const QELString home = WebHome::Url(m_firstUrl);
    if (!home.empty()) load(QUrl(QString::fromStdString(home)));
}

void WebEngineBrowser::Install()
{
    ControlHost::Register(CWebView::kBrowserProgID, [](QWidget* parent) { return new WebEngineBrowser(parent); });
    CActiveXCtl::AllowBuiltIn(CWebView::kBrowserProgID);
}

// Must run before the application object is made, because Qt takes the shared OpenGL context
// attribute, which WebEngine needs, only until then.
void WebEngineBrowser::PrepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
