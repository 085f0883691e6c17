#pragma once
// Walks the objects at one side of the links a QELLinkVIterator yields and
// answers each as the application's QELLOBObj facade (findObj of
// g_theQELAbstractApp: the dictionary's facade, else one made for the tree
// object, fetched from the request server when it is not in memory). Null
// at the end and for an object the application cannot find, which ends the
// walk. The answers are borrowed: the iterator adds no reference.
//
//   QELLinkV links = obj->sourceLinks("LOBL");
//   QELLinkVIterator li(links, "LOBL");
//   QELLinkVLOBObjIterator it(li, QELLinkArg::DST);
//   while (auto* o = static_cast<QELLOBObj*>(it())) ...
//
// Hold QELLOBAppLock around the walk when the links may change meanwhile.
#include "QELLinkVObjIterator.h"

class QELLinkVLOBObjIterator : public QELLinkVObjIterator {
public:
    QELLinkVLOBObjIterator(const QELLinkVIterator& links, QELLinkArg::Side side) : QELLinkVObjIterator(links, side) {}
    explicit QELLinkVLOBObjIterator(const QELLinkVObjIterator& other) : QELLinkVObjIterator(other) {}
    QELLinkVLOBObjIterator(const QELLinkVLOBObjIterator& other) : QELLinkVObjIterator(other) {}

    QELObject* operator()() override;
};
