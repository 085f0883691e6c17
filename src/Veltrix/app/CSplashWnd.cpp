/*
 * Draws the start-up picture and shows it in one borderless window for a short time.
 * EnableSplashScreen has to come before ShowSplashScreen, which creates the window, a timer and an
 * application-wide event filter. The timer and the filter both lead to HideSplashScreen, which
 * drops the filter and destroys the window; PostNcDestroy then frees the object. g_splash and
 * g_filter point to the one window and its filter.
 */
#include "CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "ImageResources.h"
#include "ResourceIds.h"

namespace {

BOOL g_enabled = FALSE;
CSplashWnd* g_splash = nullptr;

QImage PaintSplash()
{
    QImage image(520, 317, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 317);
    sky.setColorAt(0, QColor(18, 42, 78));
    sky.setColorAt(1, QColor(6, 16, 34));
    p.fillRect(image.rect(), sky);
    // A ring of managed systems around the console.
    p.setPen(QPen(QColor(90, 150, 210), 2));
    // Eight discs at steps of 45 degrees, 70 pixels from the centre: i = 2 lands at (130, 228).
    // The remainder by 3 picks red, yellow or green, so 0, 3 and 6 are red.
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        QPointF c(130 + 70 * std::cos(a), 158 + 70 * std::sin(a));
        p.drawLine(QPointF(130, 158), c);
        p.setBrush(i % 3 == 0 ? QColor(220, 60, 50) : i % 3 == 1 ? QColor(240, 200, 40) : QColor(60, 190, 90));
        p.drawEllipse(c, 9, 9);
    }
    p.setBrush(QColor(200, 220, 240));
    p.drawEllipse(QPointF(130, 158), 18, 18);
    p.setPen(QColor(235, 240, 250));
    QFont title("Sans", 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(230, 100, 280, 50), Qt::AlignLeft | Qt::AlignVCenter, "Quillon");
    p.setFont(QFont("Sans", 15));
    p.drawText(QRect(232, 150, 280, 30), Qt::AlignLeft | Qt::AlignVCenter, "Workstation");
    p.setPen(QColor(140, 160, 190));
    p.setFont(QFont("Sans", 9));
    p.drawText(QRect(232, 270, 280, 20), Qt::AlignLeft, "Enterprise systems management console");
    return image;
}

const ImageResources::Entries s_images{{IDB_SPLASH, &PaintSplash}};

// Sees every event of the application while the splash window is shown.
class SplashFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return CSplashWnd::PreTranslateAppMessage(event); }
};

SplashFilter* g_filter = nullptr;

}  // namespace

void CSplashWnd::EnableSplashScreen(BOOL enable) { g_enabled = enable; }

BOOL CSplashWnd::IsEnabled() { return g_enabled; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::ShowSplashScreen(CWnd* parent)
{
    if (!g_enabled || g_splash) return;
    g_splash = new CSplashWnd;
    if (!g_splash->Create(parent)) {
        // The destructor sets g_splash back to null, so a later call may try again.
        delete g_splash;
        return;
    }
    // Painted before the start-up goes on.
    g_splash->GetWidget()->repaint();
    // User input is left out, so no key or click is handled in the middle of the start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BOOL CSplashWnd::Create(CWnd* parent)
{
    QPixmap bitmap = ImageResources::LoadBitmap(IDB_SPLASH);
    if (bitmap.isNull()) return FALSE;
    auto* label = new QLabel(parent ? parent->GetWidget() : nullptr,
                             Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setObjectName("splash");
    label->setPixmap(bitmap);
    label->setFixedSize(bitmap.size());
    label->setCursor(Qt::ArrowCursor);
    // Until Attach succeeds the label belongs to this function, hence the delete.
    if (!Attach(label, true)) {
        delete label;
        return FALSE;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        label->move(screen->availableGeometry().center() - label->rect().center());
    label->show();
    SetTimer(1, 1500);
    if (!g_filter) {
        g_filter = new SplashFilter;
        qApp->installEventFilter(g_filter);
    }
    return TRUE;
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this) g_splash = nullptr;
}

BOOL CSplashWnd::PreTranslateAppMessage(QEvent* event)
{
    if (!g_splash || !event) return FALSE;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        // TRUE makes the event filter swallow the event, so the press does not reach another
        // window.
        return TRUE;
    default:
        return FALSE;
    }
}

void CSplashWnd::HideSplashScreen()
{
    // May be called with nothing shown, as ExitInstance can do at the end; both parts check for
    // null.
    if (g_filter) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
    if (g_splash) g_splash->DestroyWindow();  // deletes the object
}

void CSplashWnd::OnTimer(UINT id)
{
    if (id == 1) HideSplashScreen();
}

void CSplashWnd::PostNcDestroy()
{
    // Cleared before the delete so that Current() does not answer a window on its way out.
    if (g_splash == this) g_splash = nullptr;
    delete this;
}
