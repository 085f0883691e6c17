#pragma once
// The page that works for any class: the General group and the listing of
// every attribute the meta data gives the object's class.
#include "AttributeListing.h"
#include "CQELAttributePage.h"

struct ObjAttrRow;

class CPgGenericAttribs : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgGenericAttribs)
public:
    enum : UINT { IDD = 244 };
    CPgGenericAttribs();
    // For derived pages with a template of their own.
    explicit CPgGenericAttribs(UINT nIDTemplate);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    // Fills the list; TRUE.
    virtual BOOL LoadAttributeListing();
    // One meta row made into one list row; TRUE when a row was added.
    virtual BOOL AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index);

    CQELListCtrl& List() { return m_listing.List(); }

protected:
    // Fills the list with the rows of the class declared by the given
    // classes, in that order.
    BOOL LoadRowsDeclaredBy(const std::function<std::vector<QELString>(const ObjClassRow&)>& cids);
    AttributeListing m_listing;
};
