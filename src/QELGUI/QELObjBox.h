#pragma once
// Boxes of model objects (QELObjCB, QELObjLB): each item holds a heap copy
// of its object's id, owned by the box and freed exactly once when the item
// is deleted or the box emptied; the object is found through the
// application when the item is drawn or read. The text is the object's
// name, or, when the box's id names an attribute (neither 0 nor all bits
// set), that attribute's value.
#include <cstdint>

#include "ObjID.h"
#include "OwnerDrawBox.h"
#include "QELAbstractApp.h"
#include "QELAbstractObj.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVIterator.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELVField.h"

template <class Box>
class QELObjBox : public Box {
public:
    ~QELObjBox() override { Box::ResetContent(); }

    virtual int CvtToTarget(std::uintptr_t data, QELAbstractObj*& obj) const
    {
        if (data == 0 || data == OwnerDrawBox::kNoItem || !g_theQELAbstractApp) return 0;
        obj = g_theQELAbstractApp->findObj(*reinterpret_cast<const ObjID*>(data));
        return obj != nullptr;
    }
    virtual int GetItem(int index, QELAbstractObj*& obj) const
    {
        if (index < 0 || index >= Box::GetCount()) return 0;
        return CvtToTarget(Box::GetItemData(index), obj);
    }
    virtual int GetCurItem(QELAbstractObj*& obj) const
    {
        obj = nullptr;
        const int sel = Box::GetCurSel();
        return sel < 0 ? 0 : GetItem(sel, obj);
    }
    virtual int FindItem(const QELAbstractObj& obj) const
    {
        for (int i = 0; i < Box::GetCount(); ++i) {
            QELAbstractObj* o = nullptr;
            if (GetItem(i, o) && o->objID() == obj.objID()) return i;
        }
        return -1;
    }
    virtual int AddItem(const QELAbstractObj& obj)
    {
        auto* copy = new (std::nothrow) ObjID(obj.objID());  // none: an item that never converts
        const int r = Box::AddItemData(reinterpret_cast<std::uintptr_t>(copy));
        if (r < 0) {
            delete copy;
            return 0;
        }
        return 1;
    }
    virtual int DeleteItem(const QELAbstractObj& obj)
    {
        const int i = FindItem(obj);
        if (i < 0) return 0;
        Box::DeleteString(i);
        return 1;
    }
    virtual int SelectItem(const QELAbstractObj& obj)
    {
        const int i = FindItem(obj);
        if (i < 0) return 0;
        Box::SetCurSel(i);
        return 1;
    }
    // The id of the chosen item's object (null for none). A box still empty
    // answers the id it keeps for its first fill (SelectID).
    ObjID GetCurID() const
    {
        if (Box::GetCount() == 0) return m_pendingID;
        const int sel = Box::GetCurSel();
        const std::uintptr_t data = sel < 0 ? 0 : Box::GetItemData(sel);
        return data == 0 || data == OwnerDrawBox::kNoItem ? ObjID() : *reinterpret_cast<const ObjID*>(data);
    }
    // Chooses the item of an object id; FALSE when the box has none. A box
    // still empty (its objects come from a server that is away) keeps the id
    // instead, answers it as its choice, and chooses it once a load fills it.
    virtual int SelectID(ObjID id)
    {
        if (Box::GetCount() == 0) {
            m_pendingID = id;
            return 0;
        }
        m_pendingID = ObjID();
        for (int i = 0; !id.isNull() && i < Box::GetCount(); ++i) {
            const std::uintptr_t data = Box::GetItemData(i);
            if (data != 0 && data != OwnerDrawBox::kNoItem && *reinterpret_cast<const ObjID*>(data) == id) {
                Box::SetCurSel(i);
                return 1;
            }
        }
        return 0;
    }
    // The objects at the destination side of a link-vector attribute.
    virtual int Load(QELLinkVAttribute& links, unsigned long id)
    {
        QELLinkVLOBObjIterator it(links.iterator(), QELLinkArg::DST);
        return LoadImpl(it, id);
    }
    // The destinations of every link of a type; FALSE when the links cannot be read.
    virtual int Load(const char* linkType, unsigned long id)
    {
        if (!g_theQELAbstractApp) return 0;
        QELLinkV links(64);
        if (!g_theQELAbstractApp->findLinks(linkType, nullptr, nullptr, links)) return 0;
        QELLinkVLOBObjIterator it(QELLinkVIterator(links, ".*"), QELLinkArg::DST);
        return LoadImpl(it, id);
    }

    QELString GetDrawText(std::uintptr_t data) const override
    {
        QELAbstractObj* obj = nullptr;
        if (!CvtToTarget(data, obj)) return QELString();
        const unsigned long id = Box::GetQELID();
        if (id != 0 && id != 0xFFFFFFFFul) {
            const QELVField* f = obj->findAttribute(static_cast<uint32_t>(id));
            return f ? f->asString() : QELString();
        }
        return obj->name();
    }

protected:
    virtual int LoadImpl(QELIterator& it, unsigned long id)
    {
        Box::SetRedraw(FALSE);
        Box::ResetContent();
        if (id != 0xFFFFFFFFul) Box::SetQELID(id);
        while (QELObject* o = it())
            if (auto* obj = dynamic_cast<QELAbstractObj*>(o)) AddItem(*obj);
        if (Box::GetCount() > 0 && !m_pendingID.isNull()) SelectID(m_pendingID);
        Box::SetRedraw(TRUE);
        return 1;
    }
    void OnDeleteItem(std::uintptr_t data) override
    {
        if (data && data != OwnerDrawBox::kNoItem) delete reinterpret_cast<ObjID*>(data);
    }

private:
    ObjID m_pendingID;  // the choice an empty box keeps for its first fill
};

class QELObjCB : public QELObjBox<QELOwnerDrawCB> {};
class QELObjLB : public QELObjBox<QELOwnerDrawLB> {};
