#include "CommandState.h"

#include "CCmdTarget.h"
#include "CCmdUI.h"

namespace {
// The state an update handler gives a command that has no menu item.
class CCommandStateUI : public CCmdUI {
public:
    explicit CCommandStateUI(UINT id) : CCmdUI(id, nullptr) {}
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        CCmdUI::Enable(bOn);
    }
    BOOL m_bEnabled = TRUE;
};
}  // namespace

namespace CommandState {

BOOL IsEnabled(CCmdTarget& target, UINT id)
{
    CCommandStateUI state(id);
    state.DoUpdate(&target);
    return state.m_bEnabled;
}

BOOL RunIfEnabled(CCmdTarget& target, UINT id)
{
    if (!IsEnabled(target, id)) return target.HasCommandHandler(id);
    return target.OnCmdMsg(id, nullptr);
}

}  // namespace CommandState
