#pragma once
// The Query dialog of the LOB tree: the operator picks object types, sees
// the attributes that all of them have (by name and attribute type), and
// picks an attribute, an operator and a value. Nothing runs a query from
// it; the command that opens it reports what was picked
// (CVeltrixView::OnQuery).
#include <vector>

#include "CQELDialog.h"

class CQueryDlg : public CQELDialog {
public:
    explicit CQueryDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnSelChangeTypes();
    void OnSelChangeAttributes();
    void DoDataExchange(CDataExchange* pDX) override;

    std::vector<QELString> SelectedTypeCodes() const { return m_selectedCodes; }
    // The selected types named as the list names them.
    std::vector<QELString> SelectedTypeNames() const { return m_selectedNames; }
    // What OK took from the controls.
    QELString GetAttribute() const { return m_attribute; }
    QELString GetOperator() const { return m_operator; }
    QELString GetValue() const { return m_value; }

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    void ResetOperatorAndValue();

    std::vector<QELString> m_selectedCodes;
    std::vector<QELString> m_selectedNames;
    QELString m_attribute;
    QELString m_operator;
    QELString m_value;
};
