#pragma once
// A listing-only page for classes derived from "TNMO": the attributes "TNMO"
// declares, then those of the object's own class. A "uuid" value is shown
// as lowercase hexadecimal of its bytes, at most the attribute's length.
#include "AttributeListing.h"
#include "CQELPropertyPage.h"

struct ObjAttrRow;

class CPgTNMODerivedAttribs : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgTNMODerivedAttribs)
public:
    enum : UINT { IDD = 4004 };
    CPgTNMODerivedAttribs();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    virtual BOOL LoadAttributeListing();
    virtual BOOL AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index);
    CQELListCtrl& List() { return m_listing.List(); }

    // The hexadecimal text of the first length bytes of the value (fewer
    // when the value is shorter).
    static QELString UuidText(const QELString& bytes, int32_t length);

private:
    AttributeListing m_listing;
};
