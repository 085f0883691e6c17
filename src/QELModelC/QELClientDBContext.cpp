/*
 * Turns request-server tables into database rows and into a filled meta database. fetch is the one
 * source of tables and reports through its owned flag who must release them. processQuery maps the
 * table name in a query to a class, fetches that table, converts each cell with variantToCol and
 * hands each row to the callback. initialize skips the rows and passes the whole tables on,
 * indexed by class. Exceptions raised while tables are processed become a false result, after
 * owned tables are released.
 */
#include "QELClientDBContext.h"

#include <cstring>

#include "QELDate.h"
#include "QELMetaDatabase.h"
#include "QELTime.h"
#include "QELVariant.h"
#include "ReqSvrClient.h"

QELClientDBContext::QELClientDBContext(ReqSvrClient* client, tagQELDBTABLE* const* tables)
    : m_client(client), m_tables(tables)
{
}

tagQEL_RET QELClientDBContext::fetch(int tableClass, tagQELDBTABLE*& table, bool& owned) const
{
    table = nullptr;
    owned = false;
    // The vector wins over the client. An empty slot reads as "no rows", the same answer the
    // server can give, so callers treat both alike.
    if (m_tables) {
        table = m_tables[tableClass];
        return table ? QEL_RET_SUCCESS : QEL_RET_NOROWS;
    }
    if (!m_client) return QEL_RET_FAILED;
    tagQEL_RET r = m_client->GetQELDBTable(tableClass, &table);
    owned = table != nullptr;
    // A failed call may still have delivered a table. It is released here, so a caller that leaves
    // on an error result has nothing to free.
    if (r != QEL_RET_SUCCESS && owned) {
        QELXmit::release(table);
        table = nullptr;
        owned = false;
    }
    return r;
}

bool QELClientDBContext::processQuery(RowCallback callback, const char* query, void* context)
{
    if (!query) return false;
    // The search is case-sensitive and needs the blank. In "select * from obj_class where" the
    // name starts after that blank and ends before the next one, giving "obj_class".
    const char* from = std::strstr(query, "from ");
    if (!from) return false;
    // The word after "from" names the table; the rest of the query is not read.
    const char* p = from + 4;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
    QELString name(p, static_cast<size_t>(end - p));
    int tableClass = QELMetaDatabase::TableClass(name.c_str());
    if (tableClass == 0) return false;

    tagQELDBTABLE* table = nullptr;
    bool owned = false;
    try {
        tagQEL_RET r = fetch(tableClass, table, owned);
        if (r == QEL_RET_NOROWS) return true;
        if (r != QEL_RET_SUCCESS || !table) return false;
        const tagQELCOLUMNDESCV* cols = table->columns;
        for (uint32_t i = 0; i < table->rowCount && table->rows; ++i) {
            const tagQELDBROW* xr = table->rows[i];
            QELDBRow row;
            // A null row pointer still delivers a row, one without columns.
            for (uint32_t c = 0; xr && c < xr->count; ++c) {
                const tagQELCOLUMNDESC* d = cols && c < cols->count && cols->descs ? &cols->descs[c] : nullptr;
                QELDBColumn column(d ? d->type : 0, d ? d->name : nullptr, d ? d->size : 0, d ? d->size : 0);
                // The result is not checked: a cell that cannot be converted is inserted as
                // constructed, so later columns keep their positions.
                variantToCol(xr->values ? xr->values[c] : nullptr, column);
                row.insert(std::move(column));
            }
            if (callback) callback(context, row);
        }
    } catch (...) {
        // An exception from the callback also ends here; rows delivered before it stay delivered.
        if (owned) QELXmit::release(table);
        return false;
    }
    if (owned) QELXmit::release(table);
    return true;
}

