/*
 * Runs SQL through ODBC handles: an environment, a connection on it, and a statement for each
 * execute. connect must succeed before use or execute does anything; m_connected records that and
 * also decides whether an error counts as dead. Results are read whole into QELDBResult, with
 * integers as type 56 and other values as text of type 39. Where a call fails or returns
 * information, diagnose reads the records from the handle concerned, so it has to run before that
 * handle is freed.
 */
#include "QELODBCBackend.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace {

bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

bool isInteger(SQLSMALLINT type)
{
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIT;
}

}  // namespace

QELODBCBackend::QELODBCBackend(QELString connectionString) : m_connectionString(std::move(connectionString)) {}

QELODBCBackend::~QELODBCBackend()
{
    release();
}

// A value that needs no braces is returned as it is. "a;b" becomes "{a;b}" and "a}b" becomes
// "{a}}b}"; an empty value becomes "{}".
QELString QELODBCBackend::Quote(const QELString& value)
{
    if (value.find_first_of(";{}=[](),?*!@ \t") == std::string::npos && !value.empty()) return value;
    QELString out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    out += '}';
    return out;
}

QELString QELODBCBackend::FreeTDS(const QELString& server)
{
    QELString host = server;
    QELString port;
    // Splits at the last separator: "db1:1433" gives SERVER=db1;PORT=1433; and "db1" gives no PORT
    // at all.
    size_t sep = server.find_last_of(":,");
    if (sep != std::string::npos) {
        host = server.substr(0, sep);
        port = server.substr(sep + 1);
    }
    QELString s = "DRIVER={FreeTDS};SERVER=" + Quote(host) + ";";
    if (!port.empty()) s += "PORT=" + Quote(port) + ";";
    return s;
}

// Frees in the order ODBC demands: disconnect, then the connection handle, then its environment.
// The members are cleared, so it can be called again or on a half-built connection.
void QELODBCBackend::release()
{
    if (m_dbc) {
        if (m_connected) SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    m_dbc = m_env = nullptr;
    m_connected = false;
}

void QELODBCBackend::diagnose(short handleType, void* handle)
{
    // Records are numbered from 1; the loop ends when a number has no record.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        if (!ok(SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text, &len))) break;
        const char* s = reinterpret_cast<const char*>(state);
        QELString message(reinterpret_cast<const char*>(text));
        // State 42S02 with native number 208 becomes a message of severity 16, and state 01000 one
        // of severity 0 whatever its number. State 08001 with native number 0 becomes an error
        // marked dead.
        if (native != 0 || std::strncmp(s, "01", 2) == 0) {
            QELDBMessage m;
            m.msgno = native;
            m.state = 1;
            m.severity = std::strncmp(s, "01", 2) == 0 ? 0 : 16;
            m.text = message;
            reportMessage(m);
        } else {
            QELDBError e;
            e.severity = 9;
            e.dbErrorText = QELString(s) + ": " + message;
            // Before the log-in has succeeded every error is dead; afterwards only those of class
            // 08, the connection errors, are.
            e.dead = !m_connected || std::strncmp(s, "08", 2) == 0;
            reportError(e);
        }
    }
}

bool QELODBCBackend::connect(const QELString& user, const QELString& password, const QELString& application)
{
    // Drops an earlier connection, so connect may be called again on the same object.
    release();
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
        // Without an environment handle there is nothing to ask for diagnostics, so the error is
        // composed here.
        QELDBError e;
        e.dbErrorText = "Cannot start the ODBC driver manager";
        e.dead = true;
        reportError(e);
        release();
        return false;
    }
    // The ODBC version must be set before a connection handle can be allocated on the environment.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
        diagnose(SQL_HANDLE_ENV, m_env);
        release();
        return false;
    }
    // The log-in timeout, in seconds, takes effect only if set before connecting.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    QELString s = m_connectionString;
    // Without the closing semicolon the first added attribute would run into the last one of the
    // given string. Empty log-in values add no attribute.
    if (!s.empty() && s.back() != ';') s += ';';
    if (!user.empty()) s += "UID=" + Quote(user) + ";";
    if (!password.empty()) s += "PWD=" + Quote(password) + ";";
    if (!application.empty()) s += "APP=" + Quote(application) + ";";
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN r = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(&s[0]), SQL_NTS, out, sizeof out,
                                   &outLen, SQL_DRIVER_NOPROMPT);
    // The connection string holds the password: it is never reported.
    s.assign(s.size(), '\0');
    if (!ok(r)) {
        // The diagnostics hang on the connection handle, so they are read before release frees it.
        diagnose(SQL_HANDLE_DBC, m_dbc);
        release();
        return false;
    }
    // Set before diagnose, which would otherwise mark errors of a working connection as dead.
    m_connected = true;
    if (r == SQL_SUCCESS_WITH_INFO) diagnose(SQL_HANDLE_DBC, m_dbc);
    return true;
}

