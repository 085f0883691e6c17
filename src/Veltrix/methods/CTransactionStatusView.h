#pragma once
// The transaction status view: the CICS transactions of a region as
// "GetTransactions" lists them, searched by name, program and class
// patterns, current and desired states, a priority range, the registration
// and the alert states; an "Aggregates" list with the total and the rows per
// alert state. Each row is a model object with its object menu (right
// click), properties and notes.
//
// No query runs without a current state, a registration and an alert state
// chosen: the list then stays empty. A pattern travels as LIKE with its
// quotes doubled; the server binds it as a value.
//
// The lower view of the CICS / transaction frame, and a view of its own.
#include <unordered_map>

#include "CListCtrl.h"
#include "CQELEnumListCtrl.h"
#include "CQELObjectView.h"
#include "CQELVMethodView.h"
#include "CTransactionStatusListCtrl.h"
#include "StatusMethodCall.h"

class CTransactionStatusView : public CQELVMethodView, public CQELObjectView {
    DECLARE_DYNCREATE(CTransactionStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\TransactionStatusView";
    using Parameters = StatusMethodCall::Parameters;

    CTransactionStatusView();
    ~CTransactionStatusView() override;

    // Opens a transaction status view of the object (a CICS region).
    static BOOL OpenFor(const RPQELLOBObj& obj);

    // The parameters of the next run in the order sent, each only when its
    // text is not empty; false when no query is to run (no current state,
    // registration or alert state chosen).
    bool BuildParameters(Parameters& params);
    // "LIKE '<pattern>'" with the pattern's quotes doubled; "" for no pattern.
    static QELString LikeClause(const QELString& pattern);
    // The priority clause of the two bounds; a bound that is not an unsigned
    // decimal number counts as empty.
    static QELString PriorityClause(const QELString& from, const QELString& to);

    // --- the search panel (the form's controls through DoDataExchange)
    QELString m_strTransaction, m_strProgram, m_strClass, m_strFrom, m_strTo;
    int m_bRegistered = FALSE, m_bUnregistered = FALSE, m_bGreen = FALSE, m_bYellow = FALSE, m_bRed = FALSE;
    CQELEnumListCtrl& CurrentStates() { return m_currentStates; }
    CQELEnumListCtrl& DesiredStates() { return m_desiredStates; }

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return 218; }
    void UpdateStatusSummary(tagMETHOD_PARAMS* result) override;
    void OnListDblClk(int row) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnDestroy() override;

    // --- the object-view part: the selected row's object
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID&) override {}
    void RefreshCurObj() override {}

    // Formatters of the state and registration columns.
    void FormatCurrentState(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatDesiredState(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatRegistration(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatTime(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

    // A right click in the list at a point of its viewport.
    LRESULT OnRightClick(WPARAM keys, LPARAM point);

private:
    void LoadStateNames(const char* enumeration, CTransactionStatusListCtrl::Names& names);

    CTransactionStatusListCtrl m_list;
    CQELEnumListCtrl m_currentStates;
    CQELEnumListCtrl m_desiredStates;
    CListCtrl m_aggregates;
    CTransactionStatusListCtrl::Names m_currentNames;
    CTransactionStatusListCtrl::Names m_desiredNames;
    RPQELLOBObj m_curObj;  // the selected row's model object, held while it is current
};
