#pragma once
// The modeless dialog "Automation Resource Type Mapping": creates an
// automation resource-type mapping (class "ARTM") below an object, or
// changes one. It shows and saves the SMFID, resource-type and object-name
// patterns, the priority, whether the mapping is enabled and its target
// class; the parent key is shown only.
//
// OK is offered while a value differs from the loaded mapping (in create
// mode: always) and the SMFID pattern is not empty; only the changed values
// are written, the priority alone included. OK closes only after a good
// save: a refused save is reported and what was typed stays. Without
// "object_create" (new) or "object_modify" (existing) the dialog only shows.
// When its window is gone it sends
// WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED to its opener (if the
// opener is still there) and deletes itself; a dialog deleted by its opener
// sends nothing.
#include <cstdint>

#include "CObjectEditDialog.h"
#include "RPQELLOBObj.h"

extern const UINT WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED;

class CCreateAutomationResourceTypeMappingDlg : public CObjectEditDialog {
public:
    static constexpr const char* kMappingClass = "ARTM";

    explicit CCreateAutomationResourceTypeMappingDlg(CWnd* pParentWnd);

    void SetParentObj(const RPQELLOBObj& parent) { m_parent = parent; }
    void SetMapping(const RPQELLOBObj& mapping) { m_mapping = mapping; }
    bool IsEditMode() const { return static_cast<bool>(m_mapping); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadDialogData() override;
    BOOL SaveDialogData() override;

    QELString m_strSMFIDPattern, m_strResourceTypePattern, m_strObjectNamePattern, m_strTargetClass, m_strParentKey;
    int m_nPriority = 0;
    int m_bEnabled = 1;

private:
    struct Values {
        QELString smfid, resourceType, objectName, targetClass;
        int priority = 0, enabled = 1;
        bool operator==(const Values&) const = default;
    };
    Values Current() const;
    void OnChange();

    RPQELLOBObj m_parent;
    RPQELLOBObj m_mapping;
    Values m_loaded;
};
