/*
 * Runs the shared parts of the storage pages from a StorageLayout: edit fields bound to
 * attributes, goto buttons to linked objects, and an optional list. The template is built first,
 * Init then replaces the list placeholder, and the load methods fill the controls. LoadFields
 * keeps each text it shows in m_loaded, and SaveFields writes just the fields that differ from it.
 * Goto buttons and the list's own link both get their objects through RunGetLinks, and both end in
 * GoTo, which asks the page to change to another object.
 */
#include "StoragePageParts.h"

#include <QTableView>

#include "CPgJob.h"
#include "CQELPropertyPage.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

// A field's label without its colon.
QELString LabelText(const char* label)
{
    QELString text(label);
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
}

// Null when the running application is not a QELLOBApp, so callers have to check.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Frees a method result on every way out.
struct FreeResult {
    // Held by reference, so the guard can be set up before the call that fills the pointer, and it
    // releases whatever the pointer holds at the end.
    tagMETHOD_PARAMS*& p;
    ~FreeResult() { XCMETHOD_PARAMS::release(p); }
};
}  // namespace

StoragePageParts::StoragePageParts(CQELPropertyPage& page, const StorageLayout& layout,
                                   const std::function<void()>& onEdit)
    : m_page(page), m_layout(layout), m_loaded(layout.fields.size())
{
    // The ids are resolved once for the process; a name the meta data lacks
    // stays 0 and its field is never written.
    for (const char* name : {"cid", "id", "name"}) Id(name);
    for (const StorageField& f : layout.fields) {
        Id(f.attr);
        page.AddNotifyHandler(f.control, EN_CHANGE, onEdit);
    }
    // The handlers capture this object and the index, so the object has to live as long as the
    // page can send clicks.
    for (size_t i = 0; i < layout.gotos.size(); ++i)
        page.AddNotifyHandler(layout.gotos[i].button, BN_CLICKED, [this, i] { OnGoto(i); });
}

