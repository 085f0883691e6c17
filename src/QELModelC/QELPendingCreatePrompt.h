#pragma once
// How the model asks the operator about an object whose creation the
// application server has not finished: it waits the retry time, then asks
// whether to retry or to cancel the operation. The console installs a
// prompt that shows the message box on the GUI thread; programs without an
// operator, and tests, install a policy. With none installed the model
// cancels at once (nobody could answer).
//
// The model calls wait and ask with no model or client lock held, so the
// prompt may wait for the GUI thread, and the GUI thread may use the model
// meanwhile.
#include <chrono>
#include <memory>

#include "QELString.h"

class QELPendingCreatePrompt {
public:
    enum Answer { Retry, Cancel };
    // Message-box style of the question: retry/cancel buttons, exclamation
    // icon, modal for the task.
    static constexpr unsigned kStyle = 0x2035;

    virtual ~QELPendingCreatePrompt() = default;

    // Waits before a question; the default sleeps.
    virtual void wait(std::chrono::milliseconds delay);
    virtual Answer ask(const QELString& caption, const QELString& text, unsigned style) = 0;

    // The process's prompt (null: none; the model then cancels).
    static void install(std::shared_ptr<QELPendingCreatePrompt> prompt);
    static std::shared_ptr<QELPendingCreatePrompt> installed();
};
