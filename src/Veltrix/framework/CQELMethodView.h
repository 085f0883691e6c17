#pragma once
// The base of the console's status, batch and history views: a form view
// that runs a server method of its object and lists the result's rows in a
// method-result list of the control library.
//
// The base owns what those views share: the refresh button, interval (0 to
// 60 minutes, 0: no timer) and timer, the last-refresh text; loading a
// result, with the large-result dialog when the server offers a count
// first; sorting and selecting again after a refresh; a summary of the
// rows' alert and current states; the list's display mode and font; a
// filter area that shrinks to a compact bar; context menus by where the
// right click fell; object commands on the rows; printing; and the settings
// kept in the registry and the workspace.
//
// A derived view supplies its form template (with the interval edit 2318,
// its spin 2319, the read-only edit 2280 and the "&Refresh" button 32843),
// GetListCtrl, RunMethod and GetPrintWidth, places its list in its initial
// update (PlaceListCtrl) before calling the base's, then restores its
// settings (RestoreWorkspace or RestoreFromRegistry), puts them into the
// form (UpdateData(FALSE)) and refreshes once.
//
// Refreshes never overlap: the timer does not fire into a running refresh
// or while the large-result dialog is up, and a refresh cascades through
// the document's chain of view classes once, each view refreshing after the
// view before it. Commands over rows capture the rows' objects first and
// act on those objects whatever a refresh does to the list meanwhile.
#include <QPointer>
#include <optional>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "CDC.h"
#include "CQELFormView.h"
#include "CQELMetaDataCB.h"
#include "ObjID.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CListCtrl;
class COleDataSource;
class CQELListCtrl;
class QPoint;
class CQELMethodListCtrl;
class CQELPropertySheet;
class CurrentStateCB;
class QELLOBObj;
class QELObjCB;
class QDateTime;
class QELRegKey;
class QELVariant;
class QELVFieldV;
class SGSDateTimeCtrl;
class QMenu;
class QPushButton;
class QLabel;
struct tagMETHOD_PARAMS;

extern const UINT WM_QEL_UPDATE_DEPENDENT_VIEWS;
extern const UINT WM_QEL_PROPERTYSHEET_CLOSED;
extern const UINT WM_QEL_SETNEWOBJECT;

class CQELObjectView;

class CQELMethodView : public CQELFormView {
    DECLARE_DYNAMIC(CQELMethodView)
public:
    static constexpr int kMaxInterval = 60;   // minutes
    static constexpr UINT kRefreshTimerId = 1;
    static constexpr const char* kClipFormatName = "VeltrixQELLOBObj";

