#pragma once
// The frame of a hyper view. It owns the view's dockable control bar: the
// bar exists with the frame but gets its window only when the view asks for
// it (CreateControlBar), once; from then on the frame only shows and hides it.
#include <memory>

#include "CQELMDIChildWnd.h"

class CHyperView;
class CHyperViewDialogBar;

class CHyperViewChildWnd : public CQELMDIChildWnd {
    DECLARE_DYNCREATE(CHyperViewChildWnd)
public:
    CHyperViewChildWnd();
    ~CHyperViewChildWnd() override;

    BOOL OnCreateClient(CCreateContext* pContext) override;
    // Shows the bar when hidden, hides it when shown; TRUE when it is now
    // shown, FALSE when now hidden or when there is no bar.
    virtual BOOL ToggleControlBar();
    // Makes and docks the bar for the view (hidden) unless it exists;
    // TRUE when the bar exists. A failed creation is tried again next time.
    virtual BOOL CreateControlBar(CHyperView* view);
    // The bar once it is made, else null.
    virtual CHyperViewDialogBar* GetControlBar() const;

private:
    std::unique_ptr<CHyperViewDialogBar> m_pBar;
    bool m_barCreated = false;
};
