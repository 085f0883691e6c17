/*
 * Gives automation clients read-only access to the columns of one attached IsAChainRow. Each
 * getter passes a pointer to the row's field to the text() or number() of MetaRowX, which does the
 * null checks and the conversion.
 */
#pragma once
// The row object of an is-a chain entry (IsAChainRow).
#include "MetaRowX.h"

class IsAChainRowX : public MetaRowX<IIsAChainRowX, IsAChainRow, XFamily::IsA> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_ClassCode(BSTR* value) override { return text(value, &IsAChainRow::cid); }
    // The setters ignore their argument and change nothing, so the meta row is never written
    // through this object.
    HRESULT put_ClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Level(LONG* value) override { return number(value, &IsAChainRow::level); }
    HRESULT put_Level(LONG) override { return E_NOTIMPL; }
    HRESULT get_IsAClassCode(BSTR* value) override { return text(value, &IsAChainRow::isaCid); }
    HRESULT put_IsAClassCode(BSTR) override { return E_NOTIMPL; }
    HRESULT get_RootClassCode(BSTR* value) override { return text(value, &IsAChainRow::rootCid); }
    HRESULT put_RootClassCode(BSTR) override { return E_NOTIMPL; }
};
