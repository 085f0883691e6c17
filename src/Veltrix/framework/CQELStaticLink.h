#pragma once
// A static text that works as a link: drawn underlined in blue (purple once
// opened); a click opens the link text (or, when none is set, the window
// text) in the desktop's handler; when that fails it beeps and shows the
// address in a message box.
#include "CStatic.h"

class CQELStaticLink : public CStatic {
public:
    CQELStaticLink();

    void SetLink(const QELString& link) { m_link = link; }
    const QELString& GetLink() const { return m_link; }
    BOOL IsVisited() const { return m_bVisited; }

    BOOL OnCtlColor(ControlColors& colors) override;
    void OnStaticClicked() override;

    COLORREF m_colorUnvisited;
    COLORREF m_colorVisited;

private:
    BOOL m_bVisited = FALSE;
    QELString m_link;
};
