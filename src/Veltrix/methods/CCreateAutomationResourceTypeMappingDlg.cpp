/*
 * Runs the dialog that creates or edits one resource-type mapping. OnInitDialog fills the class
 * list, loads the mapping into members and controls, and then takes m_loaded from the controls as
 * the baseline. Every edit goes through OnChange, which compares the controls with that baseline
 * to decide about OK. SaveDialogData moves the controls back into the members and writes either
 * the differences or, for a new mapping, all fields below m_parent. Parent and mapping must be set
 * before the dialog is initialised, since the mapping decides the mode.
 */
#include "CCreateAutomationResourceTypeMappingDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "CDataExchange.h"
#include "CVeltrixApp.h"
#include "ObjectDialogSupport.h"
#include "PromptService.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVFieldV.h"
#include "StatusViewIds.h"
#include "StringTable.h"

// The id is obtained at start-up and is no compile-time constant, so it cannot be a case label.
const UINT WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED =
    RegisterWindowMessage("WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED");

namespace {
constexpr UINT IDS_NO_OBJECT_FOR_PROPERTIES = 61527;
using ObjectDialogSupport::AttrId;
using ObjectDialogSupport::WriteValue;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// A missing or null attribute reads as an empty text; the lock covers the lookup and the reading.
QELString Text(const QELLOBObj& obj, const char* attr)
{
    QELLOBAppLock lock;
    const QELVField* f = obj.findAttribute(AttrId(attr));
    return f && !f->isNull() ? f->asString() : QELString();
}

// The same for numbers, with 0 for a missing or null attribute.
long Long(const QELLOBObj& obj, const char* attr)
{
    QELLOBAppLock lock;
    const QELVField* f = obj.findAttribute(AttrId(attr));
    return f && !f->isNull() ? f->asLong() : 0;
}
}  // namespace

CCreateAutomationResourceTypeMappingDlg::CCreateAutomationResourceTypeMappingDlg(CWnd* pParentWnd)
    : CObjectEditDialog(IDD_AUTO_RES_TYPE_MAPPING, pParentWnd, WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED)
{
    AutoResTypeMapResourcesLinked();
    for (int id : {IDC_MAPPING_SMFID, IDC_MAPPING_RESOURCE_TYPE, IDC_MAPPING_OBJECT_NAME, IDC_MAPPING_PRIORITY})
        AddNotifyHandler(id, EN_CHANGE, [this] { OnChange(); });
    AddNotifyHandler(IDC_MAPPING_ENABLED, BN_CLICKED, [this] { OnChange(); });
    AddNotifyHandler(IDC_MAPPING_TARGET_CLASS, CBN_SELCHANGE, [this] { OnChange(); });
}

void CCreateAutomationResourceTypeMappingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQELDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAPPING_SMFID, m_strSMFIDPattern);
    DDX_Text(pDX, IDC_MAPPING_RESOURCE_TYPE, m_strResourceTypePattern);
    DDX_Text(pDX, IDC_MAPPING_OBJECT_NAME, m_strObjectNamePattern);
    DDX_Text(pDX, IDC_MAPPING_PRIORITY, m_nPriority);
    DDX_Check(pDX, IDC_MAPPING_ENABLED, m_bEnabled);
    DDX_Text(pDX, IDC_MAPPING_PARENT, m_strParentKey);
    // The target class is the code behind the chosen class.
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS)) {
        // The item data is the class code, the item text its label. A code that no listed class
        // has makes findData return -1, which leaves nothing selected and reads back as empty. As
        // m_loaded is read from the same control, that does not count as a change and the stored
        // code is not overwritten.
        if (pDX->m_bSaveAndValidate) m_strTargetClass = combo->currentData().toString().toStdString();
        else combo->setCurrentIndex(combo->findData(QString::fromStdString(m_strTargetClass)));
    }
}

BOOL CCreateAutomationResourceTypeMappingDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    // The parent is needed in edit mode too: without it nothing is loaded, and SaveDialogData
    // refuses as well.
    if (!m_parent) {
        AfxMessageBox(LoadString(IDS_NO_OBJECT_FOR_PROPERTIES), MB_OK);
        return TRUE;
    }
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS); combo && Model()) {
        QELLOBAppLock lock;
        // The blank entry stands for "no target class", so an empty code can be shown and chosen.
        combo->addItem(QString(), QString());
        for (const ObjClassRow& cls : Model()->metaDatabase().objClasses())
            combo->addItem(QString::fromStdString(cls.label), QString::fromStdString(cls.cid));
    }
    // The class list must be filled by now, or the stored target class could not be selected.
    LoadDialogData();
    // The baseline is read from the controls and not from the object, so both sides of the
    // comparison in OnChange have gone through the same conversions.
    m_loaded = Current();
    OnChange();
    QELLOBApp* model = Model();
    // 0 means granted. Changing is asked for the mapping itself, creating without an object.
    // Without a model nothing can be saved, so the dialog only shows.
    const bool canSave = model && model->getAuthorization(IsEditMode() ? "object_modify" : "object_create", nullptr,
                                                          IsEditMode() ? &m_mapping->objID() : nullptr) == 0;
    if (!canSave) ObjectDialogSupport::LookOnly(*this);
    return TRUE;
}

