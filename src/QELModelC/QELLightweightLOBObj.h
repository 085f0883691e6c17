#pragma once
// A model object made from a row of attribute fields (a method result)
// without asking the server for the object: a QELLOBObj whose instance at
// first holds only those fields (QELLightweightClientObj). It is not entered
// into the application's dictionary.
//
// An operation that needs more than the fields turns the facade into the
// full object once (the promotion: the application's object for the id,
// given the fields it lacks, becomes the instance) and is repeated; when
// the promotion is impossible (no class, a class with flag bit 0, an object
// the application cannot find) the operation answers a fixed fallback.
//
//   RPQELLOBObj row = app->createObjFromAttributes(fields);   // may be one
//   row->numChildren();          // the "nchild" field, no server call
//   row->findAttribute("State"); // not in the row: promoted, then read
//
// The facade takes no lock of its own; callers sharing one between threads
// hold QELLOBAppLock around their calls.
#include "QELLOBObj.h"

class QELException;

class QELLightweightLOBObj : public QELLOBObj {
public:
    // Takes the fields over (the vector is left empty). The new object holds
    // one reference, which the maker owns (an RPQELLOBObj adopts it).
    explicit QELLightweightLOBObj(QELVFieldV& fields);

    // Whether the instance still holds only the row's fields.
    bool isLightweight() const;

    QELLOBObj* GetPhysicalObj() override { return this; }
    bool isTempObj() const override { return false; }
    bool purgeObj() override { return true; }
    int callCallbacks(const QELString&, void*) override { return 1; }
    unsigned long numChildren() const override;
    bool isInstanceDeleted() const override;
    const ObjType* objType() const override;
    QELString fullName() const override;
    // Renames through the instance; the "name" field follows.
    bool renameObj(const char* newName) override;
    // Deletes on the server; the object leaves memory as a full object's
    // delete takes it.
    bool deleteObj() override;

    QELVField* findAttribute(uint32_t id) const override;
    QELVField* findAttribute(const char* name) const override;
    QELVField* findAttribute(const QELVField& field) const override;
    QELVField& operator[](uint32_t id) const override;
    QELVField& operator[](const char* name) const override;
    const QELAbstractObj* parent() const override;
    int findDescendents(const ObjTypeV& types, const char* pattern, QELTreeObjV& result) override;
    bool canCopyObjTo(const QELAbstractObj* newParent) const override;
    bool canMoveObjTo(const QELAbstractObj* newParent) const override;
    QELTreeObj* copyObjTo(QELAbstractObj* newParent) override;
    bool moveObjTo(QELAbstractObj* newParent) override;
    int getChildList(QELTreeObjV*& children) override;
    QELTreeObj* createChild(const char* name, const ObjType& type, QELVFieldV& fields, QELLinkArgV& linkArgs) override;
    QELTreeObj* createChild(const char* name, const ObjType& type) override;
    void insertSourceLink(const QELLinkPtr& link) override;
    bool removeSourceLink(const QELLink& link) override;
    const std::vector<QELLinkPtr>& sourceLinks() const override;
    unsigned numSourceLinks() const override;
    void insertTargetLink(const QELLinkPtr& link) override;
    bool removeTargetLink(const QELLink& link) override;
    const std::vector<QELLinkPtr>& targetLinks() const override;
    unsigned numTargetLinks() const override;
    int compareTo(const QELLOBObj* other) const override;
    bool isEqual(const QELLOBObj* other) const override;

protected:
    ~QELLightweightLOBObj() override;
    // The promotion; TRUE when the instance is now the full object's.
    bool handleLightweightObjectException(const QELException& e);

private:
    template <class Op, class R> R promoting(Op op, R fallback) const;
};
