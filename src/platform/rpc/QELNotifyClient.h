#pragma once
// Client stubs of the three notification interfaces, for the peers that
// push changes to a console (the multicaster, the request server, tests).
// Each call answers the RPC status (RpcStatus::Ok when the call went
// through) and, when it did, the procedure's result and status.
//
//   QELNotifyClient c(consoleBinding, {.waitTimeMs = 1000});
//   tagQEL_RET ret; error_status_t st;
//   if (c.NotifyCreateLinks(nullptr, links, ret, st) == RpcStatus::Ok && ret == QEL_RET_SUCCESS) ...
//
// Each interface uses a connection of its own, opened at its first call.
// A record that cannot be encoded (a value type outside 1 to 13, a count
// without items) fails with RpcStatus::BadStubData before anything is sent.
#include <memory>

#include "QELNotifyHandler.h"
#include "RpcBindingHandle.h"

class QELNotifyClient {
public:
    explicit QELNotifyClient(const QELString& binding, RpcClientOptions options = {});
    ~QELNotifyClient();

    bool valid() const;

    uint32_t NotifyCreateObj(const tagNOTIFYORIGIN* origin, const tagCREATEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyDeleteObj(const tagNOTIFYORIGIN* origin, const tagOBJIDV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyRenameObj(const tagNOTIFYORIGIN* origin, const tagRENAMEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyCopyObjTo(const tagNOTIFYORIGIN* origin, const tagCOPYOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyMoveObjTo(const tagNOTIFYORIGIN* origin, const tagMOVEOBJNOTIFYV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyCreateLinks(const tagNOTIFYORIGIN* origin, const tagLINKV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyDeleteLinks(const tagNOTIFYORIGIN* origin, const tagLINKV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyObjAttrsChange(const tagNOTIFYORIGIN* origin, const tagOBJATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyObjTypeAttrsChange(const tagNOTIFYORIGIN* origin, const tagOBJTYPEATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t NotifyObjAttrValue(const tagSTRUCT_OBJID& id, int32_t attrID, const tagQELVARIANT& value, tagQEL_RET& ret, error_status_t& status);

    uint32_t ObjsInvalidate(const tagNOTIFYORIGIN* origin, const tagOBJIDV& rec, tagQEL_RET& ret, error_status_t& status);
    uint32_t ObjAttrsInvalidate(const tagNOTIFYORIGIN* origin, const tagOBJATTRCHANGEV& rec, tagQEL_RET& ret, error_status_t& status);

    // Probe procedures 0 to 2.
    uint32_t Probe(uint16_t procedure, tagQEL_RET& ret, error_status_t& status);

private:
    template <class Record, class Writer>
    uint32_t recordCall(RpcBindingHandle& h, uint16_t opnum, const tagNOTIFYORIGIN* origin, const Record& rec,
                        Writer write, tagQEL_RET& ret, error_status_t& status);
    uint32_t finish(RpcBindingHandle& h, uint16_t opnum, const NdrWriter& in, tagQEL_RET& ret, error_status_t& status);

    std::unique_ptr<RpcBindingHandle> m_model;
    std::unique_ptr<RpcBindingHandle> m_probes;
    std::unique_ptr<RpcBindingHandle> m_invalidations;
};
