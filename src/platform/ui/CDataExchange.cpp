/*
 * Moves values between a dialog's controls and its members, in the direction m_bSaveAndValidate
 * gives, and checks them when saving. Preparing a control records it as the last one, and both the
 * refusal path and DDV_MaxChars depend on that record, so a check belongs directly after the
 * exchange of its own control. A refusal prompts, hands the focus back and throws
 * DataExchangeFailure, which CDataExchange::Run turns into FALSE. Members written before the
 * refusal keep their new values.
 */
#include "CDataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "CWnd.h"
#include "DateTimeField.h"
#include "PromptService.h"
#include "StringTable.h"

namespace {

// Never returns, so callers may treat the value as good on the next line. The focus moves only
// after the message box is answered.
[[noreturn]] void Refuse(CDataExchange* pDX, UINT prompt, const std::vector<QELString>& args = {}) {
    PromptService::MessageBox(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetWidget() : nullptr,
                              FormatString(prompt, args), QELString(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

QELString Trimmed(const QELString& s) { return s.strip(); }

// Writes out only on success. The whole text must be a decimal number: "12x" leaves end at the x
// and is refused.
bool ParseLong(const QELString& text, long& out) {
    QELString t = Trimmed(text);
    if (t.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    out = v;
    return true;
}

template <class T>
QELString Number(T v) {
    return QELString(std::to_string(v));
}

// Chosen over the template for doubles, where to_string would give six decimals. Fifteen
// significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. Digits beyond these are lost
// when the text is read back.
QELString Number(double v) {
    QELString s = QELString::format("%.*g", 15, v);
    return s;
}

// The radio group that begins at the control of nIDC, in control order.
std::vector<QRadioButton*> RadioGroup(CWnd* wnd, QWidget* first) {
    std::vector<QRadioButton*> group;
    const auto& controls = wnd->Controls();
    size_t i = 0;
    while (i < controls.size() && controls[i] != first) ++i;
    for (; i < controls.size(); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(controls[i].data());
        // The group ends at the first control that is no radio button, or at the next one with
        // WS_GROUP. The first button's own WS_GROUP is passed over because the group is still
        // empty then.
        if (!radio || (!group.empty() && (CWnd::StyleOf(radio) & WS_GROUP))) break;
        group.push_back(radio);
    }
    return group;
}

}  // namespace

bool CDataExchange::EntriesHeld(CWnd* pWnd) { return DateTimeField::EntriesHeld(pWnd ? pWnd->GetWidget() : nullptr); }

QWidget* CDataExchange::PrepareCtrl(int nIDC) {
    QWidget* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!w) throw DataExchangeFailure();  // a template without the control is a program fault
    m_pLastControl = w;
    m_bEditLastControl = false;
    return w;
}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC) {
    QWidget* w = PrepareCtrl(nIDC);
    m_bEditLastControl = true;
    return w;
}

void CDataExchange::Fail() {
    // When loading there is no entry to correct, so the focus stays where it is and only the
    // exception is thrown.
    if (m_bSaveAndValidate && m_pLastControl) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl); edit && m_bEditLastControl) edit->selectAll();
    }
    throw DataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int nIDC, QELString& value) {
    QWidget* w = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = CWnd::TextOf(w);
    else CWnd::SetTextOf(w, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    QWidget* w = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CWnd::SetTextOf(w, Number(value));
        return;
    }
    // Parsed into a local, so a refused text leaves the member as it was.
    long v = 0;
    if (!ParseLong(CWnd::TextOf(w), v)) Refuse(pDX, AFX_IDP_PARSE_INT);
    value = v;
}

