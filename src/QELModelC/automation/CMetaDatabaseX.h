#pragma once
// The meta database as a read-only collection of its seventeen table
// objects, by position (any number, floating values truncated) or by
// table name (exact). Every Item makes a new table object. Interface
// requests it does not answer go to its parent, the application object.
// It is destroyed only once its parent has let go of it (DetachParent) and
// its count is 0.
#include "ComModule.h"
#include "IMetaDatabaseX.h"
#include "QELModelCTypeLib.h"

class CLOBAppX;

class CMetaDatabaseX : public QELDispatch<IMetaDatabaseX> {
public:
    static constexpr LONG kTables = 17;
    // The table names in position order.
    static const char* const kTableNames[kTables];

    explicit CMetaDatabaseX(CLOBAppX* parent);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get_Count(LONG* count) override;
    HRESULT get_Item(VARIANT index, VARIANT* item) override;
    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT get_Application(ILOBAppX** application) override;

    void DetachParent() { m_parent = nullptr; }

private:
    virtual ~CMetaDatabaseX() = default;
    // A new table object of a position (count 0), as its own dual interface.
    IDispatch* makeTable(LONG position);

    ULONG m_refs = 0;
    ComModuleLock m_lock;
    CLOBAppX* m_parent;
};
