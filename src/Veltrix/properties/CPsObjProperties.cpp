/*
 * Runs the property sheet of one object, with pages chosen by the object's type.
 * SetupPropertySheet reads the page objects listed in the type's "AttributePages", makes a hosted
 * control or a factory page from each and puts them in place of the old ones. Make builds a sheet
 * this way before it has a window; later a WM_QEL_SETNEWOBJECT message turns it to another object
 * through SetNewObject. m_obj, m_parent and m_pObjType describe what is shown, so they are
 * changed, and put back, together.
 */
#include "CPsObjProperties.h"

#include "CQELAttributePage.h"

#include <algorithm>

#include "CActiveXCtl.h"
#include "CPgActiveXControl.h"
#include "CQELPropertyPage.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "LinkVectors.h"
#include "ObjType.h"
#include "PageFactories.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELMetaRows.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

enum : UINT { IDS_SAVE_BEFORE_CONTINUING = 61461, IDS_OBJECT_PROPERTIES = 61562 };
const StringTable::Entries s_strings{{IDS_SAVE_BEFORE_CONTINUING, "Do you want to save your data before continuing?"},
                                     {IDS_OBJECT_PROPERTIES, "%1!s! Properties: %2!s!"}};

// The file that supplies the console's own pages.
constexpr const char* kConsoleFile = "veltrix.exe";

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

void Log(int level, const QELString& text) { CVeltrixApp::Log(level, __LINE__, text); }

uint32_t IdOf(const char* name)
{
    QELLOBApp* model = Model();
    const uint32_t id = model ? model->stringToId(name) : 0;
    // The model's answer of all bits set becomes 0, so callers test a single value for "no such
    // name".
    return id == 0xFFFFFFFFu ? 0 : id;
}

// Prefers the label from the metadata and falls back on the type's own description when the row is
// missing or its label empty.
QELString TypeDisplayName(const ObjType* type)
{
    if (!type) return QELString();
    QELLOBApp* model = Model();
    const ObjClassRow* row = model ? model->objClass(type->asString().c_str()) : nullptr;
    return row && !row->label.empty() ? row->label : type->descr();
}

}  // namespace

CPsObjProperties::CPsObjProperties(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type, const QELString& caption,
                                   CWnd* parent, UINT firstPage)
    : CQELPropertySheet(caption, parent, firstPage), m_obj(Counted(obj)), m_parent(Counted(parentObj)),
      m_pObjType(type), m_strCaption(caption)
{
    AddMessageHandler(WM_QEL_SETNEWOBJECT, [this](WPARAM wParam, LPARAM) -> LRESULT {
        // The message hands over a heap ObjID: the sender allocates it with new and must not use
        // it after sending, since it is deleted here on each path.
        std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(wParam));
        if (!id) {
            Log(0, "CPsObjProperties::OnSetNewObject: NULL object return.");
            return 0;
        }
        SetNewObject(*id);
        return 0;
    });
}

CPsObjProperties::~CPsObjProperties()
{
    // The window goes before the pages it shows, and the links are purged last, while m_obj still
    // holds the object.
    if (GetWidget()) DestroyWindow();
    DeletePages();
    PurgeEventLinks(m_obj.get());
}

void CPsObjProperties::DeletePages()
{
    while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
    // Pages leave the sheet before they are freed, so it never holds a pointer to a deleted one.
    // The names are keyed by page address and must go too, or a new page at a reused address could
    // get an old name.
    m_ownedPages.clear();
    m_pageNames.clear();
}

void CPsObjProperties::PurgeEventLinks(QELLOBObj* shown)
{
    QELLOBApp* model = Model();
    if (!shown || !model) return;
    std::vector<uint16_t> classes;
    for (const char* cid : {"EXCP", "MESG", "CHEV"})
        if (const ObjClassRow* row = model->objClass(cid)) classes.push_back(row->cno);
    if (classes.empty()) return;
    // An entry's pages read the links of the object it stands for.
    const RPQELLOBObj target = PhysicalTarget(shown);
    QELLOBAppLock lock;
    // Copies of the links are gathered first and purged afterwards, so that no link list changes
    // while it is being walked. The lock covers both steps.
    std::vector<QELLink> purge;
    // The second place is null when the object stands for itself, so its links are not gathered
    // twice.
    for (QELLOBObj* obj : {shown, target.get() != shown ? target.get() : nullptr}) {
        if (!obj) continue;
        for (const QELLinkPtr& link : obj->sourceLinks())
            if (link && std::find(classes.begin(), classes.end(), link->dst().classNum()) != classes.end())
                purge.push_back(*link);
    }
    for (QELLink& link : purge) model->purgeLink(link);
}

