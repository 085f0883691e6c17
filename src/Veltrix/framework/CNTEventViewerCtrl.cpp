/*
 * Shows the first column of an event list as pictures. The cell's text is read as a number,
 * EventTypeBitmap turns it into a picture id, and the picture registered under that id is drawn
 * with its key colour left out. The pictures are painted by code in this file; a cell without one
 * goes to the base list.
 */
#include "CNTEventViewerCtrl.h"

#include <QPainter>
#include <QPolygon>
#include <cstdlib>

#include "CVeltrixApp.h"
#include "ImageResources.h"

namespace {

// The event-type pictures: 16 x 16 on the key colour, drawn without
// antialiasing so that no pink fringe stays where the key is cut out.
QImage EventPicture(UINT id)
{
    QImage image(16, 16, QImage::Format_RGB32);
    // The fill has to be the colour that kTransparentKey names, or a coloured square would show
    // around each picture.
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor outline(20, 20, 20);
    p.setPen(outline);
    switch (id) {
    case CNTEventViewerCtrl::IDB_EVENT_ERROR:  // a red disc with a white cross
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(1, 1, 13, 13);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(5, 5, 10, 10);
        p.drawLine(10, 5, 5, 10);
        break;
    case CNTEventViewerCtrl::IDB_EVENT_WARNING:  // a yellow triangle with a mark
        p.setBrush(QColor(250, 205, 20));
        p.drawPolygon(QPolygon({QPoint(7, 1), QPoint(14, 14), QPoint(1, 14)}));
        // With a pen, drawRect would cover one pixel more each way. Without one the bar fills rows
        // 5 to 9 and the dot row 11.
        p.setPen(Qt::NoPen);
        p.setBrush(outline);
        p.drawRect(7, 5, 1, 5);
        p.drawRect(7, 11, 1, 1);
        break;
    case CNTEventViewerCtrl::IDB_EVENT_INFORMATION:  // a blue disc with an "i"
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(1, 1, 13, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(7, 4, 2, 2);
        p.drawRect(7, 7, 2, 5);
        break;
    case CNTEventViewerCtrl::IDB_EVENT_AUDIT_SUCCESS:  // a gold key
        p.setBrush(QColor(220, 180, 40));
        p.drawEllipse(1, 4, 7, 7);
        p.drawRect(8, 7, 6, 2);
        p.drawRect(12, 9, 2, 2);
        break;
    default:  // audit failure: a grey padlock
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(3, 7, 10, 8);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 draws the upper half of the
        // ellipse, the shackle above the body.
        p.drawArc(5, 2, 6, 8, 0, 180 * 16);
        break;
    }
    return image;
}

// Each id is paired with a function that paints its picture when called. A new event type needs an
// entry here, a case in EventPicture and one in EventTypeBitmap.
const ImageResources::Entries s_eventPictures{
    {CNTEventViewerCtrl::IDB_EVENT_INFORMATION, [] { return EventPicture(CNTEventViewerCtrl::IDB_EVENT_INFORMATION); }},
    {CNTEventViewerCtrl::IDB_EVENT_WARNING, [] { return EventPicture(CNTEventViewerCtrl::IDB_EVENT_WARNING); }},
    {CNTEventViewerCtrl::IDB_EVENT_ERROR, [] { return EventPicture(CNTEventViewerCtrl::IDB_EVENT_ERROR); }},
    {CNTEventViewerCtrl::IDB_EVENT_AUDIT_SUCCESS, [] { return EventPicture(CNTEventViewerCtrl::IDB_EVENT_AUDIT_SUCCESS); }},
    {CNTEventViewerCtrl::IDB_EVENT_AUDIT_FAILURE, [] { return EventPicture(CNTEventViewerCtrl::IDB_EVENT_AUDIT_FAILURE); }},
};

}  // namespace

CNTEventViewerCtrl::CNTEventViewerCtrl() = default;

CNTEventViewerCtrl::~CNTEventViewerCtrl() = default;

// Matches whole values, not bits: 4 gives the information picture, while 3 gives 0 and so stays
// text.
UINT CNTEventViewerCtrl::EventTypeBitmap(long eventType)
{
    switch (eventType) {
    case 1: return IDB_EVENT_ERROR;
    case 2: return IDB_EVENT_WARNING;
    case 4: return IDB_EVENT_INFORMATION;
    case 8: return IDB_EVENT_AUDIT_SUCCESS;
    case 16: return IDB_EVENT_AUDIT_FAILURE;
    default: return 0;
    }
}

void CNTEventViewerCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                             const QELAttributeContainer* container)
{
    if (column == 0) {
        // strtol gives 0 for empty text or text that does not start with a number, so such a cell
        // is drawn as text by the base list.
        const long eventType = std::strtol(GetItemText(item, 0).c_str(), nullptr, 10);
        if (const UINT bitmap = EventTypeBitmap(eventType)) {
            // The picture does not cover its key-coloured parts, so the cell is cleared first. The
            // return keeps the base list from drawing the number over it.
            dc.fillRect(rect, dc.background());
            CVeltrixApp::DrawResourceStripImage(dc, bitmap, rect.topLeft(), 0, 1, kTransparentKey);
            return;
        }
    }
    CQELListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
}

int CNTEventViewerCtrl::MeasureItem() const
{
    const int height = CQELListCtrl::MeasureItem();
    // A height of 16 becomes 19, while 17 and 18 stay as they are.
    return height < kMinRowHeight ? kRaisedRowHeight : height;
}
