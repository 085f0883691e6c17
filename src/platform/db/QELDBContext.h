#pragma once
// A database connection as its users see it: a pending query built with
// `<<`, queries run row by row through a row function or result by result,
// and the connection's failures and server messages published as callbacks
// under the names dbErrorCallback (data: QELDBError*) and
// dbMessageCallback (data: QELDBMessage*).
//
//   QELSQLDBC db(server, "sa", password, "schemagen");
//   db.addCallback(QELDBContext::dbErrorCallback, &onError, 0);
//   db << "select name from obj_class where cid='" << cid << "'";
//   db.processQuery(&onRow, nullptr, &rows);      // null query: the pending one
//
// A batch is run whole when it is started; its result sets are then read
// with nextResult (1 while there is one, 2 when there are no more, 0 after
// a failure), ROWS and cancel, as DB-Library's dbresults, DBCOUNT and
// dbcancel have them.
#include <memory>
#include <string_view>
#include <vector>

#include "QELCallbackObj.h"
#include "QELDBBackend.h"
#include "QELDBRow.h"

class QELDBContext : public QELCallbackObj {
public:
    static const char* const dbErrorCallback;
    static const char* const dbMessageCallback;
    static constexpr int kSucceed = 1;
    static constexpr int kNoMoreResults = 2;
    static constexpr int kFail = 0;

    // Answers 0 to stop the rows of the query, non-zero to go on.
    using RowFunction = int (*)(void* context, QELDBRow& row);

    explicit QELDBContext(std::unique_ptr<QELDBBackend> backend);
    ~QELDBContext() override;
    QELDBContext(const QELDBContext&) = delete;
    QELDBContext& operator=(const QELDBContext&) = delete;

    // Appends to the pending query.
    QELDBContext& operator<<(std::string_view text);
    QELDBContext& operator<<(const char* text);
    QELDBContext& operator<<(long value);
    QELDBContext& operator<<(int value) { return *this << static_cast<long>(value); }
    const QELString& pendingQuery() const { return m_pending; }

    // Runs the query (null: the pending one, which is cleared) and calls the
    // row function for every row of every result set; true when the query
    // ran (also when it gave no rows or the function stopped it).
    bool processQuery(RowFunction fn, const char* query, void* context);
    // Runs the query (null: the pending one, which is cleared); kSucceed
    // when it ran, kFail otherwise.
    int startQuery(const char* query = nullptr);
    // Steps to the next result set of the started query.
    int nextResult();
    // The number of rows of the current result set, -1 when there is none.
    long ROWS() const;
    // The rows of the current result set.
    const std::vector<QELDBRow>& currentRows() const;
    // Discards what is left of the started query.
    void cancel();

    // Makes the database current; false when it cannot be used.
    bool use(const QELString& database);

    // Reports made while no callback of their name was registered (during
    // construction, say) reach the first callback added under that name.
    int addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word) override;
    int addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                    unsigned long word) override;
    int addCallbacks(std::initializer_list<Registration> all) override;
    using QELCallbackObj::addCallback;
    // True when the connection is lost or was never made.
    bool dead() const;

protected:
    QELDBBackend& backend() { return *m_backend; }

private:
    void report(QELDBError& e);
    void report(QELDBMessage& m);
    void deliverHeld(const QELString& name);
    bool run(const char* query);

    std::unique_ptr<QELDBBackend> m_backend;
    QELString m_pending;
    std::vector<QELDBResult> m_results;
    size_t m_next = 0;          // index of the result nextResult answers next
    bool m_started = false;
    bool m_givenUp = false;     // a handler asked to end the connection's work
    std::vector<QELDBError> m_heldErrors;
    std::vector<QELDBMessage> m_heldMessages;
};
