// The parts of the state status forms that every area's state lists share
// (the refresh group, the aggregates and the list), the pictures of their
// rows (class badges, the ownership mark) and the texts of the base.
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>

#include "CListCtrl.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "ResourceIds.h"
#include "StateListIds.h"
#include "StringTable.h"

namespace {

const StringTable::Entries s_strings{
    {IDS_CANNOT_OPEN_DATASETS, "Cannot create the Dataset Status view for %s: %s."},
    {IDS_METHOD_NOT_DEFINED, "Error: the method '%1' is not defined.  Please contact your System Administrator."},
};

constexpr QRgb kKey = qRgb(255, 0, 255);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

// A letter badge for a class icon.
QImage Badge(const QColor& colour, const char* letters)
{
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, letters);
    return image;
}

// A hand holding a card: an operator owns the object.
QImage Ownership()
{
    QImage image = Canvas(24, 16);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 220, 120));
    p.drawRect(QRect(3, 2, 12, 11));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRect(14, 5, 8, 8));
    return image;
}

const ImageResources::Entries s_images{{IDB_OWNERSHIP_MARK, &Ownership},
                                       {IDB_CLASS_CICS, [] { return Badge(QColor(0, 110, 160), "CI"); }},
                                       {IDB_CLASS_DB2, [] { return Badge(QColor(0, 140, 70), "DB"); }},
                                       {IDB_CLASS_BATC, [] { return Badge(QColor(150, 80, 0), "BA"); }}};

}  // namespace

void BuildRefreshGroup(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Refresh Inf&ormation");
    t.BeginRow();
    t.Static(IDC_STATIC, "Every");
    t.Edit(IDC_REFRESH_INTERVAL)->setFixedWidth(40);
    t.Spin(IDC_REFRESH_SPIN, IDC_REFRESH_INTERVAL);
    t.Static(IDC_STATIC, "minutes");
    t.End();
    t.Static(IDC_STATIC, "Last View Refresh:");
    t.Edit(IDC_LAST_REFRESH, WS_TABSTOP | ES_READONLY);
    t.Button(ID_REFRESH, "&Refresh");
    t.Stretch();
    t.End();
}

void BuildStateFormEnd(DialogTemplate& t, int aggregatesWidth)
{
    t.BeginColumn();
    t.Static(IDC_STATIC, "Aggregates:");
    t.ListView(IDC_AGGREGATES, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT)->setFixedSize(aggregatesWidth, 110);
    t.Stretch();
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    t.Frame(IDC_STATE_LIST, QSize(500, 200));
    t.End();
}

bool StateListResourcesLinked() { return ImageResources::Contains(IDB_OWNERSHIP_MARK); }
