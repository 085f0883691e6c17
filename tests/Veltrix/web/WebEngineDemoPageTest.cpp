// The web view with the console's own browser control on the real browser
// engine, under a virtual display: the demo page of data/web, served by a
// small loopback server of the test, loads and shows the object's name; the
// page does not follow an address that is not http or https. A picture of
// the view goes to the screenshots.
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>

#include "CDocument.h"
#include "CMultiDocTemplate.h"
#include "CWebView.h"
#include "WebEngineBrowser.h"
#include "../ViewTestSupport.h"

namespace {

// Answers every request with the demo page.
class PageServer {
public:
    PageServer()
    {
        QFile file(QString(VELTRIX_SOURCE_DIR) + "/data/web/demo.html");
        if (file.open(QIODevice::ReadOnly)) m_page = file.readAll();
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url(const QString& query) const
    {
        return QString("http://127.0.0.1:%1/demo.html%2").arg(m_server.serverPort()).arg(query);
    }
    bool HasPage() const { return !m_page.isEmpty(); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_page;
};

class WebEngineDemoPageTest : public viewtest::ConsoleFixture {
protected:
    static void SetUpTestSuite()
    {
        WebEngineBrowser::PrepareProcess();
        ConsoleFixture::SetUpTestSuite();
        WebEngineBrowser::Install();
    }
    QString Evaluate(QWebEnginePage* page, const QString& script)
    {
        QString answer;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant& v) {
            answer = v.toString();
            done = true;
        });
        uitest::ProcessUntil([&] { return done; }, 10000);
        return answer;
    }
};

TEST_F(WebEngineDemoPageTest, TheEngineLoadsTheDemoPage)
{
    PageServer server;
    ASSERT_TRUE(server.HasPage());
    viewtest::ConsoleModel model(*app->GetModel());
    ASSERT_TRUE(model.ready());
    QELLOBObj* sysa = model.Make("MVSS", 7, "SYSA");
    app->SetPendingViewSource(server.Url("?name=SYSA").toStdString(), true);
    ASSERT_TRUE(app->OpenViewByObjID(kViewWeb, sysa->objID()));
    auto* view = dynamic_cast<CWebView*>(app->GetViewTemplate(kViewWeb)->GetDocuments().front()->GetViews().front());
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    auto* browser = dynamic_cast<WebEngineBrowser*>(view->GetControl().GetWidget());
    ASSERT_NE(browser, nullptr);

    bool loaded = false, ok = false;
    QObject::connect(browser, &QWebEngineView::loadFinished, [&](bool success) {
        loaded = true;
        ok = success;
    });
    ASSERT_TRUE(uitest::ProcessUntil([&] { return loaded; }, 60000));
    EXPECT_TRUE(ok);
    EXPECT_GE(server.requests, 1);
    EXPECT_EQ(browser->title(), "Veltrix demo page");
    EXPECT_EQ(Evaluate(browser->page(), "document.getElementById('object').textContent"), "SYSA");
    // The title keeps no query.
    EXPECT_EQ(view->GetWindowText(), server.Url("").toStdString());

    // Let the page paint, then keep a picture of the main frame.
    uitest::ProcessUntil([] { return false; }, 1500);
    uitest::SaveScreenshot(frame.GetWidget(), "web-view-demo-page");

    // A link to a local file is not followed.
    const QUrl before = browser->url();
    Evaluate(browser->page(), "window.location.href = 'file:///etc/hostname'; 'asked'");
    uitest::ProcessUntil([] { return false; }, 1000);
    EXPECT_EQ(browser->url(), before);
}

}  // namespace
