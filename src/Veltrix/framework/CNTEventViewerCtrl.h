#pragma once
// The report list of event-log entries: the first column holds the entry's
// event type as a number (1 error, 2 warning, 4 information, 8 audit
// success, 16 audit failure) and shows it as a 16 x 16 picture; any other
// number, and every other column, is drawn as text by the report list.
// Rows are at least 17 pixels high so that the pictures fit. The columns
// are the using page's.
#include "CQELListCtrl.h"

class CNTEventViewerCtrl : public CQELListCtrl {
public:
    // The pictures of the event types.
    enum : UINT {
        IDB_EVENT_INFORMATION = 317,
        IDB_EVENT_WARNING = 318,
        IDB_EVENT_ERROR = 319,
        IDB_EVENT_AUDIT_SUCCESS = 320,
        IDB_EVENT_AUDIT_FAILURE = 321,
    };
    // Rows below this height get kRaisedRowHeight.
    static constexpr int kMinRowHeight = 17;
    static constexpr int kRaisedRowHeight = 19;

    CNTEventViewerCtrl();
    ~CNTEventViewerCtrl() override;

    // The picture of an event type, 0 for none.
    static UINT EventTypeBitmap(long eventType);

    void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                             const QELAttributeContainer* container) override;
    int MeasureItem() const override;
};