BOOL CCreateAutomationResourceTypeMappingDlg::LoadDialogData()
{
    if (!IsEditMode()) return FALSE;
    CWaitCursor wait;
    try {
        m_strSMFIDPattern = Text(*m_mapping, "SMFID_PAT");
        m_strResourceTypePattern = Text(*m_mapping, "RESOURCE_TYPE_PAT");
        m_strObjectNamePattern = Text(*m_mapping, "OBJECT_NAME_PAT");
        m_strTargetClass = Text(*m_mapping, "target_cid");
        m_nPriority = static_cast<int>(Long(*m_mapping, "priority"));
        // Any non-zero value becomes 1, the form the check box gives back.
        m_bEnabled = Long(*m_mapping, "enabled") != 0 ? 1 : 0;
        const QELString parentCid = Text(*m_mapping, "parent_cid");
        // The key joins parent_id with the class number found through parent_cid. An empty or
        // unknown class leaves the key empty.
        const ObjClassRow* cls = Model() && !parentCid.empty() ? Model()->objClass(parentCid.c_str()) : nullptr;
        m_strParentKey = cls ? ObjID(static_cast<uint32_t>(Long(*m_mapping, "parent_id")), static_cast<uint16_t>(cls->cno)).asString()
                             : QELString();
    } catch (const QELException& e) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportException(e);
        return FALSE;
    } catch (...) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportUnknownException();
        return FALSE;
    }
    UpdateData(FALSE);
    return TRUE;
}

// Takes the values straight from the controls without touching the members, so it can run on every
// keystroke without an exchange and its messages.
CCreateAutomationResourceTypeMappingDlg::Values CCreateAutomationResourceTypeMappingDlg::Current() const
{
    Values v;
    v.smfid = GetDlgItemText(IDC_MAPPING_SMFID);
    v.resourceType = GetDlgItemText(IDC_MAPPING_RESOURCE_TYPE);
    v.objectName = GetDlgItemText(IDC_MAPPING_OBJECT_NAME);
    // atol reads an empty text as 0 and "5x" as 5. That is enough for comparing; the value saved
    // comes through DoDataExchange.
    v.priority = static_cast<int>(std::atol(GetDlgItemText(IDC_MAPPING_PRIORITY).c_str()));
    v.enabled = IsDlgButtonChecked(IDC_MAPPING_ENABLED) ? 1 : 0;
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS))
        v.targetClass = combo->currentData().toString().toStdString();
    return v;
}

void CCreateAutomationResourceTypeMappingDlg::OnChange()
{
    // Offered while something differs from the loaded mapping (a new one:
    // always) and the SMFID pattern is not empty; a mapping without one is
    // never saved.
    const Values now = Current();
    // Compares values, not the fact of an edit: priority 5 changed to 7 offers OK, and back to 5
    // withdraws it.
    const bool changed = !IsEditMode() || !(now == m_loaded);
    EnableDlgItem(IDOK, changed && !now.smfid.empty());
}

BOOL CCreateAutomationResourceTypeMappingDlg::SaveDialogData()
{
    CWaitCursor wait;
    if (!UpdateData(TRUE)) return FALSE;  // the exchange has said why
    // The pattern is checked again on the exchanged member, the value that is really written.
    if (!m_parent || m_strSMFIDPattern.empty()) return FALSE;
    if (!CQELDialog::SaveDialogData()) return FALSE;
    // The order is that of the members of Values, where the target class comes before the
    // priority. The check state is reduced to 1 or 0 to compare with m_loaded.
    const Values v{m_strSMFIDPattern, m_strResourceTypePattern, m_strObjectNamePattern, m_strTargetClass, m_nPriority,
                   m_bEnabled ? 1 : 0};
    const bool saved = SaveOrSay(IsEditMode() ? "update the Automation Resource Type Mapping"
                                              : "create the Automation Resource Type Mapping",
                                 LoadString(IsEditMode() ? IDS_CANNOT_UPDATE_MAPPING : IDS_CANNOT_CREATE_MAPPING),
                                 [&]() -> bool {
        if (IsEditMode()) {
            // Only what changed since the load, each value in turn.
            const std::tuple<bool, const char*, QELVariant> writes[] = {
                {v.smfid != m_loaded.smfid, "SMFID_PAT", QELVariant(v.smfid)},
                {v.resourceType != m_loaded.resourceType, "RESOURCE_TYPE_PAT", QELVariant(v.resourceType)},
                {v.objectName != m_loaded.objectName, "OBJECT_NAME_PAT", QELVariant(v.objectName)},
                {v.priority != m_loaded.priority, "priority", QELVariant(int32_t(v.priority))},
                {v.enabled != m_loaded.enabled, "enabled", QELVariant(int32_t(v.enabled))},
                {v.targetClass != m_loaded.targetClass, "target_cid", QELVariant(v.targetClass)}};
            bool ok = true;
            // Stops at the first refused write. m_loaded moves on only when all are through, so
            // after a refusal the next attempt writes the earlier changes again: if the priority
            // is refused after the SMFID pattern went through, both are written next time.
            for (const auto& [changed, attr, value] : writes)
                if (changed && !(ok = WriteValue(*m_mapping, attr, value))) break;
            if (ok) m_loaded = v;
            return ok;
        } else {
            // A new mapping has no baseline, so all six values are sent, empty ones included.
            QELVFieldV fields;
            fields.emplace_back(AttrId("priority"), QELVariant(int32_t(v.priority)));
            fields.emplace_back(AttrId("enabled"), QELVariant(int32_t(v.enabled)));
            fields.emplace_back(AttrId("SMFID_PAT"), QELVariant(v.smfid));
            fields.emplace_back(AttrId("RESOURCE_TYPE_PAT"), QELVariant(v.resourceType));
            fields.emplace_back(AttrId("OBJECT_NAME_PAT"), QELVariant(v.objectName));
            fields.emplace_back(AttrId("target_cid"), QELVariant(v.targetClass));
            return ObjectDialogSupport::CreateBelow(*m_parent, kMappingClass, QELString(), fields);
        }
    });
    return saved ? TRUE : FALSE;
}