void StoragePageParts::BuildControls(DialogTemplate& t, const StorageLayout& layout)
{
    const char* open = nullptr;
    bool inGroup = false;
    auto close = [&] {
        if (!inGroup) return;
        t.End();  // the form
        t.End();  // the group
        inGroup = false;
    };
    for (const StorageField& f : layout.fields) {
        const char* group = f.group ? f.group : layout.group;
        // Neighbouring fields share a box while their group pointers are equal; the text is not
        // compared. Fields with groups A, A, B give two boxes. The inGroup test is needed as well,
        // because a first field without any group has a null pointer, which equals the initial
        // value of open.
        if (!inGroup || group != open) {
            close();
            t.BeginGroup(IDC_STATIC, group ? group : "");
            t.BeginForm();
            open = group;
            inGroup = true;
        }
        t.Static(IDC_STATIC, f.label);
        t.Edit(f.control, WS_TABSTOP);
    }
    // Goto rows join the box left open by the last field; one is opened here only when the layout
    // has no fields.
    if (!inGroup && !layout.gotos.empty()) {
        t.BeginGroup(IDC_STATIC, layout.group ? layout.group : "");
        t.BeginForm();
        inGroup = true;
    }
    for (const StorageGoto& g : layout.gotos) {
        t.Static(IDC_STATIC, g.nameLabel);
        t.Edit(g.nameControl, WS_TABSTOP | ES_READONLY);
        // The empty label fills the label place of the form row, so the button lines up under the
        // name box.
        t.Static(IDC_STATIC, "");
        t.Button(g.button, g.buttonText);
    }
    close();
    if (layout.list) {
        t.Static(IDC_STATIC, layout.list->label);
        t.ListView(layout.list->control, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    }
}

void StoragePageParts::BuildPlain(DialogTemplate& t, const StorageLayout& layout)
{
    t.Caption(layout.caption);
    t.BeginColumn();
    BuildControls(t, layout);
    // Without a list nothing on the page grows, so the stretch takes the spare height and keeps
    // the fields at the top.
    if (!layout.list) t.Stretch();
    t.End();
}

void StoragePageParts::BuildAttribute(DialogTemplate& t, void (*additional)(DialogTemplate&))
{
    CQELAttributePage::BuildTemplate(t, additional, true, CPgJob::IDC_DESIRED_STATE_CB);
}

void StoragePageParts::Init()
{
    const StorageList* list = m_layout.list;
    if (!list) return;
    QWidget* placeholder = m_page.GetDlgItem(list->control);
    if (!placeholder || !placeholder->parentWidget()) return;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made =
        m_list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, &holder, UINT(list->control));
    holder.Detach();
    if (!made || !CWnd::ReplaceControl(placeholder, m_list.GetWidget())) return;
    m_list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (QTableView* view = m_list.GetView())
        QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] {
                // The row is selected before the handler runs, because the -1 passed on stands for
                // the selected row (see ListRowTarget).
                m_list.SetItemStateEx(i.row(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                if (onDoubleClick)
                    onDoubleClick(-1);
                else
                    OnListDoubleClick(-1);
            });
        });
    // Both tables are the same but for the extra column, and each ends with the entry that has a
    // null caption. The "id" column has to stay, as ListRowTarget reads the target's number from
    // that attribute.
    if (list->extraCaption)
        m_list.InitEx(~0ul, {{"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                             {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                             {"Name", list->nameWidth, Id("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                             {list->extraCaption, 150, Id(list->extraAttr), 0, QELV_QELString, 0, nullptr, nullptr},
                             {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    else
        m_list.InitEx(~0ul, {{"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                             {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                             {"Name", list->nameWidth, Id("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                             {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
}

void StoragePageParts::LoadFields(QELLOBObj& obj)
{
    for (size_t i = 0; i < m_layout.fields.size(); ++i) {
        const StorageField& f = m_layout.fields[i];
        const uint32_t id = Id(f.attr);
        const QELVField* v = id ? obj.findAttribute(id) : nullptr;
        // A field whose attribute is not found keeps both its text and its entry in m_loaded.
        if (!v) continue;
        // Stored before the control is filled, so that if filling it raises EN_CHANGE, Changed
        // already compares with the new text.
        m_loaded[i] = v->asString();
        m_page.SetDlgItemText(f.control, m_loaded[i]);
    }
}

bool StoragePageParts::Changed(size_t field) const
{
    // Only the texts count: "12" edited to "123" and back to "12" is unchanged. An index out of
    // range is unchanged too.
    return field < m_loaded.size() && m_page.GetDlgItemText(m_layout.fields[field].control) != m_loaded[field];
}

bool StoragePageParts::SaveFields(QELLOBObj& obj)
{
    for (size_t i = 0; i < m_layout.fields.size(); ++i) {
        if (!Changed(i)) continue;
        const StorageField& f = m_layout.fields[i];
        const QELString text = m_page.GetDlgItemText(f.control);
        // The text in the attribute's type; a missing attribute throws.
        QELVariant value(text);
        if (const uint32_t id = Id(f.attr); id && obj[id].type() != QELV_NONE && obj[id].type() != QELV_QELString) {
            try {
                value = QELVariant::fromText(obj[id].type(), text);
            } catch (const QELVariantException&) {
                PromptService::MessageBox(m_page.GetWidget(),
                                          "\"" + text + "\" is not a valid " + LabelText(f.label) + ".", QELString(),
                                          MB_OK | MB_ICONEXCLAMATION);
                // Fields before this one are already written and have their new entry in m_loaded;
                // this one and those after it are not written.
                return false;
            }
        }
        if (!WriteKeptOrSay(obj, Id(f.attr), LabelText(f.label), value)) return false;
        // The new comparison text is read back from the object, not taken from what was typed.
        m_loaded[i] = obj[Id(f.attr)].asString();
    }
    return true;
}

uint16_t StoragePageParts::ClassNumber(const char* code)
{
    QELLOBApp* model = Model();
    if (!model || !code) return 0;
    QELLOBAppLock lock;
    const ObjClassRow* cls = model->metaDatabase().objClass(code);
    // 0 stands for no class, be it a missing model, a null code or an unknown one; the callers
    // treat it as nothing to look up.
    return cls ? static_cast<uint16_t>(cls->cno) : 0;
}

bool StoragePageParts::RunGetLinks(const StorageLink& link, tagMETHOD_PARAMS*& result)
{
    const RPQELLOBObj obj = m_page.GetSheetTarget();
    const uint16_t cls = ClassNumber(link.classCode);
    if (!obj || !cls) return false;
    const QELString own = obj->objID().asString(), other = ObjID(0, cls).asString();
    // ownParam counts the parameters from one: with 2 the call gets link type, own id, other id;
    // with any other value the own id comes last. The other side is given as number 0 with its
    // class, since only the class is known.
    const bool ownIsSource = link.ownParam == 2;
    return StatusMethodCall::Run(*obj, "GetLinks",
                                 {QELVariant(link.linkType), QELVariant((ownIsSource ? own : other).c_str()),
                                  QELVariant((ownIsSource ? other : own).c_str())},
                                 result);
}

ObjID StoragePageParts::FindLinked(size_t i)
{
    if (i >= m_layout.gotos.size()) return ObjID();
    const StorageGoto& g = m_layout.gotos[i];
    tagMETHOD_PARAMS* result = nullptr;
    FreeResult free{result};
    if (!RunGetLinks(g.link, result) || !result) return ObjID();
    ObjID found;
    CQELPropertyPage::Guarded([&]() -> BOOL {
        // The first row names the object; a result without rows or without
        // an "id" column names none.
        const QELMethodParam rows(result, 0);
        const int col = rows.columnDescriptionIndex("id");
        if (!rows.isTable() || rows.entries() == 0 || col < 0) return TRUE;
        const unsigned long number = rows.cell(0, uint32_t(col)).asULong();
        if (number == 0) return TRUE;
        found = ObjID(uint32_t(number), ClassNumber(g.link.classCode));
        QELLOBApp* model = Model();
        // The name box is filled only when the model knows the object; the id is returned either
        // way, and GoTo checks it again.
        if (QELAbstractObj* o = model ? model->findObj(found) : nullptr) m_page.SetDlgItemText(g.nameControl, o->name());
        return TRUE;
    });
    return found;
}

void StoragePageParts::GoTo(const ObjID& id, const char* message)
{
    QELLOBApp* model = Model();
    // A null id and an object the model does not know end the same way: the message, if there is
    // one, and no move.
    if (id.isNull() || !model || !model->findObj(id)) {
        if (message) PromptService::MessageBox(m_page.GetWidget(), message, QELString(), MB_OK);
        return;
    }
    m_page.RequestObjChange(id);
}

void StoragePageParts::OnGoto(size_t i)
{
    // The link is looked up anew on each click, so the move follows the sheet's present target.
    if (i < m_layout.gotos.size()) GoTo(FindLinked(i), m_layout.gotos[i].message);
}

bool StoragePageParts::LoadList()
{
    const StorageList* list = m_layout.list;
    // Having nothing to ask for counts as success; false is returned only when the GetLinks call
    // could not be made or failed.
    if (!list || !list->link.linkType || !m_list.GetWidget()) return true;
    tagMETHOD_PARAMS* result = nullptr;
    if (!RunGetLinks(list->link, result)) return false;
    LoadListResult(result);
    return true;
}

void StoragePageParts::LoadListResult(tagMETHOD_PARAMS* result)
{
    FreeResult free{result};
    // No result leaves the list as it was.
    if (!result || !m_list.GetWidget()) return;
    tagMETHOD_PARAMS* handed = result;
    // LoadMethod takes the result over, so the pointer is cleared to keep the guard above from
    // releasing it a second time.
    result = nullptr;
    m_list.LoadMethod(handed, &m_page);
}

ObjID StoragePageParts::ListRowTarget(int row) const
{
    const StorageList* list = m_layout.list;
    if (!list || !m_list.GetWidget()) return ObjID();
    // A negative row means the selected one; with no selection the row stays negative and the
    // result is a null id.
    if (row < 0) row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const QELAttributeContainer* c = row >= 0 ? m_list.AttributeContainer(row) : nullptr;
    const uint32_t id = Id("id");
    const QELVField* f = c && id ? c->findAttribute(id) : nullptr;
    if (!f || f->isNull() || f->asULong() == 0) return ObjID();
    const uint16_t cls = ClassNumber(list->link.classCode);
    // The row supplies the number and the layout's link the class: a row with id 42 and a class
    // numbered 7 give ObjID(42, 7).
    return cls ? ObjID(uint32_t(f->asULong()), cls) : ObjID();
}

void StoragePageParts::OnListDoubleClick(int row)
{
    GoTo(ListRowTarget(row), m_layout.list ? m_layout.list->message : nullptr);
}
