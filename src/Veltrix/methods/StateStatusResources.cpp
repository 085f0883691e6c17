// The forms, context menus and pictures of the status views over objects
// with states: datasets, catalogues, logical volumes and dataset dependants.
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

namespace {

// The search panel (what the view has of it), the refresh group, the list
// and the aggregates.
void BuildStateForm(DialogTemplate& t, bool pattern, bool states)
{
    // The column and the row opened here are still open at the end of this function, for
    // BuildStateFormEnd to continue in. The two End calls below close only the form and the group.
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    // With neither flag the whole group is left out, so the dependencies form shows no empty
    // "Search criteria" frame.
    if (pattern || states) {
        t.BeginGroup(IDC_STATIC, "Search criteria");
        t.BeginForm();
        if (pattern) {
            // Each label comes right before its field. The mnemonics P, D, C and A differ because
            // all four fields can stand in one form.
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
// The flags choose the search fields: datasets get pattern and states, logical volumes states
// only, catalogues the pattern only, dependants nothing. IDD_CICS_TRAN_STATUS has the value of
// IDD_LOGICAL_VOLUME_STATUS, so a change to that entry changes both forms.
const DialogTemplate::Registrar s_forms[] = {
    {IDD_DATASET_STATUS, [](DialogTemplate& t) { BuildStateForm(t, true, true); }},
    {IDD_LOGICAL_VOLUME_STATUS, [](DialogTemplate& t) { BuildStateForm(t, false, true); }},
    {IDD_CATALOGUE_STATUS, [](DialogTemplate& t) { BuildStateForm(t, true, false); }},
    {IDD_DATASET_DEPENDENCIES, [](DialogTemplate& t) { BuildStateForm(t, false, false); }},
};

// The table is flat: Popup opens a level, EndPopup closes it, and End finishes the table. The
// three Popup entries here, the outer "Row" included, need their three EndPopup entries. The text
// after a tab is the shortcut shown beside the command.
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

// Two levels only, with the four list modes in the inner one. Their mnemonics g, m, L and D must
// stay distinct within that submenu.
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

// kHolderRow is registered under two ids, so an entry added to it appears for both volumes and
// catalogues.
const MenuTables::Registrar s_menus[] = {{IDR_DATASET_ROW, kDatasetRow},
                                         {IDR_LOGICAL_VOLUME_ROW, kHolderRow},
                                         {IDR_CATALOGUE_ROW, kHolderRow},
                                         {IDR_STATE_BACKGROUND, kBackground}};

// Magenta stands for the places a picture leaves unpainted. RGB32 has no usable alpha channel, so
// a colour has to say it, and the pictures must not draw with this one.
constexpr QRgb kKey = qRgb(255, 0, 255);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(kKey);
    return image;
}

// A disk stack: the dataset picture.
QImage Dataset(int size)
{
    QImage image = Canvas(size, size);
    // Antialiasing stays off, as is the painter's default, so the edges do not blend with the
    // magenta around them.
    QPainter p(&image);
    // The drawing is laid out on a 16 by 16 grid and scaled: s is 1 for size 16 and 2.8125 for
    // size 45. The pen would be 0.5 wide at the small size and is raised to 1; at the large one it
    // is about 1.4.
    const qreal s = size / 16.0;
    p.setPen(QPen(QColor(40, 40, 80), std::max(1.0, s / 2)));
    // Drawn from the bottom up, at grid heights 10, 6 and 2. Each ellipse is 5 high but only 4
    // above the next, so the upper one must come later to cover the overlap. The last, on top,
    // gets the lighter colour.
    for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? QColor(120, 160, 220) : QColor(80, 120, 190));
        p.drawEllipse(QRectF(2 * s, (2 + 4 * i) * s, 12 * s, 5 * s));
    }
    return image;
}

// Both sizes come from the one drawing function; the numbers are the pixel sizes stated beside the
// ids.
const ImageResources::Entries s_images{{IDB_DATASET_SMALL, [] { return Dataset(16); }},
                                       {IDB_DATASET_LARGE, [] { return Dataset(45); }}};

}  // namespace

// Calling this from elsewhere also makes a linker take this object file out of a static library;
// the registrars above have no name that other code could refer to. The dataset form stands for
// all the registrations here.
bool StateStatusResourcesLinked() { return DialogTemplate::Exists(IDD_DATASET_STATUS) && StateListResourcesLinked(); }
