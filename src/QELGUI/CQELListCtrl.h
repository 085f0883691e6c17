#pragma once
// The report list of the control library: a list whose columns are
// described by column descriptors (which attribute of a row's object a
// column shows, with which value type, alignment and optional formatter),
// whose items carry the attribute container of their row, and which loads
// its rows from a method result or from any object iterator.
//
// The list is a QTableView over a model that answers every cell on demand;
// rows have a fixed height. Items, their texts, data and states live in the
// control; selection and focus are those of the view (the focused item is
// the view's current row).
//
// Rows of a method result get a QELAttributeContainerEx each, holding the
// row's cells for the attributes named in the load's pairs; the control owns
// them until the next load or its destruction.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CListCtrl.h"  // the list styles and item states
#include "CWnd.h"
#include "QELAttributeContainer.h"
#include "QELIterator.h"
#include "QELMethodParam.h"
#include "QELObject.h"
#include "QELString.h"

class QPainter;
class QTableView;
class QELVField;
class QELLinkVAttribute;
class QELAttributeContainerEx;
class ListCtrlTable;
class ListCtrlRow;
class ListCtrlView;
class ListCtrlModel;
class QELCallbackObj;

class CQELListCtrl : public CWnd {
public:
    // A column's formatter: may replace the cell text (arguments: row,
    // column, text, container, field).
    using Formatter = void (CCmdTarget::*)(int, int, QELString&, const QELAttributeContainer*, const QELVField*);

    class ColDesc : public QELObject {
    public:
        ColDesc(const char* caption, int width, unsigned long attrId, int hidden, tagQELVARIANT_TYPE vType,
                int format, Formatter formatter, CCmdTarget* target)
            : caption(caption), width(width), attrId(attrId), hidden(hidden), vType(vType), format(format),
              formatter(formatter), target(target)
        {
        }
        QELString caption;
        int width;
        unsigned long attrId;  // 0xFFFFFFFF: the item's own text
        int hidden;            // shown only while a method list shows hidden columns
        tagQELVARIANT_TYPE vType;  // 0: the value's own type
        int format;            // 1 right, 2 centred, else left
        Formatter formatter;
        CCmdTarget* target;
        bool hasFormatter() const { return formatter && target; }
        // Runs the formatter on its target (hasFormatter() first). Through
        // locals: GCC's undefined-behaviour sanitizer builds a wrong call of
        // `(d->target->*(d->formatter))(...)` (it reads temporaries it never
        // set), so the sanitizer build would call through garbage.
        void Format(int row, int column, QELString& text, const QELAttributeContainer* container,
                    const QELVField* field) const
        {
            CCmdTarget* const object = target;
            const Formatter call = formatter;
            (object->*call)(row, column, text, container, field);
        }
    };

    // One record of Init: a null caption or a width of -1 ends the list.
    struct ColumnRecord {
        const char* caption;
        int width;
        unsigned long attrId;
        int hidden;
    };
    // One pair of a method-result load: attribute id and result column.
    struct ColumnPair {
        unsigned long attrId;
        unsigned long column;
    };

    static constexpr unsigned long kNoAttr = 0xFFFFFFFFul;

    CQELListCtrl();
    ~CQELListCtrl() override;

    // Makes the list's view as a child of the parent (or a top-level window
    // when there is none) with the given list styles.
    virtual BOOL Create(DWORD style, CWnd* parent, UINT id);
    QTableView* GetView() const;

    // --- columns
    virtual int GetCurSel() const;
    virtual ColDesc* GetColDesc(int index) const;
    int GetColDescCount() const { return static_cast<int>(m_colDescs.size()); }
    virtual QELAttributeContainer* AttributeContainer(int row) const;
    virtual int AddColDesc(const char* caption, int width, unsigned long attrId, int hidden,
                           tagQELVARIANT_TYPE vType, int format, Formatter formatter, CCmdTarget* target);
    virtual int RemoveColDesc(int index, const char* caption, unsigned long attrId);
    virtual int RemoveColDescs();
    virtual int Init(unsigned long flags, std::initializer_list<ColumnRecord> columns);
    unsigned long GetFlags() const { return m_flags; }

