// schemagen: writes the Transact-SQL scripts (drops, tables, views,
// procedures, triggers) of the object database, or with -H the C headers of
// the meta tables' flag bits, from the meta tables of a database. Without
// -S the database is a SQLite file named by -D; with -S it is a SQL Server
// database reached through ODBC and the FreeTDS driver.
#include <cstdlib>
#include <iostream>

#include "SchemaGenRun.h"

int main(int argc, char** argv)
{
    SchemaGenRun run;
    int code = run.Run(argc, argv);
    std::cout.flush();
    std::exit(code);
}
