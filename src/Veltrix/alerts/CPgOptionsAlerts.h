#pragma once
// "Alerts", the page of the Options sheet: when the console tells of an
// object that turned red or yellow, for which objects, and what it does
// then (activate the application, play the alert sound, start a program
// with the alert's details). The values live in the user's registry under
// "Options\Alerts"; the line-of-business views read them.
//
// The page writes the registry only after the operator changed something;
// filling it from the registry changes nothing. Without red or yellow
// alerts every other control is disabled, and its values are still kept.
#include <memory>

#include "CQELPropertyPage.h"
#include "QELString.h"

class QELRegKey;

class CPgOptionsAlerts : public CQELPropertyPage {
public:
    CPgOptionsAlerts();
    // The maker the Options sheet takes.
    static CQELPropertyPage* Make() { return new CPgOptionsAlerts; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    void OnNotifyOn();
    // The key the page reads and writes (made when missing); null when it
    // cannot be had.
    static QELRegKey* OpenKey(std::unique_ptr<QELRegKey>& holder);

    // Members in the order of the registry values' table.
    int m_nObjectGroup = 0;
    int m_bActiveAppOnAlert = 1;
    int m_bRedAlerts = 1;
    int m_bYellowAlerts = 0;
    int m_bSound = 1;
    int m_bExecAsBackgroundTask = 0;
    QELString m_strExePathname;
    QELString m_strExeArguments;

private:
    void UpdateEnabling();
    void OnChanged();

    bool m_bEverLoaded = false;
};
