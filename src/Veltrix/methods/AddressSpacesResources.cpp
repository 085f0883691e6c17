// The MVS address spaces view's form, menus and texts, and the texts of the
// reclassify dialog.
#include <QLineEdit>

#include "DialogTemplate.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"

namespace {

// The outer column holds a top row, with the criteria group beside the refresh group, and the list
// frame below it. Each End closes the innermost Begin still open, so the calls must stay balanced:
// four Begins here, four Ends.
void BuildAddressSpacesForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Display Criteria");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name Pattern:");
    t.Edit(IDC_AS_NAME_PATTERN)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "R&esource Type Pattern:");
    t.Edit(IDC_AS_RESOURCE_TYPE_PATTERN);
    t.Static(IDC_STATIC, "S&MFID Pattern:");
    t.Edit(IDC_AS_SMFID_PATTERN);
    t.Static(IDC_STATIC, "&State Pattern:");
    t.Edit(IDC_AS_STATE_PATTERN);
    t.Static(IDC_STATIC, "# Items:");
    t.Edit(IDC_FILE_ITEM_COUNT, WS_TABSTOP | ES_READONLY)->setFixedWidth(60);
    t.End();
    t.End();
    // Added after the form and its group are closed but before the row is, which puts the refresh
    // group beside the criteria and not inside them.
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    t.Frame(IDC_ADDRESS_SPACE_LIST, QSize(500, 200));
    t.End();
}
// Registers the builder under its dialog id during static initialization, so the form is found by
// id and no caller names the builder.
const DialogTemplate::Registrar s_form(IDD_ADDRESS_SPACES, &BuildAddressSpacesForm);

// Popup and EndPopup bracket the submenu, and the End entry closes the table, so new items belong
// before EndPopup. The part after \t is the shortcut shown beside the item.
const MenuEntry kRowMenu[] = {{MenuEntry::Popup, 0, "Address Space"},
                              {MenuEntry::Item, ID_OBJ_DELETE, "&Delete...\tDel"},
                              {MenuEntry::Item, ID_RECLASSIFY, "&Reclassify..."},
                              {MenuEntry::Separator, 0, nullptr},
                              {MenuEntry::Item, ID_TOGGLE_MARK, "&Toggle Mark"},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::End, 0, nullptr}};
// Several rows may be marked differently, so Mark and Unmark, which name the outcome, stand here
// in place of the single row's Toggle Mark.
const MenuEntry kMultiMenu[] = {{MenuEntry::Popup, 0, "Address Spaces"},
                                {MenuEntry::Item, ID_OBJ_DELETE, "&Delete...\tDel"},
                                {MenuEntry::Item, ID_RECLASSIFY, "Reclassify..."},
                                {MenuEntry::Separator, 0, nullptr},
                                {MenuEntry::Item, ID_MARK, "&Mark"},
                                {MenuEntry::Item, ID_UNMARK, "&Unmark"},
                                {MenuEntry::EndPopup, 0, nullptr},
                                {MenuEntry::End, 0, nullptr}};
const MenuEntry kBackgroundMenu[] = {{MenuEntry::Popup, 0, "List"},
                                     {MenuEntry::Item, ID_FONTS, "&Font..."},
                                     {MenuEntry::Separator, 0, nullptr},
                                     {MenuEntry::Item, ID_REFRESH, "&Refresh\tF5"},
                                     {MenuEntry::EndPopup, 0, nullptr},
                                     {MenuEntry::End, 0, nullptr}};
const MenuTables::Registrar s_menus[] = {{IDR_ADDRESS_SPACES_ROW, kRowMenu},
                                         {IDR_ADDRESS_SPACES_MULTI, kMultiMenu},
                                         {IDR_ADDRESS_SPACES_BACKGROUND, kBackgroundMenu}};

// The inserts are in the FormatMessage style: the number picks the argument and the letter between
// the exclamation marks gives its type, so callers must pass matching arguments in this order.
// With A, B, C and a message, the first text starts "Error converting A/B/C:" and has the message
// on its second line.
const StringTable::Entries s_strings{
    {IDS_RECLASSIFY_FAILED, "Error converting %1!s!/%2!s!/%3!s!:\n%4!s!\nContinue conversions?"},
    {IDS_INVALID_CLASS_NUMBER, "Invalid class number: %1!d!"},
    {IDS_NO_HOST_SYSTEM,
     "Please contact your system administrator and report the following error:\nCould not find OS %1!s!"},
    {IDS_NO_COMPLEX, "Please contact your system administrator and report the following error:\nCould not find "
                     "containing Complex for OS %1!s!"},
    {IDS_HOSTS_FAILED, "Error getting list of host operating systems\n%1!s!"},
    {IDS_NO_HOST_CHOSEN, "Choose the host system the object(s) are to run on."},
};

}  // namespace

// A call to this function makes the linker keep this object file when it comes from a static
// library; otherwise the registrars above could be dropped and never run.
bool AddressSpacesResourcesLinked() { return DialogTemplate::Exists(IDD_ADDRESS_SPACES); }
