/*
 * Cuts a bitmap strip into equal icons and makes one toolbar action for each, with command ids
 * counting up from the first. The id is stored as the action's data, which is how EnableButton and
 * IsButtonEnabled find the button again. A click looks up the parent window at that moment and
 * hands it the command.
 */
#include "CQELToolBarCtrl.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include "DispatchGuard.h"
#include "ImageResources.h"
#include "StringTable.h"

CQELToolBarCtrl::CQELToolBarCtrl(UINT firstCommandId, UINT lastCommandId, int buttonWidth)
    : m_nFirstCommandId(firstCommandId), m_nLastCommandId(lastCommandId), m_nButtonWidth(buttonWidth)
{
}

QToolBar* CQELToolBarCtrl::GetToolBar() const { return qobject_cast<QToolBar*>(GetWidget()); }

QELString CQELToolBarCtrl::ToolTipText(UINT commandId)
{
    const QELString text = LoadString(commandId);
    return text.size() > 79 ? QELString(text.substr(0, 79)) : text;
}

BOOL CQELToolBarCtrl::Create(DWORD style, const QRect& rect, CWnd* parent, UINT id)
{
    m_nBitmapId = id;
    auto* bar = new QToolBar(parent ? parent->GetWidget() : nullptr);
    if (!Attach(bar, true)) {
        delete bar;
        return FALSE;
    }
    SetStyleOf(bar, style);
    SetDlgCtrlID(static_cast<int>(id));
    if (rect.isValid()) bar->setGeometry(rect);
    const QPixmap strip = ImageResources::LoadBitmap(id);
    // The toolbar stays attached on this path, so FALSE does not mean that there is no window. The
    // width check also guards the division below.
    if (strip.isNull() || m_nButtonWidth <= 0 || strip.width() <= 0) return FALSE;
    // Integer division drops the rest: a strip 100 pixels wide with 16-pixel buttons gives 6
    // buttons and leaves 4 pixels unused.
    m_nButtons = strip.width() / m_nButtonWidth;
    bar->setIconSize(QSize(m_nButtonWidth, strip.height()));
    for (int i = 0; i < m_nButtons; ++i) {
        const UINT command = m_nFirstCommandId + static_cast<UINT>(i);
        QAction* a = bar->addAction(QIcon(strip.copy(i * m_nButtonWidth, 0, m_nButtonWidth, strip.height())), "");
        a->setToolTip(QString::fromStdString(ToolTipText(command)));
        a->setData(command);
        // The command is captured by value because the loop variable is gone when the click comes;
        // bar as context ends the connection with the toolbar.
        QObject::connect(a, &QAction::triggered, bar, [this, command] {
            CWnd::HandlerScope scope;
            DispatchGuard::Run([&] {
                if (CWnd* owner = GetParent()) owner->OnCmdMsg(command, nullptr);
            });
        });
    }
    return TRUE;
}

namespace {
QAction* ButtonAction(QToolBar* bar, UINT commandId)
{
    if (!bar) return nullptr;
    for (QAction* a : bar->actions())
        if (a->data().toUInt() == commandId) return a;
    return nullptr;
}
}  // namespace

BOOL CQELToolBarCtrl::EnableButton(UINT commandId, BOOL enable)
{
    QAction* a = ButtonAction(GetToolBar(), commandId);
    if (!a) return FALSE;
    a->setEnabled(enable != FALSE);
    return TRUE;
}

// FALSE also stands for a command that has no button.
BOOL CQELToolBarCtrl::IsButtonEnabled(UINT commandId) const
{
    const QAction* a = ButtonAction(GetToolBar(), commandId);
    return a && a->isEnabled() ? TRUE : FALSE;
}
