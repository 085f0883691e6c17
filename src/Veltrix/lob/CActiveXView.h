#pragma once
// The object view that fills its client area with one hosted control
// (CActiveXCtl). It is opened from a server menu item of the ActiveX-view
// kind: the control's ProgID is the application's pending view source, the
// item's further text the document's view text. The view makes the control
// once, at its initial update, hands it the view text ("AdditionalInfo")
// and the object (default property), asks it which object it shows
// ("CurrentObject", "CODE, number") so that the object commands act on it,
// and keeps the ProgID and the control's own state in the workspace:
//   "CActiveXView"  32-bit length n (the ProgID's length plus one), then the
//                   ProgID and its NUL;
//   "Data"          the control's state, written and read by the control.
// Only allowed controls are hosted: a ProgID from a workspace or a setting
// that is not on the allow-list is refused, and no stream reaches a control
// the view did not make.
#include <QRect>

#include "CActiveXCtl.h"
#include "CQELObjectView.h"
#include "CQELView.h"
#include "IDispatch.h"

class IStream;
class QELRegKey;

class CActiveXView : public CQELView, public CQELObjectView {
    DECLARE_DYNCREATE(CActiveXView)
public:
    // The longest ProgID read from a workspace or a setting.
    static constexpr uint32_t kMaxProgIDLength = 256;
    // The ambient properties the view offers its control. The console and
    // the model are offered as counted automation interfaces, never as
    // addresses in a number: the console has none, the model its
    // application object; the object is its automation interface.
    enum : DISPID { kAmbientApplication = 1000, kAmbientModel = 1001, kAmbientObject = 1002, kAmbientFullName = 1003,
                    kAmbientName = 1004, kAmbientObjID = 1005, kAmbientObjType = 1006, kAmbientObjNumber = 1007 };

    CActiveXView();
    ~CActiveXView() override;

    BOOL Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext) override;
    void OnInitialUpdate() override;
    BOOL RestoreWorkspace(IStorage* storage) override;
    BOOL StoreWorkspace(IStorage* storage) override;

    virtual BOOL RestoreFromRegistry(const QELRegKey& key);
    virtual BOOL SetAdditionalInfo(const QELString& text);
    virtual BOOL SetCurrentObject(QELLOBObj* obj);
    virtual BOOL GetTitle(QELString& title);
    virtual QELLOBObj* GetControlObject();
    // Makes the control on the first call (null: an empty rectangle), then
    // only places it.
    virtual BOOL LoadControlState(const QRect* rect);

    // The object view.
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID&) override {}
    void RefreshCurObj() override {}

    // Fills value (which starts empty) for the ids above; FALSE for the
    // others, which the view does not answer.
    virtual BOOL OnAmbientProperty(DISPID id, VARIANT* value);

    const QELString& GetProgID() const { return m_progID; }
    CActiveXCtl& GetControl() { return m_control; }
    bool ControlAttempted() const { return m_controlCreated; }
    // The handed-over source was a URL built from the object's attributes.
    bool SourceBuiltFromObject() const { return m_sourceBuilt; }

    // A counted text of a workspace stream: a 32-bit length n, 1 <= n <=
    // maxLength and no more than the stream holds, then n bytes whose last
    // is the only zero. False, with text untouched, for anything else.
    static bool ReadCountedText(IStream* stream, QELString& text, uint32_t maxLength);

protected:
    void SetProgID(const QELString& progID) { m_progID = progID; }
    // The control fills the client area; the web view keeps a band above it.
    virtual QRect ControlRect(const QRect& client) const { return client; }
    bool FilterEvent(QObject* watched, QEvent* event) override;
    void OnDestroy() override;
    // A ProgID named by a workspace or a setting: taken only when allowed.
    bool TakeProgID(const QELString& progID);

private:
    void LoadControlData(IStorage* storage, QELRegKey* key);

    QELString m_progID;
    bool m_sourceBuilt = false;
    IDispatch* m_ambientSite = nullptr;
    CActiveXCtl m_control;
    bool m_controlCreated = false;
    QELString m_additionalInfo;
    DISPID m_currentObjectId = -1;
};
