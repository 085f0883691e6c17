// The object commands of a method-result view: delete the selected rows'
// objects, rename, properties, notes, taking ownership, creating a child
// object, dragging a row, and opening a view on a row's object. Each asks the server's right first. A command
// over several rows takes the rows' objects (counted references) before it
// does anything, so a refresh between two rows never turns it to another
// object; the open property sheet's object is held the same way.
#include <QTableView>

#include "CActiveXCtl.h"
#include "CActiveXDialog.h"
#include "CCmdUI.h"
#include "COleDataSource.h"
#include "ControlHost.h"
#include "CQELPropertySheet.h"
#include "CQELBusyCursor.h"
#include "CQELMethodListCtrl.h"
#include "CQELMethodView.h"
#include "CQELDocument.h"
#include "CQELObjectView.h"
#include "CRenameObjDlg.h"
#include "CVeltrixApp.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELInvokeMethodException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "ViewType.h"
#include "WindowMessages.h"

namespace {

// The cast yields null for a null global as well as for an application of another class, so
// callers test the result before using it.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Refuses by default: without a model the answer is no, and only a result of 0 from
// getAuthorization counts as granted.
bool Granted(const char* right, const QELLOBObj& obj)
{
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right, nullptr, &obj.objID()) == 0;
}

void Refused()
{
    MessageBeep(MB_OK);
    AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE);
}

// The lock lives for this one log call. The caller has already built the text by the time it is
// taken.
void LogLine(int level, int line, const QELString& text)
{
    QELLOBAppLock lock;
    CVeltrixApp::Log(level, line, text);
}

// A function-local static gives all views one shared editor, empty until SetNoteEditor assigns it.
// It is returned by reference so that the assignment reaches the stored editor itself.
CQELMethodView::NoteEditor& TheNoteEditor()
{
    static CQELMethodView::NoteEditor editor;
    return editor;
}

constexpr const char* kNoteSummaryControl = "TARQNoteSummary.ctlTARQNoteSummary";
constexpr const char* kNoteEditorControl = "Notes.NoteEditor";

// The note editor installed, else the control dialog of the note editor
// control, modal and without an owning view.
void RunNoteEditor(const RPQELLOBObj& obj, const char* additionalText, CWnd* parent)
{
    // Works on a copy, so replacing the shared editor while this one runs does not pull it away
    // from under the call.
    if (const CQELMethodView::NoteEditor editor = TheNoteEditor()) {
        // The installed editor gets an empty text in place of null, while the dialog below is
        // handed the null as it is.
        editor(obj, additionalText ? additionalText : "", parent);
        return;
    }
    CActiveXDialog dlg(kNoteEditorControl, obj.get(), additionalText, nullptr);
    dlg.DoModal();
}

// Gives an empty string when the model, the object's type or the class row is not there.
// OnTreeobjDel relies on that to tell that an object cannot be described.
QELString ClassDescription(const QELLOBObj& obj)
{
    QELLOBApp* model = Model();
    const ObjType* type = obj.objType();
    const ObjClassRow* cls = model && type ? model->objClass(type->asString().c_str()) : nullptr;
    return cls ? cls->descr : QELString();
}

}  // namespace

// Walks the selection from -1, the start value, until GetNextItem gives a negative row. Rows whose
// container is not a QELLOBObj are left out, so the result holds no empty references and may be
// shorter than the selection.
std::vector<RPQELLOBObj> CQELMethodView::SelectedRowObjects()
{
    std::vector<RPQELLOBObj> objects;
    CQELMethodListCtrl* list = GetListCtrl();
    if (!list) return objects;
    // Held from the first row to the last; the references collected in the vector outlive it.
    QELLOBAppLock lock;
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
        if (RPQELLOBObj obj = HoldObj(dynamic_cast<QELLOBObj*>(list->AttributeContainer(row)))) objects.push_back(obj);
    return objects;
}

// An empty result means either that there is no object or that the right was refused. The refusal
// has already been shown here, so callers just return without a message of their own.
RPQELLOBObj CQELMethodView::FocusedObjWithRight(const char* right)
{
    RPQELLOBObj obj = HoldObj(GetRowObj(-1));
    if (obj && !Granted(right, *obj)) {
        Refused();
        return RPQELLOBObj();
    }
    return obj;
}

