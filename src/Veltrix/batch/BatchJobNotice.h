#pragma once
// "WM_QEL_SETNEWOBJECT" between the batch job view and its navigator: the
// job to move to and the window the move comes from. A posted notice owns
// a counted reference to the job, so the job stays while the message
// waits; the receiver takes the notice over.
#include <memory>

#include "RPQELLOBObj.h"
#include "UiDefs.h"
#include "WindowMessages.h"

struct BatchJobNotice {
    HWND source = 0;
    RPQELLOBObj job;

    static UINT Message()
    {
        static const UINT message = RegisterWindowMessage("WM_QEL_SETNEWOBJECT");
        return message;
    }
    // Posts the notice to the window; FALSE when it does not exist.
    static BOOL Post(HWND to, HWND source, const RPQELLOBObj& job)
    {
        return PostOwnedMessage(to, Message(), std::make_unique<BatchJobNotice>(BatchJobNotice{source, job}));
    }
    // The notice a handler received (wParam), taken over.
    static std::unique_ptr<BatchJobNotice> Take(WPARAM wParam)
    {
        return std::unique_ptr<BatchJobNotice>(reinterpret_cast<BatchJobNotice*>(wParam));
    }
};
