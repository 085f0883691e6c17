// The forms, context menus, texts and pictures of the status views over
// objects with states: datasets, catalogues, logical volumes and dataset
// dependants.
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>

#include "CListCtrl.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"

namespace {

}  // namespace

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

namespace {

// The search panel (what the view has of it), the refresh group, the list
// and the aggregates.
void BuildStateForm(DialogTemplate& t, bool pattern, bool states)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    if (pattern || states) {
        t.BeginGroup(IDC_STATIC, "Search criteria");
        t.BeginForm();
        if (pattern) {
            t.Static(IDC_STATIC, "Name &Pattern:");
            t.Edit(IDC_NAME_PATTERN)->setMinimumWidth(180);
        }
        if (states) {
            t.Static(IDC_STATIC, "&Desired State:");
            t.Combo(IDC_DESIRED_STATE)->setMinimumWidth(180);
            t.Static(IDC_STATIC, "&Current State:");
            t.Combo(IDC_CURRENT_STATE)->setMinimumWidth(180);
            t.Static(IDC_STATIC, "&Alert State:");
            t.Combo(IDC_ALERT_STATE)->setMinimumWidth(180);
        }
        t.End();
        t.End();
    }
    BuildStateFormEnd(t, 200);
}
const DialogTemplate::Registrar s_forms[] = {
    {IDD_DATASET_STATUS, [](DialogTemplate& t) { BuildStateForm(t, true, true); }},
    {IDD_LOGICAL_VOLUME_STATUS, [](DialogTemplate& t) { BuildStateForm(t, false, true); }},
    {IDD_CATALOGUE_STATUS, [](DialogTemplate& t) { BuildStateForm(t, true, false); }},
    {IDD_DATASET_DEPENDENCIES, [](DialogTemplate& t) { BuildStateForm(t, false, false); }},
};

const MenuEntry kDatasetRow[] = {{MenuEntry::Popup, 0, "Row"},
                                 {MenuEntry::Popup, 0, "&View"},
                                 {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Popup, 0, "&Insert"},
                                 {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::End, 0, nullptr}};
// The rows of catalogues and volumes also open the datasets of the row.
const MenuEntry kHolderRow[] = {{MenuEntry::Popup, 0, "Row"},
                                {MenuEntry::Popup, 0, "&View"},
                                {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                                {MenuEntry::Item, ID_VIEW_DATASET_STATUS, "&Dataset Status..."},
                                {MenuEntry::EndPopup, 0, nullptr},
                                {MenuEntry::Separator, 0, nullptr},
                                {MenuEntry::Popup, 0, "&Insert"},
                                {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                                {MenuEntry::EndPopup, 0, nullptr},
                                {MenuEntry::Separator, 0, nullptr},
                                {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                                {MenuEntry::EndPopup, 0, nullptr},
                                {MenuEntry::End, 0, nullptr}};

const MenuEntry kBackground[] = {{MenuEntry::Popup, 0, "List"},
                                 {MenuEntry::Popup, 0, "&View"},
                                 {MenuEntry::Item, ID_VIEW_LARGEICON, "Lar&ge Icons"},
                                 {MenuEntry::Item, ID_VIEW_SMALLICON, "S&mall Icons"},
                                 {MenuEntry::Item, ID_VIEW_LIST, "&List"},
                                 {MenuEntry::Item, ID_VIEW_DETAILS, "&Details"},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Item, ID_REFRESH, "&Refresh\tF5"},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Item, ID_FONTS, "&Font..."},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::End, 0, nullptr}};

const MenuTables::Registrar s_menus[] = {{IDR_DATASET_ROW, kDatasetRow},
                                         {IDR_LOGICAL_VOLUME_ROW, kHolderRow},
                                         {IDR_CATALOGUE_ROW, kHolderRow},
                                         {IDR_STATE_BACKGROUND, kBackground}};

const StringTable::Entries s_strings{
    {IDS_CANNOT_OPEN_DATASETS, "Cannot create the Dataset Status view for %s: %s."},
};

constexpr QRgb kKey = qRgb(255, 0, 255);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

// A disk stack: the dataset picture.
QImage Dataset(int size)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    const qreal s = size / 16.0;
    p.setPen(QPen(QColor(40, 40, 80), std::max(1.0, s / 2)));
    for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? QColor(120, 160, 220) : QColor(80, 120, 190));
        p.drawEllipse(QRectF(2 * s, (2 + 4 * i) * s, 12 * s, 5 * s));
    }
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

const ImageResources::Entries s_images{{IDB_DATASET_SMALL, [] { return Dataset(16); }},
                                       {IDB_DATASET_LARGE, [] { return Dataset(45); }},
                                       {IDB_OWNERSHIP_MARK, &Ownership},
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

bool StateStatusResourcesLinked() { return DialogTemplate::Exists(IDD_DATASET_STATUS); }
