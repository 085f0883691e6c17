#pragma once
// The list that shows the result of a server method: one row per result
// row, one column per column descriptor. The control owns the result it was
// given and frees it at the next load or when it is destroyed.
//
// It stores no cell texts: every visible cell is made when it is painted,
// from the attributes of its row's object. The object of a result row is
// made from the row's fields the first time the row is needed (painted,
// looked up, or when the load was given row hooks, at once) and is kept
// until the result changes. A row for which no object can be made stays in
// its place, empty, so every other row keeps its own object.
//
// Sorting never moves rows: the row sorter says which result row is shown
// at each display position, and look-ups translate through it. The sort
// keys survive a new result. Every key compares through the virtual
// OnSortCompare; while no derived list overrides it, the keys sort through
// the row sorter's precomputed codes instead of a call per comparison. The layout (font, colours, column order and
// widths, sort keys) is saved into the streams "CQELMethodListCtrlFont" and
// "CQELMethodListCtrlColumns" of a workspace storage and read back from them
// or from registry values.
#include <QFont>
#include <functional>
#include <memory>
#include <vector>

#include "CQELListCtrl.h"
#include "LogFont.h"
#include "MethodResultRowSorter.h"
#include "ObjID.h"
#include "QELVFieldV.h"
#include "RPQELLOBObj.h"

class IStorage;
class IStream;
class QELRegKey;
class QELListCtrlSortData;

class CQELMethodListCtrl : public CQELListCtrl {
public:
    // Hooks of LoadMethod, members of the target: before a row's object is
    // made (may change its attributes), and after.
    using PreRowHook = void (CCmdTarget::*)(int row, QELVFieldV& attributes);
    using PostRowHook = void (CCmdTarget::*)(int row, RPQELLOBObj& object);
    // Makes the object of a result row from its attribute fields: a new
    // reference, or null when no object can be made. By default the
    // application facade's createObjFromAttributes.
    using RowObjectMaker = std::function<QELAttributeContainer*(QELVFieldV& attributes)>;

    // The most sort keys a list takes.
    static constexpr unsigned kMaxSortKeys = 99;
    static constexpr UINT IDS_SORTLIMIT = 1;
    static const char* const kFontStreamName;
    static const char* const kColumnsStreamName;

    CQELMethodListCtrl();
    ~CQELMethodListCtrl() override;

    // The maker of row objects of every list (null: the default, which
    // holds copies of the row's fields).
    static void SetRowObjectMaker(RowObjectMaker maker);

    // --- columns
    // One record per column; a null caption or a width of -1 ends the list;
    // columns marked hidden are added only while the list shows hidden columns.
    struct ColumnRecordEx {
        const char* caption;
        int width;
        unsigned long attrId;
        int hidden;
        tagQELVARIANT_TYPE vType;
        int format;
        Formatter formatter;
        CCmdTarget* target;
    };
    virtual int InitEx(unsigned long flags, std::initializer_list<ColumnRecordEx> columns);
    int GetNumCols() const;
    int GetColumnOrderArray(std::vector<int>& order) const;
    int SetItemStateEx(int item, unsigned state, unsigned mask);
    bool ShowsHiddenColumns() const { return m_showHidden != 0; }

