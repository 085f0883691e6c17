#pragma once
// The alert settings of an object type, shown modal from the object-types
// dialog: exception priorities, state messages, exception thresholds and
// child-event thresholds, in that order, for the managed types (kinds of
// "MNO2") only. Without the right "objTypePropgSettings_modify" the sheet is
// close-only.
//
// The four pages belong to the alert settings; they are made through the
// makers installed with SetPageMakers, and a page without a maker is left
// out. A sheet without pages is not shown; the object-types dialog offers
// the sheet while at least one maker is installed.
#include <memory>

#include "CQELPropertySheet.h"

class CQELPropertyPage;

class CPsObjTypeProperties : public CQELPropertySheet {
public:
    using PageMaker = CQELPropertyPage* (*)();
    // In the order the pages are made: Priorities (template 240), Exceptions
    // (242), ChildEvents (241), States (243).
    struct PageMakers {
        PageMaker priorities = nullptr;
        PageMaker exceptions = nullptr;
        PageMaker childEvents = nullptr;
        PageMaker states = nullptr;
    };
    static void SetPageMakers(const PageMakers& makers);

    CPsObjTypeProperties(ObjType* type, const QELString& caption, CWnd* parent, UINT firstPage);
    ~CPsObjTypeProperties() override;

    ObjType* GetObjType() override { return m_pObjType; }
    // Stores the type and reloads every page that has a window.
    BOOL SetObjType(ObjType* type);
    // 0 without showing anything when the type cannot be set or there is no page.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override {}

    // The object-types dialog's opener: caption "<class name>: Object Type Properties".
    static void Open(const ObjType& type, const QELString& caption, CWnd* parent);

private:
    static bool IsManaged(const ObjType& type);

    ObjType* m_pObjType;
    std::unique_ptr<CQELPropertyPage> m_priorities, m_exceptions, m_childEvents, m_states;
};
