#pragma once
// The base of the console's dialog-template views (method-result views,
// the hyper view, most status views): a busy counter behind the wait
// cursor, tooltips from the string table, the help map of its controls,
// and the workspace streams "DocType", "ViewName" and "Position".
//
// The view answers QELM_STOREWORKSPACE (lParam: its sub-storage, kept and
// released by the sender) with StoreWorkspace; a derived view calls
// RestoreWorkspace from its initial update when its document has a storage
// for it, and adds its own streams after the base's.
#include "CFormView.h"

class IStorage;
struct tagHELPTOPIC_MAP;

class CQELFormView : public CFormView {
    DECLARE_DYNAMIC(CQELFormView)
public:
    explicit CQELFormView(UINT nIDTemplate);

    virtual BOOL StoreWorkspace(IStorage* storage);
    virtual BOOL RestoreWorkspace(IStorage* storage);
    // The view's help topics; the base has none.
    virtual const tagHELPTOPIC_MAP* GetHelpTopicMap() const { return nullptr; }

    int& BusyCounter() { return m_nBusy; }
    // The mouse moved over the view: while busy (and not over an error
    // area) the wait cursor stays and TRUE says so.
    BOOL OnSetCursor(int nHitTest);

    BOOL OnToolTipText(int ctrlId, QELString& text) override;
    void OnInitialUpdate() override;
    // F1 and a right click: the topic of the view's help map for the control;
    // a view without a map leaves both to the window that holds it.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnContextMenu(QWidget* pWnd, QPoint pos) override;

private:
    int m_nBusy = 0;
};
