// The form and row menu of the CICS region status view, and the row menu
// of the CICS transaction summary view.
#include <QLineEdit>

#include "DialogTemplate.h"
#include "MenuTables.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"

namespace {

// Each End closes the innermost open group: first the form, then the row with the refresh group,
// then the column. The region list is placed after the row has closed, so it lies below the totals
// and not beside them.
void BuildCICSStatusForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    // A total needs no more than a pair here: the loop makes its caption and a read-only box of
    // width 80, and the view reaches the box by its id.
    const std::pair<int, const char*> totals[] = {{IDC_CICS_REGION_COUNT, "Number of Regions:"},
                                                  {IDC_CICS_TOTAL_REGISTERED, "Total Registered Files:"},
                                                  {IDC_CICS_TOTAL_UNREGISTERED, "Total Unregistered Files:"},
                                                  {IDC_CICS_UNAVAILABLE, "Unavailable Files:"},
                                                  {IDC_CICS_CHANGE, "Change:"}};
    for (const auto& [id, caption] : totals) {
        t.Static(IDC_STATIC, caption);
        t.Edit(id, WS_TABSTOP | ES_READONLY)->setFixedWidth(80);
    }
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    t.Frame(IDC_CICS_REGION_LIST, QSize(500, 200));
    t.End();
}
// Constructed during static initialisation, so the form is known by its id without a call from the
// view.
const DialogTemplate::Registrar s_form{IDD_CICS_STATUS, &BuildCICSStatusForm};

// The nesting is held by the entries alone: a Popup stays open until its EndPopup, so the two must
// pair up, and End closes the table. The outer "Row" popup wraps the whole menu.
const MenuEntry kRow[] = {{MenuEntry::Popup, 0, "Row"},
                          {MenuEntry::Popup, 0, "&View"},
                          {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                          {MenuEntry::Separator, 0, nullptr},
                          {MenuEntry::Item, ID_VIEW_FILE_STATUS, "&File Status..."},
                          {MenuEntry::EndPopup, 0, nullptr},
                          {MenuEntry::Separator, 0, nullptr},
                          {MenuEntry::Popup, 0, "&Insert"},
                          {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                          {MenuEntry::EndPopup, 0, nullptr},
                          {MenuEntry::Separator, 0, nullptr},
                          {MenuEntry::Item, ID_TAKE_OWNERSHIP, "Take Ownership..."},
                          {MenuEntry::Separator, 0, nullptr},
                          {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                          {MenuEntry::EndPopup, 0, nullptr},
                          {MenuEntry::End, 0, nullptr}};
// Unlike kRow, this menu has no ownership item, and its status item opens transactions instead of
// files.
const MenuEntry kTranRow[] = {{MenuEntry::Popup, 0, "Row"},
                              {MenuEntry::Popup, 0, "&View"},
                              {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                              {MenuEntry::Item, ID_VIEW_TRANSACTION_STATUS, "&Transaction Status..."},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::Separator, 0, nullptr},
                              {MenuEntry::Popup, 0, "&Insert"},
                              {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::Separator, 0, nullptr},
                              {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::End, 0, nullptr}};
const MenuTables::Registrar s_menus[] = {{IDR_CICS_STATUS_ROW, kRow}, {IDR_CICS_TRAN_ROW, kTranRow}};

}  // namespace

// A reference to this function makes the linker take in this object file, and with it the static
// registrars above, even from a static library. The shared state resources are asked for only if
// the form is registered.
bool CICSStatusResourcesLinked() { return DialogTemplate::Exists(IDD_CICS_STATUS) && StateStatusResourcesLinked(); }
