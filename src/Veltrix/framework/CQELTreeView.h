#pragma once
// The base of the console's tree views (the LOB tree): a busy counter and
// the workspace streams "DocType", "CQELTreeView" (the document title) and
// "Position"; it draws nothing itself.
#include "CTreeView.h"

class IStorage;

class CQELTreeView : public CTreeView {
    DECLARE_DYNAMIC(CQELTreeView)
public:
    CQELTreeView();

    virtual BOOL RestoreWorkspace(IStorage* storage);
    virtual BOOL StoreWorkspace(IStorage* storage);
    int& BusyCounter() { return m_nBusy; }
    void OnDraw(QPainter&) override {}

private:
    int m_nBusy = 0;
};