bool CPsObjProperties::ModifyRefused() const
{
    QELLOBApp* model = Model();
    // Without a model nothing can be saved, which counts as refused. A sheet that has no object
    // yet asks with an empty id.
    if (!model) return true;
    const ObjID id = m_obj ? m_obj->objID() : ObjID();
    return model->getAuthorization("object_modify", nullptr, &id) != 0;
}

// False means the type has no "AttributePages" at all; true with no ids means that it has the
// attribute but lists no pages.
bool CPsObjProperties::PageObjectIds(ObjType& type, std::vector<ObjID>& ids)
{
    const uint32_t attrId = IdOf("AttributePages");
    QELVField* field = attrId ? type.findAttribute(attrId) : nullptr;
    if (!field) return false;
    // Used when the type has no link vector of its own. It is declared out here because the
    // iterator below may still read from it.
    QELLinkVAttribute local(&type, field->asString());
    QELLinkVAttribute* links = TypeLinkVector(type, attrId);
    if (!links) links = &local;
    QELLinkVLOBObjIterator it(links->iterator(), QELLinkArg::DST);
    while (QELObject* o = it())
        if (auto* obj = dynamic_cast<QELAbstractObj*>(o)) ids.push_back(obj->objID());
    // The order of the ids becomes the order of the tabs, and it decides which page comes first
    // for bFirstOnly.
    std::sort(ids.begin(), ids.end(), [](const ObjID& a, const ObjID& b) { return a < b; });
    return true;
}

int CPsObjProperties::SetupPropertySheet(BOOL bFirstOnly)
{
    CWaitCursor wait;
    Log(0, "CPsObjProperties::SetupPropertySheet: begin.");
    QELLOBApp* model = Model();
    ObjType* type = m_pObjType;
    // For a deleted instance the type is looked up through the instance instead. Only the local
    // variable changes; m_pObjType stays.
    if (m_obj && m_obj->isInstanceDeleted() && m_obj->instance() && model)
        type = model->findObjType(m_obj->instance()->objTypeID().id());
    std::vector<ObjID> ids;
    if (!type || !model || !PageObjectIds(*type, ids)) {
        Log(0, "CPsObjProperties::SetupPropertySheet: 'AttributePages' is not an attribute of objType:" +
                   (type ? type->asString() : QELString()) + ".  return=0.");
        return 0;
    }
    Log(0, "CPsObjProperties::SetupPropertySheet: end. iterate QELLinkVLOBObjIterator found " +
               std::to_string(ids.size()) + "objID's.");

    // Make the new pages first: a type none of whose pages can be made
    // leaves the sheet as it was.
    const uint32_t fnNameId = IdOf("FnName"), dllNameId = IdOf("DLLName");
    std::vector<std::unique_ptr<CQELPropertyPage>> made;
    std::vector<QELString> names;
    for (const ObjID& id : ids) {
        try {
            // Looks in memory first and calls findObj only when the page object is not there.
            QELAbstractObj* pageObj = model->findObjInMemory(id);
            if (!pageObj) pageObj = model->findObj(id);
            QELVField* fn = pageObj && fnNameId ? pageObj->findAttribute(fnNameId) : nullptr;
            QELVField* dll = pageObj && dllNameId ? pageObj->findAttribute(dllNameId) : nullptr;
            if (!fn || !dll) continue;
            const QELString fnName = fn->asString();
            CQELPropertyPage* page = nullptr;
            // The file name decides the kind of page: any file but the console's own means a
            // hosted control, which must pass IsAllowed before it is created; the console's own
            // pages come from a factory found by name.
            if (dll->asString() != kConsoleFile) {
                // A hosted control: only one the console may host.
                if (!CActiveXCtl::IsAllowed(fnName)) {
                    Log(2, "CPsObjProperties::SetupPropertySheet: control " + fnName + " is not allowed; skipped.");
                    continue;
                }
                page = new CPgActiveXControl(dll->asString(), fnName);
            } else if (const PageFactory* factory = FindPageFactory(fnName.c_str())) {
                page = factory->Create();
            }
            if (!page) {
                Log(1, "CPsObjProperties::SetupPropertySheet: no page for " + fnName + "; skipped.");
                continue;
            }
            made.emplace_back(page);
            names.push_back(pageObj->name());
        } catch (...) {
            // One page that throws is left out and the others are still made.
            continue;
        }
        // Skipped entries continue before reaching this line, so bFirstOnly gives the first page
        // that could be made, not just the first one listed.
        if (bFirstOnly) break;
    }
    const int result = static_cast<int>(made.size());
    if (result == 0) {
        Log(1, "CPsObjProperties::SetupPropertySheet: return=0");
        return 0;
    }

    QELString activeClass;
    // The class name is copied now because DeletePages destroys the active page. It is used below
    // to return to the same kind of page.
    if (CPropertyPage* active = GetActivePage(); active && GetWidget())
        activeClass = active->GetRuntimeClass()->GetName();
    DeletePages();
    Log(0, "CPsObjProperties::SetupPropertySheet: begin. Add " + std::to_string(result) + " pages.");
    for (size_t i = 0; i < made.size(); ++i) {
        AddPage(made[i].get());
        if (i < names.size()) m_pageNames[made[i].get()] = names[i];
        // Moving the pointer does not move the page, so the address given to AddPage and used as
        // the key in m_pageNames stays valid.
        m_ownedPages.push_back(std::move(made[i]));
    }
    int select = 0;
    // Searches from the end, so of two pages of the same class the later one is selected. With no
    // match, or no window before, page 0 is.
    for (int i = GetPageCount() - 1; i >= 0 && !activeClass.empty(); --i)
        if (activeClass == GetPage(i)->GetRuntimeClass()->GetName()) {
            select = i;
            break;
        }
    SetActivePage(select);
    UpdateTabTitles();
    if (GetWidget() && m_obj)
        SetTitle(FormatString(IDS_OBJECT_PROPERTIES, {TypeDisplayName(m_pObjType), m_obj->name()}));
    Log(1, "CPsObjProperties::SetupPropertySheet: return=" + std::to_string(result));
    return result;
}