// An empty reference counts as a failed delete, the same as a refusal by the server.
bool CQELMethodView::DeleteRowObject(const RPQELLOBObj& obj) { return obj && obj->deleteObj(); }

// Runs in fixed stages: collect the objects, ask the operator, check the right on all of them,
// then delete one at a time and refresh. The first failed delete ends the loop.
void CQELMethodView::OnTreeobjDel()
{
    LogLine(0, __LINE__, "CQELMethodView::OnTreeobjDel: begin.");
    CQELBusyCursor busy(*this);
    // The objects, not the rows: what the operator chose stays chosen.
    const std::vector<RPQELLOBObj> objects = SelectedRowObjects();
    const size_t n = objects.size();
    if (n == 0) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_NO_OBJECT_SELECTED, MB_ICONWARNING);
        return;
    }
    QELString text, caption, singleName;
    if (n == 1) {
        const RPQELLOBObj& obj = objects.front();
        if (!obj) return;
        singleName = obj->name();
        const QELString cls = ClassDescription(*obj);
        // The question needs both the name and the class description, so without either one the
        // command ends with no message.
        if (singleName.empty() || cls.empty()) return;
        text = FormatStringV(IDS_DELETE_OBJECT, cls.c_str(), singleName.c_str());
        caption = FormatStringV(IDS_DELETE_OBJECT_CAPTION, cls.c_str(), singleName.c_str());
    } else {
        text = FormatStringV(IDS_DELETE_MULTIPLE, static_cast<int>(n));
        caption = LoadString(IDS_DELETE_MULTIPLE_CAPTION);
    }
    // No and Cancel are treated alike: nothing has been changed yet.
    if (MessageBox(text, caption, MB_ICONWARNING | MB_YESNOCANCEL) != IDYES) return;
    // Checked in a loop of its own, ahead of the deletes: if three objects are selected and the
    // right is refused on the third, none of the three is deleted.
    for (const RPQELLOBObj& obj : objects) {
        if (!obj || !Granted("object_delete", *obj)) {
            Refused();
            return;
        }
    }
    for (const RPQELLOBObj& obj : objects) {
        if (!obj->objType() || ClassDescription(*obj).empty()) return;
        LogLine(0, __LINE__, "CQELMethodView::OnTreeobjDel: begin. started deleting " + obj->objID().asString() +
                                 ", " + singleName);
        // Drops the result of earlier calls, so that what is found after a failed delete belongs
        // to this delete.
        QELCallResult::Clear();
        if (!DeleteRowObject(obj)) {
            // The rest stay: the operator reads why this one was kept first.
            ReportServerRefusal("delete " + ClassDescription(*obj) + " " + obj->name());
            break;
        }
        LogLine(0, __LINE__, "CQELMethodView::OnTreeobjDel: end. completed deleting of " + obj->objID().asString());
    }
    // Also reached after the break above, because objects deleted before the failing one are
    // already gone and the list must show that.
    OnRefresh();
    LogLine(1, __LINE__, "CQELMethodView::OnTreeobjDel: return.");
}

// The dialog does the renaming itself through m_rename, so a refused name is reported while the
// dialog is still open. The view is refreshed only after the dialog ends with OK.
void CQELMethodView::OnObjRename()
{
    CQELBusyCursor busy(*this);
    RPQELLOBObj obj = FocusedObjWithRight("object_rename");
    if (!obj) return;
    CRenameObjDlg dlg(this);
    dlg.m_strOldName = obj->name();
    // Captures obj and dlg by reference, which holds only because both are locals that outlive the
    // modal DoModal call below.
    dlg.m_rename = [this, &obj, &dlg](const QELString& newName) {
        bool renamed = false;
        {
            // The inner block ends this second busy cursor before a refusal is reported.
            CQELBusyCursor busyAgain(*this);
            QELCallResult::Clear();
            renamed = obj->renameObj(newName.c_str());
        }
        if (!renamed) ReportServerRefusal("rename " + dlg.m_strOldName + " to " + newName);
        return renamed;
    };
    if (dlg.DoModal() != IDOK) return;
    OnRefresh();
}

