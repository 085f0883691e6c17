#pragma once
// One node of the hyper view's node table: an object below the view's root
// as the tree method's result row or the model describes it, with its key
// in the tree, its state for the filters and colours, and the ids of the
// browser nodes that show it. Items of one list are chained through next;
// an item owns its successor.
#include <cstdint>
#include <memory>

#include "ObjID.h"
#include "QELString.h"
#include "UiDefs.h"

class QELLOBObj;
class TreeBrowser;
class HyperViewPictureCache;
struct tagQELDBROW;

class CHyperViewDataItem {
public:
    static constexpr uint32_t kDefaultIcon = 311;

    // An item read from a result row (see the row's columns in the .cpp);
    // not valid when the row cannot be read.
    explicit CHyperViewDataItem(const tagQELDBROW* row);
    // An item for a model object; not valid without a key or an object, or
    // when the model does not know the object's class.
    CHyperViewDataItem(const char* parentKey, const char* key, uint32_t level, const QELLOBObj* obj);
    // A copy of everything but the node ids, the loaded-child count and the
    // successor.
    CHyperViewDataItem(const CHyperViewDataItem& other);
    CHyperViewDataItem& operator=(const CHyperViewDataItem&) = delete;
    // Frees the items behind this one without recursion.
    ~CHyperViewDataItem();

    // Shows the item in a browser node: texts, picture, size, key, colours.
    void AttachToNode(int32_t nodeId, TreeBrowser& control, HyperViewPictureCache* pictures);
    // Marks a "Child" node under the item, which stands for children not
    // loaded yet; nothing for node 0.
    void AttachPlaceholder(int32_t nodeId, TreeBrowser& control);
    // Colours by alert state and ownership note (selected: highlight), the
    // texts again, and the picture when a cache is given.
    void ApplyColours(TreeBrowser& control, HyperViewPictureCache* pictures, bool selected);

    void SetName(const char* name);
    void SetTypeText(const char* text);
    // Each answers 1 when the value changed.
    int SetHasOwnershipNote(int value);
    int SetAlertState(int32_t value);
    int SetPriority(int32_t value);
    int SetIcon(uint32_t iconNumber, int iconFromBlob);
    // A line of business's entry whose object went (`deleted`, `typeClass`
    // the class of the object that went) or is there again (`typeClass` its
    // class): the class's deleted or usual large picture, and the type text
    // "Deleted " before the old one, or the class's description. 0 (nothing
    // changed) for an item that is no entry, a class the model does not
    // know or that names no picture, or the same picture as before.
    int SetEntryDeleted(bool deleted, const QELString& typeClass);
    void SetChildCount(uint32_t count);

    ObjID GetObjID() const;
    // For a line-of-business entry read from a row that names it, the
    // object the entry stands for; else the null ObjID.
    ObjID StandsFor() const;

    int32_t nodeId() const { return m_nodeId; }
    void SetNodeId(int32_t id) { m_nodeId = id; }
    int32_t placeholderNodeId() const { return m_placeholderNodeId; }
    void ResetPlaceholder() { m_placeholderNodeId = 0; }
    uint32_t level() const { return m_level; }
    uint32_t objectNumber() const { return m_objectNumber; }
    uint32_t iconNumber() const { return m_iconNumber; }
    int iconFromBlob() const { return m_iconFromBlob; }
    int32_t pictureIndex() const { return m_pictureIndex; }
    void SetPictureIndex(int32_t index) { m_pictureIndex = index; }
    const QELString& classCode() const { return m_classCode; }
    // For an entry of a line of business, the class of the object it stood
    // for when it was listed (of the deleted one for a deleted entry).
    const QELString& linkedClass() const { return m_linkedClass; }
    const QELString& name() const { return m_name; }
    const QELString& typeText() const { return m_typeText; }
    const QELString& label() const { return m_label; }
    const QELString& key() const { return m_key; }
    // Null for an item without parent.
    const char* parentKey() const { return m_hasParentKey ? m_parentKey.c_str() : nullptr; }
    int32_t alertState() const { return m_alertState; }
    int32_t priority() const { return m_priority; }
    uint32_t childCount() const { return m_childCount; }
    uint32_t loadedChildCount() const { return m_loadedChildCount; }
    int hasOwnershipNote() const { return m_hasOwnershipNote; }
    int hasChildren() const { return m_hasChildren; }
    int childrenLoaded() const { return m_childrenLoaded; }
    int valid() const { return m_valid; }
    bool HasLoadedChildren() const { return m_loadedChildCount != 0; }
    void AddLoadedChild() { ++m_loadedChildCount; }
    void RemoveLoadedChild()
    {
        if (m_loadedChildCount) --m_loadedChildCount;
    }
    void SetLoadedChildCount(uint32_t n) { m_loadedChildCount = n; }
    void SetChildrenLoaded(int on) { m_childrenLoaded = on; }
    void SetHasChildren(int on) { m_hasChildren = on; }

    CHyperViewDataItem* next() const { return m_next.get(); }
    std::unique_ptr<CHyperViewDataItem>& nextOwner() { return m_next; }

private:
    friend class CHyperViewData;
    void BuildLabel();
    void SetKeys(const QELString& parentKey, bool hasParent, const QELString& key);
    void SetLevel(uint32_t level) { m_level = level; }

    int32_t m_nodeId = 0;
    int32_t m_placeholderNodeId = 0;
    uint32_t m_level = 0;
    uint32_t m_objectNumber = 0;
    uint32_t m_iconNumber = kDefaultIcon;
    int32_t m_pictureIndex = -1;
    QELString m_classCode;
    QELString m_name;
    QELString m_typeText;
    QELString m_label;
    QELString m_key;
    QELString m_parentKey;
    bool m_hasParentKey = false;
    int32_t m_alertState = 0;
    int32_t m_priority = 0;
    uint32_t m_childCount = 0;
    uint32_t m_loadedChildCount = 0;
    int m_hasOwnershipNote = 0;
    int m_hasChildren = 0;
    int m_childrenLoaded = 0;
    int m_valid = 0;
    int m_iconFromBlob = 0;
    QELString m_linkedClass;
    uint32_t m_linkedNumber = 0;
    std::unique_ptr<CHyperViewDataItem> m_next;
};
