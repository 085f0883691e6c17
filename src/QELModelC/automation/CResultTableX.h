#pragma once
// The table object of one output parameter of a server method whose rows
// are not model objects: its rows (ResultRowX) and column names are filled
// once from the parameter (Init); its name is the parameter's.
#include "CMetaTableX.h"
#include "QELMethodParam.h"

class CResultTableX : public CMetaTableX<ITableX, XFamily::Plain> {
public:
    CResultTableX();

    // Fills an empty table from a table parameter: the column names, then
    // one row per result row with its cells by their columns' SQL types.
    void Init(const QELMethodParam& parameter);

protected:
    RowXBase* MakeRow(const QELDBRow& row) override;
};
