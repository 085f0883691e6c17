/*
 * Draws and sorts the rows of an event history list. Status, alert state and ownership get a
 * graphic first, and then the base class draws the cell in the rectangle that is left. Sorting
 * differs from the base class for one result column only.
 */
#include "CEventHistoryListCtrl.h"

#include <QPainter>

#include "CVeltrixApp.h"
#include "MethodResultRowSorter.h"
#include "QELAbstractApp.h"
#include "QELLightweightLOBObj.h"
#include "StateListIds.h"

CEventHistoryListCtrl::CEventHistoryListCtrl()
{
    // The maker runs for a row's fields and returns a new object, so two events of one object do
    // not share field values.
    SetListRowObjectMaker([](QELVFieldV& fields) -> QELAttributeContainer* { return new QELLightweightLOBObj(fields); });
}

int CEventHistoryListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    // The test uses the column number in the result set, not the position of the column on screen.
    if (key.resultSetCol == static_cast<unsigned long>(kEventStateResultColumn))
        return MethodResultRowSorter::StateTypeIDSort(a, b, key);
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}

void CEventHistoryListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                const QELAttributeContainer* container)
{
    if (!container) {
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    QRect rest = rect;
    auto field = [&](const char* name) -> const QELVField* {
        return g_theQELAbstractApp ? container->findAttribute(g_theQELAbstractApp->stringToId(name)) : nullptr;
    };
    // A missing, null or unconvertible field counts as 0, so one bad value cannot stop the
    // painting. Such a status is drawn as not cleared, and such an ownership value gets no mark.
    auto number = [](const QELVField* f) {
        try {
            return f && !f->value().isNull() ? f->value().asLong() : 0;
        } catch (...) {
            return 0;
        }
    };
    switch (static_cast<int>(column)) {
    case kStatusColumn: {
        const bool cleared = number(field("eventStatus")) == 1;
        DrawDot(dc, rest, cleared ? RGB(192, 192, 192) : RGB(0, 0, 0), cleared ? RGB(255, 255, 255) : RGB(0, 0, 0),
                0.5f);
        break;
    }
    case kAlertColumn:
        // A row without an alert state gets no coloured block.
        if (const QELVField* alert = field("alertStateID"); alert && !alert->value().isNull())
            DrawSubItem_AlertStateColor(dc, rest, *alert);
        break;
    case kOwnedColumn:
        dc.fillRect(rest, dc.background());
        if (number(field("owned")) != 0) {
            const QSize size =
                CVeltrixApp::DrawResourceStripImage(dc, IDB_OWNERSHIP_MARK, rest.topLeft(), 0, 1, RGB(255, 0, 255));
            // Moves the left edge past the mark and one pixel of space: with left at 10 and a mark
            // 16 wide, the text area starts at 27.
            rest.setLeft(rest.left() + size.width() + 1);
        }
        break;
    default: break;
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}
