/*
 * Sets up the shared state status view for logical volumes: the constructor gives it form, menus
 * and method names, InitColumns its column table, and OpenFor opens the dataset view type on an
 * object.
 */
#include "CLogicalVolumeStatusView.h"

#include "StatusViewIds.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CLogicalVolumeStatusView, CStateStatusView)

CLogicalVolumeStatusView::CLogicalVolumeStatusView()
    : CStateStatusView(IDD_LOGICAL_VOLUME_STATUS, kRegKey, IDR_LOGICAL_VOLUME_ROW, IDR_STATE_BACKGROUND,
                       {"GetLogicalVolumes", "CLogicalVolumeStatusView", "SYLV/STCR-1/STTP", false, "GetDatasets"})
{
    // The result is not used; the call itself makes the linker keep the shared resources.
    StateStatusResourcesLinked();
}

BOOL CLogicalVolumeStatusView::OpenFor(const RPQELLOBObj& obj) { return OpenOn(kViewLogVolDatasets, obj); }

void CLogicalVolumeStatusView::InitColumns()
{
    // The roles after the list are positions in it, counted from 0: kPriorityColumn stands fourth,
    // hence 3. Moving a column means changing them too.
    DefineColumns({kAlertColumn,
                   kOwnershipColumn,
                   {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                   kPriorityColumn,
                   kCurrentStateColumn,
                   kDesiredStateColumn,
                   {"DeviceAddress", 75, "DeviceAddress", 0, QELV_QELString, 0, nullptr},
                   {"ProtectMode", 75, "ProtectMode", 0, QELV_QELString, 0, nullptr},
                   {"ModeLastUpdate", 150, "ModeLastUpdate", 0, QELV_QELSystemTime, 1, nullptr},
                   kCidColumn,
                   kIdColumn},
                  {.alert = 0, .ownership = 1, .priority = 3, .currentState = 4, .desiredState = 5});
}
