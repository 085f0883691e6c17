#pragma once
// A view of one method parameter: a single value, or a result table of rows
// and columns. The view does not own the parameter; it stays valid while the
// parameter list does. Out-of-range rows and columns read as null cells.
#include <cstdint>

#include "QELVariant.h"
#include "QELXmitRecords.h"

class QELMethodParam {
public:
    QELMethodParam() = default;
    explicit QELMethodParam(const tagMETHOD_PARAM& p) : m_param(&p) {}
    explicit QELMethodParam(const tagMETHOD_PARAM* p) : m_param(p) {}
    // The parameter at index (0 for the first) of a list; none when the list
    // is null or shorter.
    QELMethodParam(const tagMETHOD_PARAMS* params, uint32_t index);

    bool isValid() const { return m_param != nullptr; }
    uint16_t id() const { return m_param ? m_param->id : 0; }
    tagMETHOD_PARAM_TYPE type() const { return m_param ? m_param->type : METHOD_PARAM_NONE; }
    bool isTable() const { return table() != nullptr; }

    // The single value (a value without a type when there is none).
    QELVariant value() const;
    // The single value in transmit form, or null.
    const tagQELVARIANT* xmitValue() const { return m_param ? &m_param->value : nullptr; }

    // Number of rows; 0 without a table.
    uint32_t entries() const { return table() ? table()->rowCount : 0; }
    // Number of columns (of the column descriptions); 0 without a table.
    uint32_t columns() const
    {
        const tagQELDBTABLE* t = table();
        return t && t->columns && t->columns->descs ? t->columns->count : 0;
    }
    const tagQELCOLUMNDESCV* columnDescriptions() const { return table() ? table()->columns : nullptr; }
    // The description of a column, or null.
    const tagQELCOLUMNDESC* columnDescription(uint32_t col) const
    {
        return col < columns() ? &table()->columns->descs[col] : nullptr;
    }
    // Position of the column of that name (exact comparison), -1 when absent.
    int columnDescriptionIndex(const char* name) const;
    // The cell at (row, column) in transmit form; null for a null cell or a
    // cell outside the table.
    const tagQELVARIANT* operator()(uint32_t row, uint32_t col) const
    {
        const tagQELDBTABLE* t = table();
        if (!t || row >= t->rowCount || !t->rows)
            return nullptr;
        const tagQELDBROW* r = t->rows[row];
        if (!r || col >= r->count || !r->values)
            return nullptr;
        return r->values[col];
    }
    // The cell as a value (a null value for a null cell).
    QELVariant cell(uint32_t row, uint32_t col) const;

    operator const tagMETHOD_PARAM&() const { return *m_param; }
    const tagMETHOD_PARAM* param() const { return m_param; }
    const tagQELDBTABLE* table() const { return m_param ? m_param->table : nullptr; }
    operator const tagQELDBTABLE*() const { return table(); }

private:
    const tagMETHOD_PARAM* m_param = nullptr;
};
