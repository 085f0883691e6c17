/*
 * Shows the recipient entries kept for one object and lets the operator add and delete them.
 * OnInitDialog places the controls, fills the type box and connects the change signals;
 * LoadDialogData then reads the entries. A chosen row goes through ShowEntry into the fields, and
 * a change in a field runs a handler that switches the Add and Delete buttons. These handlers do
 * nothing while m_nUpdating is above zero, which marks the dialog's own changes. OnAdd and
 * OnDelete act on the server first and touch the list only after success. m_rows holds the listed
 * entries and has to follow the list.
 */
#include "CRecipientList.h"

#include <algorithm>
#include <cctype>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include "CListCtrl.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "HeldRows.h"
#include "KeptWrite.h"
#include "ObjID.h"
#include "ObjType.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "ReportedCall.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELMetaRows.h"
#include "QELVFieldV.h"
#include "ResourceIds.h"

// Marks a stretch in which the dialog itself changes its fields. It counts instead of setting a
// flag, so scopes can nest: the count goes 0, 1, 2, 1, 0, and the handlers stay quiet until the
// outermost one ends, also when an exception ends it.
struct CRecipientList::Updating {
    explicit Updating(CRecipientList& dlg) : dlg(dlg) { ++dlg.m_nUpdating; }
    ~Updating() { --dlg.m_nUpdating; }
    CRecipientList& dlg;
};

namespace {

void BuildRecipientList(DialogTemplate& t)
{
    t.Caption("Recipient List");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Recipient List for &Object:");
    t.Edit(IDC_RECIPIENT_OBJNAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "&Edit Recipient List");
    t.ListView(IDC_RECIPIENT_LIST, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED)
        ->setMinimumSize(600, 160);
    t.BeginForm();
    t.Static(IDC_STATIC, "Object &Type:");
    t.Combo(IDC_RECIPIENT_TYPE);
    t.Static(IDC_STATIC, "Object &ID:");
    t.Edit(IDC_RECIPIENT_OBJID);
    t.Static(IDC_STATIC, "&Recipient List:");
    t.Edit(IDC_RECIPIENT_TEXT);
    t.End();
    t.Static(IDC_STATIC,
             "Add or delete recipients of Exchange messages above (use semi-colon ';' delimeter). Exchange messages "
             "are generated automatically when Quillon Notes are created on the descendents of this object.")
        ->setWordWrap(true);
    t.End();
    t.BeginColumn();
    t.Picture(IDC_OBJ_PICTURE, QSize(45, 45));
    t.Button(IDC_RECIPIENT_ADD, "&Add");
    t.Button(IDC_RECIPIENT_DELETE, "&Delete");
    t.Button(IDCANCEL, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Stretch();
    t.End();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_RECIPIENT_LIST, &BuildRecipientList);

// Null when there is no application object or it is of another type; the callers test for it.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

constexpr const char* kUnknownObject =
    "The ObjectID you entered does not uniquely identify any Object in the system.  Please retry the operation.";

}  // namespace

const tagHELPTOPIC_ENTRY CRecipientList::m_HelpTopicEntries[] = {{0, 0}};
const tagHELPTOPIC_MAP CRecipientList::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap,
                                                         CRecipientList::m_HelpTopicEntries};

CRecipientList::CRecipientList(CWnd* pParent, QELLOBObj* obj)
    : CQELDialog(IDD_RECIPIENT_LIST, pParent, obj, nullptr)
{
    AddCommand(IDC_RECIPIENT_ADD, [this](UINT) { OnAdd(); });
    AddCommand(IDC_RECIPIENT_DELETE, [this](UINT) { OnDelete(); });
}

CRecipientList::~CRecipientList() = default;

