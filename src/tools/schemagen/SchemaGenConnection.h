#pragma once
// The schema generator's database connection: logged in as "schemagen",
// on the named database, with the derived links of that database read
// into the run's derived-link table at once.
#include <vector>

#include "QELLocalDBC.h"
#include "QELMetaRows.h"

class SchemaGenConnection : public QELLocalDBC {
public:
    // database "" : the connection's default database.
    SchemaGenConnection(const QELString& server, const QELString& database, const QELString& user,
                        const QELString& password, std::vector<ObjLinkRow>& derivedLinks);
};
