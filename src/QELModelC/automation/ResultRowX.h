#pragma once
// A row of a method result table: the generic row part whose cells are the
// row's values, converted by their columns' SQL types (CvtQELDBColumnToVariant).
#include "QELDBRow.h"
#include "RowXImpl.h"

class ResultRowX : public RowXImpl<IRowX, XFamily::Plain> {
public:
    // The owner holds the row; the row does not hold the owner.
    ResultRowX(CTableXImpl* owner, const QELDBRow& row);
    ResultRowX(const ResultRowX& other);

    // Order of two rows by their first cells (integers, floating values or
    // texts by WideStrCmp; rows of other first cells are neither).
    static bool Equal(const ResultRowX& a, const ResultRowX& b);
    static bool Less(const ResultRowX& a, const ResultRowX& b);

private:
    static int compareFirst(const ResultRowX& a, const ResultRowX& b, bool& comparable);
};