BOOL CRecipientList::ParseObjectID(const QELString& text, ObjID& id, const ObjClassRow** cls)
{
    // Both results are reset first, so a failed parse leaves an empty id and a null class, never
    // those of an earlier call.
    id = ObjID();
    if (cls) *cls = nullptr;
    // Only 10 to kMaxIdText hexadecimal digits pass. "0" fails by its length, which is why callers
    // treat it separately. The cast is needed because isxdigit is undefined for negative char
    // values.
    if (text.size() < 10 || text.size() > static_cast<size_t>(kMaxIdText) ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return FALSE;
    ObjID parsed;
    if (!parsed.set(text.c_str()) || parsed.objNum() == 0 || parsed.classNum() == 0) return FALSE;
    id = parsed;
    // TRUE speaks only for the form of the id. The class stays null when the metadata does not
    // know its number, so a caller that needs the class tests it too.
    if (cls && g_theQELAbstractApp) *cls = g_theQELAbstractApp->metaDatabase().objClass(parsed.classNum());
    return TRUE;
}

// The object whose lists the dialog shows: an entry of a line of business
// stands for its object; a line of business holds lists of its own.
RPQELLOBObj CRecipientList::ListOwner(QELLOBObj* obj)
{
    if (RPQELLOBObj target = PhysicalTarget(obj)) return target;
    // Reached when PhysicalTarget gives nothing. The answer can be null, and LoadDialogData and
    // OnAdd both test for that.
    return Counted(obj ? obj->GetPhysicalObj() : nullptr);
}

BOOL CRecipientList::OnInitDialog()
{
    PlaceListCtrl(m_list, IDC_RECIPIENT_LIST);
    if (m_types.SubclassDlgItem(IDC_RECIPIENT_TYPE, this) && m_types.Combo())
        m_types.Combo()->setModel(&m_types.Model());
    m_objectId.SubclassDlgItem(IDC_RECIPIENT_OBJID, this);
    CQELDialog::OnInitDialog();
    QELLOBApp* model = Model();
    // An answer of 0 grants the right. Without it, or without a model, the dialog becomes
    // close-only; ShowEntry, the field handlers, OnAdd and OnDelete ask for that state again.
    if (!model || model->getAuthorization("recipientList_modify") != 0) {
        SetCloseOnly(TRUE);
        for (int id : {IDC_RECIPIENT_ADD, IDC_RECIPIENT_DELETE}) {
            EnableDlgItem(id, FALSE);
            ShowDlgItem(id, SW_HIDE);
        }
        // The fields show the chosen row; what is typed there could only be
        // added, so they take nothing.
        for (int id : {IDC_RECIPIENT_OBJID, IDC_RECIPIENT_TEXT})
            if (auto* edit = GetDlgItemAs<QLineEdit>(id)) edit->setReadOnly(true);
        EnableDlgItem(IDC_RECIPIENT_TYPE, FALSE);
    }
    // Only the third column is tied to an attribute. The entry with the null name ends the table.
    m_list.Init(~0ul, {{"ObjectType", 120, CQELListCtrl::kNoAttr, 0},
                       {"ObjectID", 80, CQELListCtrl::kNoAttr, 0},
                       {"Recipient List", 400, model ? model->stringToId("RecipientList") : CQELListCtrl::kNoAttr, 0},
                       {nullptr, -1, 0, 0}});
    auto* idEdit = GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_OBJID);
    if (idEdit) {
        idEdit->setMaxLength(kMaxIdText);
        // "0" stands for all objects of the chosen type. It is set before the signals are
        // connected, so no handler runs for it.
        idEdit->setText("0");
    }
    if (model) {
        QELLOBAppLock lock;
        std::vector<const ObjType*> types;
        // Types are compared by value, so two pointers to equal types give one item in the box.
        for (const ObjType* type : model->businessObjTypeIterator())
            if (type && std::none_of(types.begin(), types.end(), [&](const ObjType* t) { return *t == *type; }))
                types.push_back(type);
        std::sort(types.begin(), types.end(), [](const ObjType* a, const ObjType* b) { return a->descr() < b->descr(); });
        for (const ObjType* type : types) m_types.AddItem(*type);
    }
    // Every change of a field reaches its handler, the dialog's own too;
    // the handlers leave alone what the dialog does itself.
    if (idEdit)
        QObject::connect(idEdit, &QLineEdit::textChanged, idEdit, [this, idEdit](const QString& text) {
            DispatchGuard::Run([&] {
                if (text != text.toUpper()) {
                    // Setting the text moves the cursor to the end, so its place is remembered and
                    // put back. With "1a" typed, the inner call for "1A" runs OnChangeObjectID and
                    // the outer one returns, so the handler runs once per change.
                    const int at = idEdit->cursorPosition();
                    idEdit->setText(text.toUpper());  // comes back here in upper case
                    idEdit->setCursorPosition(at);
                    return;
                }
                OnChangeObjectID();
            });
        });
    if (auto* recipients = GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_TEXT))
        QObject::connect(recipients, &QLineEdit::textChanged, recipients,
                         [this] { DispatchGuard::Run([&] { OnChangeRecipients(); }); });
    // Connected only after the items were added, so filling the box does not run the handler.
    if (QComboBox* box = m_types.Combo())
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [this](int) { DispatchGuard::Run([&] { OnSelChangeObjectType(); }); });
    if (QTableView* view = m_list.GetView())
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                         [this](const QModelIndex& current) {
                             DispatchGuard::Run([&] {
                                 // A current index that is not valid is ignored; LoadDialogData
                                 // clears the fields itself.
                                 if (current.isValid()) ShowEntry(current.row());
                             });
                         });
    // Comes last, because loading needs the columns and the filled type box. Without an object the
    // list stays empty.
    if (GetObj()) LoadDialogData();
    return TRUE;
}