    // --- loading
    virtual int LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target = nullptr, PreRowHook pre = nullptr,
                           PostRowHook post = nullptr);
    const tagMETHOD_PARAMS* GetMethodResult() const { return m_result; }
    // Which parameter of a result the list shows (0, the first, unless
    // set); a result without that parameter shows no rows.
    void SetResultTableIndex(uint32_t index) { m_tableIndex = index; }
    uint32_t GetResultTableIndex() const { return m_tableIndex; }
    const MethodResultRowSorter& RowSorter() const { return *m_sorter; }

    // --- rows (positions are display positions; -1 is the focused row where said)
    QELAttributeContainer* AttributeContainer(int position) const override;
    int GetSortedIndex(int position) const;
    int FindItem(const ObjID& id) const;
    ObjID FindObjID(int position) const;
    int GetItemCount() const override;
    LPARAM GetItemData(int item) const override;
    BOOL SetItemData(int item, LPARAM data) override;
    QELString GetItemText(int item, int column) const override;
    QELString DisplayText(int position, int column) const override;
    BOOL DeleteAllItems() override;
    int AddCell(int row, int column, const char* text, const QELAttributeContainer* container, int image,
                int atTop) override;

    // --- cell texts
    const QELString GetSubItemText(unsigned item, unsigned column, const QELAttributeContainer* container) const;
    void GetDisplayText_StateType(int item, int col, QELString& text, const QELAttributeContainer* c,
                                  const QELVField* f);
    void GetDisplayText_AlertState(int item, int col, QELString& text, const QELAttributeContainer* c,
                                   const QELVField* f);
    void GetDisplayText_ObjectPriority(int item, int col, QELString& text, const QELAttributeContainer* c,
                                       const QELVField* f);
    void GetDisplayText_Priority(int item, int col, QELString& text, const QELAttributeContainer* c,
                                 const QELVField* f);
    void GetDisplayText_CID(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void GetDisplayText_HasOwnershipNote(int item, int col, QELString& text, const QELAttributeContainer* c,
                                         const QELVField* f);
    void GetDisplayText_FromObjID(QELString& text, const QELVField& field, const char* classCode,
                                  unsigned long attrId);
    void CvtQELLinkAttribToQELString(const QELVField& field, QELString& text) const;
    void CvtQELLinkAttribToRefID(const QELVField& field, ObjID& id) const;
    const QELString GetStateTypeName(unsigned long stateType) const;
    const QELString GetAttributeAsString(ObjID& id, unsigned long attrId) const;
    unsigned long CvtAlertStateStringToVField(const QELString& text, QELVField& field) const;

    // --- drawing
    // How the cells of a row are painted. Every cell starts from the list's
    // own colours and font (the selection colours on a selected row).
    struct RowStyle {
        COLORREF text;
        COLORREF background;
        bool bold = false;
    };
    // Before a cell of row `item` is painted (rect: the cell): a derived
    // list may give the row its own background, text colour or bold font.
    // The base sets the selection colours of a selected row.
    virtual void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style);
    // After the cell is painted; nothing in the base. Whatever either hook
    // did to the painter ends with the cell.
    virtual void OnItemPostPaint(QPainter& dc, const QRect& rect, unsigned item, const RowStyle& style);
    // True when the cells of a column are drawn from the result itself, so
    // that rows without an object still show them (none in the base).
    virtual bool DrawsCellsFromResult(int column) const;
    void PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected, bool focused) override;
    using CQELListCtrl::DrawListViewSubItem;
    virtual void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                     const QELAttributeContainer* container);
    bool PaintHeaderSection(QPainter& dc, const QRect& rect, int column, bool pressed) override;
    void DrawSubItem_AlertStateColor(QPainter& dc, QRect& rect, const QELVField& field);
    void DrawSubItem_ColorBlock(QPainter& dc, QRect& rect, COLORREF colour, int noFill);
    void DrawDot(QPainter& dc, QRect& rect, COLORREF pen, COLORREF brush, float factor);
    int SetBoldFont(QPainter& dc);
    int RestoreFont(QPainter& dc);
    // At most n numbers of a list whose entries are split at commas,
    // blanks and tabs (empty entries skipped).
    static std::vector<int> SplitNumbers(const std::string& text, size_t n);
    // The colour of an alert state: green for 0 and 1, yellow 2, red 3;
    // false for any other state.
    static bool AlertStateColor(unsigned long state, COLORREF& colour);

    // --- sorting
    int SortByColumn(int column);
    // Drops every sort key: the rows stand in the result's order again; the
    // focused row's object stays focused.
    int RestoreResultOrder();
    unsigned GetNumSortKeys() const;
    int GetSortKeyColumn(unsigned index) const;
    QELMethodResultRowSet::Direction GetSortKeyDirection(unsigned index) const;
    // The key of a list column, or null.
    const QELMethodResultRowSet::SortKey* ColumnSortKey(int column) const;

    // --- layout
    virtual int StoreWorkspace(IStorage* storage);
    virtual int RestoreWorkspace(QELRegKey& key, long unused);
    virtual int RestoreWorkspace(IStorage* storage);
    LogFont GetLogFont() const;
    void SetLogFont(const LogFont& lf);

    void OnColumnClick(int column) override;
    bool OnRowsMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) override;
    // Tells the parent (WM_QEL_BEGINDRAG with the row).
    bool OnRowsBeginDrag(int row) override;

