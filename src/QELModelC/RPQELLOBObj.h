#pragma once
// The handle through which windows keep model objects alive: it holds one
// reference on one QELLOBObj facade and gives it back when it goes.
//
// Made from a plain pointer it adopts a reference the caller already owns
// (it adds none); a caller that only borrowed the pointer (from a lookup of
// the application) adds one through the handle at once:
//
//   RPQELLOBObj h(static_cast<QELLOBObj*>(app->findObj(id)));
//   if (!!h) h->AddRef();
//
// Copies and assignments add a reference; attach and detach move a
// reference in or out without counting. Counts are atomic; callers that
// share one handle between threads hold QELLOBAppLock around its use.
// Handles compare, sort and hash by the objects they hold; empty handles
// sort first.
#include <cstddef>

#include "QELObject.h"

class QELLOBObj;

class RPQELLOBObj : public QELObject {
public:
    RPQELLOBObj() : QELObject(nullptr) {}
    RPQELLOBObj(QELLOBObj* obj) : QELObject(nullptr), m_obj(obj) {}
    RPQELLOBObj(const RPQELLOBObj& other) : QELObject(nullptr) { *this = other; }
    RPQELLOBObj& operator=(const RPQELLOBObj& other);
    ~RPQELLOBObj() override;

    // Stores the pointer without counting (the old object is not released).
    void attach(QELLOBObj* obj) { m_obj = obj; }
    // Empties the handle without releasing; the caller takes the reference.
    QELLOBObj* detach()
    {
        QELLOBObj* o = m_obj;
        m_obj = nullptr;
        return o;
    }

    operator QELLOBObj*() const { return m_obj; }
    QELLOBObj* operator->() const { return m_obj; }
    QELLOBObj& operator*() const { return *m_obj; }
    QELLOBObj* get() const { return m_obj; }
    bool operator!() const { return m_obj == nullptr; }

    bool operator==(const RPQELLOBObj& other) const;
    bool operator!=(const RPQELLOBObj& other) const { return !(*this == other); }
    bool operator<(const RPQELLOBObj& other) const;
    // 1 for null; empty handles first; else the objects' comparison.
    int compareTo(const RPQELLOBObj* other) const;
    bool isEqual(const RPQELLOBObj* other) const;
    size_t hash() const;

private:
    QELLOBObj* m_obj = nullptr;
};

template <> struct std::hash<RPQELLOBObj> {
    size_t operator()(const RPQELLOBObj& h) const noexcept { return h.hash(); }
};
