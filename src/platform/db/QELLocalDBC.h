#pragma once
// A connection to the database that holds the model's meta tables, which
// it can load into a meta database.
#include "QELSQLDBC.h"

class QELMetaDatabase;

class QELLocalDBC : public QELSQLDBC {
public:
    using QELSQLDBC::QELSQLDBC;

    // Loads the seventeen meta tables ("select * from obj_class" ...) into
    // the meta database. Raises QELException naming the first table that
    // could not be read; the database is left as it was then.
    void initialize(QELMetaDatabase& meta);
};
