#pragma once
// The database context that answers the meta database's table queries from
// the request server instead of a database: a query naming one meta table
// after "from" delivers that table's rows, one callback per row, with the
// columns in the order of the table's column descriptions. Every other
// database operation is unsupported and raises the integer 0.
//
//   QELClientDBContext context(app.RPCClient(), nullptr);   // fetch from the server
//   context.processQuery(&onRow, "select * from obj_class", &rows);
//   context.initialize(app.metaDatabase());               // every meta table at once
//
// With a table vector (18 slots indexed by table class) the tables come
// from the vector and no server call is made; the vector stays the caller's.
#include <cstdint>
#include <vector>

#include "QELDBRow.h"
#include "QELXmitRecords.h"

class QELMetaDatabase;
class ReqSvrClient;

// DB-Library's broken-down date-time.
struct dbdaterec {
    int32_t year, quarter, month, dayofyear, day, week, weekday, hour, minute, second, millisecond;
};
// DB-Library's date-time: a day number and a time.
struct dbdatetime {
    int32_t dtdays;
    uint32_t dttime;
};

class QELClientDBContext {
public:
    using RowCallback = int (*)(void* context, QELDBRow& row);

    QELClientDBContext(ReqSvrClient* client, tagQELDBTABLE* const* tables);
    QELClientDBContext(const QELClientDBContext&) = default;
    virtual ~QELClientDBContext() = default;

    // True when the rows were delivered (none when the server has none);
    // false for a query without "from ", an unknown table or a failed fetch.
    virtual bool processQuery(RowCallback callback, const char* query, void* context);
    // Fills a meta database with every meta table; false when a table
    // could not be fetched.
    bool initialize(QELMetaDatabase& meta);

    virtual bool datecrack(dbdaterec* rec, const dbdatetime* dt) const;

    // Unsupported: each raises the integer 0.
    virtual void close();
    virtual void open();
    virtual bool dead();
    virtual void processSelect();
    virtual void startQuery();
    virtual void nextResult();
    virtual void bind();
    virtual void nextRow();
    virtual int numcols();
    virtual int collen(int column);
    virtual const char* colname(int column);
    virtual int coltype(int column);

private:
    // The table of a class: fetched (owned, release with QELXmit::release)
    // or from the vector (not owned). Result as the request server's.
    tagQEL_RET fetch(int tableClass, tagQELDBTABLE*& table, bool& owned) const;
    bool variantToCol(const tagQELVARIANT* value, QELDBColumn& column) const;

    ReqSvrClient* m_client;
    tagQELDBTABLE* const* m_tables;
};
