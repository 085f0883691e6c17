#pragma once
// The list of the scheduled checks view. Enumeration columns show the
// text of their value; the "Description" column the check as a rule
// sentence; the alert-state columns a colour block, nothing for none (0). A
// row whose next evaluation lies within 450 seconds of now, either way and
// both ends included, is painted grey. The evaluation time is the server's
// naive time, and so is "now": the local wall-clock time read field by
// field, compared on the calendar alone.
#include <functional>

#include "CQELVMethodListCtrl.h"
#include "QELSystemTime.h"

class CSchedChecksListCtrl : public CQELVMethodListCtrl {
public:
    enum Column {
        kName = 0, kThresholdType = 1, kComparison = 2, kEvaluationTime = 3, kFailAlertState = 4,
        kFailPriority = 5, kLastStatus = 6, kLastTime = 7, kDescription = 8, kPassAlertState = 9,
        kPassPriority = 10, kObjType = 11
    };
    static constexpr COLORREF kDueBackground = RGB(192, 192, 192);
    static constexpr long kDueSeconds = 450;
    using Clock = std::function<QELSystemTime()>;

    CSchedChecksListCtrl();
    ~CSchedChecksListCtrl() override;

    // The clock of "now" (tests drive it); null: the local wall clock.
    static void SetClock(Clock clock);
    static QELSystemTime Now();
    // Whether a next evaluation is due within the highlight's window of now.
    static bool IsDueSoon(const QELSystemTime& next, const QELSystemTime& now);
    // The text of an enumeration's value ("" for a value it lacks).
    static QELString EnumText(const char* enumeration, long value);
    static QELString BuildRuleSentence(const QELString& name, long comparison, long thresholdType, long failAlert,
                                       long failPriority, long passAlert, long passPriority);

    void FormatCheckEnum(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatRuleSentence(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);

    void OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected, RowStyle& style) override;
    void OnItemPostPaint(QPainter& dc, const QRect& rect, unsigned item, const RowStyle& style) override;
    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;
};
