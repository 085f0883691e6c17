#pragma once
// The console's "Options" sheet with its single "Alerts" page (template
// 265), shown modal by the Options command, which takes the page's values
// over on OK. The page belongs to the alert settings and is made through the
// maker installed with SetAlertsPageMaker; without it the sheet has no page
// and is not shown.
#include <memory>

#include "CQELPropertySheet.h"

class CQELPropertyPage;

class CPsOptions : public CQELPropertySheet {
public:
    using PageMaker = CQELPropertyPage* (*)();
    static void SetAlertsPageMaker(PageMaker maker);

    CPsOptions(const QELString& caption, CWnd* parent, UINT firstPage);
    ~CPsOptions() override;

    // The alerts page; null without a maker.
    CQELPropertyPage* GetAlertsPage() const { return m_alerts.get(); }
    // 0 without showing anything when there is no page.
    INT_PTR DoModal() override;
    void PostNcDestroy() override {}

private:
    std::unique_ptr<CQELPropertyPage> m_alerts;
};
