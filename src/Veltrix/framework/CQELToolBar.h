#pragma once
// A dockable bar of the main frame that hosts one control, named by its
// ProgID, and hands it the console's current object: the object's
// automation interface goes into the control's default property. The bar
// is made hidden at the frame's top edge; the frame docks and shows it.
// After its window is destroyed (by the frame, or with the frame's window)
// the bar deletes itself.
#include <memory>

#include "CWnd.h"
#include "QELString.h"

class CActiveXCtl;
struct IDispatch;

class CQELToolBar : public CWnd {
public:
    static constexpr UINT kBarId = 1798;
    // The control keeps a margin of this many pixels on every side.
    static constexpr int kMargin = 15;

    CQELToolBar(CWnd* pParentWnd, const QELString& progId);
    ~CQELToolBar() override;

    // Makes the bar in the parent's window (a main window) and the control
    // in it; false when the parent has no main window. A control that
    // cannot be made leaves the bar empty.
    virtual bool CreateBar();
    // false when no control is hosted or it refuses the object.
    virtual bool SetCurrentObject(IDispatch* object);

    CActiveXCtl* GetControl() const;
    const QELString& GetProgId() const { return m_progId; }

protected:
    void PostNcDestroy() override;

private:
    void CreateHostedControl();

    CWnd* m_pParentWnd;
    QELString m_progId;
    std::unique_ptr<CActiveXCtl> m_pControl;
    bool m_bControlCreated = false;
};
