/*
 * Counts the open scopes of each thread and keeps their boxes until the count returns to 0.
 */
#include "BoxesAfterLocks.h"

#include <exception>
#include <vector>

#include "PromptService.h"

namespace {
struct KeptBox {
    QELString text;
    UINT type;
};
thread_local int t_depth = 0;
thread_local std::vector<KeptBox> t_kept;
}  // namespace

BoxesAfterLocks::BoxesAfterLocks() : m_exceptions(std::uncaught_exceptions()) { ++t_depth; }

BoxesAfterLocks::~BoxesAfterLocks()
{
    if (--t_depth > 0) return;
    std::vector<KeptBox> boxes;
    // Emptied before the exception check, so that dropped boxes do not reach a later scope.
    boxes.swap(t_kept);
    // More exceptions in flight than at construction means that this scope is being unwound; one
    // opened during unwinding still shows its boxes.
    if (std::uncaught_exceptions() > m_exceptions) return;
    for (const KeptBox& box : boxes) AfxMessageBox(box.text, box.type);
}

void BoxesAfterLocks::Show(const QELString& text, UINT type)
{
    if (t_depth > 0)
        t_kept.push_back({text, type});
    else
        AfxMessageBox(text, type);
}
