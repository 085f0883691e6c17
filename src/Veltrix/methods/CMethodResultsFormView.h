#pragma once
// The view that runs one server method of one model object and shows its
// result as a form: the parameter grid at the top, the last table of the
// result in a list whose columns come from the result, and the method's
// scalar outputs in a name/value list, in their declared order. The method
// runs on Refresh, on the refresh timer, and at once when a view restored
// from a workspace had been run.
//
// Rows of a table without "cid" and "id" have no object: the list answers
// none for them, so no object command acts on them. A stored method text is
// run again only when the object's class binds the method.
#include <memory>

#include "CGenericObjListCtrl.h"
#include "CMethodGridWnd.h"
#include "COwnerDrawLC.h"
#include "CQELObjectView.h"
#include "CQELVMethodView.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CMethodResultsFormView : public CQELVMethodView, public CQELObjectView {
    DECLARE_DYNCREATE(CMethodResultsFormView)
public:
    static constexpr int kPrintWidth = 3000;
    static constexpr uint32_t kMaxStoredMethodText = 64 * 1024;

    CMethodResultsFormView();
    ~CMethodResultsFormView() override;

    // --- the method-result view
    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return kPrintWidth; }
    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    void OnListDblClk(int row) override;
    void ResizeControls() override;
    void OnDestroy() override;

    virtual bool ExecuteAndShow(const QELString& methodText);
    virtual void SetMethodText(const QELString& commandText);

    // --- the object-view part
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID&) override {}
    void RefreshCurObj() override {}

    // --- for the console and its tests
    CGenericObjListCtrl& ResultList() { return m_list; }
    COwnerDrawLC& ScalarList() { return m_scalars; }
    CMethodGridWnd& Grid() { return m_grid; }
    const QELString& GetCommandText() const { return m_strCommandText; }
    bool IsExecuted() const { return m_bExecuted; }
    // The parameter index of the table shown, -1 when none.
    int GetShownTable() const { return m_shownTable; }

private:
    void ShowResult(tagMETHOD_PARAMS* result, const std::vector<const MethodParamRow*>& outputs);
    bool MethodBoundToObject(const QELString& commandText) const;

    CGenericObjListCtrl m_list;
    COwnerDrawLC m_scalars;
    CMethodGridWnd m_grid;
    QELString m_strCommandText;
    QELString m_strRowCount = "0";
    bool m_bExecuted = false;
    int m_shownTable = -1;
    RPQELLOBObj m_curObj;  // the object GetCurObj answered last
};
