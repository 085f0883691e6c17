// The web view with a stand-in browser control that records what the view
// asks of it: the address it opens (http and https only), the band of
// buttons, the workspace stream "CWebView" and its limits, and an address
// built from the object's attributes kept out of the title and workspace.
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "CDocument.h"
#include "CMultiDocTemplate.h"
#include "CActiveXView.h"
#include "CWebView.h"
#include "DemoViewControl.h"
#include "DynamicMenuItem.h"
#include "ControlHost.h"
#include "IWebBrowser.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "subStorage.h"
#include "subStream.h"
#include "HostedViewFixture.h"

namespace {

using viewtest::Held;
using viewtest::StreamBytes;
using viewtest::WriteStream;

// Records each call as a line of text.
class RecordingBrowser : public QWidget, public IWebBrowser {
public:
    explicit RecordingBrowser(QWidget* parent) : QWidget(parent) {}
    // One list serves all recorders, because the view creates its own control and the test never
    // holds that instance. It outlives the views and the single tests, so it is cleared before an
    // exact comparison.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    void Navigate(const QELString& url, long flags) override
    {
        Calls().push_back("Navigate " + url + " " + std::to_string(flags));
    }
    void GoBack() override { Calls().push_back("GoBack"); }
    void GoForward() override { Calls().push_back("GoForward"); }
    void Stop() override { Calls().push_back("Stop"); }
    void Refresh() override { Calls().push_back("Refresh"); }
    void GoHome() override { Calls().push_back("GoHome"); }
};

// Puts the factory of the recorder under the id the view asks for. It must run before a view
// opens, and may run again later to replace what a test has registered under the same id.
void RegisterRecorder()
{
    ControlHost::Register(CWebView::kBrowserProgID, [](QWidget* parent) { return new RecordingBrowser(parent); });
    CActiveXCtl::AllowBuiltIn(CWebView::kBrowserProgID);
}

// Builds a counted text as the workspace stream holds it: four length bytes, lowest first, then
// the bytes. The length is passed separately so that a test can make it disagree with the bytes,
// and no terminator is added: Counted(14, url) starts 0E 00 00 00 and the caller appends the zero
// that the 14 includes.
std::vector<uint8_t> Counted(uint32_t length, const std::string& bytes)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (8 * i)));
    b.insert(b.end(), bytes.begin(), bytes.end());
    return b;
}

