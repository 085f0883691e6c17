/*
 * Shows and saves the name, description and priority of a property sheet's object, shows its
 * states and events, and creates the object when the sheet has none yet. OnInitDialog prepares the
 * controls and LoadPage fills them, then clears the dirty flags. The change handlers set one flag
 * for each field, and SavePage writes the flagged fields. For a new object, leaving the page
 * creates it and posts its id to the sheet. Attributes are found by name through AttrId, where 0
 * means unknown.
 */
#include "CQELAttributePage.h"

#include "KeptWrite.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "CDataExchange.h"
#include "CQELPropertySheet.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "EventsControl.h"
#include "PhysicalTarget.h"
#include "QELClientTreeObj.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELGUIImage.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELDialogUtil.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

// SavePage adds "-<number>/T/Priority" to this path to form the link text of a priority.
constexpr const char* kPriorityPath = "GENC/STCR-1/OPRI";

// Null when there is no application object or it is of another class, so callers have to test the
// result.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QLineEdit* Edit(const CWnd& w, int id) { return w.GetDlgItemAs<QLineEdit>(id); }

}  // namespace

IMPLEMENT_DYNAMIC(CQELAttributePage, CQELPropertyPage)

uint32_t CQELAttributePage::AttrId(const char* name)
{
    // Each name on its own: a name the meta data lacks is asked again next
    // time and leaves the others resolved.
    static std::mutex mutex;
    // Shared by all pages for the life of the process, hence the mutex. An id once found is not
    // asked for again.
    static std::map<std::string, uint32_t> ids;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = ids.find(name); it != ids.end()) return it->second;
    QELLOBApp* model = Model();
    if (!model) return 0;
    uint32_t id = 0;
    try {
        id = model->stringToId(name);
    } catch (...) {
        // A failed lookup becomes 0, so callers have one case of "unknown" to handle and no
        // exception.
        id = 0;
    }
    // Both values count as not found and are kept out of the map.
    if (id == 0 || id == 0xFFFFFFFFu) return 0;
    ids.emplace(name, id);
    return id;
}

const tagHELPTOPIC_ENTRY CQELAttributePage::m_HelpTopicEntries[] = {
    {2135, 4552}, {2138, 4553}, {2185, 4554}, {2357, 4554}, {2186, 4555}, {2139, 4556}, {0, 0}};
const tagHELPTOPIC_MAP CQELAttributePage::m_HelpTopicMap = {&QELDialogUtil::m_HelpTopicMap, CQELAttributePage::m_HelpTopicEntries};

CQELAttributePage::CQELAttributePage(UINT nIDTemplate, UINT nIDCaption) : CQELPropertyPage(nIDTemplate, nIDCaption)
{
    // Read once, when the page is built. In expert mode LoadPage shows the full name read-only and
    // adds the object id to the caption, and OnInitDialog sets no length limit on the description.
    m_bExpert = DiagnosticDisplay() != 0;
    AddNotifyHandler(IDC_NAME, EN_CHANGE, [this] { OnNameChanged(); });
    AddNotifyHandler(IDC_DESCRIPTION, EN_CHANGE, [this] { m_dirty.GetFlag(FLAG_DESCRIPTION)->Set(); });
    AddNotifyHandler(IDC_PRIORITY, CBN_SELCHANGE, [this] { m_dirty.GetFlag(FLAG_PRIORITY)->Set(); });
}

