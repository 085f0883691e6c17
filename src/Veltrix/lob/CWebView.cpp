/*
 * Puts a browser control below a band of buttons and sends it to one address. RestoreWorkspace or
 * RestoreFromRegistry may set that address first; if it is still empty, LoadControlState takes it
 * from the text held as the view's ProgID, then puts the browser's ProgID in its place, loads the
 * control and navigates. Button presses reach the control through Browser(), which looks it up
 * afresh on each call. m_builtFromObject travels with m_url and decides whether KeptURL cuts the
 * query.
 */
#include "CWebView.h"

#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <strings.h>

#include "CVeltrixApp.h"
#include "IStorage.h"
#include "IWebBrowser.h"
#include "ImageResources.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNCREATE(CWebView, CActiveXView)

namespace {

const StringTable::Entries s_strings{
    {IDS_WEB_ADDRESS_REFUSED, "The web view opens http and https addresses only; \"%s\" was not opened."},
};

// The buttons in their row: command, icon.
struct Button {
    UINT id;
    UINT icon;
};
constexpr Button kButtons[] = {{CWebView::IDC_WEB_BACK, 606},
                               {CWebView::IDC_WEB_FORWARD, 607},
                               {CWebView::IDC_WEB_STOP, 605},
                               {CWebView::IDC_WEB_REFRESH, 583},
                               {CWebView::IDC_WEB_HOME, 582}};

// The icons: an arrow left and right, a square, a circle arrow, a house.
QImage ButtonIcon(UINT id)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 140), 3));
    p.setBrush(QColor(90, 130, 210));
    switch (id) {
    case 606:
        p.drawPolygon(QPolygon({QPoint(6, 16), QPoint(18, 5), QPoint(18, 27)}));
        p.drawRect(18, 12, 9, 8);
        break;
    case 607:
        p.drawPolygon(QPolygon({QPoint(26, 16), QPoint(14, 5), QPoint(14, 27)}));
        p.drawRect(5, 12, 9, 8);
        break;
    case 605:
        p.setBrush(QColor(200, 60, 50));
        p.drawRect(7, 7, 18, 18);
        break;
    case 583:
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc starts at 60 degrees and sweeps 300, which leaves the upper right open for the arrow
        // head.
        p.drawArc(6, 6, 20, 20, 60 * 16, 300 * 16);
        p.setBrush(QColor(90, 130, 210));
        p.drawPolygon(QPolygon({QPoint(22, 3), QPoint(28, 10), QPoint(19, 11)}));
        break;
    // The house is drawn for 582 and also for an id that has no case of its own.
    default:
        p.drawPolygon(QPolygon({QPoint(4, 16), QPoint(16, 5), QPoint(28, 16)}));
        p.drawRect(8, 16, 16, 12);
        break;
    }
    return image;
}

// The ids must match the icon column of kButtons, because Create looks the icons up by them.
const ImageResources::Entries s_icons{{606, [] { return ButtonIcon(606); }},
                                      {607, [] { return ButtonIcon(607); }},
                                      {605, [] { return ButtonIcon(605); }},
                                      {583, [] { return ButtonIcon(583); }},
                                      {582, [] { return ButtonIcon(582); }}};