protected:
    virtual void setMethodResults(tagMETHOD_PARAMS* result);
    virtual void setMethodResult(QELMethodParam* table);
    virtual void clearSortKeys(MethodResultRowSorter& sorter);
    virtual int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key);
    static int SortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey* key);
    // True when this list's OnSortCompare is the one of this class: its keys
    // then sort as the standard comparison does, with every key's column
    // read once, and OnSortCompare is not called per comparison. A list
    // that overrides OnSortCompare is asked for every comparison.
    bool UsesStandardSortCompare() const;
    virtual void CreateSortKeysFromStrings(unsigned count, QELString& columns, QELString& resultSetColumns,
                                           QELString& directions);
    int AddObjIDItemMap(const ObjID& id, int row);
    // The result column a list column shows (by the name of its attribute),
    // -1 when none; a list whose columns are not attributes may say otherwise.
    virtual int resultSetColumnOf(const ColDesc& d) const;
    // The table of the result being shown.
    const QELMethodParam& ShownTable() const { return m_table; }
    void OnDestroy() override;

    // A scope during which the list is busy: the wait cursor shows.
    class BusyScope {
    public:
        explicit BusyScope(CQELMethodListCtrl& c);
        ~BusyScope();

    private:
        CQELMethodListCtrl& m_c;
    };
    int BusyCount() const { return m_busy; }

private:
    class ListRowSorter;
    static std::unique_ptr<MethodResultRowSorter> makeRowSorter();

    void clearObjIDItemMaps();
    void releaseRowObjects();
    // The object of a result row, made on first need; null when none.
    QELAttributeContainer* rowObject(unsigned row) const;
    QELAttributeContainer* makeRowObject(unsigned row, CCmdTarget* target, PreRowHook pre, PostRowHook post) const;
    void ensureColumnKeys(bool reset);
    void setColumnKey(int column, QELMethodResultRowSet::SortKey* key);
    void dropOtherKeyOf(unsigned long resultSetCol, QELListCtrlSortData* data);
    void buildObjectIndex() const;
    void applyFontAndColours(const LogFont& lf, const COLORREF* text, const COLORREF* bk);

    tagMETHOD_PARAMS* m_result = nullptr;
    uint32_t m_tableIndex = 0;
    QELMethodParam m_table;
    // Per result row: the object (one reference held), once made.
    mutable std::vector<QELAttributeContainer*> m_rowObjects;
    mutable std::vector<uint8_t> m_rowTried;
    std::unique_ptr<MethodResultRowSorter> m_sorter;
    std::vector<QELMethodResultRowSet::SortKey*> m_colKeys;
    bool m_hasColKeys = false;
    QFont m_headerFont;
    QFont m_savedFont;
    bool m_hasSavedFont = false;
    LogFont m_logFont;
    bool m_hasLogFont = false;
    uint16_t m_stateTypeClass = 0;
    int m_showHidden = 0;
    int m_busy = 0;
    // Result row -> object id; object id -> result row (built on first look-up).
    std::vector<ObjID> m_rowToObj;
    std::vector<uint8_t> m_rowMapped;
    mutable std::vector<std::pair<ObjID, int>> m_objToRow;
    mutable bool m_objToRowValid = false;
};
