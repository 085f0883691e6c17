#pragma once
// The root of the framework's classes: an object that knows its run-time
// class (CRuntimeClass), so that it can be made by class name and asked
// what it is.
#include "CRuntimeClass.h"

class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;

    static CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // The object is of the class or of a class derived from it.
    bool IsKindOf(const CRuntimeClass* cls) const;
};
