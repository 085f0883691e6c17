#pragma once
// The run-time class of a framework object: its name, its base class and,
// for classes that can be made by name, the function that makes one.
//
// Every class name has one entry for the whole process. A document template
// may name a class whose code is not part of the program: its entry has a
// name but no base and no maker, and making an object of it fails (null).
// When the class is part of the program, its IMPLEMENT_ line fills the same
// entry in at static initialisation.
//
//   // MyView.h                          // MyView.cpp
//   class CMyView : public CView {       IMPLEMENT_DYNCREATE(CMyView, CView)
//       DECLARE_DYNCREATE(CMyView)
//   };
//
//   CRuntimeClass* cls = CRuntimeClass::FromName("CMyView");
//   CObject* o = cls->CreateObject();    // a new CMyView
#include <string>

class CObject;

class CRuntimeClass {
public:
    using Maker = CObject* (*)();

    const char* GetName() const { return m_name.c_str(); }
    const CRuntimeClass* GetBaseClass() const { return m_pBaseClass; }
    // A new object of the class; null when the program cannot make one.
    CObject* CreateObject() const;
    bool IsCreatable() const { return m_pfnCreateObject != nullptr; }
    // The class itself or one of its bases.
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The entry of a class name, made (without base or maker) on first use.
    // Entries live as long as the process.
    static CRuntimeClass* FromName(const char* name);
    // Fills in the entry of a class: its base and its maker (or none).
    static CRuntimeClass* Register(const char* name, const CRuntimeClass* base, Maker maker);

    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

private:
    explicit CRuntimeClass(std::string name) : m_name(std::move(name)) {}
    friend struct RuntimeClassRegistry;

    std::string m_name;
    const CRuntimeClass* m_pBaseClass = nullptr;
    Maker m_pfnCreateObject = nullptr;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                   \
public:                                                               \
    static CRuntimeClass* GetThisClass();                             \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                 \
public:                                                               \
    static CRuntimeClass* GetThisClass();                             \
    const CRuntimeClass* GetRuntimeClass() const override;            \
    static CObject* CreateObject();

#define VELTRIX_IMPLEMENT_RUNTIMECLASS(class_name, base_name, maker)                       \
    CRuntimeClass* class_name::GetThisClass()                                              \
    {                                                                                      \
        static CRuntimeClass* cls = CRuntimeClass::Register(#class_name, RUNTIME_CLASS(base_name), maker); \
        return cls;                                                                        \
    }                                                                                      \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }   \
    static const CRuntimeClass* const s_runtimeClass_##class_name = class_name::GetThisClass();

#define IMPLEMENT_DYNAMIC(class_name, base_name) VELTRIX_IMPLEMENT_RUNTIMECLASS(class_name, base_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                                         \
    CObject* class_name::CreateObject() { return new class_name; }                        \
    VELTRIX_IMPLEMENT_RUNTIMECLASS(class_name, base_name, &class_name::CreateObject)
