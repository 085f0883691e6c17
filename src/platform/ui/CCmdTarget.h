#pragma once
// A receiver of command ids. Handlers are registered per id (or id range);
// a command not handled here goes on to the next target of the route
// (view, document, frame, application). Views, documents and frames give
// the route their own order by overriding OnCmdMsg (see CView, CFrameWnd).
#include <functional>
#include <vector>

#include "CObject.h"
#include "UiDefs.h"

class CCmdUI;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    using CommandHandler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI* pCmdUI)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();

    void AddCommand(UINT id, CommandHandler handler) { AddCommandRange(id, id, std::move(handler)); }
    void AddCommandRange(UINT first, UINT last, CommandHandler handler);
    void AddUpdateHandler(UINT id, UpdateHandler handler) { AddUpdateHandlerRange(id, id, std::move(handler)); }
    void AddUpdateHandlerRange(UINT first, UINT last, UpdateHandler handler);

    // With pCmdUI null runs the command; otherwise runs its update handler.
    // TRUE when a handler on the route took it.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI);
    // The same with this target's own handlers only.
    BOOL OnOwnCmdMsg(UINT id, CCmdUI* pCmdUI);
    // TRUE when some target on the route has a command handler for the id.
    BOOL HasCommandHandler(UINT id) const;

    virtual CCmdTarget* GetNextCommandTarget() const { return m_pNextTarget; }
    void SetNextCommandTarget(CCmdTarget* next) { m_pNextTarget = next; }

private:
    struct CommandEntry { UINT first, last; CommandHandler fn; };
    struct UpdateEntry { UINT first, last; UpdateHandler fn; };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
    CCmdTarget* m_pNextTarget = nullptr;
};