// A view has one property sheet at a time: an open sheet is pointed at the new object, and only
// without one is a new sheet made.
void CQELMethodView::OnObjProperties()
{
    CQELBusyCursor busy(*this);
    RPQELLOBObj obj = FocusedObjWithRight("object_view");
    if (!obj) return;
    if (CQELPropertySheet* open = GetPropertySheet()) {
        RefreshRow(-1);
        // m_sheetObjID and m_sheetObj are set and cleared as a pair, here and in the methods
        // below; change one and the other must follow.
        m_sheetObjID = obj->objID();
        m_sheetObj = obj;
        // The sheet receives an id (owned by the message), never a pointer
        // that a refresh may free.
        PostOwnedMessage(open->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(obj->objID()));
        return;
    }
    // Set before the sheet is created; the failure path at the end takes both back.
    m_sheetObjID = obj->objID();
    m_sheetObj = obj;
    // A parent that is missing or of another class becomes null, and the sheet is then made
    // without one.
    QELLOBObj* parent = dynamic_cast<QELLOBObj*>(const_cast<QELAbstractObj*>(obj->parent()));
    std::unique_ptr<CQELPropertySheet> sheet = CQELPropertySheet::MakeObjectSheet(
        obj.get(), parent, const_cast<ObjType*>(obj->objType()), "Object Properties: " + obj->name(), this, FALSE);
    // The unique_ptr gives up the sheet only once Create has succeeded. A sheet that could not be
    // created is still owned here and is freed when the method returns.
    if (sheet && sheet->Create(this)) {
        // A modeless sheet deletes itself when its window goes.
        m_hPropertySheet = sheet.release()->GetSafeHwnd();
        return;
    }
    MessageBeep(MB_OK);
    m_sheetObj = RPQELLOBObj();
    m_sheetObjID = ObjID();
}

// The view stores the window handle, not a pointer, and looks the sheet up anew on each call.
CQELPropertySheet* CQELMethodView::GetPropertySheet() const
{
    return CWnd::FromHandleAs<CQELPropertySheet>(m_hPropertySheet);
}

// The view's own sheet comes first. If there is none and the view is also a CQELObjectView, that
// class is asked for its sheet.
CWnd* CQELMethodView::GetOpenPropertySheet() const
{
    if (CWnd* own = GetPropertySheet()) return own;
    auto* objectView = dynamic_cast<const CQELObjectView*>(this);
    return objectView ? objectView->GetPropertySheet() : nullptr;
}

// The message carries a heap-allocated ObjID whose ownership passes to this method. A missing or
// null id gives -1; the other paths give 0, even when the object is not found.
LRESULT CQELMethodView::OnRequestObjChange(WPARAM wParam)
{
    // Takes ownership before the first test, so the id is freed on each way out.
    const std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(wParam));
    if (!id || id->isNull()) return -1;
    RPQELLOBObj obj;
    CQELMethodListCtrl* list = GetListCtrl();
    // If the list shows the object, its row is selected and scrolled into view, and the document
    // is told. An object without a row is looked up in the model further down, but only when a
    // sheet is open to show it.
    if (const int row = list ? list->FindItem(*id) : -1; row >= 0) {
        SelectOnlyRow(*list, row);
        list->EnsureVisible(row);
        // The qualified name calls this class's own GetRowObj and bypasses an override in a
        // derived view.
        obj = HoldObj(CQELMethodView::GetRowObj(row));
        if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()); doc && obj) doc->SetSelectedObj(obj, this);
    }
    CWnd* sheet = GetOpenPropertySheet();
    if (!sheet) return 0;
    if (!obj)
        if (QELLOBApp* model = Model()) obj = HoldObj(dynamic_cast<QELLOBObj*>(model->findObj(*id)));
    if (!obj) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The pair describes this view's own sheet, so it stays as it is when the open sheet came from
    // CQELObjectView.
    if (sheet == GetPropertySheet()) {
        m_sheetObjID = obj->objID();
        m_sheetObj = obj;
    }
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(obj->objID()));
    return 0;
}