// Searches byte by byte, so zeros within a stream do not end the search as they would with a C
// string.
bool Contains(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class WebViewTest : public viewtest::HostedViewFixture {
protected:
    void SetUp() override
    {
        HostedViewFixture::SetUp();
        RegisterRecorder();
        // The list is static, so calls left by an earlier test in the same process would otherwise
        // be compared here.
        RecordingBrowser::Calls().clear();
    }
    void TearDown() override
    {
        HostedViewFixture::TearDown();
        // ButtonsDoNothingWithoutAControl leaves a null factory under the browser's id;
        // registering again keeps that from reaching whatever runs next.
        RegisterRecorder();
    }
    // A web view of SYSA opened with the text the application hands over.
    CWebView* Open(const QELString& source, bool builtFromObject = false)
    {
        // The source has to be set before the view is opened, since the view takes it while
        // opening and leaves the pending source empty.
        app->SetPendingViewSource(source, builtFromObject);
        if (!app->OpenViewByObjID(kViewWeb, sysa->objID())) return nullptr;
        return Newest();
    }
    // Hides the fixture's template of the same name, hence the qualified call inside. The frame
    // gets a fixed size and waiting events are handled before the view is returned, so callers can
    // look at a finished layout. Null is passed on when no web view is there.
    CWebView* Newest()
    {
        auto* view = HostedViewFixture::Newest<CWebView>(kViewWeb);
        if (view) view->GetParentFrame()->MoveWindow(10, 10, 600, 400);
        uitest::ProcessEvents();
        return view;
    }
    QPushButton* Button(CWebView* view, UINT id) { return view->GetDlgItemAs<QPushButton>(static_cast<int>(id)); }

};

TEST_F(WebViewTest, OpensTheHandedOverAddressBelowTheButtonBand)
{
    CWebView* view = Open("https://example.net/status");
    ASSERT_NE(view, nullptr);
    // The whole list is compared, so a second navigation during opening would fail here too.
    EXPECT_EQ(RecordingBrowser::Calls(), std::vector<std::string>{"Navigate https://example.net/status 12"});
    EXPECT_EQ(view->GetURL(), "https://example.net/status");
    EXPECT_EQ(view->GetWindowText(), "https://example.net/status");
    // The view was opened by SYSA's id, yet it holds no current object.
    EXPECT_EQ(view->GetCurObj(), nullptr);
    // The view took the source: a later view does not start from it.
    EXPECT_EQ(app->GetPendingViewSource(), "");

    // Five 40-pixel buttons in a row from (5, 5), 45 pixels apart.
    const UINT order[] = {CWebView::IDC_WEB_BACK, CWebView::IDC_WEB_FORWARD, CWebView::IDC_WEB_STOP,
                          CWebView::IDC_WEB_REFRESH, CWebView::IDC_WEB_HOME};
    // Button i starts at x = 5 + 45 * i, so the last one, Home, starts at 185 and a gap of 5
    // pixels separates neighbours. The array gives the order from left to right.
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = Button(view, order[i]);
        ASSERT_NE(b, nullptr) << order[i];
        EXPECT_EQ(b->geometry(), QRect(5 + 45 * i, 5, 40, 40)) << order[i];
        EXPECT_FALSE(b->icon().isNull()) << order[i];
    }
    // After resizing, the browser has everything but the band.
    view->GetParentFrame()->MoveWindow(0, 0, 700, 500);
    // Geometry is read only after the waiting events are handled, as a resize may reach the child
    // widgets through the queue.
    uitest::ProcessEvents();
    QWidget* browser = view->GetControl().GetWidget();
    ASSERT_NE(browser, nullptr);
    // The expected size comes from the view's own rectangle and not from 700 x 500, which is the
    // size of the frame around it.
    const QRect client = view->GetWidget()->rect();
    EXPECT_EQ(browser->geometry(), QRect(0, CWebView::kBandHeight, client.width(), client.height() - CWebView::kBandHeight));
}

TEST_F(WebViewTest, ButtonsCallTheBrowserAndNameThemselves)
{
    CWebView* view = Open("http://example.net/");
    ASSERT_NE(view, nullptr);
    RecordingBrowser::Calls().clear();
    const struct {
        UINT id;
        const char* call;
        const char* tip;
    } rows[] = {{CWebView::IDC_WEB_BACK, "GoBack", "Back"},       {CWebView::IDC_WEB_FORWARD, "GoForward", "Forward"},
                {CWebView::IDC_WEB_STOP, "Stop", "Stop"},         {CWebView::IDC_WEB_REFRESH, "Refresh", "Refresh"},
                {CWebView::IDC_WEB_HOME, "GoHome", "Home"}};
    for (const auto& row : rows) {
        // Clearing for each row lets the click be compared with exactly one call; this also drops
        // the navigation made on opening.
        RecordingBrowser::Calls().clear();
        ASSERT_NE(Button(view, row.id), nullptr);
        Button(view, row.id)->click();
        EXPECT_EQ(RecordingBrowser::Calls(), std::vector<std::string>{row.call}) << row.id;
        QELString tip;
        EXPECT_TRUE(view->OnToolTipText(static_cast<int>(row.id), tip));
        EXPECT_EQ(tip, row.tip);
    }
    QELString tip;
    // An id the view has no tip for is answered with false, which tells the caller that the text
    // was not filled in.
    EXPECT_FALSE(view->OnToolTipText(1, tip));
}

