/*
 * Builds and runs the dialog that creates or edits a CICSPlex aggregation rule. The tables kTexts
 * and kLongs tie attributes to members and drive loading, comparing and writing alike. Loading
 * fills the members and the baseline m_loaded; each edit then sets or clears its bit in
 * m_modFlags, and UpdateButtons derives the state of OK and Apply from these bits, the chosen
 * types and the name. The type mask has no member of its own: it is computed from the list's
 * selection whenever needed. Saving runs the exchange first and then UpdateRule or CreateRule.
 */
#include "CCreateCICSPlexAggrRuleDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>

#include "CDataExchange.h"
#include "CListCtrl.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ObjType.h"
#include "ObjectDialogSupport.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVFieldV.h"
#include "ReportedCall.h"
#include "StringTable.h"

const UINT WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED = RegisterWindowMessage("WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED");

namespace {
// Each of these ids has its text in s_strings below.
enum : UINT {
    IDS_NO_OBJECT_FOR_PROPERTIES = 61527,
    IDS_RULE_PROPERTIES = 61549,
    IDS_CREATE = 61550,
    IDS_CANNOT_UPDATE_RULE = 61553,
    IDS_CANNOT_CREATE_RULE = 61554,
};
constexpr const char* kRuleClass = "CIAR";
constexpr const char* kModifyRight = "scheduled_tasks_modify";

// SaveDialogData passes the rule's name for the %1!s! in the two error texts.
const StringTable::Entries s_strings{
    {IDS_NO_OBJECT_FOR_PROPERTIES, "Error: There is no object for which to display properties."},
    {IDS_RULE_PROPERTIES, "Aggregation Rule Properties"},
    {IDS_CREATE, "&Create"},
    {IDS_CANNOT_UPDATE_RULE, "Error: Cannot update CICSPlex Aggregation Rule:\n%1!s!"},
    {IDS_CANNOT_CREATE_RULE, "Error: Cannot create CICSPlex Aggregation Rule:\n%1!s!"},
};

using Dlg = CCreateCICSPlexAggrRuleDlg;

// Lays out the dialog by nesting: every Begin call needs its End. The outer row holds two columns,
// the fields on the left and the buttons on the right.
void BuildRuleDialog(DialogTemplate& t)
{
    t.Caption("Create Aggregation Rule");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name:");
    t.Edit(Dlg::IDC_NAME)->setMinimumWidth(220);
    t.Static(IDC_STATIC, "&Description:");
    t.Edit(Dlg::IDC_DESCRIPTION);
    t.Static(IDC_STATIC, "&Priority:");
    t.Edit(Dlg::IDC_PRIORITY)->setFixedWidth(70);
    t.Static(IDC_STATIC, "&Folder Name:");
    t.Edit(Dlg::IDC_FOLDER_NAME);
    t.End();
    t.BeginRow();
    t.Check(Dlg::IDC_ENABLED, "&Enabled");
    t.Check(Dlg::IDC_EXCLUSIVE, "E&xclusive");
    t.Stretch();
    t.End();
    // The group contains a form of its own, so two End calls close it.
    t.BeginGroup(Dlg::IDC_PATTERN_GROUP, "Pattern Matching");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Region Name Pattern:");
    t.Edit(Dlg::IDC_REGION_NAME_PATTERN);
    t.Static(IDC_STATIC, "Description &Pattern:");
    t.Edit(Dlg::IDC_DESC_PATTERN);
    t.Static(IDC_STATIC, "&System Name Pattern:");
    t.Edit(Dlg::IDC_SYSTEM_NAME_PATTERN);
    t.End();
    t.End();
    t.Static(IDC_STATIC, "&MAS Types:");
    QTreeWidget* types = t.ListView(Dlg::IDC_TYPE_MASK, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SHOWSELALWAYS);
    types->setFixedHeight(80);
    types->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Button(Dlg::IDC_APPLY, "&Apply");
    t.Stretch();
    t.End();
    t.End();
}
// Registers the builder under the dialog's id during static initialisation, before any dialog is
// made.
const DialogTemplate::Registrar s_template(Dlg::IDD, &BuildRuleDialog);

using ObjectDialogSupport::AttrId;
using ObjectDialogSupport::WriteValue;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The pattern attributes and their controls, values and flags, in writing order.
struct TextValue {
    // value points to a member of the dialog and is read as this->*t.value, so one loop serves all
    // texts.
    const char* attr;
    int control;
    QELString Dlg::*value;
    uint32_t flag;
};
// A new text attribute needs a row here and, by hand, its control in BuildRuleDialog and its line
// in DoDataExchange. The name is not in the table because it is changed by renaming the object,
// not by writing an attribute.
const TextValue kTexts[] = {
    {"Desc", Dlg::IDC_DESCRIPTION, &Dlg::m_strDesc, Dlg::MOD_DESC},
    {"FolderName", Dlg::IDC_FOLDER_NAME, &Dlg::m_strFolderName, Dlg::MOD_FOLDER},
    {"RegionNamePattern", Dlg::IDC_REGION_NAME_PATTERN, &Dlg::m_strRegionNamePattern, Dlg::MOD_REGION_PATTERN},
    {"DescPattern", Dlg::IDC_DESC_PATTERN, &Dlg::m_strDescPattern, Dlg::MOD_DESC_PATTERN},
    {"SystemNamePattern", Dlg::IDC_SYSTEM_NAME_PATTERN, &Dlg::m_strSystemNamePattern, Dlg::MOD_SYSTEM_PATTERN},
};
// Has no control or flag: the handlers for these three values are set up one by one in the
// constructor.
struct LongValue {
    const char* attr;
    int Dlg::*value;
};
const LongValue kLongs[] = {{"Priority", &Dlg::m_nPriority}, {"Enabled", &Dlg::m_bEnabled}, {"Exclusive", &Dlg::m_bExclusive}};
}  // namespace

