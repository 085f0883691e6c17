#pragma once
// "Retrieve Large Result Set": the server found more rows than it sends at
// once; the operator chooses how many of them to fetch (0 to the count; the
// arrows go up to 32767, a larger number may be typed).
#include "CDialog.h"
#include "QELString.h"

class CLargeResultSetDlg : public CDialog {
public:
    explicit CLargeResultSetDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QELString m_strText;     // 2401
    QELString m_strOfText;   // 2402
    uint32_t m_dwCount = 0;  // the matches, set before the dialog is shown
    uint32_t m_dwChosen = 0; // exchanged with 2279
};
