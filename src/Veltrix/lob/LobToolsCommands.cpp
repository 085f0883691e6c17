/*
 * Binds two view commands to modal dialogs; the template builds a new dialog for each run and
 * destroys it once DoModal returns.
 */
#include "LobToolsCommands.h"

#include "CCalendars.h"
#include "CDiscoverDlg.h"
#include "CWnd.h"
#include "ResourceIds.h"

namespace {

template <class Dialog>
void Install(CWnd& view, UINT id)
{
    view.AddCommand(id, [](UINT) {
        Dialog dlg(nullptr);
        dlg.DoModal();
    });
}

}  // namespace

void InstallLobToolsCommands(CWnd& view)
{
    Install<CCalendars>(view, ID_CALENDARS);
    Install<CDiscoverDlg>(view, ID_DISCOVER);
}
