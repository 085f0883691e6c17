/*
 * Links the clicked row of a method list to the document's selected object and carries that
 * selection through the workspace as ObjID text. A click sets the selection first and then posts
 * the update, so the dependent views find the new object. The static helpers edit the column
 * descriptions of a result in place, and need the same arena argument that the result was
 * allocated with.
 */
#include "CQELVMethodView.h"

#include <cstring>

#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELVMethodListCtrl.h"
#include "CountedRef.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELXmitArena.h"
#include "QELXmitRecords.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNAMIC(CQELVMethodView, CQELMethodView)

namespace {
constexpr const char* kStreamName = "CQELVMethodView";
constexpr uint32_t kMaxObjIDText = 64;

// Zero-filled memory owned by the result: from its arena, or from the heap.
template <class T> T* AllocOwned(void* arena, size_t n)
{
    return arena ? static_cast<QELXmitArena*>(arena)->alloc<T>(n) : QELXmit::alloc<T>(n);
}

char* CopyOwned(void* arena, const char* text)
{
    if (!text) return nullptr;
    const size_t len = std::strlen(text);
    // The extra byte is already zero and ends the text, so only len bytes are copied.
    char* copy = AllocOwned<char>(arena, len + 1);
    std::memcpy(copy, text, len);
    return copy;
}

// Passing null for a result that lives in an arena would hand arena memory to the heap routine.
void FreeOwned(void* arena, void* p)
{
    if (!arena) QELXmit::freeBytes(p);  // arena parts go with the arena
}
}  // namespace

BOOL CQELVMethodView::RenameColumn(char** pName, const char* from, const char* to, void* arena)
{
    if (!pName || !*pName || !from || std::strcmp(*pName, from) != 0) return FALSE;
    // Copied before the old name is freed, so to may even point into *pName. A null to leaves the
    // column without a name.
    char* renamed = CopyOwned(arena, to);
    FreeOwned(arena, *pName);
    *pName = renamed;
    return TRUE;
}

void CQELVMethodView::AppendColumnDescription(tagQELCOLUMNDESCV** ppDesc, DWORD id, const char* name, DWORD type,
                                              DWORD size, void* arena)
{
    if (!ppDesc || !*ppDesc) return;
    tagQELCOLUMNDESCV* old = *ppDesc;
    auto* block = AllocOwned<tagQELCOLUMNDESCV>(arena, 1);
    block->count = old->count + 1;
    // With 3 old entries the block holds 4: entries 0 to 2 are copied with their name pointers,
    // and the new one goes to index 3.
    block->descs = AllocOwned<tagQELCOLUMNDESC>(arena, block->count);
    if (old->count) std::memcpy(block->descs, old->descs, sizeof(tagQELCOLUMNDESC) * old->count);
    tagQELCOLUMNDESC& added = block->descs[old->count];
    added.id = static_cast<int32_t>(id);
    added.name = CopyOwned(arena, name);
    added.type = static_cast<int32_t>(type);
    added.size = static_cast<int32_t>(size);
    // The names moved to the new block: only the old arrays go.
    FreeOwned(arena, old->descs);
    // Freed last, because old->descs is read from it in the line before.
    FreeOwned(arena, old);
    *ppDesc = block;
}

CQELVMethodView::CQELVMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                                 UINT nIDMenuMulti)
    : CQELMethodView(nIDTemplate, pszRegKey, nIDMenuItem, nIDMenuBackground, nIDMenuMulti)
{
}

void CQELVMethodView::OnListClick(int row)
{
    CQELBusyCursor busy(*this);
    if (row < 0) return;  // beside the rows: nothing
    CDocument* doc = GetDocument();
    if (auto* qdoc = dynamic_cast<CQELDocument*>(doc)) {
        // Stays empty when the list is of another class or the row gives no QELLOBObj; the
        // document's selection for this view is then set to nothing.
        RPQELLOBObj selected;
        if (auto* list = dynamic_cast<CQELVMethodListCtrl*>(GetListCtrl())) {
            // Held only for the lookup: made is declared after the lock and so goes before it, and
            // SetSelectedObj runs with this lock released.
            QELLOBAppLock lock;
            ContainerRef made = list->findObj(row);
            selected = HoldObj(dynamic_cast<QELLOBObj*>(made.get()));
        }
        qdoc->SetSelectedObj(selected, this);
    }
    // Posted rather than sent, so the views update after this click has been handled.
    if (doc) PostMessage(WM_QEL_UPDATE_DEPENDENT_VIEWS, 0, 0);
}

BOOL CQELVMethodView::StoreWorkspace(IStorage* pStorage)
{
    CQELMethodView::StoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (!doc) {
        ViewWorkspace::Release(stream);
        return FALSE;
    }
    RPQELLOBObj selected = doc->GetSelectedObj(this);
    // With no selection a zero is written in place of the text, and RestoreWorkspace takes an
    // empty or unreadable text as no selection.
    if (selected) writeStreamText(stream, selected->objID().asString());
    else writeStreamUInt32(stream, 0);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CQELVMethodView::RestoreWorkspace(IStorage* pStorage)
{
    CQELMethodView::RestoreWorkspace(pStorage);
    // A workspace without the selection restores none.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) return TRUE;
    std::string text;
    const bool read = readStreamText(stream, text, kMaxObjIDText);
    // Released before the text is checked, so the returns below have nothing to clean up.
    ViewWorkspace::Release(stream);
    ObjID id;
    if (!read || text.empty() || !id.set(text.c_str()) || id.isNull()) return TRUE;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!doc || !model) return TRUE;
    const RPQELLOBObj obj = HeldObj(*model, id);
    // An object that the model no longer gives leaves the current selection as it is.
    if (obj) doc->SetSelectedObj(obj, this);
    return TRUE;
}
