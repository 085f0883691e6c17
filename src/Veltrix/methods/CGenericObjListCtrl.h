#pragma once
// The list of the table result of any server method: its columns come from
// the result's own column descriptions. Column widths are shared out by the
// columns' data types; alert-state, priority, state and ownership-note
// columns are drawn and sorted as such wherever they stand; the widths and
// order of the columns are kept in the workspace.
//
// A column need not be a model attribute: each column reads its cells from
// the result column it was made for. Rows without an object id ("cid" and
// "id") have no object, and the list answers none for them.
#include <vector>

#include "CQELVMethodListCtrl.h"
#include "QELString.h"

class QELLOBObj;

class CGenericObjListCtrl : public CQELVMethodListCtrl {
public:
    // The attributes drawn in their own way.
    enum Special { AlertState, AlertStateID, Priority, PriorityID, HasOwnershipNote, CurrentStateID, DesiredStateID,
                   kSpecialCount };
    static constexpr int kMaxKeptColumns = 4096;

    CGenericObjListCtrl();

    // A column showing result column resultColumn (-1: by the attribute's
    // name). A special attribute's index is recorded; a kept width replaces
    // the given one.
    int AddResultColumn(const char* caption, int width, unsigned long attrId, int resultColumn);
    int AddColDesc(const char* caption, int width, unsigned long attrId, int hidden, tagQELVARIANT_TYPE vType,
                   int format, Formatter formatter, CCmdTarget* target) override;
    int RemoveColDesc(int index, const char* caption, unsigned long attrId) override;
    int RemoveColDescs() override;
    int LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target = nullptr, PreRowHook pre = nullptr,
                   PostRowHook post = nullptr) override;

    // The object of the first selected row; none for a row without an
    // object id or one the model does not have. A new reference.
    QELLOBObj* GetSelectedObj() const;
    // Shares the client width among the columns by their data types; not
    // while kept widths exist or without a result.
    void AutoSizeColumns();
    // -1: the last clicked column; a negative column sorts by the sort keys.
    virtual bool ResortByColumn(int column);
    int GetLastClickedColumn() const { return m_lastClicked; }
    int GetSpecialColumn(Special s) const { return m_special[s]; }
    const std::vector<int>& GetTextWidths() const { return m_textWidths; }

    // Texts of codes, from the meta database's enumerations and the model.
    virtual void GetAlertStateText(unsigned long code, QELString& text) const;
    virtual void GetStateText(unsigned long state, QELString& text) const;
    virtual void GetPriorityText(unsigned long code, QELString& text) const;
    virtual unsigned long CvtAlertStateStringToVField(const QELString& text, QELVField& field) const;
    // "Green" 1, "Yellow" 2, "Red" 3, any other text 0 (any case).
    static int AlertStateRank(const QELString& text);
    // The weight of a column of a native type in AutoSizeColumns.
    static int WeightOfNativeType(int nativeType, int textWidth, int declaredSize);

    // The text a cell shows, at a display position.
    QELString DisplayText(int position, int column) const override;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;
    void OnColumnClick(int column) override;
    bool DrawsCellsFromResult(int column) const override { return ResultColumnOf(column) >= 0; }

    int StoreWorkspace(IStorage* storage) override;
    int RestoreWorkspace(IStorage* storage) override;
    using CQELMethodListCtrl::RestoreWorkspace;
    const std::vector<int>& GetKeptWidths() const { return m_keptWidths; }
    const std::vector<int>& GetKeptOrder() const { return m_keptOrder; }

protected:
    void setMethodResult(QELMethodParam* table) override;
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
    int resultSetColumnOf(const ColDesc& d) const override;

private:
    // The cell of a list column at a display position (null: none).
    const tagQELVARIANT* Cell(int position, int column) const;
    QELString CellText(int position, int column) const;
    int ResultColumnOf(int column) const;
    int SpecialOf(int column) const;

    int m_special[kSpecialCount];
    int m_lastClicked = -1;
    unsigned m_pendingKeyCount = 0;
    QELString m_pendingKeyColumns, m_pendingKeyResultColumns, m_pendingKeyDirections;
    std::vector<int> m_keptOrder;
    std::vector<int> m_keptWidths;
    std::vector<int> m_textWidths;
    // Per list column, the result column it shows (-1: by attribute name).
    std::vector<int> m_resultColumns;
};
