// The forms, context menus, texts and pictures of the batch workload views.
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include "BatchViewIds.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StateListIds.h"
#include "StringTable.h"
#include "SystemTimeConversion.h"

namespace {

// Adds the read-only count row that the cycle, cycle set and job forms share. The fixed 60-pixel
// edit is followed by a stretch, so the spare width goes to the right of the number. JobOptions
// names the same IDC_BATCH_ITEM_COUNT, so a change of id must be made in both places.
void ItemCount(DialogTemplate& t)
{
    t.BeginRow();
    t.Static(IDC_STATIC, "Item Count:");
    t.Edit(IDC_BATCH_ITEM_COUNT, WS_TABSTOP | ES_READONLY)->setFixedWidth(60);
    t.Stretch();
    t.End();
}

// Builds the form by nesting: each Begin call opens a box that the next unmatched End closes, so
// the calls must balance. Here the outer column holds a filter row, the count row and the list
// frame, and the row holds the two state boxes and the refresh group.
void BuildCycleForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Desired State:");
    t.Combo(IDC_DESIRED_STATE)->setMinimumWidth(180);
    t.Static(IDC_STATIC, "&Current State:");
    t.Combo(IDC_CURRENT_STATE)->setMinimumWidth(180);
    t.End();
    BuildRefreshGroup(t);
    // The stretch ends the filter row, so on a wide window the filters stay together at the left.
    t.Stretch();
    t.End();
    ItemCount(t);
    t.Frame(IDC_BATCH_CYCLE_LIST, QSize(500, 160));
    t.End();
}

// Follows the same plan as BuildCycleForm, with a name pattern in place of the two state boxes.
// The pattern field has the id IDC_NAME_PATTERN, which the job form uses as well.
void BuildCycleSetForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "Name &Pattern:");
    t.Edit(IDC_NAME_PATTERN)->setMinimumWidth(180);
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    ItemCount(t);
    t.Frame(IDC_BATCH_CYCLE_SET_LIST, QSize(500, 120));
    t.End();
}

// Sets five parts side by side in the top row: two label-and-field forms, a column for the history
// commands, the refresh group and a stretch. CBatchCycleJobView looks these controls up by id, and
// the boxes added here have no items until its OnInitialUpdate fills the schedule and type boxes.
void BuildJobForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name Pattern:");
    t.Edit(IDC_NAME_PATTERN)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "Sc&hedule Status:");
    t.Combo(IDC_BATCH_SCHEDULE_STATUS)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "&Type:");
    t.Combo(IDC_BATCH_JOB_TYPE)->setMinimumWidth(160);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Desired State:");
    t.Combo(IDC_DESIRED_STATE)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "&Current State:");
    t.Combo(IDC_CURRENT_STATE)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "Tar&get Date:");
    auto* picker = new DateTimePickerWidget;
    picker->SetFormat(LocaleDateFormat());
    // The picker starts without a date. A null date becomes an empty text in TargetDateText, and
    // BuildJobParameters then sends no "targetDate".
    picker->SetNone();
    t.Control(picker, IDC_BATCH_TARGET_DATE, WS_TABSTOP);
    t.End();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "View Schedule &History for:");
    t.BeginColumn();
    // WS_GROUP marks the first button of the radio group, the one DDX_Radio is given. The
    // exchanged value is the button's place in the group: 0 for the selected jobs, 1 for all jobs.
    // OnHistory tests for 0, so the order of these two lines matters.
    t.Radio(IDC_BATCH_HISTORY_SELECTED, "S&elected Job(s)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Radio(IDC_BATCH_HISTORY_ALL, "&All Jobs");
    t.End();
    t.End();
    t.Button(IDC_BATCH_HISTORY_BUTTON, "&History...");
    t.Stretch();
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    ItemCount(t);
    // The frame reserves the place of the list under the id that JobOptions passes as listId; the
    // two must stay the same.
    t.Frame(IDC_BATCH_JOB_LIST, QSize(500, 200));
    t.End();
}

// A pane of the batch job navigator: its list in a group box that names it.
void BuildNavigatorPane(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    // The caption is empty here, but the group box has an id of its own, so the pane can find it
    // and give it a title at run time.
    t.BeginGroup(IDC_NAVIGATOR_GROUP, "");
    t.BeginColumn();
    t.Frame(IDC_NAVIGATOR_LIST, QSize(160, 120));
    t.End();
    t.End();
    t.End();
}

// The registrars are static objects, so they tie each dialog id to its builder while the program
// starts, before a view can ask for a form. The builders themselves are passed as function
// pointers.
const DialogTemplate::Registrar s_forms[] = {{IDD_BATCH_CYCLE, &BuildCycleForm},
                                             {IDD_BATCH_CYCLE_SET, &BuildCycleSetForm},
                                             {IDD_BATCH_JOB, &BuildJobForm},
                                             {IDD_BATCH_JOB_NAVIGATOR, &BuildNavigatorPane}};