CCreateCICSPlexAggrRuleDlg::CCreateCICSPlexAggrRuleDlg(CWnd* pParentWnd)
    : CObjectEditDialog(IDD, pParentWnd, WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED)
{
    AddNotifyHandler(IDC_NAME, EN_CHANGE, [this] { OnNameChanged(); });
    for (const TextValue& t : kTexts)
        AddNotifyHandler(t.control, EN_CHANGE, [this, t] { OnTextChanged(t.control, t.flag, t.attr); });
    AddNotifyHandler(IDC_PRIORITY, EN_CHANGE, [this] { OnPriorityChanged(); });
    AddNotifyHandler(IDC_ENABLED, BN_CLICKED, [this] { OnCheckChanged(IDC_ENABLED, MOD_ENABLED, "Enabled"); });
    AddNotifyHandler(IDC_EXCLUSIVE, BN_CLICKED, [this] { OnCheckChanged(IDC_EXCLUSIVE, MOD_EXCLUSIVE, "Exclusive"); });
    // Apply runs the save alone; this handler does not close the dialog.
    AddCommand(IDC_APPLY, [this](UINT) { SaveDialogData(); });
}

void CCreateCICSPlexAggrRuleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQELDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDesc);
    DDX_Text(pDX, IDC_PRIORITY, m_nPriority);
    // Has to follow the exchange of the same field directly, as it checks the value just read. A
    // priority outside the range makes UpdateData(TRUE) fail, and SaveDialogData then stops before
    // anything is written.
    DDV_MinMaxInt(pDX, m_nPriority, kMinPriority, kMaxPriority);
    DDX_Check(pDX, IDC_ENABLED, m_bEnabled);
    DDX_Check(pDX, IDC_EXCLUSIVE, m_bExclusive);
    DDX_Text(pDX, IDC_FOLDER_NAME, m_strFolderName);
    DDX_Text(pDX, IDC_REGION_NAME_PATTERN, m_strRegionNamePattern);
    DDX_Text(pDX, IDC_DESC_PATTERN, m_strDescPattern);
    DDX_Text(pDX, IDC_SYSTEM_NAME_PATTERN, m_strSystemNamePattern);
}

BOOL CCreateCICSPlexAggrRuleDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    // Without a parent the types are not filled and nothing is loaded; SaveDialogData refuses too.
    if (!m_parent) {
        AfxMessageBox(LoadString(IDS_NO_OBJECT_FOR_PROPERTIES), MB_OK);
        return TRUE;
    }
    m_loading = true;
    if (m_types.SubclassDlgItem(IDC_TYPE_MASK, this)) {
        if (QELLOBApp* model = Model()) {
            QELLOBAppLock lock;
            const uint32_t mask = AttrId("TypeMask");
            const QELMetaDatabase& meta = model->metaDatabase();
            // The choices come from the metadata: each value range of the TypeMask attribute names
            // an enumeration, and its values become the lines of the list. Without that attribute
            // the list stays empty, and with no type to choose OK is not offered.
            if (mask && model->objAttr(kRuleClass, "TypeMask")) {
                auto ranges = meta.objAttrRangeIterator(kRuleClass, static_cast<int32_t>(mask));
                while (const ObjAttrRangeRow* range = ranges())
                    if (const EnumerationRow* e = meta.enumeration(range->enumID)) m_types.Load(e->name.c_str());
            }
        }
        if (QTreeWidget* list = m_types.GetListWidget()) {
            list->setHeaderHidden(true);
            list->setColumnWidth(0, list->viewport()->width());
            // Connected before LoadDialogData, so the selection made while loading passes through
            // OnTypesChanged as well.
            QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] { OnTypesChanged(); });
        }
    }
    // Apply exists only for a stored rule; a new one is made with the button renamed to "Create".
    if (IsEditMode()) {
        SetWindowText(LoadString(IDS_RULE_PROPERTIES));
        ShowDlgItem(IDC_APPLY, SW_SHOW);
    } else {
        SetDlgItemText(IDOK, LoadString(IDS_CREATE));
        ShowDlgItem(IDC_APPLY, SW_HIDE);
    }
    EnableDlgItem(IDOK, FALSE);
    EnableDlgItem(IDC_APPLY, FALSE);
    // Needs the type list filled, since it selects the stored types in it.
    LoadDialogData();
    m_loading = false;
    UpdateButtons();
    QELLOBApp* model = Model();
    // The same right covers creating and changing; 0 means granted.
    if (!model || model->getAuthorization(kModifyRight) != 0) ObjectDialogSupport::LookOnly(*this);
    return TRUE;
}

