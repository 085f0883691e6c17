#pragma once
// A storage page that opens with the General group and the desired state
// (CPgJob) and adds the storage page's own fields, Goto rows and list
// (StoragePageParts) in a group of its own.
#include "CPgJob.h"
#include "StoragePageParts.h"

class CPgStorageAttribute : public CPgJob {
    DECLARE_DYNAMIC(CPgStorageAttribute)
public:
    StoragePageParts& Parts() { return m_parts; }

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

protected:
    CPgStorageAttribute(UINT nIDTemplate, const StorageLayout& layout);
    // Fills the list when the layout's list is filled by the page itself;
    // false when that did not run.
    virtual bool LoadOwnList() { return true; }

private:
    const StorageLayout& m_layout;
    StoragePageParts m_parts;
};
