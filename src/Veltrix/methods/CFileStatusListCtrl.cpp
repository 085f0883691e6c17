/*
 * Adds sorting by priority and an icon to the marked list. Sorting the priority column goes
 * through PriorityRank, so that the order follows the rank and not the spelling; drawing puts the
 * icon before the text in column 1. Everything else goes to the base class.
 */
#include "CFileStatusListCtrl.h"

#include <strings.h>

#include <QPainter>

#include "CFileStatusView.h"
#include "CVeltrixApp.h"
#include "QELListCtrlSortData.h"
#include "StatusViewIds.h"

CFileStatusListCtrl::~CFileStatusListCtrl() = default;

int CFileStatusListCtrl::PriorityRank(const QELString& text)
{
    static const char* const kRanks[] = {"Critical", "High", "Medium", "Low", "Ignore", "InheritFromEvent"};
    for (int i = 0; i < 6; ++i)
        if (strcasecmp(text.c_str(), kRanks[i]) == 0) return i + 1;
    return 9999;
}

int CFileStatusListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    if (!data || data->col() != CFileStatusView::kPriorityColumn)
        return CMarkedStatusListCtrl::OnSortCompare(a, b, key);
    // A missing value sorts after any value.
    if (!a || !b) return (a ? 0 : 1) - (b ? 0 : 1);
    QELVariant va, vb;
    va.fromXmitToTarget(static_cast<const tagQELVARIANT*>(a));
    vb.fromXmitToTarget(static_cast<const tagQELVARIANT*>(b));
    // A null value counts as an empty text and so ranks 9999.
    const int ra = PriorityRank(va.isNull() ? QELString() : va.asString());
    const int rb = PriorityRank(vb.isNull() ? QELString() : vb.asString());
    // Critical against Low gives 4 - 1 = 3, positive as for a missing first value, so Critical
    // comes after Low in this comparison.
    return rb - ra;
}

void CFileStatusListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                              const QELAttributeContainer* container)
{
    if (!container || column != 1) {
        CMarkedStatusListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const QSize icon =
        CVeltrixApp::DrawResourceStripImage(dc, IDB_FILE_SMALL, rect.topLeft(), 0, 1, RGB(255, 0, 255));
    QRect rest = rect;
    // Just the left edge moves: a 16 pixel icon leaves the text 17 pixels less.
    rest.setLeft(rect.left() + icon.width() + 1);
    CMarkedStatusListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}
