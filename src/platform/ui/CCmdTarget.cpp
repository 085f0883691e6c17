/*
 * Keeps command and update handlers by id range and passes an id along a chain of targets until
 * one takes it. A null CCmdUI selects the command handlers, any other the update handlers. Each
 * target tries its own entries before it asks the next one.
 */
#include "CCmdTarget.h"

#include "CCmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget() = default;

void CCmdTarget::AddCommandRange(UINT first, UINT last, CommandHandler handler) {
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::AddUpdateHandlerRange(UINT first, UINT last, UpdateHandler handler) {
    m_updates.push_back({first, last, std::move(handler)});
}

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pCmdUI) {
    if (OnOwnCmdMsg(id, pCmdUI)) return TRUE;
    CCmdTarget* next = GetNextCommandTarget();
    // A target that names itself as next would recurse without end.
    return next && next != this ? next->OnCmdMsg(id, pCmdUI) : FALSE;
}

BOOL CCmdTarget::OnOwnCmdMsg(UINT id, CCmdUI* pCmdUI) {
    // The latest registration wins, as a derived class's entry hides its base's.
    if (pCmdUI) {
        for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it) {
            // Both ends of the range are included.
            if (id >= it->first && id <= it->last) {
                UpdateHandler fn = it->fn;  // the handler may add handlers
                fn(pCmdUI);
                return TRUE;
            }
        }
        // A command with a handler and no update handler stays enabled.
        for (const auto& c : m_commands) {
            // Only the existence of a handler matters here, so the order of the search does not.
            if (id >= c.first && id <= c.last) {
                pCmdUI->Enable(TRUE);
                return TRUE;
            }
        }
    } else {
        for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
            if (id >= it->first && id <= it->last) {
                CommandHandler fn = it->fn;  // the handler may add handlers
                fn(id);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CCmdTarget::HasCommandHandler(UINT id) const {
    // Follows GetNextCommandTarget alone and runs no handler; a route that an override of OnCmdMsg
    // adds is not searched.
    for (const CCmdTarget* t = this; t; t = t->GetNextCommandTarget()) {
        for (const auto& c : t->m_commands)
            if (id >= c.first && id <= c.last) return TRUE;
        if (t->GetNextCommandTarget() == t) break;
    }
    return FALSE;
}
