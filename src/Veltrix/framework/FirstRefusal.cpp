#include "FirstRefusal.h"

#include "CVeltrixApp.h"
#include "PromptService.h"

void FirstRefusal::NoRight(const char* right)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    const QELString user = app ? app->GetLoginUserName() : QELString();
    const QELString who = user.empty() ? QELString("The user") : QELString("The user \"" + user + "\"");
    Keep(QELCallResult(4, who + " does not hold the right \"" + right + "\".", QELString()));
}

void FirstRefusal::Refused() { Keep(QELCallResult::Take(QELString())); }

void FirstRefusal::Keep(const QELCallResult& refusal)
{
    if (!m_first.refused()) m_first = refusal;
}

BOOL FirstRefusal::Report(const QELString& operation) const
{
    if (!m_first.refused()) return TRUE;
    if (CVeltrixApp* app = CVeltrixApp::Instance())
        app->ReportRefusal(QELCallResult(m_first.status(), m_first.message(), operation));
    return FALSE;
}

void FirstRefusal::ReportAfter(const QELString& words) const
{
    if (!m_first.refused()) return;
    PromptService::MessageBeep(MB_OK);
    if (CVeltrixApp* app = CVeltrixApp::Instance())
        app->ReportRefusal(QELCallResult(m_first.status(), words + "\n\n" + m_first.reason(), QELString()));
}
