#pragma once
// Walks the objects at one side of the links a QELLinkVIterator yields:
// operator() answers the application's object (findObj of
// g_theQELAbstractApp) at that side of the next link; null at the end and
// for an object the application cannot find, which ends the walk.
#include "QELAbstractObj.h"
#include "QELIterator.h"
#include "QELLinkArg.h"
#include "QELLinkVIterator.h"

class QELLinkVObjIterator : public QELIterator {
public:
    QELLinkVObjIterator(const QELLinkVIterator& links, QELLinkArg::Side side) : m_links(links), m_side(side) {}
    QELLinkVObjIterator(const QELLinkVObjIterator& other) : QELIterator(), m_links(other.m_links), m_side(other.m_side) {}

    QELObject* operator()() override;
    QELObject* key() const override { return m_key; }
    void reset() override;

private:
    QELLinkVIterator m_links;
    QELLinkArg::Side m_side;
    QELObject* m_key = nullptr;
};