// A menu is a flat table read from top to bottom: Popup opens a level, EndPopup closes it and End
// finishes the table. This one opens three popups, "Row", "View" and "Insert", and so has three
// EndPopup entries; a new submenu needs its own.
const MenuEntry kCycleRow[] = {{MenuEntry::Popup, 0, "Row"},
                               {MenuEntry::Popup, 0, "&View"},
                               {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                               {MenuEntry::Item, ID_BATCH_SCHEDULE_HISTORY, "Schedule &History..."},
                               {MenuEntry::EndPopup, 0, nullptr},
                               {MenuEntry::Separator, 0, nullptr},
                               {MenuEntry::Popup, 0, "&Insert"},
                               {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                               {MenuEntry::Item, ID_INSERT_BATCH_CYCLE, "&Batch Cycle..."},
                               {MenuEntry::EndPopup, 0, nullptr},
                               {MenuEntry::Separator, 0, nullptr},
                               {MenuEntry::Item, ID_OBJ_DELETE, "&Delete"},
                               {MenuEntry::Item, ID_OBJ_RENAME, "Rena&me"},
                               {MenuEntry::Separator, 0, nullptr},
                               {MenuEntry::Item, ID_OFFSET_SCHEDULED_TIMES, "&Offset Scheduled Time(s)..."},
                               {MenuEntry::Item, ID_TAKE_OWNERSHIP, "Take Ownership..."},
                               {MenuEntry::Separator, 0, nullptr},
                               {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                               {MenuEntry::EndPopup, 0, nullptr},
                               {MenuEntry::End, 0, nullptr}};
// Differs from the cycle's row menu in what a set lacks: there is no schedule history and no
// offset of scheduled times, and the insert command makes a cycle set.
const MenuEntry kSetRow[] = {{MenuEntry::Popup, 0, "Row"},
                             {MenuEntry::Popup, 0, "&View"},
                             {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::Separator, 0, nullptr},
                             {MenuEntry::Popup, 0, "&Insert"},
                             {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                             {MenuEntry::Item, ID_INSERT_BATCH_CYCLE_SET, "&Batch Cycle Set..."},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::Separator, 0, nullptr},
                             {MenuEntry::Item, ID_OBJ_DELETE, "&Delete"},
                             {MenuEntry::Item, ID_OBJ_RENAME, "Rena&me"},
                             {MenuEntry::Item, ID_TAKE_OWNERSHIP, "Take Ownership..."},
                             {MenuEntry::Separator, 0, nullptr},
                             {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::End, 0, nullptr}};
// The job view changes some of these entries as the menu opens. Its update handler replaces the
// toggle's caption by the conversion that fits the selected job, and notes and ownership are
// disabled for a job that is no key job.
const MenuEntry kJobRow[] = {{MenuEntry::Popup, 0, "Row"},
                             {MenuEntry::Popup, 0, "&View"},
                             {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                             {MenuEntry::Item, ID_BATCH_SCHEDULE_HISTORY, "Schedule &History..."},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::Separator, 0, nullptr},
                             // Each letter once a popup: the jobs' own inserts
                             // and the navigator stand apart from the notes.
                             {MenuEntry::Popup, 0, "&Insert"},
                             {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                             {MenuEntry::Popup, 0, "Batch &Job"},
                             {MenuEntry::Item, ID_INSERT_KEY_BATCH_JOB, "&Key Batch Job..."},
                             {MenuEntry::Item, ID_INSERT_NONKEY_BATCH_JOB, "&Non-Key Batch Job..."},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::Separator, 0, nullptr},
                             {MenuEntry::Item, ID_BATCH_JOB_NAVIGATOR, "Batch Job &Navigator..."},
                             {MenuEntry::Item, ID_TOGGLE_KEY_JOB, "&Toggle Key/Non-key"},
                             {MenuEntry::Item, ID_OFFSET_JOB_SCHEDULED_TIMES, "&Offset Scheduled Time(s)..."},
                             {MenuEntry::Item, ID_TAKE_OWNERSHIP, "Take Ownership..."},
                             {MenuEntry::Separator, 0, nullptr},
                             {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                             {MenuEntry::EndPopup, 0, nullptr},
                             {MenuEntry::End, 0, nullptr}};
// For several selected rows the menu offers the offset alone, the command that CBatchCycleJobView
// runs on the whole selection through SelectedEntryIds.
const MenuEntry kJobMulti[] = {{MenuEntry::Popup, 0, "Rows"},
                               {MenuEntry::Item, ID_OFFSET_JOB_SCHEDULED_TIMES, "&Offset Scheduled Time(s)..."},
                               {MenuEntry::EndPopup, 0, nullptr},
                               {MenuEntry::End, 0, nullptr}};
// The background menus: the list's modes, the insert command where the view has one, refresh and font.
#define BATCH_BACKGROUND(name, ...)                                                    \
    const MenuEntry name[] = {{MenuEntry::Popup, 0, "List"},                            \
                              {MenuEntry::Popup, 0, "&View"},                           \
                              {MenuEntry::Item, ID_VIEW_LARGEICON, "Lar&ge Icons"},     \
                              {MenuEntry::Item, ID_VIEW_SMALLICON, "S&mall Icons"},     \
                              {MenuEntry::Item, ID_VIEW_LIST, "&List"},                 \
                              {MenuEntry::Item, ID_VIEW_DETAILS, "&Details"},           \
                              {MenuEntry::EndPopup, 0, nullptr},                        \
                              {MenuEntry::Separator, 0, nullptr},                       \
                              __VA_ARGS__,                                              \
                              {MenuEntry::Item, ID_REFRESH, "&Refresh\tF5"},            \
                              {MenuEntry::Separator, 0, nullptr},                       \
                              {MenuEntry::Item, ID_FONTS, "&Font..."},                  \
                              {MenuEntry::EndPopup, 0, nullptr},                        \
                              {MenuEntry::End, 0, nullptr}}
// The entry passed in has commas inside its braces, which the preprocessor takes as separators
// between arguments. The macro therefore accepts a variable number of them, and __VA_ARGS__ puts
// them back with the commas in place.
BATCH_BACKGROUND(kCycleBackground, {MenuEntry::Item, ID_INSERT_BATCH_CYCLE, "&Batch Cycle..."});
BATCH_BACKGROUND(kSetBackground, {MenuEntry::Item, ID_INSERT_BATCH_CYCLE_SET, "&Batch Cycle Set..."});
// Four entries go in here, a complete popup with its EndPopup. Without that closing entry, refresh
// and font would fall into the "Insert" submenu.
BATCH_BACKGROUND(kJobBackground, {MenuEntry::Popup, 0, "&Insert"},
                 {MenuEntry::Item, ID_INSERT_KEY_BATCH_JOB, "&Key Batch Job..."},
                 {MenuEntry::Item, ID_INSERT_NONKEY_BATCH_JOB, "&Non-Key Batch Job..."},
                 {MenuEntry::EndPopup, 0, nullptr});
#undef BATCH_BACKGROUND

// Ties the menu ids to the tables above. CBatchCycleJobView hands its row, background and
// multiple-selection ids to its base class, so all three job menus have to be listed.
const MenuTables::Registrar s_menus[] = {{IDR_BATCH_CYCLE_ROW, kCycleRow},
                                         {IDR_BATCH_CYCLE_BACKGROUND, kCycleBackground},
                                         {IDR_BATCH_CYCLE_SET_ROW, kSetRow},
                                         {IDR_BATCH_CYCLE_SET_BACKGROUND, kSetBackground},
                                         {IDR_BATCH_JOB_ROW, kJobRow},
                                         {IDR_BATCH_JOB_BACKGROUND, kJobBackground},
                                         {IDR_BATCH_JOB_MULTI, kJobMulti}};

// Holds the message formats and captions by id. OnHistory fills the two %s of the job history
// message with the cycle's class description and then its name, in that order. The captions take
// precedence over the defaults in CBatchCycleJobView::InitColumns: offset 10 shows "# Starts" and
// not "Total Runs". Offset 3 is not used, since the job type has an id of its own, and a caption
// that begins with "^^^" would drop its column.
const StringTable::Entries s_strings{
    {IDS_CANNOT_OPEN_CYCLE_HISTORY, "Cannot create the Batch Schedule History view for %s: %s."},
    {IDS_OFFSET_TITLE_CYCLES, "Offset Scheduled Time(s)"},
    {IDS_CANNOT_OPEN_JOB_HISTORY, "Cannot create the Batch Job History view for %s: %s."},
    // the job view's column captions
    {IDS_JOB_COLUMN_ORDER, "Order"},
    {IDS_JOB_COLUMN_ORDER + 1, "AlertState"},
    {IDS_JOB_COLUMN_ORDER + 2, "Ownership"},
    {IDS_JOB_COLUMN_JOB_TYPE, "Job Type"},
    {IDS_JOB_COLUMN_ORDER + 4, "Job"},
    {IDS_JOB_COLUMN_ORDER + 5, "CurrentState"},
    {IDS_JOB_COLUMN_ORDER + 6, "Sched. Start"},
    {IDS_JOB_COLUMN_ORDER + 7, "Est.StartTime"},
    {IDS_JOB_COLUMN_ORDER + 8, "StartTime"},
    {IDS_JOB_COLUMN_ORDER + 9, "StopTime"},
    {IDS_JOB_COLUMN_ORDER + 10, "# Starts"},
    {IDS_JOB_COLUMN_ORDER + 11, "# Completes"},
    {IDS_JOB_COLUMN_ORDER + 12, "Reason"},
    {IDS_JOB_COLUMN_ORDER + 13, "Init.Pri."},
    {IDS_JOB_COLUMN_ORDER + 14, "Term.Pri."},
    {IDS_JOB_COLUMN_ORDER + 15, "#Pred."},
    {IDS_JOB_COLUMN_ORDER + 16, "#Succ."},
    {IDS_JOB_COLUMN_ORDER + 17, "Priority"},
    {IDS_JOB_COLUMN_ORDER + 18, "Est.StopTime"},
    {IDS_JOB_COLUMN_ORDER + 19, "Est.Duration"},
    {IDS_JOB_COLUMN_ORDER + 20, "Med.StartTime"},
    {IDS_JOB_COLUMN_ORDER + 21, "Med.StopTime"},
    {IDS_JOB_COLUMN_ORDER + 22, "Med.Duration"},
    {IDS_JOB_COLUMN_ORDER + 23, "DesiredState"},
};

// The background colour that stands for transparent. The job list passes the same colour, RGB(255,
// 0, 255), when it draws the key strip, so a change here must be made there too.
constexpr QRgb kKey = qRgb(255, 0, 255);

// A clock face over a circular arrow: a batch cycle.
QImage Cycle(int size)
{
    // RGB32 carries no alpha channel, so the parts around the drawing are marked by the key colour
    // that fills the image first.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a grid of 16 units and scaled to the size asked for: at 16 pixels a
    // unit is 1 pixel, at 45 pixels it is 2.8125.
    const qreal s = size / 16.0;
    // The pen grows with the picture but never gets thinner than one pixel, so a size below 16
    // would still show its lines.
    p.setPen(QPen(QColor(30, 60, 120), std::max(1.0, s)));
    p.setBrush(QColor(230, 236, 250));
    // The circle covers 1.5 to 14.5 on the grid, which centres it on 8, 8. Both hands start from
    // that point.
    p.drawEllipse(QRectF(1.5 * s, 1.5 * s, 13 * s, 13 * s));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(8 * s, 4 * s));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(11 * s, 9.5 * s));
    return image;
}

// A key: the key job picture, plain and selected.
QImage KeyJob(bool selected)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A selected row gets a white key in place of the gold one; the outline stays the same in
    // both.
    const QColor metal = selected ? QColor(255, 255, 255) : QColor(200, 150, 20);
    p.setPen(QPen(QColor(80, 60, 0), 1));
    p.setBrush(metal);
    // The parts join on the 24 x 16 picture: the ring ends at x = 9.5, where the shaft begins, and
    // the bit hangs below the shaft from y = 9 to 12.
    p.drawEllipse(QRectF(2.5, 4.5, 7, 7));
    p.drawRect(QRectF(9.5, 7, 11, 2));
    p.drawRect(QRectF(17, 9, 2, 3));
    return image;
}

// Puts the two key pictures side by side as frames of 24 pixels. DrawListViewSubItem asks for
// frame 0 or 1 of 2 according to the selection, so the plain key must come first.
QImage KeyJobStrip()
{
    // A new QImage has undefined pixels and is not filled here. That works because the two opaque
    // pictures cover its full 48 x 16 pixels; a wider strip would need a third picture or a fill.
    QImage strip(48, 16, QImage::Format_RGB32);
    QPainter p(&strip);
    p.drawImage(0, 0, KeyJob(false));
    p.drawImage(24, 0, KeyJob(true));
    return strip;
}

// The table takes functions without arguments, so the lambdas fix the size that Cycle needs, while
// KeyJobStrip fits as it is.
const ImageResources::Entries s_images{{IDB_BATCH_CYCLE_SMALL, [] { return Cycle(16); }},
                                       {IDB_BATCH_CYCLE_LARGE, [] { return Cycle(45); }},
                                       {IDB_KEY_JOB_STRIP, &KeyJobStrip}};

}  // namespace

// Gives other code a symbol to refer to. Registrars are not called by name, so a linker may leave
// this object file out of a static library's program unless something in it is referenced;
// CBatchCycleJobView's constructor makes such a call. The result is true when the cycle form is
// registered and the state list resources report the same.
bool BatchViewResourcesLinked() { return DialogTemplate::Exists(IDD_BATCH_CYCLE) && StateListResourcesLinked(); }