bool QELClientDBContext::initialize(QELMetaDatabase& meta)
{
    std::vector<tagQELDBTABLE*> tables(QELMetaDatabase::kSlots, nullptr);
    bool ok = true;
    try {
        for (int tc = 1; tc <= QELMetaDatabase::kTables && ok; ++tc) {
            tagQELDBTABLE* table = nullptr;
            bool owned = false;
            tagQEL_RET r = fetch(tc, table, owned);
            // A table without rows leaves its slot null and does not fail the whole load.
            if (r == QEL_RET_NOROWS) continue;
            if (r != QEL_RET_SUCCESS) {
                ok = false;
                break;
            }
            // Each filled slot must be releasable by the loop at the end, so a table borrowed from
            // the caller's vector is copied first.
            tables[tc] = owned ? table : QELXmit::copy(table);
            if (tables[tc]) tables[tc]->tableClass = tc;
        }
        if (ok) ok = meta.initialize(tables);
    } catch (...) {
        ok = false;
    }
    for (auto* t : tables) QELXmit::release(t);
    return ok;
}

bool QELClientDBContext::variantToCol(const tagQELVARIANT* x, QELDBColumn& column) const
{
    try {
        QELVariant v;
        if (!x || !v.fromXmitToTarget(x)) return false;
        // Tested before the column type, so a null value empties a column of any type.
        if (v.isNull()) {
            column.setBuffer(nullptr, 0);
            return true;
        }
        switch (column.type()) {
        case 38:
        case 56: column.set<int32_t>(v.asLong()); return true;
        case 39:
        case 47: {
            QELString s = v.asString();
            // The size includes the terminating zero: "abc" is stored as 4 bytes.
            column.setBuffer(s.c_str(), s.size() + 1);
            return true;
        }
        case 48: column.set<uint8_t>(v.asByte()); return true;
        case 52: column.set<int16_t>(v.asShort()); return true;
        case 59: column.set<float>(v.asFloat()); return true;
        case 62:
        case 109: column.set<double>(v.asDouble()); return true;
        case 61:
        case 111: {
            // Same layout as dbdatetime: a date fills the first word, a time the second, and the
            // other stays 0.
            int32_t words[2] = {0, 0};
            if (v.type() == QELV_QELDate) words[0] = v.asDate();
            else if (v.type() == QELV_QELTime) words[1] = v.asTime();
            else return false;
            column.setBuffer(words, sizeof words);
            return true;
        }
        default: return false;
        }
    } catch (...) {
        return false;
    }
}

bool QELClientDBContext::datecrack(dbdaterec* rec, const dbdatetime* dt) const
{
    if (!rec) return false;
    *rec = dbdaterec{};
    if (!dt) return true;
    // Day number 0 counts as no date and leaves the date fields 0.
    if (dt->dtdays != 0) {
        QELDate d(dt->dtdays);
        rec->year = d.year();
        rec->month = d.month();
        rec->dayofyear = d.dayOfYear();
        rec->day = d.dayOfMonth();
        rec->weekday = d.weekDay();
        // Integer division: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2. Likewise day 7 of
        // the year is in week 1 and day 8 in week 2.
        rec->quarter = (rec->month + 2) / 3;
        rec->week = (rec->dayofyear + 6) / 7;
    }
    if (dt->dttime != 0) {
        QELTime t(static_cast<int64_t>(dt->dttime));
        rec->hour = t.hour();
        rec->minute = t.minute();
        rec->second = t.second();
    }
    return true;
}

void QELClientDBContext::close() { throw 0; }
void QELClientDBContext::open() { throw 0; }
bool QELClientDBContext::dead() { throw 0; }
void QELClientDBContext::processSelect() { throw 0; }
void QELClientDBContext::startQuery() { throw 0; }
void QELClientDBContext::nextResult() { throw 0; }
void QELClientDBContext::bind() { throw 0; }
void QELClientDBContext::nextRow() { throw 0; }
int QELClientDBContext::numcols() { throw 0; }
int QELClientDBContext::collen(int) { throw 0; }
const char* QELClientDBContext::colname(int) { throw 0; }
int QELClientDBContext::coltype(int) { throw 0; }
