/*
 * Gives dialogs their object picture, header reports, tooltips and help as free functions that
 * keep no state between calls. Each works on the window it is passed or on a control id.
 */
#include "DialogServices.h"

#include <QHeaderView>
#include <QWidget>

#include "CDialog.h"
#include "CWnd.h"
#include "ObjType.h"
#include "QELException.h"
#include "QELGUIImage.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "ResourceIds.h"
#include "StringTable.h"

extern const UINT QEL_LCN_UPDATEDHEADERWIDTH;

namespace DialogServices {

void PlaceObjectPicture(CWnd& dialog, QELLOBObj* obj, ObjType* type) {
    if (!obj && !type) return;
    if (!dialog.GetDlgItem(IDC_OBJ_PICTURE)) return;
    try {
        // The object goes before the type when both are given.
        const auto picture = obj ? ObjectToBitmap(*obj, true, nullptr) : ObjectToBitmap(*type, true, nullptr);
        if (picture) PlaceTransparentBitmap(*picture, &dialog, IDC_OBJ_PICTURE, 0);
    } catch (const QELException& e) {
        // Not even the default picture loads: the control stays empty.
        QELLog::Write(2, "DialogServices", __LINE__, "PlaceObjectPicture: no picture: " + e.lastText());
    }
}

// Finds only headers that exist now, so the lists must be created first. A second call would
// connect again and post each change twice.
void TrackListHeaders(CWnd& dialog) {
    QWidget* self = dialog.GetWidget();
    if (!self) return;
    for (QHeaderView* header : self->findChildren<QHeaderView*>()) {
        // The header is also the connection's context, so Qt ends the connection with it and the
        // captured pointer is valid whenever this runs.
        QObject::connect(header, &QHeaderView::sectionResized, header, [header](int section, int, int) {
            // The list that owns the header stores the column's new width.
            CWnd* list = CWnd::FromWidget(header->parentWidget());
            if (list)
                list->PostMessage(QEL_LCN_UPDATEDHEADERWIDTH, reinterpret_cast<WPARAM>(header),
                                  static_cast<LPARAM>(section));
        });
    }
}

BOOL ToolTipText(int ctrlId, QELString& text) {
    if (ctrlId == 0) return FALSE;
    // Cleared first so that no earlier tooltip remains; the result is TRUE whether or not the
    // lookup finds a string.
    text.clear();
    StringTable::LookupApplication(static_cast<UINT>(ctrlId), text);
    return TRUE;
}

BOOL HelpInfo(CDialog& dialog, const tagHELPTOPIC_MAP* map, const HELPINFO* info) {
    if (!info) return FALSE;
    WinHelpByMap(map, dialog.GetWidget(), dialog.HelpControlId(info->hItemHandle), kHelpFile, HELP_WM_HELP);
    return TRUE;
}

void ContextHelp(CDialog& dialog, const tagHELPTOPIC_MAP* map, QWidget* item) {
    WinHelpByMap(map, dialog.GetWidget(), dialog.HelpControlId(item), kHelpFile, HELP_CONTEXTMENU);
}

}  // namespace DialogServices
