#pragma once
// A log-in record: user, password, application name and the handlers that
// hear of errors and server messages while it logs in. open logs in to a
// server and out again at once, which tells whether the server can be
// reached and takes the log-in.
#include <functional>

#include "QELDBError.h"
#include "QELDBMessage.h"

class QELDBLogin {
public:
    using ErrorHandler = std::function<void(QELDBError&)>;
    using MessageHandler = std::function<void(QELDBMessage&)>;

    void setUser(const QELString& user) { m_user = user; }
    void setPassword(const QELString& password) { m_password = password; }
    void setApplication(const QELString& application) { m_application = application; }
    void setErrorHandler(ErrorHandler h) { m_onError = std::move(h); }
    void setMessageHandler(MessageHandler h) { m_onMessage = std::move(h); }

    // server as for QELSQLDBC ("" : SQLite, which has no log-in to refuse).
    bool open(const QELString& server) const;

private:
    QELString m_user;
    QELString m_password;
    QELString m_application;
    ErrorHandler m_onError;
    MessageHandler m_onMessage;
};