TEST_F(WebViewTest, ButtonsDoNothingWithoutAControl)
{
    // No control answers the browser's id: its creation fails once, with a message.
    ControlHost::Register(CWebView::kBrowserProgID, nullptr);
    // The view itself still opens and only the control inside it is missing, so Open gives a view
    // whose Browser() is null.
    CWebView* view = Open("https://example.net/");
    ASSERT_NE(view, nullptr);
    // An assertion that ends the test, because the next lines index the first box.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not create control with id \"Shell.Explorer\"");
    EXPECT_EQ(prompts.boxes[0].caption, "ActiveX Control Creation Error");
    EXPECT_EQ(view->Browser(), nullptr);
    for (UINT id : {CWebView::IDC_WEB_BACK, CWebView::IDC_WEB_FORWARD, CWebView::IDC_WEB_STOP,
                    CWebView::IDC_WEB_REFRESH, CWebView::IDC_WEB_HOME})
        Button(view, id)->click();
    EXPECT_TRUE(RecordingBrowser::Calls().empty());
    // Drawing again never retries.
    const QRect r(0, 0, 100, 100);
    // A second attempt would fail again and add another message, so a count that stays at one
    // shows that none was made.
    view->LoadControlState(&r);
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    // The row with leading blanks shows that an address is not trimmed before its scheme is
    // tested. The last two show that the scheme is compared without regard to case, and that the
    // browser gets the address in the spelling it was given.
    const struct {
        const char* url;
        bool opened;
    } rows[] = {{"file:///etc/passwd", false},
                {"javascript:alert(document.cookie)", false},
                {"data:text/html,<script>alert(1)</script>", false},
                {"ftp://example.net/file", false},
                {"  https://example.net/", false},
                {"HTTPS://EXAMPLE.NET/", true},
                {"Http://example.net/a", true}};
    for (const auto& row : rows) {
        RecordingBrowser::Calls().clear();
        prompts.boxes.clear();
        CWebView* view = Open(row.url);
        ASSERT_NE(view, nullptr) << row.url;
        if (row.opened) {
            EXPECT_EQ(RecordingBrowser::Calls(), std::vector<std::string>{"Navigate " + std::string(row.url) + " 12"});
            EXPECT_TRUE(prompts.boxes.empty()) << row.url;
        } else {
            // A refused address still leaves an open view; the refusal shows as one message and no
            // call to the browser.
            EXPECT_TRUE(RecordingBrowser::Calls().empty()) << row.url;
            ASSERT_EQ(prompts.boxes.size(), 1u) << row.url;
            EXPECT_NE(prompts.boxes[0].text.find("http and https addresses only"), QELString::npos);
        }
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(WebViewTest, WorkspaceStreamHoldsTheAddressAndReopensIt)
{
    const std::string url = "https://a.bc/";
    // The 14 and 18 below rest on this length.
    ASSERT_EQ(url.size(), 13u);
    CWebView* view = Open(url);
    ASSERT_NE(view, nullptr);
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    // The stored length counts the terminator: 13 characters and a zero make 14, and with the four
    // length bytes the stream is 18 bytes long.
    std::vector<uint8_t> expected = Counted(14, url);
    expected.push_back(0);
    EXPECT_EQ(StreamBytes(storage.get(), "CWebView"), expected);
    EXPECT_EQ(StreamBytes(storage.get(), "CWebView").size(), 18u);
    // The first view is closed so that Newest can only find the one opened from the storage.
    app->CloseAllDocuments(TRUE);
    uitest::ProcessEvents();

    RecordingBrowser::Calls().clear();
    // No pending source is set here, so the reopened view has to get its address from the stream.
    ASSERT_TRUE(app->OpenViewFromStorage(storage.get()));
    CWebView* reopened = Newest();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetURL(), url);
    EXPECT_EQ(RecordingBrowser::Calls(), std::vector<std::string>{"Navigate " + url + " 12"});
}

TEST_F(WebViewTest, MalformedWorkspaceAddressesAreRefused)
{
    CWebView* view = Open("https://example.net/kept");
    ASSERT_NE(view, nullptr);
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    // A good workspace is stored first, so that the "CWebView" stream is the only part changed in
    // each row and a refusal can be put down to it.
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    // Each row breaks one rule. Length 5 fits "https" but the last byte is not zero; the 6-byte
    // text ends in a zero but has another at index 2; 100 is announced where 10 bytes follow; two
    // bytes cannot hold a four-byte length. The texts with zeros are given their size, since a
    // std::string made from a bare literal stops at the first zero.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"no terminator", Counted(5, "https")},
        {"a zero inside", Counted(6, std::string("ht\0ps\0", 6))},
        {"length zero", Counted(0, "")},
        {"longer than the stream", Counted(100, std::string("http://x/\0", 10))},
        {"longer than any address", Counted(0xFFFFFFFFu, std::string("http://x/\0", 10))},
        {"no length", {0x01, 0x00}},
    };
    for (const auto& row : rows) {
        WriteStream(storage.get(), "CWebView", row.bytes);
        EXPECT_FALSE(view->RestoreWorkspace(storage.get())) << row.what;
        // A refused stream must leave the address as it was, not emptied or half replaced.
        EXPECT_EQ(view->GetURL(), "https://example.net/kept") << row.what;
    }
    // A good stream is taken.
    std::vector<uint8_t> good = Counted(10, "http://x/");
    // Nine characters and this zero make the 10 announced. Taking this stream also shows that the
    // refusals before it did not spoil the view for a later restore.
    good.push_back(0);
    WriteStream(storage.get(), "CWebView", good);
    EXPECT_TRUE(view->RestoreWorkspace(storage.get()));
    EXPECT_EQ(view->GetURL(), "http://x/");
}

