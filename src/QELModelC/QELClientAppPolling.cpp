// The notification polling thread.
#include "QELClientApp.h"

struct QELClientApp::PollingState {
    std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    bool finished = false;
};

void QELClientApp::startPollingThread() {}
void QELClientApp::stopPollingThread() {}
bool QELClientApp::PollingThreadRunning() const { return false; }
uint32_t QELClientApp::NotificationPollingThreadProc(QELClientApp* app, std::shared_ptr<PollingState> state)
{
    return app->notificationPollingThreadProc(*state);
}
uint32_t QELClientApp::notificationPollingThreadProc(PollingState&) { return 0; }
