#pragma once
// The row object of one meta row: the generic row part and the meta row it
// shows (null until attached). Column properties read the meta row: E_FAIL
// without one, E_POINTER for a null out-parameter.
#include "Bstr.h"
#include "QELMetaRows.h"
#include "RowXImpl.h"

template <class Itf, class Meta, XFamily F> class MetaRowX : public RowXImpl<Itf, F> {
public:
    MetaRowX(CTableXImpl* owner, bool holdOwner = true) : RowXImpl<Itf, F>(owner, holdOwner) {}

    void setRow(const Meta* row) { m_row = row; }
    const Meta* row() const { return m_row; }

protected:
    HRESULT text(BSTR* out, QELString Meta::*field) const
    {
        if (!m_row)
            return E_FAIL;
        if (!out)
            return E_POINTER;
        *out = AnsiToBstr(std::string_view(m_row->*field));
        return S_OK;
    }
    template <class N> HRESULT number(LONG* out, N Meta::*field) const
    {
        if (!m_row)
            return E_FAIL;
        if (!out)
            return E_POINTER;
        *out = static_cast<LONG>(m_row->*field);  // 16-bit fields widen by their own sign
        return S_OK;
    }

    const Meta* m_row = nullptr;
};
