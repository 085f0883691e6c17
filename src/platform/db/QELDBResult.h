#pragma once
// One result set of a query batch, read whole: its rows in order, each row
// with its columns (name, type and value).
#include <vector>

#include "QELDBRow.h"

struct QELDBResult {
    std::vector<QELDBRow> rows;
};
