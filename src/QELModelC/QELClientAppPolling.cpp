// The notification polling thread: each cycle asks the request server's
// "GetNotifications" for the events after the last one seen, turns every
// row into the record its pushed notification would carry and hands it to
// the notification handler. A failed poll is logged (level 5) and tried
// again at the next interval while the session lasts. The thread runs from
// the login to the logout (at most one at a time) and uses its own
// request-server client, without the client lock around its server call.
//
// A row of the reply: code, event number, a number (attribute id or link
// flags), the ids as blank-separated words ("number:class" for objects,
// codes for types and links) and a text (value or name):
//   9  attribute updated      ids "obj"                        text value
//   15 object deleted         ids "obj"
//   18 attribute invalidated  ids "obj"
//   22 object created         ids "obj type linktype parent"   text name
//   24 link created, 25 link deleted: ids "src dst linktype"
#include <optional>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include "ClientAppTexts.h"
#include "QELClientApp.h"
#include "QELClientAppLock.h"
#include "QELException.h"
#include "QELLog.h"
#include "QELMethodParam.h"
#include "QELNotifyHandler.h"
#include "QELVariant.h"
#include "ReqSvrClient.h"
#include "XCMETHOD_PARAMS.h"

struct QELClientApp::PollingState {
    std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    bool finished = false;
};

using clientapp::orNull;
using clientapp::wipe;

using clientapp::kClass;
using clientapp::log;

namespace {

// The request server's answer to a call without a valid session.
constexpr tagQEL_RET kRefused = static_cast<tagQEL_RET>(4);

bool parseId(const std::string& word, tagSTRUCT_OBJID& id)
{
    size_t colon = word.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= word.size()) return false;
    char* end = nullptr;
    long no = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() + colon) return false;
    long cls = std::strtol(word.c_str() + colon + 1, &end, 10);
    if (*end) return false;
    id.objNum = static_cast<int32_t>(no);
    id.classNum = static_cast<int16_t>(cls);
    return true;
}

std::vector<std::string> words(const QELString& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// One pending event as read from a reply row.
struct PendingEvent {
    int32_t code = 0;
    int32_t number = 0;
    QELString ids;
    QELString text;
};
}  // namespace

bool QELClientApp::PollingThreadRunning() const
{
    if (!m_polling) return false;
    std::lock_guard lock(m_polling->mutex);
    return !m_polling->finished;
}

void QELClientApp::startPollingThread()
{
    if (m_pollingThread.joinable()) {
        if (PollingThreadRunning()) return;  // never a second thread
        m_pollingThread.join();
    }
    auto state = std::make_shared<PollingState>();
    try {
        m_pollingThread = std::thread(&QELClientApp::NotificationPollingThreadProc, this, state);
    } catch (const std::system_error& e) {
        throw QELException::format(__FILE__, __LINE__, kClass, "initialize",
                                   "Could not start notification polling thread: %s", e.what());
    }
    m_polling = std::move(state);
}

void QELClientApp::stopPollingThread()
{
    if (!m_pollingThread.joinable()) return;
    std::shared_ptr<PollingState> state = m_polling;
    {
        std::unique_lock lock(state->mutex);
        state->stop = true;
        state->cv.notify_all();
        if (!state->cv.wait_for(lock, std::chrono::milliseconds(kPollingStopWait), [&] { return state->finished; }))
            log(4, "QELClientApp: the notification polling thread did not stop within 10000 ms; still waiting");
    }
    m_pollingThread.join();
}

uint32_t QELClientApp::NotificationPollingThreadProc(QELClientApp* app, std::shared_ptr<PollingState> state)
{
    uint32_t code = 0;
    try {
        code = app->notificationPollingThreadProc(*state);
    } catch (...) {
        log(5, "Notification polling thread exiting due to an unexpected exception");
        code = 0xFFFFFFFF;
    }
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->cv.notify_all();
    return code;
}

