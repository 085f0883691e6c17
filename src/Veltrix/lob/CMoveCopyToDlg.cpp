/*
 * Lets the operator search for a destination object and pick it, then moves the source there or
 * just keeps the choice. The constructor wires the controls, OnInitDialog fills them, and OnFind
 * runs the search for the type in m_destType and copies the rows into m_found. List entries carry
 * indexes into m_found, so ResetSearch empties both together whenever the type or the mask
 * changes. GetDestination turns the selected entry back into a model object, and the OnOK methods
 * store it in m_chosen before the window closes. Model data is read under QELLOBAppLock.
 */
#include "CMoveCopyToDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>

#include "DialogTemplate.h"
#include "LobLog.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELGUIImage.h"
#include "QELInvokeMethodException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELVariant.h"
#include "QELXmitRecords.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// In the captions, the first insert is the class description and the second the object's name, in
// the order SetSourceCaption passes them: "Folder" and "A1" give "Move Folder: A1".
const StringTable::Entries s_strings{
    {IDS_NO_DESTINATION, "A destination object must be selected to complete the operation."},
    {IDS_MOVE_CAPTION, "Move %1!s!: %2!s!"},
    {IDS_COPY_CAPTION, "Copy %1!s!: %2!s!"}};

// Both dialogs share this layout because CMoveCopyToDlg reaches the controls by these ids. Each
// End closes the innermost open Begin, so the two must stay paired: one outer row holds a column
// with the two groups and a column with the buttons.
void BuildTargets(DialogTemplate& t, const char* caption)
{
    t.Caption(caption);
    t.BeginRow();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Source Object");
    t.BeginRow();
    t.Picture(IDC_TARGET_SOURCE_PICTURE, QSize(45, 45));
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name:");
    t.Edit(IDC_TARGET_SOURCE_NAME);
    t.Static(IDC_STATIC, "&Type:");
    t.Edit(IDC_TARGET_SOURCE_TYPE);
    t.End();
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Destination Object");
    t.BeginRow();
    t.Picture(IDC_TARGET_TYPE_PICTURE, QSize(45, 45));
    t.BeginForm();
    t.Static(IDC_STATIC, "Name &Mask:");
    t.Edit(IDC_TARGET_MASK);
    t.Static(IDC_STATIC, "T&ype:");
    t.Combo(IDC_TARGET_TYPE);
    t.Static(IDC_STATIC, "Destination &List:");
    t.ListBox(IDC_TARGET_LIST);
    t.Static(IDC_STATIC, "Selected Destination:");
    t.Edit(IDC_TARGET_SELECTED);
    t.End();
    t.End();
    t.End();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Button(IDC_TARGET_FIND, "&Find");
    t.Stretch();
    t.End();
    t.End();
}
void BuildMoveTo(DialogTemplate& t) { BuildTargets(t, "Move Object"); }
void BuildCopyTo(DialogTemplate& t) { BuildTargets(t, "Copy Object"); }
const DialogTemplate::Registrar s_move(IDD_MOVE_TO, &BuildMoveTo);
const DialogTemplate::Registrar s_copy(IDD_COPY_TO, &BuildCopyTo);

// Null when there is no application object or it is of another class; callers test for it.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The replacement search lives in a function static, built on first use. While it is empty, OnFind
// uses ServerSearch.
CMoveCopyToDlg::Search& SearchFn()
{
    static CMoveCopyToDlg::Search search;
    return search;
}

// "FindObjects" with the class code and the mask as two values of their
// own: the mask reaches the method as it was typed.
tagMETHOD_PARAMS* ServerSearch(QELLOBObj& source, const QELString& cid, const QELString& mask, QELString& message)
{
    // The arguments go as pairs of parameter number and value, and the 0 at the end closes the
    // list.
    enum : unsigned { kSearchCID = 1, kSearchString = 2 };
    const QELVariant code(cid.c_str());
    const QELVariant pattern(mask.c_str());
    tagMETHOD_PARAMS* out = nullptr;
    unsigned long status = 0;
    try {
        source.invokeMethod("FindObjects", &out, &status, &message, kSearchCID, &code, kSearchString, &pattern, 0u);
    } catch (const QELException& e) {
        // A message the call itself has filled in goes before the text of the exception.
        if (message.empty()) message = e.lastText();
        // The call may have set the list before it threw, so the list is released here and the
        // caller gets null.
        XCMETHOD_PARAMS::release(out);
        return nullptr;
    }
    return out;
}