    // pszRegKey: the view's own key under HKEY_CURRENT_USER (full path); the
    // three menus: right click on one row, on the background, on several rows.
    CQELMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                   UINT nIDMenuMulti);
    ~CQELMethodView() override;

    // --- what derived views supply or may change
    virtual CQELMethodListCtrl* GetListCtrl() = 0;
    // The object of a row (-1: the focused row); null when none.
    virtual QELLOBObj* GetRowObj(int nRow = -1);
    virtual BOOL RestoreFromRegistry(QELRegKey& key, long unused);
    // Redraws a row (-1: the focused one); without a row, a full refresh.
    virtual void RefreshRow(int nRow = -1);
    virtual QELLOBObj* OnInsertObj(const char* typeCode, QELLOBObj* parent);
    virtual void RestoreSelection();
    virtual BOOL RunMethod(const ObjID& target) = 0;
    virtual int GetPrintWidth() = 0;
    // A column's printed width: TRUE with a sample text (the column is as wide
    // as that text) or a count n (n + 1 average characters); FALSE leaves the
    // width the printing takes from the column's values.
    virtual BOOL GetSortAttribute(int nCol, QELString& sample, int* characters);
    virtual QELString GetViewTitle();
    virtual void OnListRClick() {}
    // A context menu (of the three menu ids) is up and about to be chosen
    // from: a derived view may remove items or fill submenus.
    virtual void OnContextMenuShown(QMenu*, UINT) {}
    // Properties of the row under the cursor.
    virtual void OnListDblClk(int row);
    virtual void OnListClick(int row);
    // Takes the result over (null: empties list and summary).
    virtual void SetMethodResult(long methodId, tagMETHOD_PARAMS* result);
    virtual void OnLoadRowFields(int nRow, QELVFieldV& fields);
    virtual void OnLoadRowObject(int nRow, RPQELLOBObj& obj);
    virtual void UpdateStatusSummary(tagMETHOD_PARAMS* result);
    virtual void OnPrintRow(CDC* pDC, const QRect& row, UINT nPage, int nRow, BOOL bMeasure);
    virtual void PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow, int nCol,
                              BOOL bMeasure);
    virtual void ResizeControls();

    // --- commands and handlers
    void OnRefresh();
    void SetListViewType(int nType);
    void OnFont();
    void OnToggleExpand();
    void SetExpanded(BOOL bExpanded);
    LRESULT OnListRButtonDown(WPARAM keys, LPARAM point);
    // A right click on the list that gives the row's object its own menu
    // from the server: a click into a selection of several rows changes
    // nothing; else the clicked row alone is selected and becomes the
    // document's selected object, and the current object of `objects` gets
    // its menu at the click.
    LRESULT ShowRowObjectMenu(LPARAM point, CQELObjectView& objects);
    // The list's row at a click (the viewport point packed as a mouse
    // message packs it, given back in `at`); -1 off the rows or without a list.
    int ClickedRow(LPARAM point, QPoint& at);
    static int SelectedCount(CQELMethodListCtrl& list);
    // Selects and focuses the row alone.
    static void SelectOnlyRow(CQELMethodListCtrl& list, int row);
    LRESULT OnUpdateDependentViews();

    // --- object commands (the rows' objects)
    void OnTreeobjDel();
    void OnObjRename();
    void OnObjProperties();
    void OnViewNotes();
    void OnInsertNote();
    void OnTakeOwnership();
    // The update handlers of "&Notes...", "&Note..." and "Take Ownership...".
    void OnUpdateViewNotes(CCmdUI* pCmdUI);
    void OnUpdateInsertNote(CCmdUI* pCmdUI);
    void OnUpdateTakeOwnership(CCmdUI* pCmdUI);
    void OnPropertySheetClosed(LPARAM sheet);
    // A row dragged out of the list (the focused row's object).
    virtual void OnListBeginDrag();
    void OpenViewOnSelectedObj(int nViewType, UINT nIDError);

    // --- settings
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    void StoreComboSelection(CQELMetaDataCB& combo, IStorage* pStorage, const char* name);
    void RestoreComboSelection(CQELMetaDataCB& combo, IStorage* pStorage, const char* name);
    void RestoreComboSelectionFromRegistry(CQELMetaDataCB& combo, QELRegKey& key, const char* name);
    static void AppendComboFilter(CQELMetaDataCB& combo, QELString& expr);
    // The description of a value of the meta database's enumeration;
    // text stays as it was when there is none.
    static void GetEnumValueName(const char* enumeration, int value, QELString& text);

    // --- dates and times in the user's locale ("-" for none)
    static QELString FormatDate(const QELString& systemTime);
    static QELString FormatTime(const QELString& systemTime);
    static QELString FormatDateTime(const QELString& systemTime);
    // A time attribute in a date-time field (see ShowSystemTimeValue).
    static BOOL ShowDateTime(const QELVariant& value, SGSDateTimeCtrl& field, QDateTime& out, BOOL bLocked);

    // The note editor, run modal on an object with an additional text
    // ("Ownership" when ownership is taken): the one installed here, else the
    // control dialog of the "Notes.NoteEditor" control. The console has no
    // such control of its own: until one is registered (and allowed) or an
    // editor installed, "&Note..." and taking ownership stay disabled.
    // Likewise "&Notes..." needs the note summary control in an ActiveX view.
    using NoteEditor = std::function<void(const RPQELLOBObj& obj, const QELString& additionalText, CWnd* parent)>;
    static void SetNoteEditor(NoteEditor editor);
    static bool HasNoteEditor();
    static bool HasNotesView();

    // A handle that takes a reference of its own on a borrowed object.
    static RPQELLOBObj HoldObj(QELLOBObj* borrowed);

    // --- state
    DWORD GetRowCount() const { return m_dwRowCount; }
    int GetRefreshInterval() const { return m_nRefreshInterval; }
    void SetRefreshInterval(int minutes);
    UINT GetRefreshTimer() const { return m_nTimer; }
    int GetViewType() const { return static_cast<int>(m_dwViewType); }
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsInitialized() const { return m_bInitialized; }
    BOOL IsExtraColumnMode() const { return m_bExtraColumns; }
    const ObjID& GetViewObjID() const { return m_viewObjID; }
    void SetViewObjID(const ObjID& id) { m_viewObjID = id; }
    QELLOBObj* GetViewObject() const { return m_viewObj.get(); }
    void SetViewObject(const RPQELLOBObj& obj);
    // The time of the last refresh that held.
    const QELString& GetLastRefreshText() const { return m_strLastRefresh; }
    // The last refresh failed: the rows are those of the last good one.
    BOOL IsStale() const { return m_bStale; }
    // What the last-refresh edit shows: the last good time, and a failure since.
    QELString GetLastRefreshShown() const;
    // The menu being tracked and its resource id (0 when none).
    QMenu* GetTrackedMenu() const { return m_pTrackedMenu; }
    UINT GetTrackedMenuId() const { return m_nTrackedMenuId; }
    CListCtrl* GetSummaryList() const { return m_pSummary; }
    // The modeless property sheet opened from a row (null when none is open).
    CQELPropertySheet* GetPropertySheet() const;
    // The sheet that follows this view's object requests: the one opened from
    // a row, else the one the view's object commands opened; null when none.
    CWnd* GetOpenPropertySheet() const;
    // An object request (a heap ObjID, taken over): the object's row is
    // selected alone and shown, and an open sheet turns to the object; -1
    // for the null id.
    LRESULT OnRequestObjChange(WPARAM wParam);
    QELRegKey* GetRegKey() const { return m_pRegKey.get(); }

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(QPainter&) override {}
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    // Puts the list in the place of the template's placeholder control (the
    // list takes its id); call before the base's initial update.
    BOOL PlaceListCtrl(CQELListCtrl& list, int placeholderId);
    // Binds the summary list (a report list control of the template).
    void SetSummaryList(CListCtrl* list) { m_pSummary = list; }
    void SetCurrentStateCombo(CurrentStateCB* combo) { m_pCurrentStateCB = combo; }
    // The row count of a result a derived view loaded itself.
    void SetLoadedRowCount(DWORD rows) { m_dwRowCount = rows; }
    // Fills the filter boxes whose items come from the server; false when
    // one came back empty or its load failed (the server away). The base
    // asks again before every refresh until they are all filled, so a view
    // opened during an outage fills them once the server is back.
    virtual bool LoadServerBoxes() { return true; }
    // Fills a box with the objects at the end of a link path (`initial`
    // chosen, or, filled again, the object chosen before); false when that
    // failed or found none.
    static bool LoadObjectBox(QELObjCB& box, const char* path, unsigned long attribute, int initial);
    // The time periods that the history views' period boxes list (by their "Label").
    static constexpr const char* kTimePeriodsPath = "GENC/STCR-1/TIMP";
    // Loads the server's boxes unless they are filled: a derived view calls
    // it where it fills its boxes, before reading or restoring them.
    void EnsureServerBoxes();
    bool ServerBoxesLoaded() const { return m_bServerBoxesLoaded; }
    // Runs the view's method by name on the view object and loads the result.
    BOOL InvokeViewMethod(const char* methodName, tagMETHOD_PARAMS* in = nullptr);
    // Deletes one object of a deletion; derived views and tests may watch.
    virtual bool DeleteRowObject(const RPQELLOBObj& obj);
    // The focused row's object when the right is granted for it; a refused
    // right is reported (beep and message). Empty otherwise.
    RPQELLOBObj FocusedObjWithRight(const char* right);
    // The objects of the selected rows, in list order, captured now.
    std::vector<RPQELLOBObj> SelectedRowObjects();
    // Runs the drag of a row's object record (copy, move and scroll); tests
    // take the data here instead of running a real drag.
    virtual DROPEFFECT RunDrag(COleDataSource& source);

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    // What a print job measured at its beginning; valid until its end.
    struct PrintState {
        CFont body, header, heading;
        CPen heavy;
        int flags = 0;  // the parts measured so far
        std::vector<int> columnWidths;
        int lineHeight = 1;
        int headerTop = 0, footerTop = 0, headingTop = 0;
        int totalRows = 0, rowsPerPage = 1, rowsOnPage = 0;
        QRect area;  // the print area in device units
    };
    void CreateExpandControls();
    // Where the form cuts the Refresh button's place, the button leaves a
    // place of its size in the template's layout and stands over the form,
    // ending beside the expand button; in sight again, it goes back.
    void KeepRefreshInSight();
    // The least width of the form in its pane.
    int LeastWidth() const;
    // Marks the rows stale (a refresh failed) or fresh, and says so.
    void SetStale(bool stale);
    BOOL LoadLargeResult(long methodId, tagMETHOD_PARAMS*& result);
    // Hands the result (null: an empty one) to the list with the row hooks.
    void ShowInList(CQELMethodListCtrl& list, tagMETHOD_PARAMS* result);
    void FillSummary(tagMETHOD_PARAMS* result);
    bool IsRefreshAllowed() const;
    // The objects' ids resolved once per process.
    static void ResolveAttributeIds();
    void AddHandlers();
    void UpdateOwnershipCommand(CCmdUI* pCmdUI);
    void UpdateNotesCommand(CCmdUI* pCmdUI, bool available, const char* right);
    void PrintHeader(CDC* pDC, CPrintInfo* pInfo, BOOL bMeasure);
    void PrintFooter(CDC* pDC, CPrintInfo* pInfo, BOOL bMeasure);
    void PrintHeading(CDC* pDC, BOOL bMeasure);
    void PrintGrid(CDC* pDC, int rows);
    void ComputePrintColumnWidths(CDC* pDC);
    int CreatePrintFont(CDC* pDC);
    void SetPrintArea(CDC* pDC);

    int m_nRefreshInterval = 0;
    QELString m_strLastRefresh;
    DWORD m_dwRowCount = 0;
    CListCtrl* m_pSummary = nullptr;
    CurrentStateCB* m_pCurrentStateCB = nullptr;
    BOOL m_bInitialized = FALSE;
    std::unique_ptr<QELRegKey> m_pRegKey;
    ObjID m_sheetObjID;
    RPQELLOBObj m_sheetObj;  // held while its sheet is open
    QMenu* m_pTrackedMenu = nullptr;
    UINT m_nTrackedMenuId = 0;
    UINT m_cfObjectFormat = 0;
    ObjID m_viewObjID;
    RPQELLOBObj m_viewObj;
    DWORD m_dwViewType = 0;
    COLORREF m_textColor;
    COLORREF m_bkColor;
    UINT m_nTimer = 0;
    HWND m_hPropertySheet = 0;
    bool m_bDestroying = false;
    std::unique_ptr<PrintState> m_print;
    BOOL m_bExtraColumns = FALSE;
    UINT m_nIDMenuItem;
    UINT m_nIDMenuBackground;
    UINT m_nIDMenuMulti;
    QPointer<QPushButton> m_pExpandButton;
    QPointer<QWidget> m_pRefreshPlace;
    // The list's own least height while it asks for its template's room
    // (until the form is first shown).
    std::optional<int> m_openingListHeight;
    QPointer<QPushButton> m_pCompactRefresh;
    QPointer<QLabel> m_pStatusText;
    BOOL m_bExpanded = TRUE;
    int m_nInitialTopMargin = -1;
    // Refresh guards: a refresh under way, the large-result dialog up.
    bool m_bRefreshing = false;
    bool m_bInModalResultDialog = false;
    bool m_bStale = false;
    bool m_bServerBoxesLoaded = false;
    QELString m_strFailedAt;
    COLORREF m_freshTextColor = 0;
};