// The additional function puts its controls between the General group and the events area. A
// desiredStateBox other than 0 is the id of a combo box that stands in for the read-only desired
// state field.
void CQELAttributePage::BuildTemplate(DialogTemplate& t, void (*additional)(DialogTemplate&), bool eventsArea,
                                      int desiredStateBox)
{
    t.Caption("Attributes");
    t.BeginColumn();
    t.BeginGroup(IDC_GENERAL, "General");
    t.BeginRow();
    t.Picture(IDC_PICTURE);
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name:");
    t.Edit(IDC_NAME);
    t.Static(IDC_STATIC, "&Description:");
    t.Edit(IDC_DESCRIPTION);
    t.Static(IDC_STATIC, "Desired State:");
    if (desiredStateBox) {
        t.Combo(desiredStateBox);
        // The field is still made, though hidden, because OnInitDialog and LoadPage address it by
        // its id.
        QLineEdit* kept = t.Edit(IDC_DESIRED_STATE, ES_READONLY | WS_DISABLED);
        QSizePolicy policy = kept->sizePolicy();
        // A hidden field must not keep its room in the form beside the combo box.
        policy.setRetainSizeWhenHidden(false);
        kept->setSizePolicy(policy);
        kept->hide();
    } else {
        t.Edit(IDC_DESIRED_STATE, WS_TABSTOP | ES_READONLY);
    }
    t.Static(IDC_STATIC, "Current State:");
    t.Edit(IDC_CURRENT_STATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Object &Priority:");
    t.Combo(IDC_PRIORITY);
    t.End();
    t.End();
    t.End();
    if (additional) additional(t);
    if (eventsArea) {
        // Also marks the place of the events control: CreateEventsControl looks for this label and
        // inserts the control right after it.
        t.Static(IDC_EVENTS_LABEL, "Current Events:");
        t.Stretch();
    }
    t.End();
}

void CQELAttributePage::DoDataExchange(CDataExchange* pDX)
{
    CQELPropertyPage::DoDataExchange(pDX);
    // Only the name goes through the data exchange; LoadPage and SavePage handle the other fields
    // by control id.
    DDX_Text(pDX, IDC_NAME, m_strName);
}

// Registered in OnInitDialog with the page as owner. The page's modified state follows the flags
// both ways, so clearing them also takes the state back.
void CQELAttributePage::OnDirtyChanged(BOOL anySet, void* owner)
{
    static_cast<CQELAttributePage*>(owner)->SetPageModified(anySet);
}

void CQELAttributePage::OnNameChanged()
{
    m_dirty.GetFlag(FLAG_NAME)->Set();
    // OK (or Create) is offered only with a name.
    if (CQELPropertySheet* sheet = GetQELSheet(); sheet && !sheet->IsCloseOnly())
        sheet->EnableDlgItem(IDOK, GetDlgItemText(IDC_NAME).empty() ? FALSE : TRUE);
}

BOOL CQELAttributePage::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    // The list of flags ends with -1; a further flag has to stand before it.
    m_dirty.Register(&CQELAttributePage::OnDirtyChanged, this, FLAG_NAME, FLAG_DESCRIPTION, FLAG_PRIORITY, -1);
    m_cbPriority.Bind(IDC_PRIORITY, this);
    CreateEventsControl();
    PlacePicture(IDC_PICTURE);
    if (!GetSheetObj()) {
        // A new object: the name only; everything below the General group goes.
        for (int id : {IDC_DESCRIPTION, IDC_DESIRED_STATE, IDC_CURRENT_STATE})
            if (QLineEdit* e = Edit(*this, id)) e->setReadOnly(true);
        EnableDlgItem(IDC_PRIORITY, FALSE);
        if (auto* general = GetDlgItemAs<QGroupBox>(IDC_GENERAL)) {
            // Goes by position, so it also catches controls that a template's additional function
            // put below the group. Only direct children of the page are tested, since nested ones
            // vanish with their parent.
            const int bottom = general->geometry().bottom();
            for (const auto& c : Controls())
                if (c && c != general && c->parentWidget() == GetWidget() && c->geometry().top() > bottom) {
                    c->hide();
                    c->setEnabled(false);
                }
        }
    }
    if (QLineEdit* desc = Edit(*this, IDC_DESCRIPTION); desc && !m_bExpert) desc->setMaxLength(kMaxDescription);
    // A field whose attribute the meta data lacks cannot be edited.
    if (!AttrId("Desc"))
        if (QLineEdit* desc = Edit(*this, IDC_DESCRIPTION)) desc->setReadOnly(true);
    if (!AttrId("Priority")) EnableDlgItem(IDC_PRIORITY, FALSE);
    // A new object gets no list of priorities; its box was disabled above.
    if (GetSheetObj()) {
        try {
            m_cbPriority.Load(kPriorityPath, AttrId("Desc"));
        } catch (...) {
            // no priorities to offer
        }
    }
    return TRUE;
}

// A type passed in wins over the sheet's object. Without one the object's own picture is used, and
// the sheet's type serves when there is no object, as for a new one.
void CQELAttributePage::PlacePicture(int id, const ObjType* type)
{
    if (!GetDlgItem(id)) return;
    try {
        // The object's large picture (its deleted picture once it is gone), else the type's.
        QELAutoDeleteObj<QImage> picture;
        if (QELLOBObj* obj = type ? nullptr : GetSheetObj())
            picture = ObjectToBitmap(*obj, true, nullptr);
        else if (const ObjType* shown = type ? type : GetSheetObjType())
            picture = ObjectToBitmap(*shown, true, nullptr);
        if (picture.get()) PlaceTransparentBitmap(*picture.get(), this, id, 0);
        // The whole picture, whatever room the layout leaves.
        if (auto* label = GetDlgItemAs<QLabel>(id); label && !label->pixmap().isNull())
            label->setFixedSize(label->pixmap().size());
    } catch (const QELException&) {
        // not even the default picture: the control stays empty
    }
}

