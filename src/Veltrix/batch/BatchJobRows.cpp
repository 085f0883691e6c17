/*
 * Reads result cells by column name and orders rows by class code; a negative row or an unknown
 * column gives a null value.
 */
#include "BatchJobRows.h"

#include "CQELMethodListCtrl.h"
#include "QELMethodParam.h"

namespace BatchJobRows {

QELVariant Cell(const QELMethodParam& table, int row, const char* column)
{
    if (row < 0) return QELVariant();
    const int col = table.columnDescriptionIndex(column);
    if (col < 0) return QELVariant();
    return table.cell(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
}

QELString StateType(const CQELMethodListCtrl& list, const QELMethodParam& table, int row)
{
    try {
        const QELVariant state = Cell(table, row, "CurrentStateID");
        return state.isNull() ? QELString() : list.GetStateTypeName(static_cast<unsigned long>(state.asLong()));
    } catch (...) {
        return QELString();
    }
}

int KeyJobsLast(void* const a, void* const b)
{
    auto keyJob = [](void* const cell) {
        QELVariant value;
        try {
            return value.fromXmitToTarget(static_cast<const tagQELVARIANT*>(cell)) && !value.isNull() &&
                   value.asString() == "BATC";
        } catch (...) {
            // A cell that cannot be read counts as another job, so the sort goes on.
            return false;
        }
    };
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    // BATC against another code gives 1 - 0 = 1 and sorts after it; two BATC cells give 0, a tie.
    return (keyJob(a) ? 1 : 0) - (keyJob(b) ? 1 : 0);
}

}  // namespace BatchJobRows