BOOL CRecipientList::LoadDialogData()
{
    QELLOBObj* obj = GetObj();
    const RPQELLOBObj physical = ListOwner(obj);
    QELString linkText;
    {
        QELLOBAppLock lock;
        SetDlgItemText(IDC_RECIPIENT_OBJNAME, obj ? obj->name() : QELString());
        const ObjType* type = physical ? physical->objType() : nullptr;
        // A type that reads "ABC" and object number 17 give "ATRC/ABC-17/NRCE". Without an owner
        // or a type the text stays empty and the list is not loaded.
        if (type) linkText = "ATRC/" + type->asString() + "-" + std::to_string(physical->objID().objNum()) + "/NRCE";
    }
    if (!linkText.empty()) {
        QELLOBAppLock lock;
        m_list.Load(linkText.c_str(), nullptr, 0);
        // Assigned only after the new load, so the earlier entries are still held while the list
        // is being replaced.
        m_rows = HoldRows(m_list);
    }
    {
        Updating updating(*this);
        m_types.SetCurSel(-1);
    }
    // No row is chosen after a load: this empties the fields and disables both buttons.
    ShowEntry(-1);
    return TRUE;
}

BOOL CRecipientList::ShowEntry(int row)
{
    // The fields are about to show what is already stored, so there is nothing to add until the
    // operator changes something.
    EnableDlgItem(IDC_RECIPIENT_ADD, FALSE);
    // -1 and any other row outside the list mean "nothing chosen": the id goes back to "0" and
    // Delete is disabled.
    if (row < 0 || row >= m_list.GetItemCount()) {
        Updating updating(*this);
        m_types.SetCurSel(-1);
        SetDlgItemText(IDC_RECIPIENT_OBJID, "0");
        SetDlgItemText(IDC_RECIPIENT_TEXT, QELString());
        EnableDlgItem(IDC_RECIPIENT_DELETE, FALSE);
        return TRUE;
    }
    EnableDlgItem(IDC_RECIPIENT_DELETE, !IsCloseOnly());
    const QELAttributeContainer* entry = m_list.AttributeContainer(row);
    QELLOBApp* model = Model();
    if (!entry || !model) return FALSE;
    QELString recipients, idText;
    const ObjType* type = nullptr;
    {
        // Everything needed is copied out under the lock, and the controls are set after it is
        // released.
        QELLOBAppLock lock;
        const QELVField* list = entry->findAttribute("RecipientList");
        const QELVField* number = entry->findAttribute("DescendentID");
        const QELVField* cid = entry->findAttribute("DescendentCID");
        // The stored class id leads to the class row, and that to the type. If either is missing
        // the method gives up, and the fields keep their former content.
        const ObjClassRow* cls = cid && !cid->isNull() ? model->objClass(cid->asString().c_str()) : nullptr;
        type = cls ? model->findObjType(cls->cid.c_str()) : nullptr;
        if (!type) return FALSE;
        recipients = list && !list->isNull() ? list->asString() : QELString();
        const uint32_t n = number && !number->isNull() ? number->asULong() : 0;
        // A missing or zero number is shown as "0", for the whole type. Any other number is joined
        // with the class number into a full id, the form ParseObjectID reads.
        idText = n == 0 ? QELString("0") : ObjID(n, cls->cno).asString();
    }
    Updating updating(*this);
    m_types.SelectItem(*type);
    SetDlgItemText(IDC_RECIPIENT_OBJID, idText);
    SetDlgItemText(IDC_RECIPIENT_TEXT, recipients);
    return TRUE;
}

