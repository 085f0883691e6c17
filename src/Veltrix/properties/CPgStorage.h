#pragma once
// A storage page without the General group: attributes as text in edit
// fields, names of linked objects with Goto buttons, a list of linked
// objects (StoragePageParts). Only the fields the operator changed are
// written back, and nothing is written after a load that failed.
#include "CQELPropertyPage.h"
#include "StoragePageParts.h"

class CPgStorage : public CQELPropertyPage {
    DECLARE_DYNAMIC(CPgStorage)
public:
    StoragePageParts& Parts() { return m_parts; }

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

protected:
    CPgStorage(UINT nIDTemplate, const StorageLayout& layout);

private:
    const StorageLayout& m_layout;
    StoragePageParts m_parts;
};
