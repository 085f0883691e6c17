#pragma once
// The list of the scheduled rule checks view. Enumeration columns show the
// text of their value (nothing for a value the enumeration lacks); the
// yes-or-no columns a mark of the strip (set or not, and the same on a
// selected row) without text; the alert-state columns a colour block
// before their text. Sorting takes the cells' own values: times by time,
// texts by text.
#include "CQELVMethodListCtrl.h"
#include "MarkImages.h"

class CSchedRuleChecksListCtrl : public CQELVMethodListCtrl {
public:
    enum Column {
        kEnabled = 0, kElapsed = 1, kThresholdType = 2, kNextRun = 3, kLastRun = 4, kLastStatus = 5,
        kPassAlertState = 6, kPassPriority = 7, kPassAction = 8, kFailAlertState = 9, kFailPriority = 10,
        kFailAction = 11, kModified = 13
    };
    CSchedRuleChecksListCtrl();
    ~CSchedRuleChecksListCtrl() override;

    // The enumeration of a column; null for a column without one.
    static const char* EnumerationOfColumn(int col);
    // The strip image a yes-or-no cell shows.
    static int MarkImage(long value, bool selected) { return MarkImages::Index(value != 0, selected); }

    void FormatRuleCheckEnum(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
};