// The handle is cleared when it no longer leads to a window or when the closing sheet is the one
// it names. A notice from some other sheet leaves the handle of a still open one in place.
void CQELMethodView::OnPropertySheetClosed(LPARAM sheet)
{
    // The sheet tells as its window goes, its handle already given back.
    if (!CWnd::FromHandle(m_hPropertySheet) || reinterpret_cast<CWnd*>(sheet) == CWnd::FromHandle(m_hPropertySheet))
        m_hPropertySheet = 0;
    // A view that is being destroyed skips the repaint of its row but still lets go of the object
    // below.
    if (!m_bDestroying) RefreshRow(-1);
    m_sheetObjID = ObjID();
    m_sheetObj = RPQELLOBObj();
}

// Passing an empty editor brings back the control dialog in RunNoteEditor.
void CQELMethodView::SetNoteEditor(NoteEditor editor) { TheNoteEditor() = std::move(editor); }

// An installed editor is enough by itself. Otherwise the control must be both registered and
// allowed, since RunNoteEditor would fall back to it.
bool CQELMethodView::HasNoteEditor()
{
    return TheNoteEditor() || (ControlHost::IsRegistered(kNoteEditorControl) && CActiveXCtl::IsAllowed(kNoteEditorControl));
}

// Needs two things: a view class that can be found by name at run time, and the registered summary
// control to put in it.
bool CQELMethodView::HasNotesView()
{
    return CRuntimeClass::FromName("CActiveXView") && ControlHost::IsRegistered(kNoteSummaryControl);
}

void CQELMethodView::OnViewNotes()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app || !HasNotesView()) return;
    RPQELLOBObj obj = FocusedObjWithRight("notes_view");
    if (!obj) return;
    // Handed over before the view is opened, because OpenViewByObjID takes only a view type and an
    // object id and has no place for the control's name.
    app->SetPendingViewSource(kNoteSummaryControl);
    if (!app->OpenViewByObjID(kViewActiveX, obj->objID()))
        MessageBox(FormatStringV(IDS_CANNOT_CREATE_ACTIVEX_VIEW, ClassDescription(*obj).c_str(), obj->name().c_str()),
                   QELString(), MB_OK);
}

void CQELMethodView::OnInsertNote()
{
    if (!HasNoteEditor()) return;
    RPQELLOBObj obj = FocusedObjWithRight("notes_create");
    // The editor gets its own reference: a refresh under it frees the row, not the object.
    if (obj) RunNoteEditor(obj, nullptr, this);
}

// Takes the same path as OnInsertNote, but asks for a different right and passes the text
// "Ownership" to the editor.
void CQELMethodView::OnTakeOwnership()
{
    CQELBusyCursor busy(*this);
    if (!HasNoteEditor()) return;
    RPQELLOBObj obj = FocusedObjWithRight("ownershipNotes_create");
    if (obj) RunNoteEditor(obj, "Ownership", this);
}

// Drags one object, even when several rows are selected. Its clip record travels in the
// m_cfObjectFormat format, and an empty record starts no drag.
void CQELMethodView::OnListBeginDrag()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    RPQELLOBObj obj = HoldObj(GetRowObj(-1));
    if (!obj || !app) return;
    const QByteArray record = app->CreateObjectClipData(obj.get());
    if (record.isEmpty()) return;
    COleDataSource source;
    source.CacheGlobalData(m_cfObjectFormat, record);
    RunDrag(source);
}

// Starts the drag from the widget inside the list, or from the view's own widget when the list or
// its inner widget is missing.
DROPEFFECT CQELMethodView::RunDrag(COleDataSource& source)
{
    CQELMethodListCtrl* list = GetListCtrl();
    QWidget* from = list && list->GetView() ? static_cast<QWidget*>(list->GetView()) : GetWidget();
    // The list scrolls under a drag by itself: copy and move are what the record offers.
    return source.DoDragDrop(from, DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

// nIDError must name a format string that takes the class description and then the object's name,
// in that order.
void CQELMethodView::OpenViewOnSelectedObj(int nViewType, UINT nIDError)
{
    CQELBusyCursor busy(*this);
    RPQELLOBObj obj = HoldObj(GetRowObj(-1));
    if (!obj) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_NO_OBJECT_SELECTED, MB_ICONWARNING);
        return;
    }
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app) return;
    if (!app->OpenViewByObjID(nViewType, obj->objID()))
        MessageBox(FormatStringV(nIDError, ClassDescription(*obj).c_str(), obj->name().c_str()), QELString(), MB_OK);
}

