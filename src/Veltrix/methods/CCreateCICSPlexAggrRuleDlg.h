#pragma once
// The modeless dialog in which an operator creates a CICSPlex aggregation
// rule (an object of the class "CIAR") under a parent object, or looks at
// and changes an existing one.
//
// The opener (the aggregation rules page) makes it with its window, gives
// the parent object and, to edit, the rule, then calls Create:
//   auto* dlg = new CCreateCICSPlexAggrRuleDlg(pageWnd);
//   dlg->SetParentObj(plex);
//   dlg->SetRule(rule);            // edit mode; leave out to create
//   dlg->Create();
// When its window is gone the dialog sends
// WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED to the opener's window (if it is
// still there) and deletes itself; the opener then reloads its list.
//
// OK and Apply are offered while something differs from the stored rule (in
// create mode: always), a MAS type is chosen and the name is not empty;
// "differs" is against the values the dialog loaded, and only those values
// are written, so that a change made meanwhile elsewhere stays. The
// type mask is the bitwise OR of the chosen types' values. OK closes the
// dialog only after a good save: a refused save is reported and everything
// typed stays. Only a changed value is written; a name change renames.
// Without "scheduled_tasks_modify" the dialog can only be looked at.
#include <cstdint>
#include <map>

#include "CObjectEditDialog.h"
#include "CQELEnumListCtrl.h"
#include "RPQELLOBObj.h"

extern const UINT WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED;

class CCreateCICSPlexAggrRuleDlg : public CObjectEditDialog {
public:
    enum : UINT { IDD = 123 };
    enum : int {
        IDC_ENABLED = 2285,
        IDC_EXCLUSIVE = 2286,
        IDC_TYPE_MASK = 2381,
        IDC_NAME = 2647,
        IDC_DESCRIPTION = 2649,
        IDC_PRIORITY = 2651,
        IDC_PATTERN_GROUP = 2653,
        IDC_FOLDER_NAME = 2655,
        IDC_REGION_NAME_PATTERN = 2657,
        IDC_DESC_PATTERN = 2659,
        IDC_SYSTEM_NAME_PATTERN = 2661,
        IDC_APPLY = 3,
    };
    // Modification flags: which values differ from the stored rule.
    enum : uint32_t {
        MOD_NAME = 1, MOD_DESC = 2, MOD_PRIORITY = 4, MOD_ENABLED = 8, MOD_FOLDER = 16, MOD_REGION_PATTERN = 32,
        MOD_DESC_PATTERN = 64, MOD_SYSTEM_PATTERN = 128, MOD_TYPES = 256, MOD_EXCLUSIVE = 512,
    };
    static constexpr int kMinPriority = -10000, kMaxPriority = 10000;

    explicit CCreateCICSPlexAggrRuleDlg(CWnd* pParentWnd);

    void SetParentObj(const RPQELLOBObj& parent) { m_parent = parent; }
    void SetRule(const RPQELLOBObj& rule) { m_rule = rule; }
    bool IsEditMode() const { return static_cast<bool>(m_rule); }

    // The bitwise OR of the values of the chosen MAS types; 0 for none.
    uint32_t TypeMask();
    uint32_t GetModFlags() const { return m_modFlags; }
    CQELEnumListCtrl& TypeList() { return m_types; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadDialogData() override;
    // Writes the changed values or creates the rule; FALSE (reported) when
    // a value was refused, the server refused or nothing could be made.
    BOOL SaveDialogData() override;

    // The values, after construction as a new rule starts.
    QELString m_strName, m_strDesc, m_strFolderName, m_strRegionNamePattern, m_strDescPattern, m_strSystemNamePattern;
    int m_nPriority = 0;
    int m_bEnabled = 1;
    int m_bExclusive = 0;

protected:
    // Creates the rule on the server (the model's createObj); virtual for tests.
    virtual bool CreateRule();
    // Writes the changed values to the rule; false at the first refusal.
    virtual bool UpdateRule();

private:
    void SetModFlag(uint32_t flag, bool set);
    void UpdateButtons();
    void OnTextChanged(int id, uint32_t flag, const char* attr);
    void OnCheckChanged(int id, uint32_t flag, const char* attr);
    void OnPriorityChanged();
    void OnNameChanged();
    void OnTypesChanged();
    // The rule's stored values (edit mode).
    QELString StoredText(const char* attr) const;
    long StoredLong(const char* attr) const;
    bool StoredMask(uint32_t& mask) const;
    // The values as loaded (or last saved): what the operator changes is
    // told from them, so that a value changed meanwhile by someone else is
    // neither flagged nor written back.
    struct Loaded {
        QELString name;
        std::map<QELString, QELString> texts;
        std::map<QELString, long> longs;
        bool hasMask = false;
        uint32_t mask = 0;
    };
    void TakeLoaded();

    RPQELLOBObj m_parent;
    RPQELLOBObj m_rule;
    CQELEnumListCtrl m_types;
    Loaded m_loaded;
    uint32_t m_modFlags = 0;
    bool m_loading = false;
};
