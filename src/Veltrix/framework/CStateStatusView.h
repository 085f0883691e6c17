#pragma once
// The common part of the status views over objects with alert, current and
// desired states (datasets, catalogues, logical volumes, dataset
// dependants): a server method of the view's object lists them; a search
// panel (a name pattern, and the alert, current and desired state boxes,
// each where the view has it) gives the method's parameters; an
// "Aggregates" list counts the rows by state.
//
// The search settings are kept in the view's workspace stream (the states
// as object id texts, the alert state in the sub-stream "AlertState", then
// the pattern) and read from the "Filter" subkey of the view's registry
// key. Restoring never writes into the workspace, and every length read is
// checked against the bytes there and a maximum.
#include <utility>
#include <vector>

#include "CListCtrl.h"
#include "CQELMetaDataCB.h"
#include "CQELVMethodView.h"
#include "CStateStatusListCtrl.h"
#include "CurrentStateCB.h"
#include "DesiredStateCB.h"
#include "StatusMethodCall.h"
#include "StateListIds.h"

class CStateStatusView : public CQELVMethodView {
    DECLARE_DYNAMIC(CStateStatusView)
public:
    struct Options {
        const char* method = nullptr;
        const char* streamName = nullptr;  // null: no stream of the view's own
        const char* statePath = nullptr;   // the state boxes' link path; null: no state boxes
        bool namePattern = false;
        const char* datasetMethod = nullptr;  // a row's "&Dataset Status..." needs this method of its type
        int listId = IDC_STATE_LIST;          // the form's placeholder of the list
        int desiredInitial = -1, currentInitial = -1;  // the state boxes' first selections (-1: none)
        int itemCountId = 0;                           // the edit that shows the row count (0: none)
    };
    // Opens a view of the type on the object.
    static BOOL OpenOn(int viewType, const RPQELLOBObj& obj);
    using Parameters = StatusMethodCall::Parameters;

    // The parameters of the next run, in the order they are sent: only those
    // whose text is not empty.
    Parameters BuildParameters();
    // "=" and the state object's number; "" without a selection or for a filter state.
    static QELString StateExpression(QELObjCB& box);

    QELString m_strNamePattern;

    CQELMethodListCtrl* GetListCtrl() override { return m_pList; }
    BOOL RunMethod(const ObjID& target) override;
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;
    int GetPrintWidth() override { return 131; }
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    CQELMetaDataCB& AlertStateBox() { return m_alertState; }
    CurrentStateCB& CurrentStateBox() { return m_currentState; }
    DesiredStateCB& DesiredStateBox() { return m_desiredState; }
    const Options& GetOptions() const { return m_options; }

protected:
    // list: the view's list when a derived view has its own kind (null: the base's).
    CStateStatusView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                     const Options& options, CStateStatusListCtrl* list = nullptr, UINT nIDMenuMulti = 0);
    // The view's result columns (one record per column, hidden ones for the
    // extra-column mode), and which of them the list draws in its own way.
    struct Column {
        const char* caption;
        int width;
        const char* attribute;
        int hidden;
        tagQELVARIANT_TYPE type;
        int format;
        CQELListCtrl::Formatter formatter;
    };
    void DefineColumns(const std::vector<Column>& columns, const CStateStatusListCtrl::Layout& layout);
    // The columns the views share.
    static const Column kAlertColumn, kOwnershipColumn, kPriorityColumn, kCurrentStateColumn, kDesiredStateColumn,
        kCidColumn, kIdColumn;
    virtual void InitColumns() = 0;
    // The view's object as the document gives it now (kept as the view's object).
    QELLOBObj* TakeViewObject();
    // Selects the object of an object id text in a box; nothing for a text
    // that names none. A box still empty (the server away) keeps the choice
    // until it is filled.
    void SelectStateById(QELObjCB& box, const QELString& idText);
    // The object id text of the box's choice, the one it keeps while empty
    // too, as a workspace stores it; empty for none.
    static QELString ChosenId(const QELObjCB& box);
    // The desired and current state boxes from the server (the state path).
    bool LoadServerBoxes() override;

    CStateStatusListCtrl m_list;
    CStateStatusListCtrl* m_pList;  // the list shown: m_list or the derived view's

private:
    bool HasStates() const { return m_options.statePath != nullptr; }

    Options m_options;
    CQELMetaDataCB m_alertState;
    CurrentStateCB m_currentState;
    DesiredStateCB m_desiredState;
    bool m_statesFilled[2] = {false, false};  // desired, current
    CListCtrl m_aggregates;
};
