#pragma once
// The method-result view over the owner-data method list: the row the
// operator clicks becomes the document's selected object of the view, so
// that the views after it in the document's chain show that object; the
// selection is kept in the workspace ("CQELVMethodView").
#include "CQELMethodView.h"

class CQELVMethodListCtrl;

class CQELVMethodView : public CQELMethodView {
    DECLARE_DYNAMIC(CQELVMethodView)
public:
    CQELVMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                    UINT nIDMenuMulti);

    void OnListClick(int row) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
};