TEST_F(WebViewTest, AnAddressBuiltFromTheObjectKeepsItsQueryOutOfTitleAndWorkspace)
{
    // Both rows open the same address and differ only in the flag. With it set, everything from
    // the "?" on is dropped from what is kept, the "#top" included; without it the address is kept
    // whole.
    const struct {
        bool built;
        const char* kept;
    } rows[] = {{true, "https://example.net/objects"}, {false, "https://example.net/objects?name=SYSA&id=7#top"}};
    for (const auto& row : rows) {
        RecordingBrowser::Calls().clear();
        CWebView* view = Open("https://example.net/objects?name=SYSA&id=7#top", row.built);
        ASSERT_NE(view, nullptr);
        // The browser gets the whole address.
        EXPECT_EQ(RecordingBrowser::Calls(),
                  std::vector<std::string>{"Navigate https://example.net/objects?name=SYSA&id=7#top 12"});
        EXPECT_EQ(view->GetWindowText(), row.kept);
        // Each row has a storage of its own, so the second cannot be read against streams the
        // first has written.
        Held<IStorage> storage(subStorage(ws.root(), row.built ? "001" : "002", 1));
        ASSERT_TRUE(view->StoreWorkspace(storage.get()));
        // For the built row the kept text has 27 characters, so the length is 28 and the stream 32
        // bytes.
        std::vector<uint8_t> expected = Counted(static_cast<uint32_t>(std::strlen(row.kept) + 1), row.kept);
        expected.push_back(0);
        EXPECT_EQ(StreamBytes(storage.get(), "CWebView"), expected);
        // The address could also be saved through one of the view's other streams, so they are
        // searched as well. The other row is left out, because there the query is meant to be
        // stored.
        if (row.built) {
            for (const char* stream : {"CWebView", "CActiveXView", "CQELView", "ViewName", "DocType"})
                EXPECT_FALSE(Contains(StreamBytes(storage.get(), stream), "name=SYSA")) << stream;
        }
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(WebViewTest, RegistryKeyGivesTheAddress)
{
    CWebView* view = Open("https://example.net/first");
    ASSERT_NE(view, nullptr);
    QELRegKey key(HKEY_CURRENT_USER, "SOFTWARE\\WebViewTest\\View1", 1);
    EXPECT_FALSE(view->RestoreFromRegistry(key));  // no "URL" value
    // The value is written between the two calls, so it alone accounts for the change from false
    // to true.
    key.SetValue("URL", QELString("https://example.net/from-key"));
    EXPECT_TRUE(view->RestoreFromRegistry(key));
    EXPECT_EQ(view->GetURL(), "https://example.net/from-key");
}

TEST_F(WebViewTest, HomeIsTheSettingWhenItIsAWebAddress)
{
    QELRegKey web(HKEY_CURRENT_USER, QELString(CVeltrixApp::kProductKey) + "\\Web", 1);
    // The setting is removed at the start, so that an earlier value cannot decide the first check,
    // and at the end, so that none is left for others.
    web.DeleteValue("HomePage");
    EXPECT_EQ(WebHome::Url("https://first.example/"), "https://first.example/");
    web.SetValue("HomePage", QELString("file:///etc/passwd"));
    // A setting that is not a web address counts as no setting: the argument comes back, as it did
    // when the value was missing.
    EXPECT_EQ(WebHome::Url("https://first.example/"), "https://first.example/");
    web.SetValue("HomePage", QELString("https://home.example/"));
    EXPECT_EQ(WebHome::Url("https://first.example/"), "https://home.example/");
    web.DeleteValue("HomePage");
}

}  // namespace

namespace {

// A web item of an object's server menu, chosen in a view whose control
// shows SYSA: the address the menu built from the object opens whole, its
// query stays out of the title; an address the server gave as it stands
// keeps its query.
TEST_F(WebViewTest, WebMenuItemMarksTheAddressItBuiltFromTheObject)
{
    app->SetPendingViewSource(DemoViewControl::kProgID);
    ASSERT_TRUE(app->OpenViewByObjID(kViewActiveX, sysa->objID()));
    auto* host = HostedViewFixture::Newest<CActiveXView>(kViewActiveX);
    ASSERT_NE(host, nullptr);
    // These checks fix the state each row starts from: the control's view is the active one and
    // SYSA is its current object.
    ASSERT_EQ(app->GetActiveObjectView(), static_cast<CQELObjectView*>(host));
    ASSERT_EQ(host->GetCurObj(), sysa);

    // The first action has a placeholder that becomes SYSA, so its title stops before the "?". The
    // second also has a query but nothing to fill in, so its title keeps it.
    const struct {
        const char* action;
        const char* navigated;
        const char* title;
    } rows[] = {{"https://example.net/objects?name=%name%", "https://example.net/objects?name=SYSA",
                 "https://example.net/objects"},
                {"https://example.net/plain?view=all", "https://example.net/plain?view=all",
                 "https://example.net/plain?view=all"}};
    for (const auto& row : rows) {
        RecordingBrowser::Calls().clear();
        DynamicMenuItem item;
        item.flags = DynamicMenuItem::kWebView;
        item.action = QELString(row.action);
        app->OnDynamicMenuCommand(host, sysa->objID(), &item);
        CWebView* web = Newest();
        ASSERT_NE(web, nullptr) << row.action;
        EXPECT_EQ(RecordingBrowser::Calls(), std::vector<std::string>{"Navigate " + std::string(row.navigated) + " 12"});
        EXPECT_EQ(web->GetWindowText(), row.title);
        // The menu's view of the control is active again for the next row.
        host->GetParentFrame()->GetWidget()->setFocus();
        // The last document of the web template is the one just opened. It is closed alone,
        // because closing all documents would also take the control's view that the next row
        // needs.
        app->GetViewTemplate(kViewWeb)->GetDocuments().back()->OnCloseDocument();
        uitest::ProcessEvents();
    }
}

}  // namespace