bool IsNumberColumn(int32_t type) { return type == 56 || type == 38; }
bool IsTextColumn(int32_t type) { return type == 47 || type == 39; }

// Sets n only on success. A negative number is refused, since the cast to unsigned would turn it
// into a large valid-looking one.
bool CellNumber(const tagQELVARIANT* v, uint32_t& n)
{
    QELVariant value;
    if (!v || !value.fromXmitToTarget(v) || value.isNull()) return false;
    try {
        const long number = value.asLong();
        if (number < 0) return false;
        n = static_cast<uint32_t>(number);
        return true;
    } catch (...) {
        return false;
    }
}

bool CellText(const tagQELVARIANT* v, QELString& text)
{
    // The type is checked before converting, so a cell holding some other type is refused instead
    // of being turned into text.
    if (!v || v->type != QELV_QELString) return false;
    QELVariant value;
    if (!value.fromXmitToTarget(v) || value.isNull()) return false;
    text = value.asString();
    return true;
}

}  // namespace

const tagHELPTOPIC_ENTRY CMoveCopyToDlg::m_HelpTopicEntries[] = {
    {IDC_TARGET_SOURCE_NAME, 4534}, {IDC_TARGET_SOURCE_TYPE, 4535}, {IDC_TARGET_MASK, 4536},
    {IDC_TARGET_TYPE, 4537},        {IDC_TARGET_LIST, 4538},        {IDC_TARGET_SELECTED, 4539},
    {IDC_TARGET_SOURCE_PICTURE, 4540}, {IDC_TARGET_TYPE_PICTURE, 4541}, {IDC_TARGET_FIND, 4542},
    {0, 0}};
const tagHELPTOPIC_MAP CMoveCopyToDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap,
                                                         CMoveCopyToDlg::m_HelpTopicEntries};

// Passing an empty function brings the server search back.
void CMoveCopyToDlg::SetSearch(Search search) { SearchFn() = std::move(search); }

CMoveCopyToDlg::CMoveCopyToDlg(UINT templateId, QELLOBObj* source, const ObjType* destType, CWnd* pParent)
    : CQELDialog(templateId, pParent, nullptr, nullptr), m_source(source), m_destType(destType)
{
    // Building the handle from a raw pointer does not add a reference, so it is added here to
    // balance the one the handle gives up.
    if (source) source->AddRef();  // the handle keeps its own reference
    AddCommand(IDC_TARGET_FIND, [this](UINT) { OnFind(); });
    AddNotifyHandler(IDC_TARGET_TYPE, CBN_SELCHANGE, [this] { OnSelChangeType(); });
    // While m_filling is set, a change of the mask comes from the dialog's own setup and not from
    // the operator, so it resets nothing.
    AddNotifyHandler(IDC_TARGET_MASK, EN_CHANGE, [this] {
        if (!m_filling) ResetSearch();
    });
}

