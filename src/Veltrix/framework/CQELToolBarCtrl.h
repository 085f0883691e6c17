#pragma once
// A toolbar whose buttons are cut from one bitmap resource (the control's
// id names the bitmap) and numbered from a first command id: the bitmap's
// width divided by the button width gives the buttons (a rest narrower than
// a button belongs to none). A button's command goes along the parent
// window's route; its tool tip is the string resource of its command id,
// cut to 79 characters.
#include "CWnd.h"

class QToolBar;

class CQELToolBarCtrl : public CWnd {
public:
    CQELToolBarCtrl(UINT firstCommandId, UINT lastCommandId, int buttonWidth);

    // FALSE when the bitmap is missing or has no size; the control is then
    // made without buttons.
    virtual BOOL Create(DWORD style, const QRect& rect, CWnd* parent, UINT id);
    // The tool tip of a command: its string, at most 79 characters.
    static QELString ToolTipText(UINT commandId);

    int GetButtonCount() const { return m_nButtons; }
    UINT GetBitmapId() const { return m_nBitmapId; }
    UINT GetFirstCommandId() const { return m_nFirstCommandId; }
    UINT GetLastCommandId() const { return m_nLastCommandId; }
    QToolBar* GetToolBar() const;
    // Greys or enables the button of a command; FALSE when there is none.
    BOOL EnableButton(UINT commandId, BOOL enable);
    BOOL IsButtonEnabled(UINT commandId) const;

private:
    UINT m_nFirstCommandId;
    UINT m_nLastCommandId;
    int m_nButtonWidth;
    int m_nButtons = 0;
    UINT m_nBitmapId = 0;
};
