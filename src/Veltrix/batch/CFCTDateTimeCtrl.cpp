#include "CFCTDateTimeCtrl.h"

#include <QEvent>
#include <QKeyEvent>

#include "DispatchGuard.h"
#include "DateTimeField.h"

namespace {
// Keys and the loss of focus of the editor. The control is found through
// the editor it is attached to, never held: the editor can outlive it (it
// is deleted later when the control goes inside a handler) and still be
// told that it lost the focus.
class EditorEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* ctrl = dynamic_cast<CFCTDateTimeCtrl*>(CWnd::FromWidget(qobject_cast<QWidget*>(watched)));
        if (!ctrl || !ctrl->IsEditing()) return false;
        if (e->type() == QEvent::FocusOut) {
            DispatchGuard::Run([&] { ctrl->Finish(false); });
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Escape: DispatchGuard::Run([&] { ctrl->Finish(true); }); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: DispatchGuard::Run([&] { ctrl->Finish(false); }); return true;
        default: return false;
        }
    }
};
}  // namespace

BOOL CFCTDateTimeCtrl::Create(QWidget* parent, std::function<void(bool)> done)
{
    auto* edit = new DateTimeField("HH:mm:ss", parent);
    edit->hide();
    if (!Attach(edit, true)) {
        delete edit;
        return FALSE;
    }
    SetDlgCtrlID(IDC_EDITOR);
    m_done = std::move(done);
    // Installed last, so seen first: leaving the editor ends the edit
    // whatever was typed.
    auto* events = new EditorEvents(edit);
    edit->installEventFilter(events);
    return TRUE;
}

DateTimeField* CFCTDateTimeCtrl::Edit() const { return dynamic_cast<DateTimeField*>(GetWidget()); }

void CFCTDateTimeCtrl::Begin(const QTime& time, const QRect& at)
{
    DateTimeField* edit = Edit();
    if (!edit) return;
    edit->Reset();
    edit->setTime(time);
    edit->setGeometry(at);
    m_bEditing = true;
    edit->show();
    edit->setFocus();
}

QTime CFCTDateTimeCtrl::Time() const { return Edit() ? Edit()->time() : QTime(); }


void CFCTDateTimeCtrl::Finish(bool cancelled)
{
    if (!m_bEditing) return;
    m_bEditing = false;
    if (DateTimeField* edit = Edit()) edit->hide();
    if (m_done) m_done(cancelled);
}
