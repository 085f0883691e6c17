// The file status view's form, context menus, texts and pictures.
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include "DialogTemplate.h"
#include "ImageResources.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"

namespace {

// Builds the form as nested boxes, where End closes the box opened last. The calls must balance,
// and a new control belongs before the End of its own box, or it lands in the enclosing one.
void BuildFileStatusForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "File Display Criteria");
    t.BeginRow();
    t.BeginColumn();
    t.Static(IDC_STATIC, "&Status");
    t.Combo(IDC_FILE_STATUS_COMBO)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "# Items");
    t.Edit(IDC_FILE_ITEM_COUNT, WS_TABSTOP | ES_READONLY)->setFixedWidth(60);
    t.Stretch();
    // Closes the status column, so the two check box groups stand beside it in the same row.
    t.End();
    t.BeginGroup(IDC_STATIC, "Priority");
    t.Check(IDC_SHOW_CRITICAL, "Cri&tical");
    t.Check(IDC_SHOW_HIGH, "Hi&gh");
    t.Check(IDC_SHOW_MEDIUM, "Mediu&m");
    t.Check(IDC_SHOW_LOW, "Low");
    t.Check(IDC_SHOW_IGNORE, "Ig&nore");
    t.End();
    t.BeginGroup(IDC_STATIC, "Registration Status");
    t.Check(IDC_SHOW_REGISTERED, "Registere&d");
    t.Check(IDC_SHOW_UNREGISTERED, "&Unregistered");
    t.Stretch();
    t.End();
    // This End closes the inner row and the next one the criteria group, which puts the refresh
    // group beside the criteria in the outer row.
    t.End();
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    // Added once the outer row is closed, so the list lies below the criteria in the outer column.
    t.Frame(IDC_FILE_LIST, QSize(500, 200));
    t.End();
}
// Ties the form's id to its builder; the function is passed by address and not called on this
// line.
const DialogTemplate::Registrar s_form(IDD_FILE_STATUS, &BuildFileStatusForm);

