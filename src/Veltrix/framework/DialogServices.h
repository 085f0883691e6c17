#pragma once
// What the console's dialogs and pages share: the object's picture in
// control 2031, column-width reports from the headers of their lists,
// tooltips from the string table and help through the class's help map.
#include "HelpTopics.h"
#include "QELString.h"

class CDialog;
class CWnd;
class ObjType;
class QELLOBObj;
class QWidget;
struct HELPINFO;

namespace DialogServices {

constexpr const char* kHelpFile = "veltrix.hlp";

// The picture of the object (its deleted picture for a deleted one), else of
// the type, into the dialog's picture control; nothing without either or
// without the control.
void PlaceObjectPicture(CWnd& dialog, QELLOBObj* obj, ObjType* type);
// Each header of the dialog's lists posts QEL_LCN_UPDATEDHEADERWIDTH (the
// header, the column) to its list when a column's width changed.
void TrackListHeaders(CWnd& dialog);
// The tooltip of a control is the string whose id is the control id.
BOOL ToolTipText(int ctrlId, QELString& text);
// F1 (HELP_WM_HELP for the item that asked) and a right click
// (HELP_CONTEXTMENU for the item clicked) by the class's map.
BOOL HelpInfo(CDialog& dialog, const tagHELPTOPIC_MAP* map, const HELPINFO* info);
void ContextHelp(CDialog& dialog, const tagHELPTOPIC_MAP* map, QWidget* item);

}  // namespace DialogServices