BOOL CMoveCopyToDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    // Held until the controls are filled, so that the handlers do not reset the search for each
    // value set here.
    m_filling = true;
    QELLOBApp* model = Model();
    const ObjType* sourceType = nullptr;
    {
        QELLOBAppLock lock;
        sourceType = m_source ? m_source->objType() : nullptr;
        SetDlgItemText(IDC_TARGET_SOURCE_NAME, m_source ? m_source->name() : QELString());
        QELString typeName;
        if (sourceType) {
            const ObjClassRow* cls = model ? model->objClass(sourceType->asString().c_str()) : nullptr;
            // The class's own label is preferred; without a class row, or with an empty label, the
            // type's description is shown.
            typeName = cls && !cls->label.empty() ? cls->label : sourceType->descr();
        }
        SetDlgItemText(IDC_TARGET_SOURCE_TYPE, typeName);
    }
    SetDlgItemText(IDC_TARGET_MASK, "%");
    // The source and the selection are shown, not typed: they look like the face.
    for (int id : {IDC_TARGET_SOURCE_NAME, IDC_TARGET_SOURCE_TYPE, IDC_TARGET_SELECTED}) {
        if (auto* edit = GetDlgItemAs<QLineEdit>(id)) {
            edit->setReadOnly(true);
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            edit->setPalette(p);
        }
    }
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)) {
        list->setSortingEnabled(true);
        // Every change of the selection, also of the entry that has the focus.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] { OnSelChangeList(); });
    }
    if (auto* types = GetDlgItemAs<QComboBox>(IDC_TARGET_TYPE); types && sourceType) {
        for (const ObjType* parent : sourceType->parentTypes()) {
            if (!parent) continue;
            // The entry shows the description but carries the type's code as its data, which
            // OnSelChangeType uses to find the type again.
            types->addItem(QString::fromStdString(parent->descr()), QString::fromStdString(parent->asString()));
            // The entry just added is the last one: after the third, count() is 3 and the index 2.
            if (m_destType && *parent == *m_destType) types->setCurrentIndex(types->count() - 1);
        }
        // Qt makes the first entry added to an empty combo box current. With no type given by the
        // caller, the handler is called directly to take that entry over as m_destType.
        if (!m_destType && types->count() > 0) OnSelChangeType();
    }
    m_filling = false;
    // The one reset of the setup gives the starting state: an empty list, Find as the default
    // button and OK disabled.
    ResetSearch();
    if (auto* mask = GetDlgItemAs<QLineEdit>(IDC_TARGET_MASK)) {
        mask->setFocus();
        mask->selectAll();
    }
    if (sourceType) PlaceTransparentBitmap(*sourceType, this, IDC_TARGET_SOURCE_PICTURE, 0xFF00FF);
    if (m_destType) PlaceTransparentBitmap(*m_destType, this, IDC_TARGET_TYPE_PICTURE, 0xFF00FF);
    return FALSE;  // the focus is set
}

void CMoveCopyToDlg::ResetSearch()
{
    SetDefID(IDC_TARGET_FIND);
    SetDlgItemText(IDC_TARGET_SELECTED, QELString());
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)) list->clear();
    m_found.clear();
    EnableDlgItem(IDOK, FALSE);
}

void CMoveCopyToDlg::OnSelChangeType()
{
    auto* types = GetDlgItemAs<QComboBox>(IDC_TARGET_TYPE);
    QELLOBApp* model = Model();
    // The index is -1 when the combo box has no entries; the type then stays as it is.
    if (!types || !model || types->currentIndex() < 0) return;
    const QELString code = types->currentData().toString().toStdString();
    {
        QELLOBAppLock lock;
        // Becomes null when the model does not know the code, and OnFind then does not search.
        m_destType = model->findObjType(code.c_str());
    }
    if (m_destType) PlaceTransparentBitmap(*m_destType, this, IDC_TARGET_TYPE_PICTURE, 0xFF00FF);
    if (!m_filling) ResetSearch();
}

void CMoveCopyToDlg::OnSelChangeList()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    const QList<QListWidgetItem*> selected = list ? list->selectedItems() : QList<QListWidgetItem*>();
    // Clearing the list can also end up here with nothing selected. ResetSearch has by then
    // disabled OK or is about to, so there is nothing to do.
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.front();
    EnableDlgItem(IDOK, TRUE);
    SetDlgItemText(IDC_TARGET_SELECTED, item->text().toStdString());
}

