#pragma once
// An owner-drawn report list of alert items (messages, exceptions, child
// events): each row carries an alert state and a priority. Column 0 shows
// the alert state as a colour swatch and its text, column 1 the priority's
// text; the other columns are drawn as the report list draws them. The rows
// of one (alert state, priority) pair can be highlighted (the button-face
// colour behind every column of the row); (0, 0) highlights nothing.
//
// Texts: alert state 0 reads "Info" when the row has a priority and
// "Unknown" when it has none; another state reads the "Desc" of its state
// object ("GENC/STCR-1/ALRS-<n>"), "Unknown" when there is no such object.
// The priority reads the "Priority" of its object ("GENC/STCR-1/PRI6-<n>"),
// "Unknown" for 0 or no object.
#include <QBrush>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "CQELListCtrl.h"
#include "UiDefs.h"

class CExcpMsgListCtrl : public CQELListCtrl {
public:
    using Pair = std::pair<uint32_t, uint32_t>;  // (alert state, priority)

    CExcpMsgListCtrl();
    ~CExcpMsgListCtrl() override;

    int AddRow(const QELAttributeContainer& container, int row, ListCtrlRow* tableRow, int atTop) override;
    void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                             const QELAttributeContainer* container) override;

    // The row's (alert state, priority) as it was added; false for a row never added.
    bool RowPair(const QELAttributeContainer* container, Pair& pair) const;
    const Pair& Highlighted() const { return m_highlight; }
    bool IsHighlighted(const QELAttributeContainer* container) const;

    // A number attribute of a row: its value, or the object number of the
    // object a link attribute names; 0 when the row has no such attribute.
    static uint32_t NumberOf(const QELAttributeContainer& row, uint32_t attrId);
    static QELString AlertStateText(uint32_t state, uint32_t priority);
    // The detail dialogs' text of an alert state: without a state "Info"
    // is shown for the lowest priority (5) alone, "Unknown" for any other;
    // a state is shown as in the list.
    static QELString DetailAlertStateText(uint32_t state, uint32_t priority);
    static COLORREF AlertStateColor(uint32_t state, uint32_t priority);
    static QELString PriorityText(uint32_t priority);
    // The "Desc" (state) or "Priority" (priority) of the vocabulary object
    // the link text names; "Unknown" when there is none.
    static QELString VocabularyText(const char* pathFormat, uint32_t number, const char* attr);
    // Width / height of the screen; 1 when either is not known (0).
    static double ScreenRatio(int width, int height);

protected:
    // Sets the row's background (the highlight when the row has it) and
    // answers the background to restore.
    QBrush UseRowBackground(QPainter& dc, const QELAttributeContainer* container) const;
    void SetHighlighted(const Pair& pair) { m_highlight = pair; }
    // Fills the cell with the background and draws the swatch; the rect
    // then starts right of the swatch.
    void DrawSwatch(QPainter& dc, QRect& rect, COLORREF color);

private:
    std::unordered_map<const QELAttributeContainer*, Pair> m_rows;
    Pair m_highlight{0, 0};
};
