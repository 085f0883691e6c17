#pragma once
// A view whose window is a tree control; the control's notifications
// (WM_NOTIFY) and mouse messages come to the view itself.
#include "CTreeCtrl.h"
#include "CView.h"

class CTreeView : public CView {
    DECLARE_DYNAMIC(CTreeView)
public:
    CTreeCtrl& GetTreeCtrl() { return m_tree; }

protected:
    QWidget* CreateViewWidget(QWidget* parentWidget) override;

private:
    CTreeCtrl m_tree;
};