bool CMoveCopyToDlg::ReadFound(const tagMETHOD_PARAMS* result, std::vector<Found>& rows)
{
    rows.clear();
    if (!result) return false;
    // The first table parameter decides the result: parameters of other kinds before it are passed
    // over, and later ones are not looked at, even when its shape is refused.
    for (uint32_t p = 0; p < result->count; ++p) {
        const tagMETHOD_PARAM& param = result->params[p];
        if (param.type != METHOD_PARAM_DBTABLE && param.type != METHOD_PARAM_ROWS) continue;
        const tagQELDBTABLE* table = param.table;
        if (!table || !table->columns || table->columns->count < 3) return false;
        const tagQELCOLUMNDESC* c = table->columns->descs;
        if (!IsNumberColumn(c[0].type) || !IsTextColumn(c[1].type) || !IsTextColumn(c[2].type)) return false;
        for (uint32_t r = 0; r < table->rowCount; ++r) {
            const tagQELDBROW* row = table->rows ? table->rows[r] : nullptr;
            if (!row || row->count < 3) continue;
            Found f;
            if (!CellText(row->values[2], f.name)) continue;
            // Only the name is required. A number or class code that cannot be read stays 0 or
            // empty, and the row is still listed.
            CellNumber(row->values[0], f.number);
            CellText(row->values[1], f.cid);
            rows.push_back(std::move(f));
        }
        // A table of the right shape with no rows is a success with an empty list.
        return true;
    }
    return false;
}

void CMoveCopyToDlg::OnFind()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    if (!list || !m_source || !m_destType) return;
    CWaitCursor wait;
    // Reset before the search, so that a failed one leaves no entries of the previous search and
    // no OK to press.
    ResetSearch();
    QELString message;
    tagMETHOD_PARAMS* result = nullptr;
    const QELString cid = m_destType->asString();
    const QELString mask = GetDlgItemText(IDC_TARGET_MASK);
    result = SearchFn() ? SearchFn()(*m_source, cid, mask, message) : ServerSearch(*m_source, cid, mask, message);
    if (!result) {
        // A search that fails without a message ends silently, with the list empty.
        if (!message.empty()) MessageBox(message, QELString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const bool listed = ReadFound(result, m_found);
    // ReadFound has copied what it needs into m_found, so the result can go before the list is
    // filled.
    XCMETHOD_PARAMS::release(result);
    if (!listed) return;
    for (size_t i = 0; i < m_found.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_found[i].name));
        // The list sorts its entries, so the position shown says nothing about the row. With "b"
        // in row 0 and "a" in row 1, "a" is shown first but still carries 1.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        list->addItem(item);
    }
    // Enter now means OK instead of Find, though OK stays disabled until OnSelChangeList sees a
    // selection.
    SetDefID(IDOK);
    list->setFocus();
}

RPQELLOBObj CMoveCopyToDlg::GetDestination() const
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    const QList<QListWidgetItem*> selected = list ? list->selectedItems() : QList<QListWidgetItem*>();
    QELLOBApp* model = Model();
    if (selected.isEmpty() || !model) return RPQELLOBObj();
    QListWidgetItem* item = selected.front();
    const size_t row = static_cast<size_t>(item->data(Qt::UserRole).toULongLong());
    if (row >= m_found.size()) return RPQELLOBObj();
    QELLOBAppLock lock;
    // The search gives a class code, but an ObjID is made of the object's number and the class
    // number, so the class row is needed to get from one to the other.
    const ObjClassRow* cls = model->objClass(m_found[row].cid.c_str());
    if (!cls) return RPQELLOBObj();
    RPQELLOBObj found(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(m_found[row].number, cls->cno))));
    // The reference is added under the same lock as the lookup, for the handle to own.
    if (!!found) found->AddRef();
    return found;
}

