/*
 * Keeps the view classes of one kind of document in order and hands them out by position, while
 * the base template is given the first of them.
 */
#include "CQELMultiDocTemplate.h"

IMPLEMENT_DYNAMIC(CQELMultiDocTemplate, CMultiDocTemplate)

CQELMultiDocTemplate::CQELMultiDocTemplate(UINT nIDTitleFormat, UINT nIDResource, CRuntimeClass* pDocClass,
                                           CRuntimeClass* pFrameClass, std::vector<CRuntimeClass*> viewClasses)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, viewClasses.empty() ? nullptr : viewClasses.front()),
      m_viewClasses(std::move(viewClasses)), m_nIDTitleFormat(nIDTitleFormat)
{
    m_viewClasses.reserve(64);
    // An empty list gets one null entry, which keeps the count at 1 or more.
    if (m_viewClasses.empty()) m_viewClasses.push_back(nullptr);
}

CRuntimeClass* CQELMultiDocTemplate::GetViewClass(int position) const
{
    if (position < 0 || position >= GetViewClassCount()) return nullptr;
    return m_viewClasses[static_cast<size_t>(position)];
}