void CRecipientList::OnChangeObjectID()
{
    if (m_nUpdating > 0) return;
    const QELString text = GetDlgItemText(IDC_RECIPIENT_OBJID);
    const bool recipients = !GetDlgItemText(IDC_RECIPIENT_TEXT).empty();
    ObjID id;
    const ObjClassRow* cls = nullptr;
    const ObjType* type = nullptr;
    // The type stays null for a half-typed id, an unknown class and "0"; the type box is then
    // emptied below. A full id of a known class selects its type.
    if (ParseObjectID(text, id, &cls) && cls && Model()) type = Model()->findObjType(cls->cid.c_str());
    EnableDlgItem(IDC_RECIPIENT_ADD, !IsCloseOnly() && (text == "0" || type) && recipients);
    // Without this, selecting the type would run OnSelChangeObjectType, which sets the id to "0"
    // and would wipe out what is being typed.
    Updating updating(*this);
    if (!type || !m_types.SelectItem(*type)) m_types.SetCurSel(-1);
    SetDlgItemText(IDC_RECIPIENT_TEXT, QELString());
    EnableDlgItem(IDC_RECIPIENT_DELETE, FALSE);
}

void CRecipientList::OnChangeRecipients()
{
    if (m_nUpdating > 0) return;
    Updating updating(*this);
    // The fields no longer show the stored entry, so Delete is withdrawn.
    EnableDlgItem(IDC_RECIPIENT_DELETE, FALSE);
    // Some text is enough to enable Add; the id and the type are checked in OnAdd.
    EnableDlgItem(IDC_RECIPIENT_ADD, !IsCloseOnly() && !GetDlgItemText(IDC_RECIPIENT_TEXT).empty());
}

void CRecipientList::OnSelChangeObjectType()
{
    if (m_nUpdating > 0) return;
    Updating updating(*this);
    // Choosing a type by hand means all its objects, so the id goes back to "0". Add stays
    // disabled until recipients are typed.
    SetDlgItemText(IDC_RECIPIENT_OBJID, "0");
    SetDlgItemText(IDC_RECIPIENT_TEXT, QELString());
    EnableDlgItem(IDC_RECIPIENT_DELETE, FALSE);
    EnableDlgItem(IDC_RECIPIENT_ADD, FALSE);
}

void CRecipientList::Refused(const char* text)
{
    MessageBeep(MB_OK);
    PromptService::MessageBox(GetWidget(), text, QELString(), MB_OK | MB_ICONINFORMATION);
}

void CRecipientList::SelectRow(int row)
{
    QTableView* view = m_list.GetView();
    if (!view || row < 0 || row >= m_list.GetItemCount()) {
        ShowEntry(-1);
        return;
    }
    // Making another row current already runs ShowEntry through the signal, but no signal comes
    // when the row was current before. The direct call after it covers that case; running twice
    // gives the same result.
    view->setCurrentIndex(view->model()->index(row, 0));
    ShowEntry(row);
}

