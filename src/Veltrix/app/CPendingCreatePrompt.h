#pragma once
// The console's answer to the model's pending-create question: the
// retry/cancel message box, always on the GUI thread, whichever thread asked
// (a model thread waits for the GUI thread's answer). The model holds no
// model or client lock meanwhile. The application installs it at start
// (QELPendingCreatePrompt::install) and takes it away at the end.
#include "QELPendingCreatePrompt.h"

class CPendingCreatePrompt : public QELPendingCreatePrompt {
public:
    // On the GUI thread the window keeps painting during the retry time.
    void wait(std::chrono::milliseconds delay) override;
    // Retry for the box's Retry button; Cancel for Cancel, for a box closed
    // without a button and when no main window can show it.
    Answer ask(const QELString& caption, const QELString& text, unsigned style) override;
};