// Popup and EndPopup pair up like brackets, and End finishes the table. The outer popup encloses
// the whole menu, with View, Insert and Set Priority nested in it, so a new item has to go before
// the EndPopup of its own level.
const MenuEntry kRowMenu[] = {
    {MenuEntry::Popup, 0, "File"},
    {MenuEntry::Popup, 0, "&View"},
    {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Popup, 0, "&Insert"},
    {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_INSERT_FILE, "&File..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Item, ID_OBJ_DELETE, "&Delete...\tDel"},
    {MenuEntry::Item, ID_OBJ_RENAME, "&Rename..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_TOGGLE_MARK, "&Toggle Mark"},
    {MenuEntry::Item, ID_TOGGLE_REGISTRATION, "&Toggle Registration..."},
    {MenuEntry::Popup, 0, "&Set Priority"},
    {MenuEntry::Item, ID_PRIORITY_PLACEHOLDER, "Priorities are listed here..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr}};

// Mark and registration each have two commands that name the outcome, where kRowMenu has one
// toggle for each. Notes, delete, rename and properties are not offered here.
const MenuEntry kMultiMenu[] = {
    {MenuEntry::Popup, 0, "Files"},
    {MenuEntry::Item, ID_MARK, "&Mark"},
    {MenuEntry::Item, ID_UNMARK, "&Unmark"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_REGISTER, "&Register..."},
    {MenuEntry::Item, ID_UNREGISTER, "Unre&gister..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Popup, 0, "&Set Priority"},
    {MenuEntry::Item, ID_PRIORITY_PLACEHOLDER, "Priorities are listed here..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr}};

// ID_INSERT_FILE also stands in kRowMenu, so both menus send the same command for it.
const MenuEntry kBackgroundMenu[] = {
    {MenuEntry::Popup, 0, "List"},
    {MenuEntry::Popup, 0, "&View"},
    {MenuEntry::Item, ID_VIEW_LARGEICON, "Lar&ge Icons"},
    {MenuEntry::Item, ID_VIEW_SMALLICON, "S&mall Icons"},
    {MenuEntry::Item, ID_VIEW_LIST, "&List"},
    {MenuEntry::Item, ID_VIEW_DETAILS, "&Details"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Popup, 0, "&Insert"},
    {MenuEntry::Item, ID_INSERT_FILE, "&File..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_REFRESH, "&Refresh\tF5"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_FONTS, "&Font..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr}};

// The tables must be defined above this point, and namespace scope keeps them alive for as long as
// the program runs.
const MenuTables::Registrar s_menus[] = {{IDR_FILE_STATUS_ROW, kRowMenu},
                                         {IDR_FILE_STATUS_MULTI, kMultiMenu},
                                         {IDR_FILE_STATUS_BACKGROUND, kBackgroundMenu}};

// The %1 marks where the status type goes when the message is formatted, so a new wording has to
// keep it.
const StringTable::Entries s_strings{
    {IDS_CONFIRM_REGISTER, "Are you sure that you want to Register this object(s) for monitoring by Quillon?"},
    {IDS_CONFIRM_UNREGISTER, "Are you sure that you want to Unregister this object(s) for monitoring by Quillon?"},
    {IDS_CONFIRM_TOGGLE_REGISTRATION,
     "Are you sure that you want to Toggle the registration mode (Register/Unregister) for this object(s) for "
     "monitoring by Quillon?"},
    {IDS_UNKNOWN_STATUS_TYPE,
     "The status type \"%1\" kept for this view is not defined any more.  The view lists the files of every status."},
    {IDS_WRITE_REFUSED, "The change was refused for one or more of the selected objects; they keep their values."},
};

// The RGB32 images carry no alpha, so FileIcon marks the area around the sheet with this colour.
constexpr QRgb kKey = qRgb(255, 0, 255);

// A file: a sheet with a folded corner and lines of text.
QImage FileIcon(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    // The points below are on a 16 by 16 grid: s is 1 for size 16 and 2.8125 for size 45, which
    // moves the right edge from 13 to about 36.6.
    const qreal s = size / 16.0;
    QPolygonF sheet({QPointF(3 * s, 1 * s), QPointF(10 * s, 1 * s), QPointF(13 * s, 4 * s), QPointF(13 * s, 15 * s),
                     QPointF(3 * s, 15 * s)});
    // Keeps the outline at least one pixel wide: s / 2 is 0.5 at size 16, so 1.0 is used, and
    // about 1.4 at size 45.
    p.setPen(QPen(QColor(64, 64, 64), std::max(1.0, s / 2)));
    p.setBrush(QColor(255, 255, 224));
    p.drawPolygon(sheet);
    // This line and the next meet at (10, 4) and close off the cut corner as the fold.
    p.drawLine(QPointF(10 * s, 1 * s), QPointF(10 * s, 4 * s));
    p.drawLine(QPointF(10 * s, 4 * s), QPointF(13 * s, 4 * s));
    p.setPen(QPen(QColor(0, 0, 160), std::max(1.0, s / 2)));
    // The four lines lie at 7, 9, 11 and 13 on the grid, above the sheet's lower edge at 15.
    for (int line = 0; line < 4; ++line) p.drawLine(QPointF(5 * s, (7 + 2 * line) * s), QPointF(11 * s, (7 + 2 * line) * s));
    return image;
}

QImage PrintMark()
{
    // Drawn in whole pixels for this one size, so it does not scale as FileIcon does. The two
    // strokes meet at (5, 9) and form a tick.
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(2, 6, 5, 9);
    p.drawLine(5, 9, 10, 2);
    return image;
}

// Each id is paired with a function taking no arguments, so the lambdas fix the size that FileIcon
// needs.
const ImageResources::Entries s_images{{IDB_FILE_SMALL, [] { return FileIcon(16); }},
                                       {IDB_FILE_LARGE, [] { return FileIcon(45); }},
                                       {IDB_PRINT_MARK, &PrintMark}};

}  // namespace

// The resources register themselves when the program starts; a view that
// uses them calls this so that they are part of the program.
bool FileStatusResourcesLinked() { return DialogTemplate::Exists(IDD_FILE_STATUS); }
