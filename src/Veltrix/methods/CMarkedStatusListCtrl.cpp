#include "CMarkedStatusListCtrl.h"

#include <QPainter>

#include "CVeltrixApp.h"
#include "StatusRowMarks.h"
#include "StatusViewIds.h"

CMarkedStatusListCtrl::~CMarkedStatusListCtrl() = default;

void CMarkedStatusListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                const QELAttributeContainer* container)
{
    if (!container || column != StatusRowMarks::kMarkColumn || !m_marks) {
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const bool selected = GetItemState(static_cast<int>(item), LVIS_SELECTED) & LVIS_SELECTED;
    const int image = (m_marks->IsRowMarked(static_cast<int>(item)) ? 0 : 1) + (selected ? 2 : 0);
    CVeltrixApp::DrawResourceStripImage(dc, IDB_MARK_STRIP, rect.topLeft(), image, 4, RGB(255, 0, 255));
}
