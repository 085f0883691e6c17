/*
 * Nested scopes share a caller-owned counter that must outlive them; only its steps 0 to 1 and 1
 * to 0 reach PromptService.
 */
#include "CQELBusyCursor.h"

#include "CQELFormView.h"
#include "PromptService.h"

CQELBusyCursor::CQELBusyCursor(CQELFormView& view) : CQELBusyCursor(view.BusyCounter()) {}

CQELBusyCursor::CQELBusyCursor(int& busyCounter) : m_counter(busyCounter)
{
    if (++m_counter == 1) PromptService::BeginWaitCursor();
}

CQELBusyCursor::~CQELBusyCursor()
{
    if (--m_counter == 0) PromptService::EndWaitCursor();
}