void CRecipientList::OnAdd()
{
    CWaitCursor wait;
    // Hidden buttons are not relied on: the right is tested here too.
    if (IsCloseOnly()) return;
    const QELString idText = GetDlgItemText(IDC_RECIPIENT_OBJID);
    const QELString recipients = GetDlgItemText(IDC_RECIPIENT_TEXT);
    const ObjType* type = nullptr;
    QELLOBApp* model = Model();
    if (!model) return;
    m_types.GetCurItem(type);
    // Stays 0 when the id field reads "0", and is stored that way as the entry for the whole type.
    uint32_t number = 0;
    if (idText != "0") {
        // An id that does not parse, or names no object of the chosen type,
        // is refused: it never stands for all objects of the type.
        ObjID id;
        bool known = ParseObjectID(idText, id) && type;
        if (known) {
            QELLOBAppLock lock;
            const ObjClassRow* cls = model->objClass(type->asString().c_str());
            // The class in the id has to be that of the chosen type, and the model has to find the
            // object. A well-formed id of another type is refused like an unknown one.
            known = cls && cls->cno == id.classNum() && model->findObj(id) != nullptr;
        }
        if (!known) {
            Refused(kUnknownObject);
            if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_OBJID)) {
                // The rejected id is selected, so typing replaces it.
                edit->setFocus();
                edit->selectAll();
            }
            return;
        }
        number = id.objNum();
    }
    // Reached without a type only when the id is "0"; any other id without a type was refused
    // above.
    if (!type) return;
    ObjType* nrce = model->findObjType("NRCE");
    const RPQELLOBObj physical = ListOwner(GetObj());
    if (!nrce || !physical) return;
    RPQELLOBObj made;
    // Drops earlier results, so the report below speaks of this createObj call.
    QELCallResult::Clear();
    try {
        QELVFieldV fields;
        // These are the three attributes that ShowEntry reads back; the names have to match there.
        fields.push_back(QELVField(model->stringToId("DescendentCID"), QELVariant(type->asString())));
        fields.push_back(QELVField(model->stringToId("DescendentID"), QELVariant(number)));
        fields.push_back(QELVField(model->stringToId("RecipientList"), QELVariant(recipients)));
        QELLinkArgV links;
        links.push_back(QELLinkArg("ATRC", QELLinkArg::DST, physical->objID(), 1));
        made = Counted(dynamic_cast<QELLOBObj*>(model->createObj("NRCEObject", *nrce, fields, links)));
    } catch (const std::exception&) {
        // An exception and a null answer end in the same state, so one report below serves both.
        made = RPQELLOBObj();
    }
    if (!made) {
        // The server's reason when it refused; else the list's own message.
        ReportNotDone("create the Recipient List entry",
                      "Operation FAILED.  Could not successfully create new Recipient List object.");
        return;
    }
    // The count before adding is the index of the new row: with three entries, 0 to 2, the new one
    // becomes row 3.
    const int row = m_list.GetItemCount();
    m_list.AddRow(*made, row, nullptr, 0);
    // Holds the new entry as HoldRows does for the loaded ones.
    m_rows.push_back(made);
    // Showing the new row disables Add again, so a second click does not create the same entry
    // twice.
    SelectRow(row);
}

void CRecipientList::OnDelete()
{
    CWaitCursor wait;
    if (IsCloseOnly()) return;
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0) {
        ShowEntry(-1);
        return;
    }
    // The counted reference keeps the entry until the method ends, so its name can still be given
    // in the report after a failed delete.
    RPQELLOBObj entry = Counted(dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(row)));
    bool deleted = false;
    QELCallResult::Clear();
    try {
        deleted = !!entry && entry->deleteObj();
    } catch (const std::exception&) {
        deleted = false;
    }
    if (!deleted) {
        ReportServerRefusal("delete the Recipient List entry" + (entry ? " " + entry->name() : QELString()));
        return;
    }
    // The list is read again from the server; the focus stays at the place.
    LoadDialogData();
    // When the last row is deleted the focus moves up: of rows 0 to 4, deleting row 4 leaves four,
    // and min(4, 3) selects row 3. Deleting row 1 selects the entry that moved up into its place.
    // An empty list was already handled by the reload.
    if (m_list.GetItemCount() > 0) SelectRow(std::min(row, m_list.GetItemCount() - 1));
}