bool QELODBCBackend::use(const QELString& database)
{
    if (!m_connected) return false;
    QELString name = database;
    SQLRETURN r = SQLSetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, static_cast<SQLPOINTER>(&name[0]),
                                    static_cast<SQLINTEGER>(name.size()));
    // Success with information is reported too, though it still counts as success.
    if (r != SQL_SUCCESS) diagnose(SQL_HANDLE_DBC, m_dbc);
    return ok(r);
}

bool QELODBCBackend::dead() const
{
    if (!m_connected) return true;
    SQLUINTEGER gone = SQL_CD_FALSE;
    // A driver that cannot answer the question is taken to be alive.
    if (ok(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &gone, 0, nullptr))) return gone == SQL_CD_TRUE;
    return false;
}

// Runs the batch and walks its results, appending one entry for each complete result set. On
// failure the sets read before it stay in results, and false is returned.
bool QELODBCBackend::execute(const QELString& sql, std::vector<QELDBResult>& results)
{
    if (!m_connected) return false;
    SQLHSTMT st = nullptr;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st))) {
        diagnose(SQL_HANDLE_DBC, m_dbc);
        return false;
    }
    // SQLExecDirect takes a pointer to non-const text, so it gets a copy.
    QELString text = sql;
    SQLRETURN r = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS);
    // SQL_NO_DATA is what an update or delete that touched no rows returns; it is no failure.
    bool good = ok(r) || r == SQL_NO_DATA;
    if (r != SQL_SUCCESS && r != SQL_NO_DATA) diagnose(SQL_HANDLE_STMT, st);
    while (good) {
        SQLSMALLINT cols = 0;
        SQLNumResultCols(st, &cols);
        // A statement without columns, such as an insert, adds no result set, so results counts
        // only those that return rows or could.
        if (cols > 0) {
            std::vector<QELString> names(static_cast<size_t>(cols));
            std::vector<SQLSMALLINT> types(static_cast<size_t>(cols));
            for (SQLSMALLINT c = 0; c < cols; ++c) {
                SQLCHAR name[256] = {};
                SQLSMALLINT nameLen = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                SQLDescribeCol(st, static_cast<SQLUSMALLINT>(c + 1), name, sizeof name, &nameLen, &types[c], &size,
                               &digits, &nullable);
                names[c] = reinterpret_cast<const char*>(name);
            }
            QELDBResult result;
            while (true) {
                r = SQLFetch(st);
                if (r == SQL_NO_DATA) break;
                if (!ok(r)) {
                    diagnose(SQL_HANDLE_STMT, st);
                    good = false;
                    break;
                }
                QELDBRow row;
                for (SQLSMALLINT c = 0; c < cols; ++c) {
                    SQLLEN ind = 0;
                    // Every integer type is fetched as a 32-bit value and labelled 56, whatever
                    // its width on the server. A null leaves the column unset.
                    if (isInteger(types[c])) {
                        SQLINTEGER v = 0;
                        SQLGetData(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_SLONG, &v, 0, &ind);
                        QELDBColumn col(56, names[c].c_str(), 4, 4);
                        if (ind != SQL_NULL_DATA) col.set<int32_t>(v);
                        row.insert(std::move(col));
                        continue;
                    }
                    std::string value;
                    char buf[4096];
                    bool null = false;
                    // Long values arrive in pieces, and SQL_SUCCESS marks the last one. A text of
                    // 10000 bytes takes three calls, giving 4095, 4095 and 1810 bytes.
                    while (true) {
                        SQLRETURN g = SQLGetData(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buf, sizeof buf, &ind);
                        if (g == SQL_NO_DATA) break;
                        if (!ok(g)) break;
                        if (ind == SQL_NULL_DATA) {
                            null = true;
                            break;
                        }
                        // ind is the length left before this call, or SQL_NO_TOTAL if unknown.
                        // When it doesn't fit, the buffer holds one byte less than its size, the
                        // last being the terminator.
                        size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                         ? sizeof buf - 1
                                         : static_cast<size_t>(ind);
                        value.append(buf, got);
                        if (g == SQL_SUCCESS) break;
                    }
                    QELDBColumn col(39, names[c].c_str(), static_cast<int32_t>(value.size()),
                                    static_cast<int32_t>(value.size()));
                    // The terminator is stored as well, so an empty text still has one byte,
                    // whereas a null stores nothing.
                    if (!null) col.setBuffer(value.c_str(), value.size() + 1);
                    row.insert(std::move(col));
                }
                result.rows.push_back(std::move(row));
            }
            // A result set broken off by a fetch error is not handed out.
            if (good) results.push_back(std::move(result));
        }
        if (!good) break;
        // Moves on to the next statement of the batch. Errors of later statements first show up
        // here, not at SQLExecDirect.
        r = SQLMoreResults(st);
        if (r == SQL_NO_DATA) break;
        if (r != SQL_SUCCESS) diagnose(SQL_HANDLE_STMT, st);
        if (!ok(r)) good = false;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return good;
}