BOOL CCreateCICSPlexAggrRuleDlg::LoadDialogData()
{
    if (!IsEditMode()) return FALSE;
    CWaitCursor wait;
    try {
        m_strName = m_rule->name();
        for (const TextValue& t : kTexts) this->*t.value = StoredText(t.attr);
        for (const LongValue& l : kLongs) this->*l.value = static_cast<int>(StoredLong(l.attr));
        // The baseline is taken before the controls are filled, so a change notice raised by
        // filling them finds equal values and leaves no flag set.
        TakeLoaded();
        // Also set before the selection loop, because OnTypesChanged compares with it. With a
        // stored mask of 6 and types 2 and 4, selecting 2 gives mask 2 and sets MOD_TYPES;
        // selecting 4 gives 6 and clears it again.
        m_loaded.hasMask = StoredMask(m_loaded.mask);
        const uint32_t mask = m_loaded.mask;
        if (m_loaded.hasMask)
            for (int i = 0; i < m_types.GetItemCount(); ++i) {
                const auto* value = reinterpret_cast<const EnumValueRow*>(m_types.GetItemData(i));
                // A type is chosen when all its bits are in the mask, so that
                // the loaded choice gives back the stored mask.
                const auto bits = value ? static_cast<uint32_t>(value->value) : 0u;
                // With mask 6, types 2, 4 and 6 are chosen; type 3 is not, as only its bit 2 is in
                // the mask. A type with value 0 is never chosen, though every mask would contain
                // it.
                const bool chosen = bits != 0 && (bits & mask) == bits;
                m_types.SetItemState(i, chosen ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
            }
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

// Copies the name, texts and numbers from the members. The mask is left to LoadDialogData, which
// reads it from the rule.
void CCreateCICSPlexAggrRuleDlg::TakeLoaded()
{
    m_loaded.name = m_strName;
    for (const TextValue& t : kTexts) m_loaded.texts[t.attr] = this->*t.value;
    for (const LongValue& l : kLongs) m_loaded.longs[l.attr] = this->*l.value;
}

// Joins the values of the selected types with OR, so types 1 and 4 give 5 and overlapping types do
// not add up twice. 0 means nothing is chosen or the list has no window. The item data must be
// pointers to EnumValueRow.
uint32_t CCreateCICSPlexAggrRuleDlg::TypeMask()
{
    uint32_t mask = 0;
    if (!m_types.GetWidget()) return 0;
    for (int i = m_types.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_types.GetNextItem(i, LVNI_SELECTED))
        if (const auto* value = reinterpret_cast<const EnumValueRow*>(m_types.GetItemData(i)))
            mask |= static_cast<uint32_t>(value->value);
    return mask;
}

// ---------------------------------------------------------------- stored values

QELString CCreateCICSPlexAggrRuleDlg::StoredText(const char* attr) const
{
    // No rule, no attribute and a null value all read as empty.
    if (!m_rule) return QELString();
    QELLOBAppLock lock;
    const QELVField* f = m_rule->findAttribute(AttrId(attr));
    return f && !f->isNull() ? f->asString() : QELString();
}

long CCreateCICSPlexAggrRuleDlg::StoredLong(const char* attr) const
{
    if (!m_rule) return 0;
    QELLOBAppLock lock;
    const QELVField* f = m_rule->findAttribute(AttrId(attr));
    return f && !f->isNull() ? f->asLong() : 0;
}

// Tells a missing mask from a stored 0: on false the argument is left untouched, and any chosen
// type then counts as a change.
bool CCreateCICSPlexAggrRuleDlg::StoredMask(uint32_t& mask) const
{
    if (!m_rule) return false;
    QELLOBAppLock lock;
    const QELVField* f = m_rule->findAttribute(AttrId("TypeMask"));
    if (!f || f->isNull()) return false;
    mask = static_cast<uint32_t>(f->asLong());
    return true;
}

// ---------------------------------------------------------------- changes

void CCreateCICSPlexAggrRuleDlg::SetModFlag(uint32_t flag, bool set)
{
    // A flag is cleared when its value is back at the loaded one, so undoing the last open edit
    // disables the buttons again.
    if (set) m_modFlags |= flag;
    else m_modFlags &= ~flag;
    UpdateButtons();
}

void CCreateCICSPlexAggrRuleDlg::UpdateButtons()
{
    // Offered while something changed, a type is chosen and the rule has a name.
    const BOOL enable = m_modFlags != 0 && TypeMask() != 0 && !GetDlgItemText(IDC_NAME).empty();
    EnableDlgItem(IDOK, enable);
    EnableDlgItem(IDC_APPLY, enable);
}

void CCreateCICSPlexAggrRuleDlg::OnNameChanged()
{
    // A new rule has nothing to compare with, so any edit counts as a change; the other handlers
    // do the same.
    if (IsEditMode()) SetModFlag(MOD_NAME, GetDlgItemText(IDC_NAME) != m_loaded.name);
    else SetModFlag(MOD_NAME, true);
}

void CCreateCICSPlexAggrRuleDlg::OnTextChanged(int id, uint32_t flag, const char* attr)
{
    SetModFlag(flag, !IsEditMode() || GetDlgItemText(id) != m_loaded.texts[attr]);
}

void CCreateCICSPlexAggrRuleDlg::OnCheckChanged(int id, uint32_t flag, const char* attr)
{
    SetModFlag(flag, !IsEditMode() || IsDlgButtonChecked(id) != m_loaded.longs[attr]);
}

void CCreateCICSPlexAggrRuleDlg::OnPriorityChanged()
{
    // atol reads what it can ("12x" as 12), which is enough for the buttons; the range is checked
    // in the exchange on saving.
    SetModFlag(MOD_PRIORITY,
               !IsEditMode() || std::atol(GetDlgItemText(IDC_PRIORITY).c_str()) != m_loaded.longs["Priority"]);
}

void CCreateCICSPlexAggrRuleDlg::OnTypesChanged()
{
    const uint32_t mask = TypeMask();
    // An empty choice is not recorded as a change. UpdateButtons disables both buttons for mask 0
    // by itself, and MOD_TYPES keeps its state until a type is chosen again.
    if (mask == 0) {
        UpdateButtons();
        return;
    }
    SetModFlag(MOD_TYPES, !IsEditMode() || !m_loaded.hasMask || m_loaded.mask != mask);
}

// ---------------------------------------------------------------- saving

BOOL CCreateCICSPlexAggrRuleDlg::SaveDialogData()
{
    CWaitCursor wait;
    // Fills the members from the controls; UpdateRule and CreateRule read the members, not the
    // controls, except for the types.
    if (!UpdateData(TRUE)) return FALSE;  // the exchange has said why
    if (!m_parent) return FALSE;
    if (!CQELDialog::SaveDialogData()) return FALSE;
    const bool saved =
        SaveOrSay((IsEditMode() ? "save the rule " : "create the rule ") + m_strName,
                  AfxFormatString1(IsEditMode() ? IDS_CANNOT_UPDATE_RULE : IDS_CANNOT_CREATE_RULE, m_strName.c_str()),
                  [this] { return IsEditMode() ? UpdateRule() : CreateRule(); });
    // After a refusal the flags stay set, so OK and Apply remain offered for another attempt.
    if (!saved) return FALSE;
    // Everything is written: nothing is left for OK or Apply to do.
    m_modFlags = 0;
    UpdateButtons();
    return TRUE;
}

// Goes by the difference from m_loaded and not by the flags. Each baseline value is updated right
// after its own write, so a retry goes on where the last one stopped: if FolderName is refused
// after Desc was written, the next save skips Desc.
bool CCreateCICSPlexAggrRuleDlg::UpdateRule()
{
    // Only what the operator changed since the load, each value in turn.
    if (m_strName != m_loaded.name && !m_rule->renameObj(m_strName.c_str())) return false;
    m_loaded.name = m_strName;
    for (const TextValue& t : kTexts) {
        if (this->*t.value == m_loaded.texts[t.attr]) continue;
        if (!WriteValue(*m_rule, t.attr, QELVariant(this->*t.value))) return false;
        m_loaded.texts[t.attr] = this->*t.value;
    }
    for (const LongValue& l : kLongs) {
        if (this->*l.value == m_loaded.longs[l.attr]) continue;
        if (!WriteValue(*m_rule, l.attr, QELVariant(int32_t(this->*l.value)))) return false;
        m_loaded.longs[l.attr] = this->*l.value;
    }
    const uint32_t mask = TypeMask();
    // A rule that had no mask gets one even if the number matches the default in m_loaded.
    if (!m_loaded.hasMask || m_loaded.mask != mask) {
        if (!WriteValue(*m_rule, "TypeMask", QELVariant(mask))) return false;
        m_loaded.hasMask = true;
        m_loaded.mask = mask;
    }
    return true;
}

// Sends all values at once, empty texts included, with the name passed beside the fields. The new
// rule is created below m_parent, which SaveDialogData has checked.
bool CCreateCICSPlexAggrRuleDlg::CreateRule()
{
    QELVFieldV fields;
    for (const TextValue& t : kTexts) fields.emplace_back(AttrId(t.attr), QELVariant(this->*t.value));
    for (const LongValue& l : kLongs) fields.emplace_back(AttrId(l.attr), QELVariant(int32_t(this->*l.value)));
    fields.emplace_back(AttrId("TypeMask"), QELVariant(TypeMask()));
    return ObjectDialogSupport::CreateBelow(*m_parent, kRuleClass, m_strName, fields);
}
