#pragma once
// The window that holds one hosted control, made by its ProgID or its CLSID
// in braces. Only controls the console itself provides, or ids that the
// machine hive lists under "HostedControls" (a value named after the id with
// a non-zero number), may be hosted: an id that a page object, a server menu
// or a workspace names is data, and never picks any class it likes.
// The control's automation interface gives its properties by name and its
// default property (dispatch id 0). The control's events (HostedControlEvents)
// reach the parent window as QELM_ATTRSCHANGED and QELM_OPENVIEW (lParam: a
// pointer to the "CODE, number" text), sent while the control exists.
#include "CWnd.h"
#include "ComPtr.h"
#include "IConnectionPoint.h"
#include "IDispatch.h"
#include "ObjID.h"

class QELLOBObj;

class CActiveXCtl : public CWnd {
    DECLARE_DYNCREATE(CActiveXCtl)
public:
    static constexpr const char* kAllowListKey = "HostedControls";

    CActiveXCtl() = default;
    ~CActiveXCtl() override;

    // FALSE for an id that is not allowed or that no control answers.
    BOOL CreateControl(const QELString& progId, CWnd* parent, UINT id);
    static bool IsAllowed(const QELString& progId);
    // The console's own controls are allowed without the hive.
    static void AllowBuiltIn(const QELString& progId);

    ComPtr<IDispatch> GetControlDispatch() const;
    // Property put by name (a name the control lacks fails).
    BOOL PutProperty(const char* name, const VARIANT& value);
    // Property put of the default property.
    BOOL PutDefault(const VARIANT& value);
    // Calls a method without arguments by name. On failure `why` (when
    // given) is empty for a control without that method, else the control's
    // description of the failure or its error code.
    BOOL CallMethod(const char* name, QELString* why = nullptr);
    // Puts the object's automation interface into the default property
    // (nothing without an object).
    BOOL PutObject(QELLOBObj* obj);
    // Property get by name; TRUE only for a text.
    BOOL GetProperty(const char* name, QELString& text);

    // The object a control names as "CODE, number" (the blank optional):
    // the null ObjID for anything else or an unknown class.
    static ObjID ParseObjectText(const QELString& text);
    // The model object behind an object's automation interface (a property
    // put of VT_DISPATCH), found by its class code and number; null for
    // anything else or an object the model does not hold.
    static QELLOBObj* ObjectOfDispatch(const VARIANT& value);
    // "CODE, number" of an object, as the controls name it; empty without one.
    static QELString ObjectText(const QELLOBObj* obj);

    void OnDestroy() override;

private:
    void ConnectEvents(CWnd* parent);
    void DisconnectEvents();

    ComPtr<IConnectionPoint> m_events;
    DWORD m_cookie = 0;
};
