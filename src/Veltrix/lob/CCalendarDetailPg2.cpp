/*
 * Lays out a date range, a repeat rule and a weekend choice. The static registrar ties Build to
 * the dialog id that the constructor passes on, and the help map links this page's topics to those
 * of QELDialogUtil.
 */
#include "CCalendarDetailPg2.h"

#include "DialogTemplate.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

namespace {

void Build(DialogTemplate& t)
{
    t.Caption("Every");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Date Range");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Start Date:");
    DateField(t, IDC_EVERY_START);
    t.Static(IDC_STATIC, "&End Date:");
    DateField(t, IDC_EVERY_END);
    // Each End closes the innermost open block: the form here, then the group around it.
    t.End();
    t.End();
    t.BeginRow();
    t.Static(IDC_STATIC, "&Repeat every:");
    t.Combo(IDC_EVERY_COUNT);
    t.Combo(IDC_EVERY_UNIT);
    t.Static(IDC_STATIC, "on:");
    t.Combo(IDC_EVERY_ON);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Move Weekend Occurrences:");
    t.Combo(IDC_EVERY_WEEKEND);
    t.End();
    t.Stretch();
    t.Static(IDC_READONLY_NOTE, "");
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_CALENDAR_EVERY, &Build);

}  // namespace

// New pairs go before the closing pair of zeros.
const tagHELPTOPIC_ENTRY CCalendarDetailPg2::m_HelpTopicEntries[] = {
    {205, 4597}, {2094, 4598}, {2095, 4599}, {2116, 4600}, {2117, 4601}, {2067, 4602}, {2118, 4603}, {0, 0}};
const tagHELPTOPIC_MAP CCalendarDetailPg2::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CCalendarDetailPg2::m_HelpTopicEntries};

IMPLEMENT_DYNCREATE(CCalendarDetailPg2, CCalendarDetailPage)

CCalendarDetailPg2::CCalendarDetailPg2() : CCalendarDetailPage(IDD_CALENDAR_EVERY) {}
