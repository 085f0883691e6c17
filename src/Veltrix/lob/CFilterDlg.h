#pragma once
// The Filter dialog of the LOB tree: the operator picks object types and
// sees the object states that all of them have in common. The dialog keeps
// no choice and the view is not filtered by it; the command that opens it
// reports what was picked (CVeltrixView::OnFilter).
#include <functional>
#include <vector>

#include "CQELDialog.h"

class ObjType;

class CFilterDlg : public CQELDialog {
public:
    explicit CFilterDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Fills the state list from the selected types.
    void OnSelChangeTypes();

    // The type codes of the selected entries, and the states shown.
    std::vector<QELString> SelectedTypeCodes() const { return m_selectedCodes; }
    // The selected types named as the list names them.
    std::vector<QELString> SelectedTypeNames() const { return m_selectedNames; }
    std::vector<QELString> CommonStates() const { return m_commonStates; }

    // The texts of a type's "State" attributes over its "States" link
    // vector; tests give the states without a server.
    using StateReader = std::function<std::vector<QELString>(ObjType& type)>;
    static void SetStateReader(StateReader reader);
    static std::vector<QELString> ReadStates(ObjType& type);

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    std::vector<QELString> m_selectedCodes;
    std::vector<QELString> m_selectedNames;
    std::vector<QELString> m_commonStates;
};
