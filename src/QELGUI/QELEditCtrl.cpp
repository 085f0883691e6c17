/*
 * Turns Delete keystrokes into posted messages that the constructor's handler carries out.
 */
#include "QELEditCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

QELEditCtrl::QELEditCtrl()
{
    AddMessageHandler(WM_CLEAR, [this](WPARAM, LPARAM) {
        if (QLineEdit* e = GetEdit(); e && e->hasSelectedText()) e->del();
        return LRESULT(0);
    });
}

bool QELEditCtrl::FilterEvent(QObject* watched, QEvent* event)
{
    if (watched == GetWidget() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Once the key press has cleared the selection, the message of the release finds none and
        // does nothing.
        PostMessage(WM_CLEAR);
        return true;
    }
    return CEdit::FilterEvent(watched, event);
}