    // --- rows
    // One row per row of the result's table; 0 when the result is null or
    // its first parameter holds no table (the items then stay).
    virtual int Load(tagMETHOD_PARAMS* result, ListCtrlTable* table, int atTop,
                     std::initializer_list<ColumnPair> pairs);
    // One row per object at the destination side of every link of the
    // type; 0 when the application cannot give the links.
    virtual int Load(const char* linkType, ListCtrlTable* table, int atTop);
    // One row per object at the destination side of the attribute's links.
    virtual int Load(QELLinkVAttribute& attribute, ListCtrlTable* table, int atTop);
    // One row per object the iterator yields (attribute containers).
    virtual int Load(QELIterator& iterator, ListCtrlTable* table, int atTop);
    virtual int AddRow(const QELAttributeContainer& container, int row, ListCtrlRow* tableRow, int atTop);
    virtual int AddCell(int row, int column, const char* text, const QELAttributeContainer* container, int image,
                        int atTop);
    // Answers an attribute look-up of a row container while a method result loads.
    virtual void attributeLookupCallback(unsigned long clientData, void* callData, QELCallbackObj* source);
    static void AttributeLookupCallback(unsigned long clientData, void* callData, QELCallbackObj* source);
    ListCtrlTable* GetTable() const { return m_table; }

    // --- items (the list view's own notions)
    virtual int GetItemCount() const;
    virtual LPARAM GetItemData(int item) const;
    virtual BOOL SetItemData(int item, LPARAM data);
    // Index of the new item, or -1.
    int InsertItem(int index, const char* text, LPARAM data, int image = -1);
    BOOL SetItemText(int item, int column, const char* text);
    virtual QELString GetItemText(int item, int column) const;
    // The text shown at a display position (the item's own text here).
    virtual QELString DisplayText(int position, int column) const { return GetItemText(position, column); }
    int GetItemImage(int item) const;
    virtual BOOL DeleteAllItems();
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    // The next item after start (-1: from the top) with the flags, or -1.
    int GetNextItem(int start, UINT flags) const;
    // Makes the item visible; a partial view is not enough.
    BOOL EnsureVisible(int item);
    void RedrawItems(int first, int last);
    // Redraw on or off; switching it on repaints the whole list.
    void SetRedraw(BOOL redraw);

    // --- header columns
    // A width is a minimum in the classic dialog font's pixels, converted to
    // the list's font and never narrower than the caption (LayoutMetrics).
    int InsertColumn(int index, const char* caption, int width);
    BOOL DeleteColumn(int column);
    int GetHeaderItemCount() const;
    // The caption a header column was inserted with ("" beyond the columns).
    QELString GetHeaderCaption(int column) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // Widens the column to show its widest cell (DisplayText) and its caption
    // whole; never narrows it, so a width given or saved stays the minimum.
    // Called after filling, before the list first shows.
    void FitColumnToContents(int column);
    // At first show the list fits its columns by itself: once the first
    // fill that brings rows is done, every shown column widens to its widest
    // cell among the first rows, up to LayoutMetrics::MaxFittedColumnWidth.
    // Widths the user chose win: after KeepColumnWidths (widths restored
    // from a saved layout) or a column resized by the mouse, nothing is fitted.
    void KeepColumnWidths() { m_widthsKept = true; }
    bool ColumnWidthsKept() const { return m_widthsKept; }
    // For each display position, the column shown there.
    std::vector<int> GetColumnOrder() const;
    BOOL SetColumnOrder(const std::vector<int>& order);

    // --- display mode: the two low style bits, LVS_ICON (0), LVS_REPORT (1),
    // LVS_SMALLICON (2) or LVS_LIST (3). Report mode shows every column under
    // its header; the others show the first column alone, without a header,
    // large icons in rows of twice the height.
    int GetViewType() const { return static_cast<int>(GetStyle() & LVS_TYPEMASK); }
    void SetViewType(int type);
    // LVS_EX_GRIDLINES draws the cell grid; the list always selects whole
    // rows and lets the header's columns be dragged.
    DWORD GetExtendedStyle() const { return m_exStyle; }
    DWORD SetExtendedStyle(DWORD exStyle);