// Enables the command for an object that has HasOwnershipNote and is in one of two alert states. A
// numeric state attribute decides if there is one, the text attribute otherwise; with neither, the
// command is left as it came.
void CQELMethodView::UpdateOwnershipCommand(CCmdUI* pCmdUI)
{
    RPQELLOBObj row = HoldObj(GetRowObj(-1));
    if (!row || !HasNoteEditor() || !Granted("ownershipNotes_create", *row)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Taken after the right has been asked, so it covers only the reading of attributes.
    QELLOBAppLock lock;
    // The attributes come from the row's object, unless its instance is of type "LOB"; then they
    // come from the instance. An instance that is no attribute container makes the cast null,
    // which disables the command below.
    const QELAttributeContainer* obj = row.get();
    if (QELTreeObj* inst = row->instance(); inst && inst->objType() && inst->objType()->asString() == "LOB")
        obj = dynamic_cast<QELAttributeContainer*>(inst);
    if (!obj || !obj->findAttribute("HasOwnershipNote")) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Both spellings of the attribute occur in the lookup; the first one found is used.
    const QELVField* id = obj->findAttribute("alertStateID");
    if (!id) id = obj->findAttribute("AlertStateID");
    if (id) {
        // Starts at a value that enables nothing: if asLong throws, v stays -1 and the command is
        // disabled, just as for a state of 1. States 2 and 3 enable it.
        long v = -1;
        try {
            v = id->value().asLong();
        } catch (...) {
        }
        pCmdUI->Enable(v == 2 || v == 3);
        return;
    }
    if (const QELVField* text = obj->findAttribute("AlertState")) {
        const QELString t = text->value().asString();
        pCmdUI->Enable(t == "GENC/STCR-1/ALRS-3/T/Desc" || t == "GENC/STCR-1/ALRS-2/T/Desc");
    }
}

// Returns the object made in the sheet, or null when there is no parent, the type is unknown, the
// right is refused, the operator cancels or an exception is caught.
QELLOBObj* CQELMethodView::OnInsertObj(const char* typeCode, QELLOBObj* parent)
{
    LogLine(0, __LINE__, "CQELMethodView::OnInsertObj: begin.");
    CQELBusyCursor busy(*this);
    // The destructor writes the closing log line on whichever return is taken, so the exits below
    // need no logging of their own.
    struct Return {
        ~Return() { LogLine(1, __LINE__, "CQELMethodView::OnInsertObj: return."); }
    } logReturn;
    // A parent given by the caller wins over the row's object. The reference must last as long as
    // the dialog, because the sheet gets only the bare pointer.
    RPQELLOBObj under = HoldObj(parent ? parent : GetRowObj(-1));
    QELLOBApp* model = Model();
    if (!under || !model || !typeCode) return nullptr;
    // The right is asked on the parent, as the new object does not exist yet.
    if (!Granted("object_create", *under)) {
        Refused();
        return nullptr;
    }
    const ObjType* type = model->findObjType(typeCode);
    const ObjClassRow* cls = model->objClass(typeCode);
    if (!type || !cls) return nullptr;
    try {
        std::unique_ptr<CQELPropertySheet> sheet = CQELPropertySheet::MakeObjectSheet(
            nullptr, under.get(), const_cast<ObjType*>(type), "Insert " + cls->descr, this, TRUE);
        if (!sheet) {
            MessageBeep(MB_OK);
            return nullptr;
        }
        // Cancelling leaves quietly, with no message and no refresh.
        if (sheet->DoModal() != IDOK) return nullptr;
        QELLOBObj* made = sheet->GetObj();
        OnRefresh();
        return made;
    } catch (const QELInvokeMethodException& e) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportMethodException(e, nullptr);
    } catch (const QELException& e) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportException(e);
    } catch (...) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportUnknownException();
    }
    // Reached only after a caught exception, since each path through the try block returns. The
    // operator sees this message after the specific report.
    AfxMessageBox(IDS_CANNOT_CREATE_THE_OBJECT, MB_ICONERROR);
    return nullptr;
}
