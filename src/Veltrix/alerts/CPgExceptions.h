#pragma once
// The "Exceptions" page of an object's sheet: the object's current
// exceptions (its "Exceptions" link vector), the exception thresholds of its
// type and its exception counts. A double click on an exception opens the
// exception detail (one dialog per page: a second double click re-uses it),
// a click shows the clicked row in an open detail. The dialog closes before
// the page goes.
#include <vector>

#include "CExceptionListCtrl.h"
#include "CPgObjPropgThreshholds.h"
#include "ExceptionSettingsTable.h"
#include "PropgCountsTable.h"
#include "RPQELLOBObj.h"

class CExceptionDetail;

class CPgExceptions : public CPgObjPropgThreshholds {
    DECLARE_DYNCREATE(CPgExceptions)
public:
    enum : UINT { IDD = 163 };
    enum : int { IDC_LIST = 1917, IDC_LABEL = 2333 };

    CPgExceptions();
    ~CPgExceptions() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    void OnDestroy() override;
    CExceptionListCtrl* GetListCtrl() override { return &m_list; }
    // The open detail dialog, or null.
    CExceptionDetail* GetDetail() const;

protected:
    void OnRowDoubleClick(int row) override;
    void OnRowClick(int row) override;

private:
    void CloseDetail();

    // The list's objects, held until it loads again; they go after the list.
    std::vector<RPQELLOBObj> m_rows;
    CExceptionListCtrl m_list;
    ExceptionSettingsTable m_thresholds;
    PropgCountsTable m_counts;
    HWND m_detail = 0;  // a handle: a dialog that went is never reached
};