    // --- look
    QFont GetListFont() const;
    void SetListFont(const QFont& font);
    COLORREF GetTextColor() const { return m_textColor; }
    void SetTextColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bkColor; }
    void SetBkColor(COLORREF c);
    // The height of every row: MeasureItem's answer.
    int RowHeight() const { return MeasureItem(); }
    // The row height the list asks for: the text height of its font plus 1.
    virtual int MeasureItem() const;

    // --- drawing (called by the view for every visible cell)
    virtual void PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected, bool focused);
    virtual void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                     const QELAttributeContainer* container);
    virtual void DrawItemColumn(QPainter& dc, const char* text, const QRect& rect, unsigned column);
    // Paints a header section; false leaves it to the header.
    virtual bool PaintHeaderSection(QPainter& dc, const QRect& rect, int column, bool pressed);
    virtual void OnColumnClick(int column);
    virtual void OnHeaderEndDrag();
    // A mouse press on the rows; true when handled here.
    virtual bool OnRowsMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    // The left button pressed on a selected row moved far enough to start a
    // drag; true when a drag was started here (the selection stays).
    virtual bool OnRowsBeginDrag(int row);

    // --- width record
    int SetColWidth(unsigned column, int width);
    int GetColWidth(unsigned column);
    int CreateColCache();

    // The cell text of a field for a descriptor (the field's own type when
    // the descriptor's is 0).
    static QELString CellText(const QELVField& field, tagQELVARIANT_TYPE vType);

protected:
    LRESULT OnSetNotifyWnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRowStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextRow(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrevRow(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateHeaderWidth(WPARAM wParam, LPARAM lParam);
    void OnDestroy() override;
    // A column fit reads the cells of its rows between these two calls
    // (nested reads end with the outermost). A list that makes a row's
    // contents only when the row is painted or asked for answers the fit's
    // reads without making them.
    virtual void BeginFitRead() const {}
    virtual void EndFitRead() const {}
    int RowStatus() const;
    int Step(int delta, int32_t* status);
    // The model tells the view about changed rows.
    void ItemsReset();
    void FreeOwnedContainers();
    ListCtrlModel* Model() const;
    HWND NotifyWnd() const { return m_notifyWnd; }

private:
    struct Item {
        std::vector<QELString> texts;
        LPARAM data = 0;
        int image = -1;
    };
    struct MappedColumn {
        unsigned long column;
        QELString name; // the column's name in the result the pair was given for
    };

    std::vector<std::unique_ptr<ColDesc>> m_colDescs;
    std::vector<int> m_widthRecord;
    bool m_hasWidthRecord = false;
    unsigned long m_flags = static_cast<unsigned long>(-1);
    ListCtrlTable* m_table = nullptr;
    HWND m_notifyWnd = 0;
    std::unordered_map<unsigned long, MappedColumn> m_attrColumns;
    QELMethodParam m_curResult;
    long m_curRow = -1;
    std::vector<Item> m_items;
    std::vector<std::unique_ptr<QELAttributeContainerEx>> m_ownedContainers;
    std::vector<QELString> m_columnCaptions;
    QPointer<ListCtrlModel> m_model; // goes with the view
    bool m_redraw = true;
    bool m_pendingReset = false;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    QFont m_font;
    DWORD m_exStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;

    bool m_widthsKept = false;
    bool m_fitted = false;
    bool m_fitPending = false;

    // The scope of a fit's reading of cells (BeginFitRead .. EndFitRead).
    class FitRead {
    public:
        explicit FitRead(const CQELListCtrl& list) : m_list(list) { m_list.BeginFitRead(); }
        ~FitRead() { m_list.EndFitRead(); }
        FitRead(const FitRead&) = delete;
        FitRead& operator=(const FitRead&) = delete;

    private:
        const CQELListCtrl& m_list;
    };

    void ApplyViewType();
    // Widens the column to its widest cell among the first `rows` rows and
    // its caption, up to `most` pixels; never narrows it.
    void FitColumn(int column, int rows, int most);
    // The widest text of the column's first `rows` rows (0 without rows).
    int RowsTextWidth(int column, int rows);
    void FitColumnsLater();
    void FitColumnsAtFirstShow();
};
