#pragma once
// The automation resource type map view: the resource-type mappings below
// its object as "GetAutoResTypeMap" lists them (patterns, priority, enabled,
// target class, parent key), with marks that survive refreshes. "&Insert..."
// and "&Properties..." (and a double click) open the one mapping dialog: on
// the one selected mapping, else to create one; while it is open they bring
// it forward. When it closes the list is run again.
#include "CAutomationResourceTypeMapListCtrl.h"
#include "CQELVMethodView.h"
#include "StatusRowMarks.h"

class CCreateAutomationResourceTypeMappingDlg;

class CAutomationResourceTypeMapView : public CQELVMethodView {
    DECLARE_DYNCREATE(CAutomationResourceTypeMapView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\FileViews";

    CAutomationResourceTypeMapView();
    ~CAutomationResourceTypeMapView() override;

    static BOOL OpenFor(const RPQELLOBObj& obj);

    // Opens the mapping dialog (Algorithms of the view): on the one selected
    // row's mapping, else to create one; an open dialog comes forward.
    void OpenMappingDialog();
    CCreateAutomationResourceTypeMappingDlg* GetMappingDialog() const { return m_pMappingDlg; }
    int IsRowMarked(int row) const { return m_marks.IsRowMarked(row); }

    unsigned m_dwItemCount = 0;

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 176 : 126; }
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;
    void OnLoadRowObject(int nRow, RPQELLOBObj& obj) override;
    void OnListDblClk(int row) override;
    void OnListBeginDrag() override {}
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnDestroy() override;
    void PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow, int nCol,
                      BOOL bMeasure) override;

    void FormatTargetClass(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatParentKey(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatEnabled(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

private:
    CAutomationResourceTypeMapListCtrl m_list;
    StatusRowMarks m_marks;
    CCreateAutomationResourceTypeMappingDlg* m_pMappingDlg = nullptr;
};