void CQELAttributePage::CreateEventsControl()
{
    QWidget* label = GetDlgItem(IDC_EVENTS_LABEL);
    // The column that holds the label, wherever the template nests it.
    QBoxLayout* column = nullptr;
    // indexOf gives -1 for a layout that does not hold the label directly, so outer and inner
    // layouts are passed over.
    if (label && GetWidget())
        for (QBoxLayout* box : GetWidget()->findChildren<QBoxLayout*>())
            if (box->indexOf(label) >= 0) column = box;
    // A template built without the events area has no label, and the page then runs without an
    // events control. LoadPage therefore tests for its widget.
    if (!label || !column || !m_events.CreateControl(EventsControl::ProgId(), this, 0)) return;
    // The stretch factor of 1 lets the control take up spare height in the column.
    column->insertWidget(column->indexOf(label) + 1, m_events.GetWidget(), 1);
    if (m_events.PutObject(GetSheetObj())) {
        VARIANT hide;
        VariantInit(&hide);
        hide.vt = VT_UI1;
        hide.bVal = 1;
        m_events.PutProperty("HideAll", hide);
    }
}

BOOL CQELAttributePage::LoadPage()
{
    QELLOBObj* obj = GetSheetObj();
    if (!obj) return TRUE;
    CQELPropertySheet* sheet = GetQELSheet();
    if (m_bExpert) {
        m_strName = obj->fullName();
        if (QLineEdit* name = Edit(*this, IDC_NAME)) name->setReadOnly(true);
        if (sheet) {
            // The caption is remembered before the first id is added. Otherwise each further load
            // would append the id once more.
            if (!m_bCaptionKnown) {
                m_strBaseCaption = sheet->GetWindowText();
                m_bCaptionKnown = true;
            }
            sheet->SetWindowText(m_strBaseCaption + " (" + obj->objID().asString() + " )");
        }
    } else {
        m_strName = obj->name();
    }
    UpdateData(FALSE);
    PlacePicture(IDC_PICTURE);
    if (sheet && !sheet->IsCloseOnly()) sheet->EnableDlgItem(IDOK, TRUE);
    // The result is kept and returned at the end, because the flags still have to be cleared and
    // the base page loaded.
    BOOL result = Guarded([&]() -> BOOL {
        ReloadEvents(*obj);
        // Each field stands alone: one whose id or attribute is missing keeps its text, and the
        // others are still filled.
        if (uint32_t id = AttrId("Desc"))
            if (QELVField* f = obj->findAttribute(id)) SetDlgItemText(IDC_DESCRIPTION, f->asString());
        if (uint32_t id = AttrId("Priority"))
            if (QELVField* f = obj->findAttribute(id)) SelectPriority(m_cbPriority, f->asString());
        for (auto [name, control] : {std::pair{"CurrentState", IDC_CURRENT_STATE}, {"DesiredState", IDC_DESIRED_STATE}})
            if (uint32_t id = AttrId(name))
                if (QELVField* f = obj->findAttribute(id)) SetDlgItemText(control, linkAttrAttrRef(*f));
        return TRUE;
    });
    // The values just shown are no change of the operator's.
    m_dirty.ClearAll();
    // The events box lists what the server holds now.
    if (m_events.GetWidget()) m_events.PutObject(obj);
    CQELPropertyPage::LoadPage();
    return result;
}

void CQELAttributePage::ReloadEvents(QELLOBObj& obj)
{
    // The object's child events, and the exceptions of the object an entry
    // stands for, as the server has them now; a failed read keeps what the
    // model held.
    auto* tree = dynamic_cast<QELClientTreeObj*>(obj.instance());
    const RPQELLOBObj physical = PhysicalTarget(&obj);
    auto* physicalTree = physical ? dynamic_cast<QELClientTreeObj*>(physical->instance()) : nullptr;
    // Both reads share one try block, so a QELException from the first also skips the second.
    try {
        if (tree) tree->reloadAttributes(static_cast<unsigned long>(AttrId("ChildEvents")));
        if (physicalTree && physicalTree != tree)
            physicalTree->reloadAttributes(static_cast<unsigned long>(AttrId("Exceptions")));
    } catch (const QELException&) {
    }
}

void CQELAttributePage::SelectPriority(QELObjCB& box, const QELString& text)
{
    // "GENC/STCR-1/OPRI-<n>/T/Priority", or a plain link text "OPRI-<n>".
    uint32_t number = 0;
    // In "GENC/STCR-1/OPRI-3/T/Priority" the number starts five characters after the match, and
    // strtoul stops at the slash: 3. Searching from the end picks the last "OPRI-".
    if (auto at = text.rfind("OPRI-"); at != QELString::npos)
        number = static_cast<uint32_t>(std::strtoul(text.c_str() + at + 5, nullptr, 10));
    else
        number = QELLinkAttribute(text).dstID().objNum();
    // Number 0 means that none could be read; the box then keeps its selection, as it does when no
    // entry matches.
    if (!number) return;
    for (int i = 0; i < box.GetCount(); ++i) {
        QELAbstractObj* prio = nullptr;
        if (box.GetItem(i, prio) && prio->objID().objNum() == number) {
            box.SetCurSel(i);
            return;
        }
    }
}

