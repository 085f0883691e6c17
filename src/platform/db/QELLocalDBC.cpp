/*
 * Loads the meta tables one by one, each through its own builder that addRow fills row by row. The
 * finished tables are collected by table number and handed over together, so a failed query leaves
 * the meta database untouched.
 */
#include "QELLocalDBC.h"

#include <vector>

#include "QELDBTableBuilder.h"
#include "QELDBValue.h"
#include "QELException.h"
#include "QELMetaDatabase.h"
#include "QELXmitArena.h"

namespace {
struct TableLoad {
    QELDBTableBuilder* builder;
    bool columns = false;
};

int addRow(void* context, QELDBRow& row)
{
    auto* load = static_cast<TableLoad*>(context);
    // The columns are declared from the first row, before its values are added; later rows must
    // have the same columns in the same order.
    if (!load->columns) {
        for (size_t i = 0; i < row.entries(); ++i)
            load->builder->column(row[i].name().c_str(), row[i].type(), row[i].size());
        load->columns = true;
    }
    std::vector<QELVariant> values;
    values.reserve(row.entries());
    for (size_t i = 0; i < row.entries(); ++i) values.push_back(QELDBValue::variant(row[i]));
    load->builder->row(values);
    return 1;
}
}  // namespace

void QELLocalDBC::initialize(QELMetaDatabase& meta)
{
    std::vector<tagQELDBTABLE*> tables(QELMetaDatabase::kSlots, nullptr);
    // The tables taken from the builders are released on failure as well as after the hand-over.
    auto releaseAll = [&] {
        for (tagQELDBTABLE* t : tables)
            if (t) QELXmit::release(t);
    };
    for (int tc = 1; tc <= QELMetaDatabase::kTables; ++tc) {
        QELDBTableBuilder builder(tc);
        TableLoad load{&builder};
        QELString query = QELString("select * from ") + QELMetaDatabase::TableName(tc);
        if (!processQuery(&addRow, query.c_str(), &load)) {
            releaseAll();
            QEL_THROW("QELLocalDBC", "initialize",
                      QELString("Cannot read the meta table ") + QELMetaDatabase::TableName(tc));
        }
        tables[tc] = builder.take();
    }
    meta.initialize(tables);
    releaseAll();
}