// Goes through the long overload on a copy, then narrows. With a 64-bit long, 3000000000 parses
// but is above INT_MAX (2147483647), and is refused instead of wrapping.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    long v = value;
    DDX_Text(pDX, nIDC, v);
    if (pDX->m_bSaveAndValidate) {
        if (v < INT_MIN || v > INT_MAX) Refuse(pDX, AFX_IDP_PARSE_INT);
        value = static_cast<int>(v);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned& value) {
    long v = static_cast<long>(value);
    DDX_Text(pDX, nIDC, v);
    if (pDX->m_bSaveAndValidate) {
        // The text is parsed as signed, so "-1" arrives here as -1 and is refused; a bare cast
        // would make it 4294967295.
        if (v < 0 || v > static_cast<long>(UINT_MAX)) Refuse(pDX, AFX_IDP_PARSE_INT);
        value = static_cast<unsigned>(v);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    QWidget* w = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CWnd::SetTextOf(w, Number(value));
        return;
    }
    QELString t = Trimmed(CWnd::TextOf(w));
    char* end = nullptr;
    errno = 0;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // The empty test must come first: strtod is not called for an empty text and end is still
    // null. strtod also accepts "inf" and "nan", which isfinite refuses.
    if (t.empty() || errno == ERANGE || *end != '\0' || !std::isfinite(v)) Refuse(pDX, AFX_IDP_PARSE_REAL);
    value = v;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    auto* b = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(nIDC));
    if (!b) return;
    auto* check = qobject_cast<QCheckBox*>(b);
    if (pDX->m_bSaveAndValidate) {
        // Asked before isChecked, which is also true for a partly checked box and would lose the
        // third state.
        if (check && check->checkState() == Qt::PartiallyChecked) value = BST_INDETERMINATE;
        else value = b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    } else if (check && value == BST_INDETERMINATE) {
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
    } else {
        // BST_INDETERMINATE on a button that is no check box ends here and leaves it unchecked.
        b->setChecked(value == BST_CHECKED);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    QWidget* first = pDX->PrepareCtrl(nIDC);
    std::vector<QRadioButton*> group = RadioGroup(pDX->m_pDlgWnd, first);
    if (pDX->m_bSaveAndValidate) {
        // The value is a position in the group, not a control id: the second button checked gives
        // 1.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) value = static_cast<int>(i);
    } else {
        for (size_t i = 0; i < group.size(); ++i) group[i]->setChecked(static_cast<int>(i) == value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!combo) return;
    // An index of -1 means no selection in both directions.
    if (pDX->m_bSaveAndValidate) index = combo->currentIndex();
    else combo->setCurrentIndex(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, QELString& value) {
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareEditCtrl(nIDC));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate) {
        value = combo->currentText().toStdString();
    } else if (combo->isEditable()) {
        combo->setEditText(QString::fromStdString(value));
    } else {
        // Selects the first item that begins with the text, as a drop list does.
        int found = combo->findText(QString::fromStdString(value), Qt::MatchStartsWith);
        // findText ignores case here, so "ber" selects "Berlin". Without a match it gives -1,
        // which clears the selection.
        combo->setCurrentIndex(found);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* list = qobject_cast<QListWidget*>(pDX->PrepareCtrl(nIDC));
    if (!list) return;
    if (pDX->m_bSaveAndValidate) index = list->currentRow();
    else list->setCurrentRow(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
    // UpdateData runs this again each time; a bound object returns before PrepareCtrl, so the last
    // control also stays unchanged.
    if (control.GetWidget()) return;
    QWidget* w = pDX->PrepareCtrl(nIDC);
    control.SubclassWindow(w);
}

void DDV_MaxChars(CDataExchange* pDX, const QELString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        // Loading puts the limit on the field itself, which stops longer typing and cuts a longer
        // text already there.
        if (auto* edit = qobject_cast<QLineEdit*>(pDX->m_pLastControl)) edit->setMaxLength(nChars);
        return;
    }
    // Counted in UTF-16 units as setMaxLength does, not in bytes: "é" counts as one though it
    // takes two bytes in UTF-8.
    if (QString::fromStdString(value).size() > nChars) Refuse(pDX, AFX_IDP_PARSE_STRING_SIZE, {Number(nChars)});
}

namespace {
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, UINT prompt) {
    if (!pDX->m_bSaveAndValidate) return;
    // Both bounds are allowed: with 1 to 10, 1 and 10 pass and 11 is refused. The prompt gets the
    // bounds as text.
    if (value < minVal || value > maxVal) Refuse(pDX, prompt, {Number(minVal), Number(maxVal)});
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal) {
    CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE);
}