BOOL CMoveCopyToDlg::CheckDestination()
{
    if (GetDlgItemText(IDC_TARGET_SELECTED).empty()) {
        MessageBox(LoadString(IDS_NO_DESTINATION), QELString(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A selected object that the model cannot find gives FALSE without a message; only an empty
    // selection is told.
    return GetDestination() && m_source ? TRUE : FALSE;
}

void CMoveCopyToDlg::OnOK()
{
    if (!CheckDestination()) return;
    // Kept now because GetDestination reads the list control, which is of no use once the dialog
    // has closed.
    m_chosen = GetDestination();
    EndDialog(IDOK);
}

CMoveToDlg::CMoveToDlg(QELLOBObj* source, const ObjType* destType, CWnd* pParent)
    : CMoveCopyToDlg(IDD_MOVE_TO, source, destType, pParent)
{
}

// Without a model or a source both inserts stay empty, and the caption is still set.
void CMoveCopyToDlg::SetSourceCaption(UINT formatId)
{
    QELString description;
    QELString name;
    if (QELLOBApp* model = Model(); model && m_source) {
        QELLOBAppLock lock;
        name = m_source->name();
        if (const ObjType* type = m_source->objType())
            if (const ObjClassRow* cls = model->objClass(type->asString().c_str())) description = cls->descr;
    }
    SetWindowText(FormatString(formatId, {description, name}));
}

BOOL CMoveToDlg::OnInitDialog()
{
    const BOOL result = CMoveCopyToDlg::OnInitDialog();
    // Replaces the fixed caption of the template, so it needs the dialog to exist already.
    SetSourceCaption(IDS_MOVE_CAPTION);
    return result;
}

CCopyToDlg::CCopyToDlg(QELLOBObj* source, const ObjType* destType, CWnd* pParent)
    : CMoveCopyToDlg(IDD_COPY_TO, source, destType, pParent)
{
}

BOOL CCopyToDlg::OnInitDialog()
{
    const BOOL result = CMoveCopyToDlg::OnInitDialog();
    SetSourceCaption(IDS_COPY_CAPTION);
    SetDlgItemText(IDOK, "&Select");
    return result;
}

namespace {
// The id is copied under the lock and the authorization asked after it is released. A result of 0
// grants the right; without a model or an object the answer is no.
bool MayModify(QELLOBObj* obj)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model || !obj) return false;
    ObjID id;
    {
        QELLOBAppLock lock;
        id = obj->objID();
    }
    return model->getAuthorization("object_modify", nullptr, &id) == 0;
}

QELString NameOf(QELLOBObj* obj)
{
    QELLOBAppLock lock;
    return obj ? obj->name() : QELString();
}
}  // namespace

// Does not call the base OnOK, which would close the dialog without moving, and so repeats its
// check of the destination.
void CMoveToDlg::OnOK()
{
    if (!CheckDestination()) return;
    RPQELLOBObj dest = GetDestination();
    if (!dest || !m_source) return;
    QELLOBObj* source = m_source.get();
    // Taken before the move, for use in the report if it is refused.
    const QELString destName = NameOf(dest.get());
    CWaitCursor wait;
    // Clears what earlier calls recorded, so that a refusal reported below belongs to this move.
    QELCallResult::Clear();
    const bool moved = LobGuarded("CMoveToDlg::OnOK", [&]() -> int {
        // The right is tested first, and without it moveObjTo is not called; both cases count as
        // not moved.
        return MayModify(source) && source->moveObjTo(dest) ? 1 : 0;
    }) != 0;
    if (!moved) {
        // The reason the model recorded for the refusal (the server's own);
        // the destination stays chosen.
        ReportServerRefusal("move " + NameOf(source) + " under " + destName);
        return;
    }
    m_chosen = dest;
    EndDialog(IDOK);
}

bool CMoveToDlg::MoveWithDialog(QELLOBObj* source, const ObjType* destType, CWnd* owner)
{
    if (!source || !destType) return false;
    // Keeps the source alive for the whole modal dialog, whatever the caller does with its own
    // reference; the AddRef below supplies the one this handle gives up.
    RPQELLOBObj held(source);
    source->AddRef();
    const QELString name = NameOf(source);
    QWidget* parent = owner ? owner->GetWidget() : nullptr;
    if (!MayModify(source)) {
        PromptService::MessageBox(parent, "Your user id does not have permission to move " + name + ".",
                                  "Access Denied", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CMoveToDlg dlg(source, destType, owner);
    // The dialog's own OnOK ends with IDOK only after a successful move, so this result means
    // moved and not merely chosen.
    return dlg.DoModal() == IDOK;
}
