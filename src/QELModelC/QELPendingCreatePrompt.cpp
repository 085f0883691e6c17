/*
 * Keeps one process-wide prompt behind a mutex, and supplies the default wait.
 */
#include "QELPendingCreatePrompt.h"

#include <mutex>
#include <thread>

namespace {
std::mutex g_promptMutex;
std::shared_ptr<QELPendingCreatePrompt> g_prompt;
} // namespace

void QELPendingCreatePrompt::wait(std::chrono::milliseconds delay)
{
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
}

void QELPendingCreatePrompt::install(std::shared_ptr<QELPendingCreatePrompt> prompt)
{
    std::lock_guard<std::mutex> lock(g_promptMutex);
    g_prompt = std::move(prompt);
}

std::shared_ptr<QELPendingCreatePrompt> QELPendingCreatePrompt::installed()
{
    // The copy returned shares ownership, so a prompt in use survives another install.
    std::lock_guard<std::mutex> lock(g_promptMutex);
    return g_prompt;
}
