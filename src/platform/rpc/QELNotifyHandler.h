#pragma once
// The receiver of the three notification interfaces (model notifications,
// probes, invalidations). The server stubs decode each call and hand its
// records to these operations; the records live until the operation
// returns (copy what must be kept). Every operation answers a tagQEL_RET
// (0 success, 2 the handler failed) and sets the status, when not null.
//
// Procedure 9 and the probes have a default that sets the status to 0 and
// answers 0.
#include <cstdint>

#include "QELXmitRecords.h"

using error_status_t = uint32_t;

class QELNotifyHandler {
public:
    virtual ~QELNotifyHandler() = default;

    // Model notifications, procedures 0 to 8. `origin` may be null.
    virtual tagQEL_RET OnNotifyCreateObj(tagNOTIFYORIGIN* origin, tagCREATEOBJNOTIFYV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyDeleteObj(tagNOTIFYORIGIN* origin, tagOBJIDV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyRenameObj(tagNOTIFYORIGIN* origin, tagRENAMEOBJNOTIFYV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyCopyObjTo(tagNOTIFYORIGIN* origin, tagCOPYOBJNOTIFYV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyMoveObjTo(tagNOTIFYORIGIN* origin, tagMOVEOBJNOTIFYV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyCreateLinks(tagNOTIFYORIGIN* origin, tagLINKV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyDeleteLinks(tagNOTIFYORIGIN* origin, tagLINKV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET QELOnNotifyObjAttrsChange(tagNOTIFYORIGIN* origin, tagOBJATTRCHANGEV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET OnNotifyObjTypeAttrsChange(tagNOTIFYORIGIN* origin, tagOBJTYPEATTRCHANGEV* rec, error_status_t* status) = 0;
    // Model notifications, procedure 9.
    virtual tagQEL_RET OnNotifyObjAttrValue(tagSTRUCT_OBJID id, int32_t attrID, tagQELVARIANT* value, error_status_t* status)
    {
        (void)id, (void)attrID, (void)value;
        return answerZero(status);
    }

    // Invalidations, procedures 0 and 1.
    virtual tagQEL_RET QELOnNotifyObjsInvalidate(tagNOTIFYORIGIN* origin, tagOBJIDV* rec, error_status_t* status) = 0;
    virtual tagQEL_RET QELOnNotifyObjAttrsInvalidate(tagNOTIFYORIGIN* origin, tagOBJATTRCHANGEV* rec, error_status_t* status) = 0;

    // Probes, procedures 0 to 2.
    virtual tagQEL_RET OnProbe(int procedure, error_status_t* status)
    {
        (void)procedure;
        return answerZero(status);
    }

protected:
    static tagQEL_RET answerZero(error_status_t* status)
    {
        if (status) *status = 0;
        return QEL_RET_SUCCESS;
    }
};
