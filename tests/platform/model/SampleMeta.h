#pragma once
// A small mainframe model's meta tables for the tests: classes ROOT, MVSS,
// CICS, CICT (a kind of CICS) and STTP, containment links ROOT->MVSS->CICS,
// attributes, a method with two parameters, an enumeration and ranges.
#include <vector>

#include "QELMetaDatabase.h"
#include "QELVariant.h"

namespace SampleMeta {
// Rows of each table class (index 1 to 17), in the standard column order.
std::vector<std::vector<std::vector<QELVariant>>> rows();
// A table in transmit form, with or without column descriptions.
tagQELDBTABLE* table(int tableClass, const std::vector<std::vector<QELVariant>>& rows, bool withColumns = true);
// Initializes a meta database with every table.
void load(QELMetaDatabase& db);
} // namespace SampleMeta
