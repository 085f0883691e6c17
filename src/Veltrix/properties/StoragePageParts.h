#pragma once
// What the storage pages (Unix file systems, partitions and disks, the
// Veritas objects, VM volumes and drives) have in common: attributes shown
// as text in edit fields and written back only when the operator changed
// them; the names of linked objects in read-only fields, each with a Goto
// button; a list of linked objects, one opened by a double click. Linked
// objects come from the server method "GetLinks" (link type, source,
// destination): one end is the page's own object, the other a class.
// Going to an object asks the sheet's owner to show it.
#include <functional>
#include <span>
#include <vector>

#include "CQELVMethodListCtrl.h"
#include "ObjID.h"
#include "QELString.h"

class CQELPropertyPage;
class DialogTemplate;
class QELLOBObj;
struct tagMETHOD_PARAMS;

// One attribute in an edit field; a field with a group of its own starts a
// new group box.
struct StorageField {
    int control;
    const char* label;
    const char* attr;
    const char* group = nullptr;
};

// A link to follow: its type, the parameter of "GetLinks" (2 or 3) that the
// page's own object takes, and the class of the object at the other end.
struct StorageLink {
    const char* linkType;
    int ownParam;
    const char* classCode;
};

struct StorageGoto {
    StorageLink link;
    int nameControl;
    const char* nameLabel;
    int button;
    const char* buttonText;
    const char* message;  // when there is nothing to go to
};

struct StorageList {
    int control;
    const char* label;
    StorageLink link;  // the class of the listed objects; no link type: the page fills the list
    int nameWidth;
    const char* message;  // when a double click finds no object; null: nothing is said
    bool fillOnce = false;  // filled when the page is made, not on every load
    const char* extraCaption = nullptr;  // a second column shown beside the name
    const char* extraAttr = nullptr;
};

struct StorageLayout {
    const char* caption;  // the tab of a plain page
    const char* group;    // the group box of the fields
    std::span<const StorageField> fields;
    std::span<const StorageGoto> gotos = {};
    const StorageList* list = nullptr;
};

class StoragePageParts {
public:
    // onEdit runs when the operator edits a field.
    StoragePageParts(CQELPropertyPage& page, const StorageLayout& layout, const std::function<void()>& onEdit);

    // The controls of the layout: the fields in their groups, the Goto rows
    // and the list.
    static void BuildControls(DialogTemplate& t, const StorageLayout& layout);
    // A plain page's template: its caption and the controls.
    static void BuildPlain(DialogTemplate& t, const StorageLayout& layout);
    // An attribute page's template: the General group with the desired
    // state, and the controls additional builds.
    static void BuildAttribute(DialogTemplate& t, void (*additional)(DialogTemplate&));

    // Places the list control (OnInitDialog).
    void Init();
    // The attributes of obj into the fields; an attribute obj lacks leaves
    // its field as it was.
    void LoadFields(QELLOBObj& obj);
    // Writes each field whose text differs from the last load; false when
    // the server did not keep one (reported), the later ones unwritten.
    bool SaveFields(QELLOBObj& obj);
    // Whether a field differs from what was loaded.
    bool Changed(size_t field) const;

    // Runs the lookup of Goto i: the linked object's id (null when none),
    // whose name the name field then shows.
    ObjID FindLinked(size_t i);
    // Runs the lookup and asks the sheet's owner to show the object, or
    // says the page's message.
    void OnGoto(size_t i);

    // "GetLinks" into the list; false when it did not run (reported).
    bool LoadList();
    // A result into the list, which owns it from here on.
    void LoadListResult(tagMETHOD_PARAMS* result);
    // The object of a list row (-1: the selected one); null when none.
    ObjID ListRowTarget(int row) const;
    // The double click on a row: the row's object shown, or the message.
    void OnListDoubleClick(int row);
    // A double click that posts the row's object without looking it up.
    std::function<void(int)> onDoubleClick;

    CQELVMethodListCtrl& List() { return m_list; }
    // The class number of a class code; 0 when the meta data lacks it.
    static uint16_t ClassNumber(const char* code);
    // Asks the owner to show the object when the model holds it, else says message.
    void GoTo(const ObjID& id, const char* message);

private:
    // "GetLinks" of the page's object over the link; false when it did not run.
    bool RunGetLinks(const StorageLink& link, tagMETHOD_PARAMS*& result);

    CQELPropertyPage& m_page;
    const StorageLayout& m_layout;
    std::vector<QELString> m_loaded;
    CQELVMethodListCtrl m_list;
};

// Template builders of a layout, to register under a page's template id.
template <const StorageLayout& L>
void BuildStorageControls(DialogTemplate& t)
{
    StoragePageParts::BuildControls(t, L);
}
template <const StorageLayout& L>
void BuildPlainStoragePage(DialogTemplate& t)
{
    StoragePageParts::BuildPlain(t, L);
}
template <const StorageLayout& L>
void BuildAttributeStoragePage(DialogTemplate& t)
{
    StoragePageParts::BuildAttribute(t, &BuildStorageControls<L>);
}
