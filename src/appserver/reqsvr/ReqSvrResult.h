#pragma once
// Results of the request server's calls (transmitted as the 16-bit tagQEL_RET).
enum ReqSvrResult : int {
    RET_OK = 0,
    RET_FAILED = 2,       // the handler or the change failed
    RET_NOTFOUND = 3,     // no such object, link, user or method
    RET_REFUSED = 4,      // the session lacks the right, or the input is not accepted
    RET_NOROWS = 5,       // a meta table without rows
    RET_PENDING = 6       // the operation on the object is still pending
};
