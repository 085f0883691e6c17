#pragma once
// A property sheet on one object for the page tests: made with new, it
// deletes itself when its window goes.
#include "CQELPropertySheet.h"
#include "ObjType.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"

class ObjectSheet : public CQELPropertySheet {
public:
    explicit ObjectSheet(const RPQELLOBObj& obj) : CQELPropertySheet("Properties", nullptr), m_obj(obj) {}
    QELLOBObj* GetObj() override { return m_obj.get(); }
    ObjType* GetObjType() override { return m_obj ? const_cast<ObjType*>(m_obj->objType()) : nullptr; }

private:
    RPQELLOBObj m_obj;
};