namespace {
// Hands one event to the handler in the form of its pushed notification.
void dispatch(QELClientApp& app, QELNotifyHandler& handler, const PendingEvent& e)
{
    std::vector<std::string> w = words(e.ids);
    error_status_t status = 0;
    app.NoticeArriving();
    try {
        switch (e.code) {
        case 9:
        case 18: {
            tagOBJATTRCHANGE item{};
            if (w.empty() || !parseId(w[0], item.id)) break;
            item.attrID = e.number;
            if (e.code == 9) {
                item.value = QELXmit::alloc<tagQELVARIANT>();
                QELVariant(e.text).fromTargetToXmit(item.value);
            }
            tagOBJATTRCHANGEV rec{1, &item};
            if (e.code == 9) handler.QELOnNotifyObjAttrsChange(nullptr, &rec, &status);
            else handler.QELOnNotifyObjAttrsInvalidate(nullptr, &rec, &status);
            QELXmit::clear(item);
            break;
        }
        case 15: {
            tagSTRUCT_OBJID id{};
            if (w.empty() || !parseId(w[0], id)) break;
            tagOBJIDV rec{1, &id};
            handler.OnNotifyDeleteObj(nullptr, &rec, &status);
            break;
        }
        case 22: {
            tagSTRUCT_OBJID id{}, parent{};
            if (w.size() < 4 || !parseId(w[0], id) || !parseId(w[3], parent)) break;
            tagLOB* lob = QELXmit::alloc<tagLOB>();
            lob->name = QELXmit::newText(e.text.c_str());
            lob->id = id;
            const ObjType* type = app.findObjType(w[1].c_str());
            lob->objTypeID = type ? type->objTypeID().id() : 0;
            if (w[2] != "-") {
                lob->parentLinks = QELXmit::alloc<tagLINKV>();
                lob->parentLinks->count = 1;
                lob->parentLinks->links = QELXmit::alloc<tagLINK>(1);
                tagLINK& l = lob->parentLinks->links[0];
                l.linkType = QELXmit::newText(w[2].c_str());
                l.src = parent;
                l.dst = id;
                const LinkTypeRow* lt = app.metaDatabase().linkType(w[2].c_str());
                l.flags = lt ? lt->flags : 0;
            }
            tagCREATEOBJNOTIFY item{lob, nullptr};
            tagCREATEOBJNOTIFYV rec{1, &item};
            handler.OnNotifyCreateObj(nullptr, &rec, &status);
            QELXmit::clear(item);
            break;
        }
        case 24:
        case 25: {
            tagLINK link{};
            if (w.size() < 3 || !parseId(w[0], link.src) || !parseId(w[1], link.dst)) break;
            link.linkType = QELXmit::newText(w[2].c_str());
            link.flags = e.number;
            tagLINKV rec{1, &link};
            if (e.code == 24) handler.OnNotifyCreateLinks(nullptr, &rec, &status);
            else handler.OnNotifyDeleteLinks(nullptr, &rec, &status);
            QELXmit::clear(link);
            break;
        }
        default:
            log(0, QELString("Not handling notification type ") + std::to_string(e.code));
            break;
        }
    } catch (...) {
        // A handler's failure ends neither the cycle nor the thread.
    }
}
}  // namespace

