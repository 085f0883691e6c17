/*
 * Turns the rows of a table parameter into row objects that automation clients can read. Init
 * stores the column names first, then builds a temporary database row for each entry and passes it
 * to AddRow, which comes back to MakeRow for the object to keep.
 */
#include "CResultTableX.h"

#include "CvtAutomation.h"
#include "QELLog.h"
#include "ResultRowX.h"

CResultTableX::CResultTableX() : CMetaTableX("ResultTableX", 0, nullptr, nullptr) {}

RowXBase* CResultTableX::MakeRow(const QELDBRow& row) { return new ResultRowX(this, row); }

void CResultTableX::Init(const QELMethodParam& parameter)
{
    QELLog::Write(0, "CResultTableX", __LINE__, "CResultTableX::Init()");
    const uint32_t columns = parameter.columns();
    for (uint32_t c = 0; c < columns; ++c) {
        const tagQELCOLUMNDESC* d = parameter.columnDescription(c);
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        name.bstrVal = AnsiToBstr(std::string_view(d->name ? d->name : ""));
        Columns().Add(&name);
    }
    for (uint32_t r = 0; r < parameter.entries(); ++r) {
        QELDBRow row;
        for (uint32_t c = 0; c < columns; ++c) {
            const tagQELCOLUMNDESC* d = parameter.columnDescription(c);
            QELDBColumn column(d->type, d->name ? d->name : "", d->size, d->size);
            // A missing or unconvertible cell leaves the column as constructed, and it is still
            // inserted, so cells stay aligned with the column names.
            if (const tagQELVARIANT* cell = parameter(r, c))
                CvtXmitToQELDBColumn(cell, &column);
            row.insert(std::move(column));
        }
        AddRow(row);
    }
}
