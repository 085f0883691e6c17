#pragma once
// The interface lists of segments, subnets and SNMP hosts: a server method
// of the sheet's object lists the interfaces, once per page window, and a
// double click on a row asks the sheet to show the row's host (segments,
// subnets) or segment (SNMP hosts). A row that names no such object posts
// nothing; whatever goes wrong on the way is reported, never left to Qt.
#include "CQELPropertyPage.h"
#include "CQELVMethodListCtrl.h"
#include "ObjID.h"

class DialogTemplate;

class CPgInterfaces : public CQELPropertyPage {
    DECLARE_DYNAMIC(CPgInterfaces)
public:
    CQELVMethodListCtrl& List() { return m_list; }
    // The object a row leads to; null when the row names none.
    virtual ObjID RowTarget(int row) const = 0;
    // What a double click on the row does: posts the row's target, if any.
    void OnRowDoubleClick(int row);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    static void BuildTemplate(DialogTemplate& t, const char* caption, int listId, const char* label);

protected:
    CPgInterfaces(UINT nIDTemplate, int listId, const char* method);
    virtual void SetupColumns() = 0;
    // The field of the row's attribute; null when the row lacks it.
    const QELVField* RowField(int row, const char* attr) const;

private:
    void RunMethod();

    CQELVMethodListCtrl m_list;
    int m_listId;
    const char* m_method;
};

// The interfaces of a segment or a subnet with their hosts.
class CPgSegmentInterfaces : public CPgInterfaces {
    DECLARE_DYNCREATE(CPgSegmentInterfaces)
public:
    enum : UINT { IDD = 473 };
    enum : int { IDC_LIST = 2498 };
    CPgSegmentInterfaces();
    ObjID RowTarget(int row) const override;

protected:
    explicit CPgSegmentInterfaces(const char* method);
    void SetupColumns() override;
};

class CPgSubnetInterfaces : public CPgSegmentInterfaces {
    DECLARE_DYNCREATE(CPgSubnetInterfaces)
public:
    CPgSubnetInterfaces();
};

// The interfaces of an SNMP host with their segments.
class CPgSNMPHostInterfaces : public CPgInterfaces {
    DECLARE_DYNCREATE(CPgSNMPHostInterfaces)
public:
    enum : UINT { IDD = 472 };
    enum : int { IDC_LIST = 2489 };
    CPgSNMPHostInterfaces();
    ObjID RowTarget(int row) const override;

protected:
    void SetupColumns() override;
};