BOOL CPsObjProperties::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (!CQELPropertySheet::Create(pParentWnd, dwStyle, dwExStyle)) return FALSE;
    // When Make set up the pages there was no window yet and UpdateTabTitles returned at once, so
    // the titles are set here.
    UpdateTabTitles();
    return TRUE;
}

void CPsObjProperties::UpdateTabTitles()
{
    if (!GetWidget()) return;
    // A hosted control has a title only once its page exists, and the loop makes such pages by
    // activating them. The index is remembered so that the last line can go back to the user's
    // page.
    const int active = GetActiveIndex();
    for (int i = 0; i < GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CPgActiveXControl*>(GetPage(i))) {
            if (!page->GetWidget()) SetActivePage(i);  // makes its control
            const QELString title = page->GetTabTitle();
            if (!title.empty()) SetTabText(i, title);
        }
        // A page that names itself nowhere goes by its page's name.
        if (auto name = m_pageNames.find(GetPage(i)); name != m_pageNames.end() && GetTabText(i).empty())
            SetTabText(i, name->second);
    }
    SetActivePage(active);
}

BOOL CPsObjProperties::SetCloseOnly(BOOL bCloseOnly)
{
    CQELPropertySheet::SetCloseOnly(bCloseOnly);
    if (!bCloseOnly) {
        // Without an object the sheet is there to create one: the button reads "&Create", and
        // Apply is hidden and disabled.
        SetDlgItemText(IDOK, m_obj ? "OK" : "&Create");
        // The general page offers OK once it shows an object or has a name;
        // a sheet without one offers it for its object at once.
        EnableDlgItem(IDOK, m_obj && !HasGeneralPage() ? TRUE : FALSE);
        ShowDlgItem(ID_APPLY_NOW, m_obj ? SW_SHOW : SW_HIDE);
        if (!m_obj) EnableDlgItem(ID_APPLY_NOW, FALSE);
    }
    return TRUE;
}

bool CPsObjProperties::HasGeneralPage()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (dynamic_cast<CQELAttributePage*>(GetPage(i))) return true;
    return false;
}

