#pragma once
// The "Attributes" page of a network node (SNNT): the state-bearing General
// group and the operating system that monitors the node ("MonitoringOSID").
// The systems offered are those of the node's nearest ancestor that may
// hold operating systems (the server's link chain tells which types may),
// or the node's own parent when that is a system; "<Reset>" clears the
// choice. Meta data the page needs and lacks (the enumeration
// "ManagedObjectTypes" with its "OS" value, the class "OS", a parent)
// leaves the list empty with a message. Choosing a system marks the page.
#include <set>

#include "BoundObjCB.h"
#include "CPgJob.h"
#include "ObjID.h"

class QELTreeObj;
struct tagMETHOD_PARAMS;

class CPgSNNT : public CPgJob {
    DECLARE_DYNCREATE(CPgSNNT)
public:
    enum : UINT { IDD = 4006 };
    enum : int { IDC_MONITORING_OS = 2708, IDC_MONITORING_OS_LABEL = 2707, FLAG_MONITORING_OS = 4 };

    CPgSNNT();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    // The operating-system box; its entry with object number 0 is "<Reset>".
    class OsBox : public BoundObjCB {
    public:
        // The id of the current entry, the empty id with none.
        ObjID CurrentId() const;
        void AddReset(uint16_t osClass);
        QELString GetDrawText(std::uintptr_t data) const override;
    };
    OsBox& MonitoringOsBox() { return m_cbOs; }
    const ObjID& SelectedOs() const { return m_selectedOs; }
    // The type codes that may hold operating systems, as the server told.
    const std::set<QELString>& ChainTypes() const { return m_chainTypes; }

protected:
    // The "OS" value of the enumeration "ManagedObjectTypes"; 0 when the meta data lacks either.
    virtual uint32_t OsTypeBit() const;
    // "QueryLinkChain" on the model's root, with its status and message.
    virtual void InvokeLinkChain(QELTreeObj& root, tagMETHOD_PARAMS*& result, unsigned long& status, QELString& message);
    // "GetManagedObjects" on the anchor for the operating-system type; false
    // when the meta data does not define the method.
    virtual bool InvokeManagedObjects(QELLOBObj& anchor, tagMETHOD_PARAMS*& result);

private:
    void QueryLinkChain();
    void LoadManagedSystems(QELLOBObj& anchor, uint16_t osClass);
    void Warn(const QELString& text, const QELString& caption = QELString()) const;

    OsBox m_cbOs;
    ObjID m_selectedOs;
    uint32_t m_osTypeBit = 0;
    std::set<QELString> m_chainTypes;
};
