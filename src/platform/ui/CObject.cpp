/*
 * Registers the root class on first use and answers kind questions from the class that the virtual
 * GetRuntimeClass reports.
 */
#include "CObject.h"

CRuntimeClass* CObject::GetThisClass()
{
    static CRuntimeClass* cls = CRuntimeClass::Register("CObject", nullptr, nullptr);
    return cls;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    const CRuntimeClass* mine = GetRuntimeClass();
    return mine && mine->IsDerivedFrom(cls);
}
