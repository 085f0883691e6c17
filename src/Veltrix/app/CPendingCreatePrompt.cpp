/*
 * Shows the model's pending-create question and waits out its retry time, keeping the GUI thread's
 * events served meanwhile.
 */
#include "CPendingCreatePrompt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "CVeltrixApp.h"

void CPendingCreatePrompt::wait(std::chrono::milliseconds delay)
{
    QCoreApplication* qt = QCoreApplication::instance();
    // Only the GUI thread needs a loop of its own; other callers and delays of zero or less go to
    // the base class.
    if (delay.count() <= 0 || !qt || QThread::currentThread() != qt->thread()) {
        QELPendingCreatePrompt::wait(delay);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    loop.exec();
}

QELPendingCreatePrompt::Answer CPendingCreatePrompt::ask(const QELString& caption, const QELString& text,
                                                          unsigned style)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app) return Cancel;
    return app->ThreadSafeMessageBox(text, style, caption) == IDRETRY ? Retry : Cancel;
}
