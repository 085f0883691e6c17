#pragma once
// The CICS region status view: the CICS regions below its object (a
// CICSPlex or a system) as "CICSStatusSummary" lists them, with their
// states and file counts, the change of each region's unavailable files
// since the run before, and five totals above the list. A row opens the
// file status view of its region.
//
// The change is kept per region for as long as the view lives: the first
// run shows 0 everywhere, a region that first appears in a later run 0.
#include <unordered_map>

#include "CCICSStatusListCtrl.h"
#include "CQELVMethodView.h"

class CCICSStatusView : public CQELVMethodView {
    DECLARE_DYNCREATE(CCICSStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\CICSStatusViews";
    static constexpr int kChangeColumn = 5;

    CCICSStatusView();
    ~CCICSStatusView() override;

    // Opens a CICS region status view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

    long m_lRegistered = 0, m_lUnregistered = 0, m_lRegions = 0, m_lUnavailable = 0, m_lChange = 0;
    // The change of a region's unavailable files at the last run; 0 for a region not listed then.
    long ChangeOf(unsigned long region) const;

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 139 : 131; }
    // The printed alert column is as wide as its heading.
    BOOL GetSortAttribute(int nCol, QELString& sample, int*) override
    {
        if (nCol != 0) return FALSE;
        sample = "AlertState";
        return TRUE;
    }
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;
    void OnLoadRowFields(int nRow, QELVFieldV& fields) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    void FormatChange(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

private:
    void AddHandlers();

    CCICSStatusListCtrl m_list;
    std::unordered_map<unsigned long, long> m_previousUnavailable;
    std::unordered_map<unsigned long, long> m_change;
};
