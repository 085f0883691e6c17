/*
 * Looks up fixed texts by number in a constant table, scanning it from the start until an id
 * matches.
 */
#include "QELModelCStrings.h"

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

// The ids have gaps, so an id is not an index: 36 sits at index 35, but 44 follows at index 36.
// Callers format the error texts themselves, so the order and type of the placeholders must stay
// as they are: 57 takes a string, a number and a string.
const Entry kTexts[] = {
    {1, "Create Object(s)"},
    {2, "Delete Object(s)"},
    {3, "Rename Object(s)"},
    {4, "View Object(s)"},
    {5, "Modify Object(s)"},
    {6, "Modify Object Type Propagation Setting(s)"},
    {7, "Create Problem Note(s)"},
    {8, "Create Ownership Note(s)"},
    {9, "View Note(s)"},
    {10, "View Recipient List"},
    {11, "Modify Recipient List"},
    {12, "Manage Object(s)"},
    {13, "View Security Setting(s)"},
    {14, "Modify Note(s)"},
    {15, "View Object Type Propagation Setting(s)"},
    {16, "Modify Workspace Font"},
    {17, "Goto Object"},
    {18, "Query Objects"},
    {19, "Sort Objects"},
    {20, "View User Options"},
    {21, "View Calendars"},
    {22, "View Schedules"},
    {23, "View Discovery"},
    {24, "Modify User Options"},
    {25, "View Filter"},
    {26, "Create new document"},
    {27, "Open existing document"},
    {28, "Save document"},
    {29, "Save document as"},
    {30, "Print document"},
    {31, "Execute mail client"},
    {32, "View recent file list"},
    {33, "View FTP Settings"},
    {34, "Modify FTP Settings"},
    {35, "View Scheduled Task(s)"},
    {36, "Modify Scheduled Task(s)"},
    {44, "Rename of object %s from '%s' to '%s' failed"},
    {45, "Rename of object %s from '%s' to '%s' failed: %s"},
    {46, "Change of attribute '%s' of object %s to '%s' failed"},
    {48, "No such attribute '%s'"},
    {57, "Method %s returned error %d: %s"},
    {58, "Error calling method %s: %s"},
    {60, "Cannot set %s property once connected"},
};

}  // namespace

// The text is a literal that callers must not free. An id in a gap, such as 47, gives null, so
// test the result before formatting with it.
const char* QELModelCStrings::Text(unsigned id)
{
    for (const Entry& e : kTexts)
        if (e.id == id)
            return e.text;
    return nullptr;
}
