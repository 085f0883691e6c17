#pragma once
// "Event Record": one entry of the event-log page whole, read-only: its
// type, when, source, category, user and computer, and its text in a box
// that wraps and scrolls. Opened from the page's list by a double click or
// Enter; it only shows.
#include "CDialog.h"
#include "QELString.h"

class EventRecordDlg : public CDialog {
public:
    enum : UINT { IDD = 4010 };
    enum : int {
        IDC_TYPE = 4011, IDC_DATE = 4012, IDC_TIME = 4013, IDC_SOURCE = 4014, IDC_CATEGORY = 4015,
        IDC_USER = 4016, IDC_COMPUTER = 4017, IDC_TEXT = 4018,
    };

    struct Record {
        QELString type, date, time, source, category, user, computer, text;
    };

    EventRecordDlg(const Record& record, CWnd* parent);

    BOOL OnInitDialog() override;
    const Record& Shown() const { return m_record; }

private:
    Record m_record;
};
