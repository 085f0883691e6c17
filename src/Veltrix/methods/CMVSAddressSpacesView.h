#pragma once
// The MVS address spaces view ("Uncategorized MVS Resources"): the address
// spaces of a system that no class was given yet ("GetMVSAddressSpaces"),
// filtered by four LIKE patterns (name, resource type, SMF id, state), with
// marks, and a reclassify command that gives the selected address spaces a
// class and a host system ("SetObjectClass").
//
// Reclassify takes the selected objects' ids (and the texts its questions
// name) before anything is asked, checks "object_modify" for each, and
// acts on exactly those objects whatever the list does meanwhile; it needs
// a class and a host system chosen in the dialog.
#include "CMarkedStatusListCtrl.h"
#include "CQELVMethodView.h"
#include "StatusRowMarks.h"

class CMVSAddressSpacesReclassifyDlg;

class CMVSAddressSpacesView : public CQELVMethodView {
    DECLARE_DYNCREATE(CMVSAddressSpacesView)
public:
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\FileViews";
    // The longest pattern the workspace keeps, its terminating zero included.
    static constexpr uint32_t kMaxPattern = 1024;

    CMVSAddressSpacesView();
    ~CMVSAddressSpacesView() override;

    static BOOL OpenFor(const RPQELLOBObj& obj);

    // The parameters of the next run: each pattern that is not empty as
    // "LIKE '...'" with its quotes doubled.
    std::vector<std::pair<QELString, QELString>> BuildParameters() const;
    StatusRowMarks& Marks() { return m_marks; }
    // Reclassifies the selected rows (the command).
    void OnReclassify();

    QELString m_strNamePattern, m_strResourceTypePattern, m_strSMFIDPattern, m_strStatePattern;
    unsigned m_dwItemCount = 0;

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 176 : 126; }
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;
    void OnLoadRowObject(int nRow, RPQELLOBObj& obj) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow, int nCol,
                      BOOL bMeasure) override;
    // Address spaces without a class are not dropped anywhere: no row is dragged out.
    void OnListBeginDrag() override {}

protected:
    // Shows the dialog (tests answer it); IDOK when the operator chose to reclassify.
    virtual INT_PTR RunReclassifyDialog(CMVSAddressSpacesReclassifyDlg& dlg);

private:
    void FormatDiscoveryDate(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

    CMarkedStatusListCtrl m_list;
    StatusRowMarks m_marks;
};