// The address without its query and fragment.
QELString WithoutQuery(const QELString& url)
{
    // Cuts at whichever mark comes first: "page?id=7#top" gives "page". With neither mark
    // find_first_of answers npos and the whole text is kept.
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

namespace WebHome {

bool IsWebAddress(const QELString& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// The registry's home page wins only if it can be read, is no longer than kMaxURLLength and is a
// web address. Otherwise firstUrl goes back as it came, without a check here.
QELString Url(const QELString& firstUrl)
{
    QELRegKey web(HKEY_CURRENT_USER, QELString(CVeltrixApp::kProductKey) + "\\Web");
    QELString home;
    if (web.isValid() && web.GetValue("HomePage", home) && home.size() <= CWebView::kMaxURLLength &&
        IsWebAddress(home))
        return home;
    return firstUrl;
}

}  // namespace WebHome

CWebView::CWebView()
{
    for (const Button& b : kButtons) AddCommand(b.id, [this](UINT id) { OnBrowserCommand(id); });
}

BOOL CWebView::Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext)
{
    // The base must come first, since the buttons are made as children of the widget that
    // GetWidget() answers.
    if (!CActiveXView::Create(parentWidget, nID, pContext)) return FALSE;
    EnableToolTips(TRUE);
    int x = 5;
    for (const Button& b : kButtons) {
        auto* button = new QPushButton(GetWidget());
        button->setIcon(ImageResources::LoadIcon(b.icon));
        button->setIconSize(QSize(32, 32));
        button->setGeometry(x, 5, 40, 40);
        // Tab reaches the button, but a mouse click does not move the keyboard focus to it.
        button->setFocusPolicy(Qt::TabFocus);
        button->show();
        // The control id equals the command id, so OnToolTipText and OnBrowserCommand switch on
        // the same constants.
        AddControl(button, static_cast<int>(b.id), WS_VISIBLE | WS_TABSTOP);
        // 40 pixels of button and a gap of 5 put the left edges at 5, 50, 95, 140 and 185. From
        // top 5 the buttons end at 45, inside the band of 50.
        x += 45;
    }
    return TRUE;
}

void CWebView::OnDraw(QPainter& dc)
{
    CActiveXView::OnDraw(dc);
    // Filled after the base has drawn, so the band covers whatever the base painted in that strip.
    if (QWidget* w = GetWidget()) dc.fillRect(0, 0, w->width(), kBandHeight, w->palette().color(QPalette::Button));
}

QRect CWebView::ControlRect(const QRect& client) const
{
    // A client area lower than the band gives height 0, not a negative one: 30 high would
    // otherwise give -20.
    return QRect(0, kBandHeight, client.width(), std::max(0, client.height() - kBandHeight));
}

IWebBrowser* CWebView::Browser() const
{
    // The interface is found by a run-time cast from the control's widget, so a null widget or one
    // of another class gives null.
    return dynamic_cast<IWebBrowser*>(const_cast<CWebView*>(this)->GetControl().GetWidget());
}

// Only an address built from the object loses its query. Once stored and restored, the shortened
// address is the whole of m_url and the flag is off.
QELString CWebView::KeptURL() const { return m_builtFromObject ? WithoutQuery(m_url) : m_url; }

void CWebView::OnBrowserCommand(UINT id)
{
    IWebBrowser* browser = Browser();
    if (!browser) return;
    switch (id) {
    case IDC_WEB_BACK: browser->GoBack(); break;
    case IDC_WEB_FORWARD: browser->GoForward(); break;
    case IDC_WEB_STOP: browser->Stop(); break;
    case IDC_WEB_REFRESH: browser->Refresh(); break;
    case IDC_WEB_HOME: browser->GoHome(); break;
    default: break;
    }
}

BOOL CWebView::OnToolTipText(int ctrlId, QELString& text)
{
    switch (ctrlId) {
    case IDC_WEB_HOME: text = "Home"; return TRUE;
    case IDC_WEB_REFRESH: text = "Refresh"; return TRUE;
    case IDC_WEB_BACK: text = "Back"; return TRUE;
    case IDC_WEB_FORWARD: text = "Forward"; return TRUE;
    case IDC_WEB_STOP: text = "Stop"; return TRUE;
    default: return FALSE;
    }
}

BOOL CWebView::LoadControlState(const QRect* rect)
{
    // Read before the base call below, to tell the first call from later ones. A later call only
    // places the control and returns TRUE, so the page is not navigated again.
    const bool existed = ControlAttempted();
    if (!existed) {
        if (m_url.empty()) {
            // The text the application handed over.
            m_url = GetProgID();
            m_builtFromObject = SourceBuiltFromObject();
        }
        // The ProgID may be replaced only now, because until here it could still hold the address.
        SetProgID(kBrowserProgID);
        SetWindowText(KeptURL());
    }
    QRect place = rect ? *rect : QRect();
    // setTop moves the top edge and leaves the bottom where it is: a rectangle 400 high from 0
    // becomes 350 high from 50.
    place.setTop(kBandHeight);
    CActiveXView::LoadControlState(&place);
    if (existed) return TRUE;
    IWebBrowser* browser = Browser();
    if (!browser) return FALSE;
    if (!WebHome::IsWebAddress(m_url)) {
        // The log gets the part before the colon, at most 32 characters. Without a colon find
        // answers npos and min takes the first 32.
        const QELString scheme = m_url.substr(0, std::min<size_t>(m_url.find(':'), 32));
        CVeltrixApp::Log(3, __LINE__, "CWebView: not an http or https address (" + scheme + "); refused.");
        // The message shows the kept form, so a query built from the object does not appear in it,
        // and at most 200 characters.
        MessageBox(FormatStringV(IDS_WEB_ADDRESS_REFUSED, KeptURL().substr(0, 200).c_str()), QELString(),
                   MB_ICONERROR);
        return FALSE;
    }
    // Navigates to the full m_url, query included; the flags ask the browser neither to read the
    // page from its cache nor to write it there.
    browser->Navigate(m_url, IWebBrowser::navNoReadFromCache | IWebBrowser::navNoWriteToCache);
    return TRUE;
}

// ------------------------------------------------------------ workspace and registry

BOOL CWebView::StoreWorkspace(IStorage* storage)
{
    if (!CActiveXView::StoreWorkspace(storage)) return FALSE;
    IStream* stream = ViewWorkspace::OpenForWriting(storage, "CWebView");
    if (!stream) return FALSE;
    const bool written = writeStreamText(stream, KeptURL());
    // Runs even when the write failed, so that the stream is released; written carries the result
    // past it.
    ViewWorkspace::CommitAndRelease(stream);
    return written;
}

BOOL CWebView::RestoreWorkspace(IStorage* storage)
{
    if (!CActiveXView::RestoreWorkspace(storage)) return FALSE;
    IStream* stream = ViewWorkspace::OpenForReading(storage, "CWebView");
    if (!stream) return FALSE;
    QELString url;
    // Reads into a local, so a failed or overlong read leaves m_url as it was.
    const bool read = ReadCountedText(stream, url, kMaxURLLength);
    stream->Release();
    if (!read) return FALSE;
    m_url = url;
    m_builtFromObject = false;
    return TRUE;
}

BOOL CWebView::RestoreFromRegistry(const QELRegKey& key)
{
    QELString url;
    if (!CActiveXView::RestoreFromRegistry(key) || !key.isValid() || !key.GetValue("URL", url) ||
        url.size() > kMaxURLLength)
        return FALSE;
    m_url = url;
    m_builtFromObject = false;
    return TRUE;
}
