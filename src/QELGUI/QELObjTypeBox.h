#pragma once
// Boxes of object types (QELObjTypeCB, QELObjTypeLB): each item holds the
// address of an ObjType that the caller keeps alive (the meta database's
// types); the box owns nothing. The combo box shows the type's description,
// the list box its object class's name (the description when the meta
// database has no class for the type).
#include <cstdint>

#include "ObjType.h"
#include "OwnerDrawBox.h"
#include "QELAbstractApp.h"

template <class Box, bool ClassName>
class QELObjTypeBox : public Box {
public:
    virtual int CvtToTarget(std::uintptr_t data, const ObjType*& type) const
    {
        type = reinterpret_cast<const ObjType*>(data);
        return 1;
    }
    virtual int GetItem(int index, const ObjType*& type) const
    {
        if (index < 0 || index >= Box::GetCount()) return 0;
        return CvtToTarget(Box::GetItemData(index), type);
    }
    virtual int GetCurItem(const ObjType*& type) const
    {
        type = nullptr;
        const int sel = Box::GetCurSel();
        return sel < 0 ? 0 : GetItem(sel, type);
    }
    virtual int FindItem(const ObjType& type) const
    {
        for (int i = 0; i < Box::GetCount(); ++i) {
            const ObjType* t = nullptr;
            if (GetItem(i, t) && t && *t == type) return i;
        }
        return -1;
    }
    virtual int AddItem(const ObjType& type)
    {
        return Box::AddItemData(reinterpret_cast<std::uintptr_t>(&type)) >= 0;
    }
    virtual int DeleteItem(const ObjType& type)
    {
        const int i = FindItem(type);
        if (i < 0) return 0;
        Box::DeleteString(i);
        return 1;
    }
    virtual int SelectItem(const ObjType& type)
    {
        const int i = FindItem(type);
        if (i < 0) return 0;
        Box::SetCurSel(i);
        return 1;
    }

    QELString GetDrawText(std::uintptr_t data) const override
    {
        const ObjType* type = nullptr;
        if (!CvtToTarget(data, type) || !type) return QELString();
        if constexpr (ClassName) {
            if (g_theQELAbstractApp)
                if (const ObjClassRow* cls = g_theQELAbstractApp->objClass(type->asString().c_str())) return cls->name;
        }
        return type->descr();
    }
};

class QELObjTypeCB : public QELObjTypeBox<QELOwnerDrawCB, false> {};
class QELObjTypeLB : public QELObjTypeBox<QELOwnerDrawLB, true> {};
