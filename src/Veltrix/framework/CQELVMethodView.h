#pragma once
// The method-result view over the owner-data method list: the row the
// operator clicks becomes the document's selected object of the view, so
// that the views after it in the document's chain show that object; the
// selection is kept in the workspace ("CQELVMethodView").
#include "CQELMethodView.h"

struct tagQELCOLUMNDESCV;
class CQELVMethodListCtrl;

class CQELVMethodView : public CQELMethodView {
    DECLARE_DYNAMIC(CQELVMethodView)
public:
    CQELVMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                    UINT nIDMenuMulti);

    void OnListClick(int row) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;

    // For derived views that adjust the column descriptions of a result
    // before loading it. The descriptions belong to the result: its parts
    // are allocated and freed with the transmit-record routines, or, when
    // the result was decoded into an arena (tagMETHOD_PARAMS::arena, given
    // as arena), taken from that arena and never freed one by one.
    //
    // When *pName equals from, it is replaced by a copy of to: TRUE; else
    // FALSE and nothing changes.
    static BOOL RenameColumn(char** pName, const char* from, const char* to, void* arena = nullptr);
    // Appends the description (id, name, type, size) to *ppDesc, which then
    // points to a new block one entry larger; nothing when *ppDesc is null.
    static void AppendColumnDescription(tagQELCOLUMNDESCV** ppDesc, DWORD id, const char* name, DWORD type,
                                        DWORD size, void* arena = nullptr);
};
