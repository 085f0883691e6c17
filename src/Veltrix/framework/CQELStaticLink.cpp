#include "CQELStaticLink.h"

#include "PromptService.h"

CQELStaticLink::CQELStaticLink() : m_colorUnvisited(RGB(0, 0, 255)), m_colorVisited(RGB(128, 0, 128)) {}

BOOL CQELStaticLink::OnCtlColor(ControlColors& colors) {
    if (!(GetStyle() & SS_NOTIFY)) ModifyStyle(0, SS_NOTIFY);  // so that clicks are reported
    // Only text statics (left, centre, right) are drawn as links.
    if ((GetStyle() & 0xFF) > SS_RIGHT) return FALSE;
    colors.fontSet = true;
    colors.underline = true;
    colors.textColorSet = true;
    colors.textColor = m_bVisited ? m_colorVisited : m_colorUnvisited;
    colors.transparentBackground = true;
    return TRUE;
}

void CQELStaticLink::OnStaticClicked() {
    if (m_link.empty()) m_link = GetWindowText();
    if (!PromptService::OpenUrl(m_link)) {
        // No program opens it here (no browser installed, say): the beep, and
        // the address, so that the operator can take it elsewhere.
        MessageBeep(MB_OK);
        PromptService::MessageBox(GetParent() ? GetParent()->GetWidget() : GetWidget(),
                                  "The link could not be opened. Its address is:\n\n" + m_link, QELString(),
                                  MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_bVisited = TRUE;
    Invalidate();
}
