#pragma once
// The notification RPC server of the process. The login starts it and gives
// its "ncalrpc" binding to the request server and the multicaster, which
// push the changes other users make; the polling thread hands it the same
// records. Each handler takes the model lock (QELLOBAppLock) for its whole
// run, fires the facade's callback of its name ("co", "do", "ro", "cot",
// "mot", "cl", "dl", "oac", "otac") with the record as received, and then
// applies the change to the objects in memory. Objects and attributes that
// are not in memory are not fetched: the change is skipped for them, and
// the rest of the batch is applied. A failure answers 2; nothing is raised
// to the RPC run time.
//
// Only peers of the process's own user reach the server ("ncalrpc" checks
// the peer's uid).
#include <thread>

#include "QELNotifyHandler.h"
#include "ServerBase.h"

class NotifyHandlerServer : public ServerBase, public QELNotifyHandler {
public:
    NotifyHandlerServer();
    ~NotifyHandlerServer() override;

    // The "ncalrpc" protocol (20 calls at most) and the three interfaces.
    bool Create(const char* name, void* context) override;
    // Creates the server when not yet done and serves on a thread of its
    // own. FALSE when it cannot be created or the thread cannot start.
    bool Run(unsigned minThreads, unsigned maxCalls, unsigned dontWait) override;
    // Stops serving and waits for the server thread.
    bool Stop() override;
    bool Cleanup() override { return ServerBase::Cleanup(); }

    tagQEL_RET OnNotifyCreateObj(tagNOTIFYORIGIN* origin, tagCREATEOBJNOTIFYV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyDeleteObj(tagNOTIFYORIGIN* origin, tagOBJIDV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyRenameObj(tagNOTIFYORIGIN* origin, tagRENAMEOBJNOTIFYV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyCopyObjTo(tagNOTIFYORIGIN* origin, tagCOPYOBJNOTIFYV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyMoveObjTo(tagNOTIFYORIGIN* origin, tagMOVEOBJNOTIFYV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyCreateLinks(tagNOTIFYORIGIN* origin, tagLINKV* rec, error_status_t* status) override;
    tagQEL_RET OnNotifyDeleteLinks(tagNOTIFYORIGIN* origin, tagLINKV* rec, error_status_t* status) override;
    tagQEL_RET QELOnNotifyObjAttrsChange(tagNOTIFYORIGIN* origin, tagOBJATTRCHANGEV* rec,
                                         error_status_t* status) override;
    tagQEL_RET OnNotifyObjTypeAttrsChange(tagNOTIFYORIGIN* origin, tagOBJTYPEATTRCHANGEV* rec,
                                          error_status_t* status) override;
    tagQEL_RET QELOnNotifyObjsInvalidate(tagNOTIFYORIGIN* origin, tagOBJIDV* rec, error_status_t* status) override;
    tagQEL_RET QELOnNotifyObjAttrsInvalidate(tagNOTIFYORIGIN* origin, tagOBJATTRCHANGEV* rec,
                                             error_status_t* status) override;

    // The handler of the process's client application (the calls' target).
    static QELNotifyHandler* processHandler();

private:
    bool m_created = false;
    std::thread m_thread;
    unsigned m_threadResult = 0;
};
