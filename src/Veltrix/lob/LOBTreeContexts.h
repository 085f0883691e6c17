#pragma once
// The registration words of the LOB tree views' model callbacks. A word is a
// key of this process-wide table, never a pointer: the table names the view
// window and the object a key stands for. A view removes a key when it stops
// watching (and removes its callbacks); a callback that arrives with a key
// that is gone - from a field the view could no longer reach, or while its
// removal is under way - finds nothing and posts nothing. Keys are never
// reused. Any thread; the table's lock is held only inside these calls.
#include <cstdint>
#include <memory>

#include "ObjID.h"
#include "UiDefs.h"

// The ids of the attributes a LOB tree reads; kNoID (0xFFFFFFFF) for a
// name the meta data lacks.
struct LOBTreeAttributeIds {
    uint32_t alertState = 0xFFFFFFFFu, hasOwnershipNote = 0xFFFFFFFFu, largeIcon = 0xFFFFFFFFu,
             smallIcon = 0xFFFFFFFFu, largeDeletedIcon = 0xFFFFFFFFu, smallDeletedIcon = 0xFFFFFFFFu;
    uint32_t folderID = 0xFFFFFFFFu, folderType = 0xFFFFFFFFu, notes = 0xFFFFFFFFu, type = 0xFFFFFFFFu,
             status = 0xFFFFFFFFu;
};

// What one key stands for.
struct OPAQUE_HGUINOTIFYDATA {
    HWND viewWnd = 0;  // the view window the callbacks post to
    HWND treeWnd = 0;  // the tree control's window (the view's own)
    ObjID object;      // the object watched
    // The view's, for attributes loaded later: one for all its keys.
    std::shared_ptr<const LOBTreeAttributeIds> ids;
};

class LOBTreeContexts {
public:
    static unsigned long Add(const OPAQUE_HGUINOTIFYDATA& context);
    static void Remove(unsigned long key);
    // FALSE when the key is not (or no longer) registered.
    static BOOL Find(unsigned long key, OPAQUE_HGUINOTIFYDATA& context);
    static size_t Count();
};
