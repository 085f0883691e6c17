/*
 * Provides the default load, save, focus and enabling behaviour of a child form, and packs times
 * and dates into decimal numbers. Loading copies members into controls and saving copies them
 * back, so a subclass fills its members before the base LoadFromObj and reads them after the base
 * SaveToObj.
 */
#include "CQELDlgPage.h"

#include <QWidget>

const UINT WM_QEL_CHECK_ALL_IS_VALID = RegisterWindowMessage("WM_QEL_CHECK_ALL_IS_VALID");

CQELDlgPage::CQELDlgPage(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {
    m_bChildForm = true;
}

BOOL CQELDlgPage::LoadFromObj(RPQELLOBObj&) {
    UpdateData(FALSE);
    return TRUE;
}

bool CQELDlgPage::CreatePage() { return Create(m_nIDTemplate, m_pParentWnd) != FALSE; }

void CQELDlgPage::SetFocusFirst() {
    QWidget* self = GetWidget();
    if (!self) return;
    for (const auto& c : Controls()) {
        // Visibility and enabling are tested relative to the form, so a hidden or disabled parent
        // dialog does not rule a control out.
        if (c && (StyleOf(c) & WS_TABSTOP) && c->isVisibleTo(self) && c->isEnabledTo(self)) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CQELDlgPage::EnableControls(int key, const CtrlKeyEntry* entries, UINT count, BOOL bEnable) {
    if (!entries) return;
    for (UINT i = 0; i < count; ++i) {
        QWidget* c = GetDlgItem(static_cast<int>(entries[i].id));
        if (!c) continue;
        // With key 2 and bEnable TRUE, entries keyed 2 are enabled and the others disabled.
        c->setEnabled(bEnable && (key == -1 || entries[i].key == key));
    }
}

bool CQELDlgPage::SaveToObj(QELVFieldV&) { return UpdateData(TRUE) != FALSE; }

BOOL CQELDlgPage::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

// 14:05:09 gives 140000 + 500 + 9 = 140509.
int CQELDlgPage::TimeToHHMMSS(const QELSystemTime& t) { return t.hour() * 10000 + t.minute() * 100 + t.second(); }

int CQELDlgPage::DateToYYYYMMDD(const QELSystemTime& t) { return t.year() * 10000 + t.month() * 100 + t.day(); }

void CQELDlgPage::HHMMSSToTime(int value, SYSTEMTIME& st) {
    if (value == 0) return;
    st.wHour = static_cast<WORD>(value / 10000);
    // For 140509, dividing by 100 gives 1405, and the remainder by 100 is minute 5.
    st.wMinute = static_cast<WORD>(value / 100 % 100);
    st.wSecond = static_cast<WORD>(value % 100);
}

void CQELDlgPage::YYYYMMDDToDate(int value, SYSTEMTIME& st) {
    if (value == 0) return;
    st.wYear = static_cast<WORD>(value / 10000);
    st.wMonth = static_cast<WORD>(value / 100 % 100);
    st.wDay = static_cast<WORD>(value % 100);
}
