#pragma once
// The engine behind a connection: SQLite (QELSQLiteBackend) or a server
// reached through ODBC (QELODBCBackend). A backend runs a batch of SQL and
// hands back every result set it produced; it reports failures and server
// messages through the two sinks its owner sets.
#include <functional>
#include <vector>

#include "QELDBError.h"
#include "QELDBMessage.h"
#include "QELDBResult.h"
#include "QELString.h"

class QELDBBackend {
public:
    using ErrorSink = std::function<void(QELDBError&)>;
    using MessageSink = std::function<void(QELDBMessage&)>;

    virtual ~QELDBBackend() = default;

    void setSinks(ErrorSink onError, MessageSink onMessage)
    {
        m_onError = std::move(onError);
        m_onMessage = std::move(onMessage);
    }

    // Logs in; false (reported) when the server refuses or cannot be reached.
    virtual bool connect(const QELString& user, const QELString& password, const QELString& application) = 0;
    // Makes the database current; false (reported) when it cannot be used.
    virtual bool use(const QELString& database) = 0;
    // Runs a batch and appends its result sets (statements that return no
    // rows give none); false when a statement failed (reported).
    virtual bool execute(const QELString& sql, std::vector<QELDBResult>& results) = 0;
    // True when the connection is lost or was never made.
    virtual bool dead() const = 0;

protected:
    void reportError(QELDBError& e) const
    {
        if (m_onError) m_onError(e);
    }
    void reportMessage(QELDBMessage& m) const
    {
        if (m_onMessage) m_onMessage(m);
    }

private:
    ErrorSink m_onError;
    MessageSink m_onMessage;
};
