// qelreqsvr: the stand-in request server.
//
//   qelreqsvr --db FILE [--init-sample [--model FILE] [--scale N]] [--users FILE]
//             [--probe-interval MS] [--ready-fd N] [--large-result-threshold N] --listen BINDING...
//
// BINDING is "ncacn_ip_tcp:127.0.0.1[PORT]" (loopback only; port 0 picks a
// free one) or "ncalrpc:[NAME]". --init-sample fills a new database with the
// model of the model file (default: the sample enterprise of data/), repeated
// N times with --scale, and the users of the users file (default: the demo
// users of data/). Once it serves it writes "ready" and its bindings, one a line, to
// the descriptor N. Results of more than N rows (--large-result-threshold;
// 0, the default: none) are offered by count first. It runs in the foreground, logs to standard error and
// stops cleanly on SIGTERM or SIGINT. Exit status: 0 stopped, 1 database
// refused, 2 bad arguments, 3 an endpoint that cannot be opened.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "MetaSchema.h"
#include "ModelFile.h"
#include "QELLog.h"
#include "ServerProcess.h"
#include "ReqSvrServer.h"
#include "RpcBindingString.h"
#include "SampleModel.h"
#include "SecretValues.h"

#ifndef VELTRIX_DATA_DIR
#define VELTRIX_DATA_DIR "data"
#endif

namespace {
int usage(const std::string& why) {
    std::cerr << "qelreqsvr: " << why << "\n"
              << "usage: qelreqsvr --db FILE [--init-sample [--model FILE] [--scale N]] [--users FILE]"
                 " [--probe-interval MS] [--task-interval MS] [--ready-fd N] [--large-result-threshold N] [--secret-key-file FILE]"
                 " --listen BINDING...\n";
    return 2;
}

bool number(const char* text, long max, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && !*end && *text && out >= 0 && out <= max;
}
}  // namespace

int main(int argc, char** argv) {
    std::string db, users = std::string(VELTRIX_DATA_DIR) + "/sample-users.conf";
    std::string model = SampleModel::defaultModelFile();
    bool initSample = false;
    long readyFd = -1, probeMs = 30000, taskMs = 30000, scale = 1;
    ReqSvrServer::Options options;
    // The key that seals the passwords among the attributes: a file of the
    // server's own user, readable by it alone.
    std::string secretKeyFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--init-sample") {
            initSample = true;
        } else if (!hasValue) {
            return usage("missing value for " + a);
        } else if (a == "--db") {
            db = argv[++i];
        } else if (a == "--users") {
            users = argv[++i];
        } else if (a == "--model") {
            model = argv[++i];
        } else if (a == "--scale") {
            if (!number(argv[++i], ModelFile::kMaxScale, scale) || scale < 1) return usage("bad scale");
        } else if (a == "--ready-fd") {
            if (!number(argv[++i], 65535, readyFd)) return usage("bad descriptor");
        } else if (a == "--large-result-threshold") {
            long n = 0;
            if (!number(argv[++i], 100000000, n)) return usage("bad large-result threshold");
            options.largeResultThreshold = static_cast<uint32_t>(n);
        } else if (a == "--secret-key-file") {
            secretKeyFile = argv[++i];
        } else if (a == "--probe-interval") {
            if (!number(argv[++i], 86400000, probeMs)) return usage("bad probe interval");
        } else if (a == "--task-interval") {
            // How often scheduled tasks whose time has come are looked for; 0: never.
            if (!number(argv[++i], 86400000, taskMs)) return usage("bad task interval");
        } else if (a == "--listen") {
            auto b = RpcBindingString::parse(argv[++i]);
            if (!b) return usage(std::string("not a binding: ") + argv[i]);
            if (b->protseq == RpcBindingString::kTcp) {
                if (!b->networkAddress.empty() && b->networkAddress != "127.0.0.1" && b->networkAddress != "localhost")
                    return usage("TCP is served on the loopback address only");
                options.tcpEndpoint = b->endpoint.empty() ? "0" : std::string(b->endpoint);
            } else {
                if (b->endpoint.empty()) return usage("ncalrpc needs an endpoint name");
                options.localEndpoint = b->endpoint;
            }
        } else {
            return usage("unknown option " + a);
        }
    }
    if (db.empty()) return usage("--db is required");
    if (options.tcpEndpoint.empty() && options.localEndpoint.empty()) return usage("--listen is required");
    options.probeInterval = std::chrono::milliseconds(probeMs);
    options.taskInterval = std::chrono::milliseconds(taskMs);

    ServerProcess process;

    std::unique_ptr<ReqSvrStore> store;
    try {
        store = std::make_unique<ReqSvrStore>(
            db, initSample ? ReqSvrStore::OpenMode::CreateIfMissing : ReqSvrStore::OpenMode::Existing);
        if (initSample) {
            if (store->metaRows(MetaSchema::ObjClass).empty()) {
                auto list = SampleModel::readUsers(users);
                // Made durable once, when the whole model is written.
                ReqSvrStore::BulkLoad load(*store);
                SampleModel::populate(*store, model, static_cast<unsigned>(scale));
                SampleModel::addUsers(*store, list);
                QELLog::Write(1, __FILE__, __LINE__, "qelreqsvr: sample model written to " + db);
            } else {
                QELLog::Write(2, __FILE__, __LINE__, "qelreqsvr: " + db + " already holds a model; --init-sample ignored");
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "qelreqsvr: " << e.what() << "\n";
        return 1;
    }

    ReqSvrServer server(*store, options);
    if (!secretKeyFile.empty()) {
        std::string why;
        auto key = SecretValues::loadKey(secretKeyFile, why);
        if (!key) {
            std::cerr << "qelreqsvr: " << why << "\n";
            return 1;
        }
        server.service().setSecretKey(std::move(*key));
    } else {
        QELLog::Write(2, __FILE__, __LINE__, "qelreqsvr: no --secret-key-file: passwords cannot be set");
    }
    if (!server.Start()) {
        std::cerr << "qelreqsvr: cannot open the endpoints to listen on\n";
        return 3;
    }
    std::string bindings;
    for (const char* p : {RpcBindingString::kTcp, RpcBindingString::kLocal}) {
        QELString b = server.BindingString(p);
        if (!b.empty()) bindings += b + "\n";
    }
    QELLog::Write(1, __FILE__, __LINE__, "qelreqsvr: serving\n" + bindings);
    ServerProcess::SignalReady(readyFd, bindings);
    process.WaitForStop();
    QELLog::Write(1, __FILE__, __LINE__, "qelreqsvr: stopping");
    server.Stop();
    return 0;
}
