#pragma once
// The file status view: the CICS files of a region, or of the regions of a
// system, as "FindFiles" lists them, filtered by a status type (a named
// clause from the view's registry key), the priorities and the
// registration; with marks that survive refreshes, registration for
// monitoring and priorities set on the selected files.
//
// Commands over a selection take the selected objects' ids first and act
// on exactly those objects, with the right "object_modify" asked for each;
// nothing in the loop pumps messages, so a refresh or a closed view between
// two objects changes nothing of what the command does. The view's own
// display fields ("checked", "priority", "RegistrationStatus") are put into
// the row objects, never written to the server.
#include <QPointer>
#include <memory>
#include <vector>

#include "CFileStatusListCtrl.h"
#include "CQELVMethodView.h"
#include "StatusRowMarks.h"
#include "ObjID.h"
#include "QELVariant.h"

class QComboBox;
class QMenu;

class CFileStatusView : public CQELVMethodView {
    DECLARE_DYNCREATE(CFileStatusView)
public:
    static constexpr int kMarkColumn = 0;
    static constexpr int kPriorityColumn = 5;
    static constexpr int kRegistrationColumn = 6;
    static constexpr const char* kRegKey =
        "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\FileViews";

    CFileStatusView();
    ~CFileStatusView() override;

    // Opens a file status view of the object (a CICS region or an MVS system).
    static BOOL OpenFor(const RPQELLOBObj& obj);

    // --- the filter
    QELString BuildWhereClause();
    // Status names in the order they were read, and their clauses.
    const std::vector<QELString>& StatusNames() const { return m_statusNames; }
    QELString StatusClause(const QELString& name) const;

    // --- marks (mode 0 unmarks, 1 marks, 3 toggles)
    int IsRowMarked(int row) const { return m_marks.IsRowMarked(row); }
    int GetSelectionMarkState() const { return m_marks.GetSelectionMarkState(); }
    int SetRowMark(int row, int mode) { return m_marks.SetRowMark(row, mode); }
    void MarkSelectedRows(int mode) { m_marks.MarkSelectedRows(mode); }
    bool IsMarked(const ObjID& id) const { return m_marks.IsMarked(id); }

    // --- registration: 1 registered, 0 not, 2 unknown
    int GetRowRegistration(int row);
    int GetSelectionRegistrationState();
    // Registers (1), unregisters (0) or toggles (3) each selected object;
    // false when nothing was done.
    bool RegisterSelectedRows(int mode);
    // Links each selected object to the priority object of that number.
    bool SetSelectedPriority(uint32_t priorityNo);

    void FormatLastUpdate(int row, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

    // The priority objects the "Set Priority" menu offers: their numbers and
    // descriptions in link order, up to and including "Ignore".
    static std::vector<std::pair<uint32_t, QELString>> PriorityChoices();

    CQELMethodListCtrl* GetListCtrl() override { return &m_list; }
    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 176 : 126; }
    void RefreshRow(int nRow = -1) override;
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;
    void OnLoadRowFields(int nRow, QELVFieldV& fields) override;
    void OnLoadRowObject(int nRow, RPQELLOBObj& obj) override;
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow, int nCol,
                      BOOL bMeasure) override;

    // --- filter members (the form's controls through DoDataExchange)
    QELString m_strStatusName = "NOT Open/Enabled";
    int m_bShowCritical = TRUE, m_bShowHigh = TRUE, m_bShowMedium = TRUE, m_bShowLow = TRUE, m_bShowIgnore = FALSE;
    int m_bShowRegistered = TRUE, m_bShowUnregistered = FALSE;
    unsigned m_dwItemCount = 0;
    BOOL IsCICSRegion() const { return m_bIsCICSRegion; }

protected:
    // Writes one attribute of one object to the server; false when refused.
    // Commands call it once per object, in the order of the selection.
    virtual bool WriteObjectAttribute(const RPQELLOBObj& obj, const char* attr, const QELVariant& value);
    void OnContextMenuShown(QMenu* menu, UINT menuId) override;

private:
    void AddHandlers();
    void LoadStatusTypes();
    void SelectStatus();
    void OnRegisterCommand(int mode);
    void OnSetPriority(UINT id);
    // The row of an object, -1 when it is not listed now.
    int RowOf(const ObjID& id);
    static QELString RegistrationText(const QELString& discoveryInd);

    CFileStatusListCtrl m_list;
    StatusRowMarks m_marks;
    std::vector<QELString> m_statusNames;
    std::vector<std::pair<QELString, QELString>> m_statusClauses;
    std::vector<uint32_t> m_priorityMenu;  // priority numbers by command offset, as last shown
    QPointer<QComboBox> m_statusCombo;
    int m_nStatusSel = -1;
    BOOL m_bIsCICSRegion = FALSE;
    bool m_bStatusReported = false;
};