uint32_t QELClientApp::notificationPollingThreadProc(PollingState& state)
{
    const MethodRow* method = metaDatabase().method("GetNotifications");
    if (!method) {
        log(3, "Notification polling is disabled since GetNotifications method is not defined");
        return 0;
    }
    const int32_t methodID = method->id;
    uint32_t interval, maxEvents;
    {
        QELClientAppLock lock(*this, "QELClientApp::notificationPollingThreadProc");
        interval = m_pollingInterval;
        maxEvents = m_maxEventsPerPoll;
    }
    for (;;) {
        // Settings changed in the registry count from this cycle on; the
        // key is copied under the client lock (a new login replaces it) and
        // read without it into the thread's own copies.
        unsigned long enabled = 1;
        std::optional<QELRegKey> settings;
        {
            QELClientAppLock lock(*this, "QELClientApp::notificationPollingThreadProc");
            if (m_settingsKey) settings.emplace(*m_settingsKey);
        }
        if (settings) {
            QELRegKey notification(*settings, "Notification");
            if (notification.isValid()) {
                unsigned long v = 0;
                if (notification.GetValue("PollingInterval", v)) interval = pollingRule(static_cast<uint32_t>(v));
                if (notification.GetValue("MaxEventsPerPoll", v)) maxEvents = static_cast<uint32_t>(v);
                notification.GetValue("Enabled", enabled);
            }
        }

        if (enabled != 0 && m_pollingClient) {
            uint32_t last = m_lastEventNumber.load();
            tagMETHOD_PARAMS request{};
            request.count = 2;
            request.params = QELXmit::alloc<tagMETHOD_PARAM>(2);
            for (uint16_t i = 0; i < 2; ++i) {
                request.params[i].id = static_cast<uint16_t>(i + 1);
                request.params[i].type = METHOD_PARAM_VALUE;
                request.params[i].value.type = QELV_LONG;
            }
            request.params[0].value.u.longVal = static_cast<int32_t>(last);
            request.params[1].value.u.longVal = last == 0 ? 0 : static_cast<int32_t>(maxEvents);
            tagSTRUCT_OBJID nullId{0, 0};
            tagMETHOD_PARAMS* reply = nullptr;
            uint32_t status = 0;
            char* message = nullptr;
            tagQEL_RET r = QEL_RET_FAILED;
            bool threw = false;
            try {
                r = m_pollingClient->InvokeObjectMethod(&nullId, methodID, &request, &reply, &status, &message);
            } catch (...) {
                threw = true;
            }
            XCMETHOD_PARAMS::free(&request);
            ReqSvrClient::Free(message);
            if (threw || r != QEL_RET_SUCCESS || !reply) {
                log(5, QELString("Notification polling: ") +
                           (threw ? "unhandled exception calling GetNotifications method"
                                  : "failure of GetNotifications method (result " + std::to_string(r) + ")") +
                           "; trying again in " + std::to_string(interval) + " ms");
                XCMETHOD_PARAMS::release(reply);
                // A server that no longer knows the polling session (it was
                // restarted) gets a new one for the next cycle.
                // The client lock is only tried: whoever holds it may be
                // waiting for this thread to stop.
                std::unique_lock<std::recursive_mutex> lock(mutex(), std::try_to_lock);
                if (!threw && r == kRefused && m_loggedIn && lock.owns_lock()) {
                    QELString authority = m_authorityName, user = m_userName, password = m_password;
                    loginPollingClient(orNull(authority), user.c_str(), password.c_str());
                    wipe(password);
                }
            } else {
                QELNotifyHandler* handler = NotifyHandler();
                for (uint32_t p = 0; p < reply->count; ++p) {
                    if (state.stop) break;
                    QELMethodParam param(reply, p);
                    if (param.id() == 1) {
                        const tagQELVARIANT* v = param.xmitValue();
                        if (param.type() == METHOD_PARAM_VALUE && v && v->type == QELV_LONG)
                            m_lastEventNumber = static_cast<uint32_t>(v->u.longVal);
                        else
                            log(4, "Badly formed results from GetNotifications");
                    } else if (param.id() == 3) {
                        for (uint32_t row = 0; row < param.entries() && !state.stop; ++row) {
                            PendingEvent e;
                            try {
                                e.code = param.cell(row, 0).asLong();
                                e.number = param.cell(row, 2).asLong();
                                e.ids = param.cell(row, 3).asString().substr(0, 255);
                                e.text = param.cell(row, 4).asString().substr(0, 255);
                            } catch (...) {
                                log(4, "Badly formed results from GetNotifications");
                                continue;
                            }
                            if (handler) dispatch(*this, *handler, e);
                        }
                    }
                }
                XCMETHOD_PARAMS::release(reply);
            }
        }

        // An interval of 0 set while polling runs keeps the 1000 ms floor.
        std::unique_lock lock(state.mutex);
        if (state.cv.wait_for(lock, std::chrono::milliseconds(interval ? interval : 1000), [&] { return state.stop; }))
            return 0;
    }
}
