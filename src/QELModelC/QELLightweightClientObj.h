#pragma once
// The instance of a lightweight object: a tree object that holds only the
// attribute fields it was given (a row of a method result). What those
// fields answer, it answers; an attribute its class defines but the row did
// not deliver, a parent its fields do not name, and every tree or link
// operation throw LightweightObjectException, upon which its facade turns
// into the full object (QELLightweightLOBObj). Objects of a class whose
// flag bit 0 is set never throw: missing attributes read null.
//
// Its own callbacks never run (callCallbacks calls nothing); the callbacks
// of its fields do.
#include "QELClientTreeObj.h"

struct ObjClassRow;

class QELLightweightClientObj : public QELClientTreeObj {
public:
    // Takes the fields over (the vector is left empty). "name", "cid" and
    // "id" give the name, the type and the id.
    explicit QELLightweightClientObj(QELVFieldV& fields);

    const ObjClassRow* classRow() const { return m_class; }

    const QELAbstractObj* parent() const override;
    QELVField* findAttribute(uint32_t id) const override;
    QELVField* findAttribute(const char* name) const override;
    QELVField* findAttribute(const QELVField& field) const override;
    QELString fullName() const override { return name(); }
    unsigned long numChildren() const override { return 0; }
    bool purgeObj() override { return true; }
    int callCallbacks(const QELString&, void*) override { return 1; }

    bool canCopyObjTo(const QELAbstractObj*) const override;
    bool canMoveObjTo(const QELAbstractObj*) const override;
    QELTreeObj* copyObjTo(QELAbstractObj*) override;
    bool moveObjTo(QELAbstractObj*) override;
    int getChildList(QELTreeObjV*&) override;
    QELTreeObj* createChild(const char*, const ObjType&, QELVFieldV&, QELLinkArgV&) override;
    QELTreeObj* createChild(const char*, const ObjType&) override;
    void insertSourceLink(const QELLinkPtr&) override;
    bool removeSourceLink(const QELLink&) override;
    const std::vector<QELLinkPtr>& sourceLinks() const override;
    unsigned numSourceLinks() const override;
    void insertTargetLink(const QELLinkPtr&) override;
    bool removeTargetLink(const QELLink&) override;
    const std::vector<QELLinkPtr>& targetLinks() const override;
    unsigned numTargetLinks() const override;

    // The ids of the field names the lightweight objects read, looked up
    // once per process (again while one of them is unknown).
    struct FieldIDs {
        uint32_t cid, id, name, parentCid, srcCid, parentId, srcId, nchild;
    };
    static FieldIDs fieldIDs();

protected:
    ~QELLightweightClientObj() override = default;

private:
    // Null for a missing field; throws when the class defines it.
    QELVField* missing(const char* attrName) const;
    bool lenient() const;

    const ObjClassRow* m_class = nullptr;
};
