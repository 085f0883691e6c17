#pragma once
// The document template of every kind of object view: besides the document,
// frame and first view class it keeps the ordered list of all view classes
// of the kind (a frame shows them stacked, one pane each) and the string id
// of the document title's format ("File Status for %s: %s": the object's
// class name and the object's name).
#include <vector>

#include "CMultiDocTemplate.h"

class CQELMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CQELMultiDocTemplate)
public:
    // viewClasses: the first view class, then the further ones, in order.
    CQELMultiDocTemplate(UINT nIDTitleFormat, UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                         std::vector<CRuntimeClass*> viewClasses);

    // At least 1.
    int GetViewClassCount() const { return static_cast<int>(m_viewClasses.size()); }
    // The class at a position from 0; null outside the list.
    CRuntimeClass* GetViewClass(int position) const;
    using CMultiDocTemplate::GetViewClass;
    UINT GetTitleFormatID() const { return m_nIDTitleFormat; }

private:
    std::vector<CRuntimeClass*> m_viewClasses;
    UINT m_nIDTitleFormat;
};