BOOL CPsObjProperties::OnInitDialog()
{
    const BOOL result = CQELPropertySheet::OnInitDialog();
    if (ModifyRefused()) SetCloseOnly(TRUE);
    return result;
}

void CPsObjProperties::SetNewObject(const ObjID& id)
{
    CWaitCursor wait;
    Log(0, "CPsObjProperties::OnSetNewObject: begin.");
    QELLOBApp* model = Model();
    // Looks the id up afresh at each call and returns a counted reference, or an empty one without
    // a model or when the id gives no QELLOBObj.
    auto find = [&] { return model ? Counted(dynamic_cast<QELLOBObj*>(model->findObj(id))) : RPQELLOBObj(); };
    if (!find()) {
        Log(0, "CPsObjProperties::OnSetNewObject: NULL object return.");
        return;
    }
    // A sheet of a new object turns to the object its general page just made.
    if (m_obj && !AskBeforeLeavingEdits()) {
        Log(0, "CPsObjProperties::OnSetNewObject: the edits are kept; return.");
        return;
    }
    // The question and a save's boxes let notices in, a deletion too: the
    // object is looked up again after them, and held.
    const RPQELLOBObj held = find();
    QELLOBObj* obj = held.get();
    if (!obj) {
        MessageBeep(MB_OK);
        Log(0, "CPsObjProperties::OnSetNewObject: the object is gone; return.");
        return;
    }
    // The same object needs no new pages: they are reset and the window is brought to the front.
    // This comes after the question about edits, so a reset does not silently drop them.
    if (m_obj && m_obj->objID() == id) {
        ResetPages();
        ShowWindow(SW_SHOW);
        if (GetWidget()) {
            GetWidget()->raise();
            GetWidget()->activateWindow();
        }
        Log(0, "CPsObjProperties::OnSetNewObject: same object return.");
        return;
    }
    // The pages of the new object's type are made first: a type without
    // pages to show leaves the sheet on its object, so that the pages it
    // shows never save into another one.
    RPQELLOBObj oldObj = m_obj, oldParent = m_parent;
    ObjType* oldType = m_pObjType;
    // SetupPropertySheet works from the members, so they are switched before the call and all
    // three restored if it returns 0.
    m_obj = held;
    m_parent = Counted(const_cast<QELLOBObj*>(dynamic_cast<const QELLOBObj*>(obj->parent())));
    // If the new object's type is not found, the sheet goes on with the type it had.
    if (ObjType* type = model->findObjType(obj->objTypeID().id())) m_pObjType = type;
    if (SetupPropertySheet(FALSE) == 0) {
        m_obj = oldObj;
        m_parent = oldParent;
        m_pObjType = oldType;
        MessageBeep(MB_OK);
        Log(0, "CPsObjProperties::OnSetNewObject: no pages for the new object; return.");
        return;
    }
    // Only now has the sheet really left the old object; oldObj has kept it alive until here.
    PurgeEventLinks(oldObj.get());
    SetCloseOnly(ModifyRefused() ? TRUE : FALSE);
    Log(0, "CPsObjProperties::OnSetNewObject: return.");
}

BOOL CPsObjProperties::AskBeforeLeavingEdits()
{
    bool edited = false;
    // A page that has no window yet is passed over, and the first modified page ends the search.
    for (int i = 0; i < GetPageCount() && !edited; ++i)
        if (auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i)); page && page->GetWidget())
            edited = page->IsModified() != FALSE;
    if (!edited) return TRUE;
    const int answer = AfxMessageBox(LoadString(IDS_SAVE_BEFORE_CONTINUING), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return FALSE;
    // No drops the edits and goes on. Yes goes on only if ApplyChanges succeeds, so a failed save
    // leaves the sheet on its object.
    return answer == IDNO || ApplyChanges();
}

// The caller owns the sheet. If no page could be made the sheet is destroyed again and null is
// returned, so an empty sheet is never handed out.
std::unique_ptr<CQELPropertySheet> CPsObjProperties::Make(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type,
                                                          const QELString& caption, CWnd* parent, BOOL bFirstOnly)
{
    auto sheet = std::make_unique<CPsObjProperties>(obj, parentObj, type, caption, parent, 0);
    if (!sheet->SetupPropertySheet(bFirstOnly)) return nullptr;
    return sheet;
}