bool CQELAttributePage::WriteText(uint32_t id, const QELString& text)
{
    // The write goes to the sheet's target, which is asked for separately from the object whose
    // values LoadPage shows. No target counts as a failed write.
    const RPQELLOBObj obj = GetSheetTarget();
    return obj && WriteKept(*obj, id, QELVariant(text));
}

BOOL CQELAttributePage::ReportRefused(const QELString& what) { return ReportRefusedChange(what); }

// Writes priority, name and description in this order and stops at the first refusal. Fields
// already written have their flags cleared, while the refused one and those after it keep theirs,
// so the next save tries only what is left.
BOOL CQELAttributePage::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    QELLOBObj* obj = GetSheetObj();
    if (!obj) return TRUE;
    QELCallResult::Clear();  // a refusal reported below is one of this save
    if (m_dirty.GetFlag(FLAG_PRIORITY)->IsSet()) {
        QELAbstractObj* prio = nullptr;
        // A changed priority box without a current item writes nothing, and its flag is cleared
        // all the same.
        if (m_cbPriority.GetCurItem(prio) && prio) {
            // Priority number 3 gives "GENC/STCR-1/OPRI-3/T/Priority", the form that
            // SelectPriority reads back.
            const QELString text =
                kPriorityPath + QELString("-") + std::to_string(prio->objID().objNum()) + "/T/Priority";
            if (!WriteText(AttrId("Priority"), text)) return ReportRefused("the priority");
        }
        m_dirty.GetFlag(FLAG_PRIORITY)->Clear();
    }
    if (m_dirty.GetFlag(FLAG_NAME)->IsSet()) {
        const QELString name = GetDlgItemText(IDC_NAME);
        if (name.empty()) return ReportRefusedChange("the name", "A name is required.");
        // A name that was edited and then restored needs neither the right to rename nor a call to
        // the server.
        if (name != obj->name()) {
            QELLOBApp* model = Model();
            const ObjID id = obj->objID();
            // Only an answer of 0 lets the rename go on; a missing model is treated as a refusal.
            if (!model || model->getAuthorization("object_rename", nullptr, &id) != 0)
                return ReportRefusedChange("the name", "The user may not rename this object.");
            if (!obj->renameObj(name.c_str())) return ReportRefused("the name");
        }
        m_dirty.GetFlag(FLAG_NAME)->Clear();
    }
    if (m_dirty.GetFlag(FLAG_DESCRIPTION)->IsSet()) {
        if (!WriteText(AttrId("Desc"), GetDlgItemText(IDC_DESCRIPTION))) return ReportRefused("the description");
        m_dirty.GetFlag(FLAG_DESCRIPTION)->Clear();
    }
    return TRUE;
}

// For a new object each path answers FALSE, even after a successful creation: the page is not left
// in the usual way, and the sheet goes on from the posted message instead.
BOOL CQELAttributePage::OnKillActive()
{
    if (GetSheetObj()) return CQELPropertyPage::OnKillActive();
    // Leaving the page of a new object creates it, once.
    if (m_bCreated) return FALSE;
    // Brings the typed name into m_strName, which the test below and CreateNewObject use.
    if (!UpdateData(TRUE)) return FALSE;
    if (m_strName.empty()) {
        PromptService::MessageBox(nullptr, "Operation Failed: the object needs a name.", QELString(), MB_ICONERROR);
        return FALSE;
    }
    return CreateNewObject();
}

BOOL CQELAttributePage::CreateNewObject()
{
    QELLOBObj* parent = GetSheetParentObj();
    ObjType* type = GetSheetObjType();
    // Only the id leaves the guarded block. It stays null when the parent or type is missing or no
    // child was made, so one test below covers these cases.
    ObjID made;
    Guarded([&]() -> BOOL {
        if (!parent || !type) return FALSE;
        // Clears older results first, so that a reason shown with the error belongs to this
        // creation.
        QELCallResult::Clear();
        QELTreeObj* child = parent->createChild(m_strName.c_str(), *type);
        if (child) made = child->objID();
        return child ? TRUE : FALSE;
    });
    CQELPropertySheet* sheet = GetQELSheet();
    if (made.isNull() || !sheet) {
        PromptService::MessageBox(nullptr, WithServerReason(FormatStringV(IDS_CANNOT_CREATE_OBJECT, m_strName.c_str())),
                                  QELString(), MB_ICONERROR);
        return FALSE;
    }
    // Set before the message goes out, so that another OnKillActive does not create a second
    // object.
    m_bCreated = true;
    SetModified(FALSE);
    // The message is posted and arrives after this function has returned, so the id travels in an
    // allocation of its own and not as a pointer to the local.
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(made));
    return FALSE;
}
