#pragma once
// The console's page names: the names object types give their pages
// ("FnName" of a page object), each with the maker of its page class. A row
// whose class is not in the program yet has no maker and makes nothing; the
// object properties sheet skips that page.
#include <vector>

#include "UiDefs.h"

class CQELPropertyPage;
class QELLOBObj;

struct PageFactory {
    const char* name;
    CQELPropertyPage* (*make)();
    // A new page of the row's class (the caller owns it), or null.
    CQELPropertyPage* Create() const;
};

// The factory of the first row with exactly this name (same case, no
// blanks), or null.
const PageFactory* FindPageFactory(const char* name);
// The ids of the controls the console itself provides for hosting.
const char* const* ConsoleControlIds();
// The name of a factory's row, or null.
const char* FindPageName(const PageFactory* factory);
// Every row of the table, in lookup order.
std::vector<PageFactory> PageFactoryRows();
// Installs the pages of the object-type sheet (the alert settings).
void InstallTypeSheetPages();
// The test of the menu items that connect, disconnect and recycle a
// performance monitor's connection, by the object's class: a monitor
// ("OMEG") and a monitored resource (is-a "OMGR") each by the test of its
// page; any other object disables the items.
BOOL IsMonitorConnectEnabled(QELLOBObj* obj, void* menuItem);
