// The automation resource type map view's form and menus, and the mapping
// dialog's template and texts.
#include <QLineEdit>

#include "CListCtrl.h"
#include "DialogTemplate.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"

namespace {

// A row with the item count and the refresh button, and the list's frame below it. The stretch
// closes the row, taking up the spare width.
void BuildMapForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.Static(IDC_STATIC, "# Items:");
    // The view writes its count here through DoDataExchange; read-only keeps the operator from
    // typing over it.
    t.Edit(IDC_MAP_ITEM_COUNT, WS_TABSTOP | ES_READONLY)->setFixedWidth(60);
    t.Button(ID_REFRESH, "&Refresh");
    t.Stretch();
    t.End();
    // Marks the place of the list: the view's OnInitialUpdate passes this id to PlaceListCtrl.
    t.Frame(IDC_MAP_LIST, QSize(500, 200));
    t.End();
}

// The fields stand in a form on the left and the buttons in a column on the right. Within the form
// each label comes directly before its control, so a new field needs both, in that order.
void BuildMappingDialog(DialogTemplate& t)
{
    t.Caption("Automation Resource Type Mapping");
    t.BeginRow();
    t.BeginForm();
    const std::pair<int, const char*> edits[] = {{IDC_MAPPING_SMFID, "&SMFID Pattern:"},
                                                 {IDC_MAPPING_RESOURCE_TYPE, "&Resource Type Pattern:"},
                                                 {IDC_MAPPING_OBJECT_NAME, "&Object Name Pattern:"},
                                                 {IDC_MAPPING_PRIORITY, "&Priority:"}};
    // The letters after & are distinct over the whole dialog (S, R, O, P here, then E and T
    // below); a new caption needs a letter of its own.
    for (const auto& [id, caption] : edits) {
        t.Static(IDC_STATIC, caption);
        t.Edit(id)->setMinimumWidth(200);
    }
    t.Static(IDC_STATIC, "");
    t.Check(IDC_MAPPING_ENABLED, "&Enabled");
    t.Static(IDC_STATIC, "&Target Class:");
    t.Combo(IDC_MAPPING_TARGET_CLASS);
    t.Static(IDC_STATIC, "Parent Key:");
    // The parent's key is shown for information; the operator cannot edit it.
    t.Edit(IDC_MAPPING_PARENT, WS_TABSTOP | ES_READONLY);
    t.End();
    t.BeginColumn();
    // BS_DEFPUSHBUTTON makes this the default button, the one that Enter presses.
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_templates[] = {{IDD_AUTO_RES_TYPE_MAP, &BuildMapForm},
                                                 {IDD_AUTO_RES_TYPE_MAPPING, &BuildMappingDialog}};

// Insert and Properties both lead to the view's OpenMappingDialog, which goes by the selection and
// not by the command chosen.
const MenuEntry kRow[] = {{MenuEntry::Popup, 0, "Mapping"},
                          {MenuEntry::Item, ID_OBJ_DELETE, "Delete...\tDel"},
                          {MenuEntry::Item, ID_INSERT_MAPPING, "&Insert..."},
                          {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                          {MenuEntry::Separator, 0, nullptr},
                          {MenuEntry::Item, ID_TOGGLE_MARK, "&Toggle Mark"},
                          {MenuEntry::EndPopup, 0, nullptr},
                          {MenuEntry::End, 0, nullptr}};
// Properties is absent because the dialog shows a single mapping. With several rows selected,
// Insert opens it to create a new one.
const MenuEntry kMulti[] = {{MenuEntry::Popup, 0, "Mappings"},
                            {MenuEntry::Item, ID_OBJ_DELETE, "Delete...\tDel"},
                            {MenuEntry::Item, ID_INSERT_MAPPING, "&Insert..."},
                            {MenuEntry::Separator, 0, nullptr},
                            {MenuEntry::Item, ID_MARK, "&Mark"},
                            {MenuEntry::Item, ID_UNMARK, "&Unmark"},
                            {MenuEntry::EndPopup, 0, nullptr},
                            {MenuEntry::End, 0, nullptr}};
const MenuEntry kBackground[] = {{MenuEntry::Popup, 0, "List"},
                                 {MenuEntry::Item, ID_INSERT_MAPPING, "&Insert..."},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Item, ID_FONTS, "&Font..."},
                                 {MenuEntry::Separator, 0, nullptr},
                                 {MenuEntry::Item, ID_REFRESH, "Refresh\tF5"},
                                 {MenuEntry::EndPopup, 0, nullptr},
                                 {MenuEntry::End, 0, nullptr}};
// These ids are the ones the view's constructor hands to its base class, so a menu is tied to its
// situation (one row, several rows, background) by id alone.
const MenuTables::Registrar s_menus[] = {{IDR_AUTO_RES_TYPE_MAP_ROW, kRow},
                                         {IDR_AUTO_RES_TYPE_MAP_MULTI, kMulti},
                                         {IDR_AUTO_RES_TYPE_MAP_BACKGROUND, kBackground}};

const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_MAPPING, "Error: Cannot create Automation Resource Type Mapping"},
    {IDS_CANNOT_UPDATE_MAPPING, "Error: Cannot update Automation Resource Type Mapping"},
    {61527, "Error: There is no object for which to display properties."},
};

}  // namespace

// The view's constructor calls this, which ties this object file into the link and so lets the
// static registrars above run.
bool AutoResTypeMapResourcesLinked() { return DialogTemplate::Exists(IDD_AUTO_RES_TYPE_MAP); }
