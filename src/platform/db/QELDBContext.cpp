/*
 * Runs query batches on a backend and passes its reports to callbacks. Text gathers in m_pending
 * until run takes it and has the backend fill m_results, which processQuery walks whole and
 * nextResult steps through. Reports that no callback takes are held until addCallback registers
 * one.
 */
#include "QELDBContext.h"

const char* const QELDBContext::dbErrorCallback = "QELDBContext::dbErrorCallback";
const char* const QELDBContext::dbMessageCallback = "QELDBContext::dbMessageCallback";

QELDBContext::QELDBContext(std::unique_ptr<QELDBBackend> backend) : m_backend(std::move(backend))
{
    // The sinks capture this, so the object must stay at one address while they are set.
    m_backend->setSinks([this](QELDBError& e) { report(e); }, [this](QELDBMessage& m) { report(m); });
}

QELDBContext::~QELDBContext()
{
    // The held lists are destroyed before m_backend, so a late report must not reach this object.
    m_backend->setSinks(nullptr, nullptr);
}

void QELDBContext::report(QELDBError& e)
{
    e.connection = this;
    e.dead = e.dead || m_backend->dead();
    // An answer of 0 from callCallbacks means the record is held. Otherwise a result of kExit
    // makes dead() true for good, as nothing here resets m_givenUp.
    if (callCallbacks(dbErrorCallback, &e) == 0) m_heldErrors.push_back(e);
    else if (e.result == QELDBError::kExit) m_givenUp = true;
}

void QELDBContext::report(QELDBMessage& m)
{
    m.connection = this;
    if (callCallbacks(dbMessageCallback, &m) == 0) m_heldMessages.push_back(m);
}

void QELDBContext::deliverHeld(const QELString& name)
{
    if (name == dbErrorCallback) {
        // The list is moved out first because report may append to the member again, which would
        // upset a loop over it.
        auto held = std::move(m_heldErrors);
        m_heldErrors.clear();
        for (auto& e : held) report(e);
    } else if (name == dbMessageCallback) {
        auto held = std::move(m_heldMessages);
        m_heldMessages.clear();
        for (auto& m : held) report(m);
    }
}

int QELDBContext::addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    int added = QELCallbackObj::addCallback(name, fn, word);
    if (added) deliverHeld(name);
    return added;
}

int QELDBContext::addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                              unsigned long word)
{
    int added = QELCallbackObj::addCallback(name, obj, fn, word);
    if (added) deliverHeld(name);
    return added;
}

int QELDBContext::addCallbacks(std::initializer_list<Registration> all)
{
    // One at a time: each name's held records are delivered as it is added.
    int added = 0;
    for (const Registration& r : all)
        added += addCallback(r.name, r.fn, r.word);
    return added;
}

QELDBContext& QELDBContext::operator<<(std::string_view text)
{
    m_pending.append(text);
    return *this;
}

QELDBContext& QELDBContext::operator<<(const char* text)
{
    m_pending.append(text);
    return *this;
}

QELDBContext& QELDBContext::operator<<(long value)
{
    m_pending.append(value);
    return *this;
}

bool QELDBContext::run(const char* query)
{
    // The pending text is copied before it is cleared, and is used up even when the connection is
    // dead.
    QELString sql = query ? QELString(query) : m_pending;
    if (!query) m_pending.clear();
    m_results.clear();
    m_next = 0;
    m_started = false;
    if (dead()) return false;
    bool ok = m_backend->execute(sql, m_results);
    // Set even when execute fails, so result sets appended before the failure can still be read.
    m_started = true;
    return ok;
}

bool QELDBContext::processQuery(RowFunction fn, const char* query, void* context)
{
    bool ok = run(query);
    for (auto& result : m_results) {
        // The rows live in m_results, so fn must not start or cancel a query on this context.
        for (auto& row : result.rows)
            if (fn && fn(context, row) == 0) {
                cancel();
                return ok;
            }
    }
    cancel();
    return ok;
}

int QELDBContext::startQuery(const char* query)
{
    return run(query) ? kSucceed : kFail;
}

int QELDBContext::nextResult()
{
    if (!m_started) return kFail;
    // m_next is one past the current set. With two sets the answers are 1, 1, 2, and the second
    // set then stays current.
    if (m_next >= m_results.size()) return kNoMoreResults;
    ++m_next;
    return kSucceed;
}

long QELDBContext::ROWS() const
{
    return m_next > 0 && m_next <= m_results.size() ? static_cast<long>(m_results[m_next - 1].rows.size()) : -1;
}

const std::vector<QELDBRow>& QELDBContext::currentRows() const
{
    // Gives the returned reference something lasting to refer to when no set is current.
    static const std::vector<QELDBRow> none;
    return m_next > 0 && m_next <= m_results.size() ? m_results[m_next - 1].rows : none;
}

void QELDBContext::cancel()
{
    // Drops only results already fetched; the pending query stays.
    m_results.clear();
    m_next = 0;
    m_started = false;
}

bool QELDBContext::use(const QELString& database)
{
    return !dead() && m_backend->use(database);
}

bool QELDBContext::dead() const
{
    return m_givenUp || m_backend->dead();
}
