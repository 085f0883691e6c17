/*
 * Takes a run from its command line to its exit code. Run parses the options into the members,
 * then Generate tries the login, opens one or two connections, loads the meta tables and hands
 * them to SchemaGen. Failures end as numbers: 1 for usage, 2 for an output not written, 3 for an
 * option the switch does not know, 4 for a failed login or dead connection, 5 for a QELException,
 * or the code carried by a SchemaGenExit.
 */
#include "SchemaGenRun.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "QELDBLogin.h"
#include "QELException.h"
#include "QELGetopt.h"
#include "QELMetaDatabase.h"
#include "SchemaGen.h"
#include "SchemaGenConnection.h"
#include "SchemaGenExit.h"

const char* const SchemaGenRun::kUsage =
    "Usage: schemagen\n  [-h]\n  [-o <output-root>]\n  [-S <server>]\n  [-D <database>]\n  [-U <user>]\n  [-P <password>]\n"
    "  [-i <incremental-database>]\n  [-c <cid...>]\n  [-t <table-options>]\n  [-H]\n\nwhere:\n"
    "  <output-root>           prefix (including path) of output files.\n"
    "  <server>                host on which <database> resides.\n"
    "  <database>              Meta database name (default='Meta').\n"
    "  <user>                  user on <database> for login (default='sa').\n"
    "  <password>              password of <user> on <database>.\n"
    "  <incremental-database>  'Object' database used as a reference to ensure that\n"
    "                          SQL is generated for only non-existent tables.\n"
    "  <cid...>                comma-separated list of class ids to generate SQL\n"
    "                          for.\n"
    "  <table-options>         table generation option(s):\n"
    "                          c ==> Adds statement to create tables only if they\n"
    "                                do not already exist. This is now the default\n"
    "                                behavior, so the option is provided only for\n"
    "                                backward-compatiblity.\n"
    "  -H                      causes 'C' style header files to be generated for the\n"
    "                          flag definitions of each Meta table. These files are\n"
    "                          created in the current directory and all end in\n"
    "                          'Flags.H'.  When this option is selected nothing\n"
    "                          else is done.\n";

namespace {

// The exit code of an output that could not be opened or written whole.
constexpr int kNotWritten = 2;

// An osErrno of -1 means that no operating-system error came with this one, so its text is left
// out.
void printError(const QELDBError& e)
{
    std::cerr << "DB-LIBRARY error:\n\t" << e.dbErrorText << "\n";
    if (e.osErrno != -1) std::cerr << "Operating-system error:\n\t" << e.osErrorText << "\n";
}

void printMessage(const QELDBMessage& m)
{
    if (m.severity == 0) return;
    std::cerr << "SQL Server message " << m.msgno << ", state " << m.state << ", severity " << m.severity << ":\n\t"
              << m.text << "\n";
}

void onConnectionError(unsigned long, void* data, QELCallbackObj*)
{
    auto* e = static_cast<QELDBError*>(data);
    printError(*e);
    // The null test has to come before connection->dead(), since an error may arrive without a
    // connection. kExit is answered when there is no live connection left, kCancel when the
    // connection can still be used.
    e->result = (!e->connection || e->dead || e->connection->dead()) ? QELDBError::kExit : QELDBError::kCancel;
}

void onConnectionMessage(unsigned long, void* data, QELCallbackObj*)
{
    auto* m = static_cast<QELDBMessage*>(data);
    printMessage(*m);
    m->result = 0;
}

// Takes a finished connection, so the commands run by the SchemaGenConnection constructor, the
// database choice and the derived-link query, come before these handlers are in place.
void watch(QELDBContext& connection)
{
    connection.addCallback(QELDBContext::dbErrorCallback, &onConnectionError, 0);
    connection.addCallback(QELDBContext::dbMessageCallback, &onConnectionMessage, 0);
}

// "a/b/File.cpp" gives "File.cpp"; a path without a slash comes back whole. The result points into
// the path's own buffer, so it must be used while that string lives, as Run does within one
// statement.
const char* baseName(const QELString& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

// Writes "1 row" but "0 rows" and "2 rows". It uses standard error because standard output may be
// carrying the scripts.
void printRowCount(const char* label, size_t n)
{
    std::cerr << label << n << " row" << (n == 1 ? "\n" : "s\n");
}

}  // namespace

// Answers -1 when the run should go on; any value from 0 up is the exit code to stop with. The
// leading ':' in the option string makes a missing parameter come back as ':' instead of '?'.
int SchemaGenRun::ParseOptions(int argc, char** argv)
{
    // The option index is shared state outside this object, so it is reset to let a second run in
    // one process start at the first argument.
    qel::optind = 1;
    int c;
    while ((c = qel::getopt(argc, argv, ":D:P:S:U:c:Hho:i:t:")) != -1) {
        switch (c) {
        case ':':
            std::cerr << "Missing parameter for option -" << static_cast<char>(qel::optopt) << "\n" << kUsage;
            return 1;
        case '?':
            // An optopt of '?' means that the user typed -? to ask for help: the usage goes to
            // standard output, yet the code is still 1, unlike -h, which answers 0.
            if (qel::optopt == '?') {
                std::cout << kUsage;
                return 1;
            }
            std::cerr << "Invalid option -" << static_cast<char>(qel::optopt) << "\n" << kUsage;
            return 1;
        case 'D': m_database = qel::optarg; break;
        case 'P':
            // A word that begins like an option is the next option, not a
            // password: read it again.
            if (qel::optarg[0] == '-' || qel::optarg[0] == '/') --qel::optind;
            else m_password = QELString(qel::optarg);
            break;
        case 'S': m_server = QELString(qel::optarg); break;
        case 'U': m_user = qel::optarg; break;
        case 'c': m_classList = qel::optarg; break;
        case 'H': m_headers = true; break;
        case 'h': std::cout << kUsage; return 0;
        case 'o': m_outputRoot = qel::optarg; break;
        case 'i': m_incremental = QELString(qel::optarg); break;
        case 't': m_tableOptions = qel::optarg; break;
        default: std::cerr << "Internal error, exiting\n"; return 3;
        }
    }
    return -1;
}

int SchemaGenRun::Run(int argc, char** argv)
{
    int code = ParseOptions(argc, argv);
    if (code >= 0) return code;
    std::cout.flush();
    try {
        return Generate();
    } catch (const SchemaGenExit& e) {
        // By now the stack of Generate has been unwound, which closed its output files and kept
        // what had been written to them.
        return e.code();
    } catch (const QELException& e) {
        // Only the first message is printed; an exception without messages shows up just as exit
        // code 5.
        if (!e.messages().empty()) {
            const auto& m = e.messages().front();
            std::cerr << baseName(m.file) << ", line " << m.line << ", " << m.className << "::" << m.function << ": "
                      << m.text << "\n";
        }
        return 5;
    }
}

// The order matters: a login test first, then the connections, then the meta tables, and the
// scripts last, so that no output file is touched before the databases have answered.
int SchemaGenRun::Generate()
{
    const QELString server = m_server.value_or(QELString());
    const QELString password = m_password.value_or(QELString());

    // This first login only tests whether the server lets the user in. It has handlers of its own,
    // as watch needs a connection object that does not exist yet.
    QELDBLogin login;
    login.setUser(m_user);
    login.setPassword(password);
    login.setApplication("schemagen");
    login.setErrorHandler([](QELDBError& e) {
        printError(e);
        e.result = e.dead ? QELDBError::kExit : QELDBError::kCancel;
    });
    login.setMessageHandler([](QELDBMessage& m) {
        printMessage(m);
        m.result = 0;
    });
    if (!login.open(server)) return 4;

    // SchemaGen keeps a reference to this vector and to meta, so both are declared before gen and
    // outlive it.
    std::vector<ObjLinkRow> derivedLinks;
    SchemaGenConnection main(server, m_database, m_user, password, derivedLinks);
    watch(main);
    if (main.dead()) return 4;

    QELMetaDatabase meta;
    main.initialize(meta);

    std::unique_ptr<SchemaGenConnection> incremental;
    if (m_incremental) {
        incremental = std::make_unique<SchemaGenConnection>(server, *m_incremental, m_user, password, derivedLinks);
        watch(*incremental);
        if (incremental->dead()) return 4;
    }

    // Comes after both connections are opened, so with -H a dead incremental connection still ends
    // the run with 4.
    if (m_headers)
        return SchemaGen::WriteFlagHeaders(main) ? 0 : kNotWritten;

    printRowCount("attr_types: ", meta.attrTypes().size());
    printRowCount("link_types: ", meta.linkTypes().size());
    printRowCount("obj_classes: ", meta.objClasses().size());
    printRowCount("obj_links: ", meta.objLinks().size());
    printRowCount("obj_attrs: ", meta.objAttrs().size());
    printRowCount("obj_statics: ", meta.objStatics().size());

    SchemaGen gen(meta, derivedLinks, &main, incremental.get(), m_tableOptions);
    if (m_outputRoot.empty()) {
        try {
            // One stream serves for all five scripts, so their parts appear in the order in which
            // GenerateClasses writes them.
            gen.GenerateClasses(std::cout, std::cout, std::cout, std::cout, std::cout, m_classList);
        } catch (...) {
            // Pushes out the SQL generated so far before Run prints the error message, then lets
            // Run choose the exit code.
            std::cout.flush();
            throw;
        }
        std::cout << "print 'Done'\n";
        std::cout.flush();
        // The stream remembers an earlier write failure, so this one test after the flush covers
        // the whole output.
        if (!std::cout) {
            std::cerr << "Could not write the scripts to standard output\n";
            return kNotWritten;
        }
        return 0;
    }

    static const char* const kSuffixes[] = {"_drops.sql", "_tables.sql", "_triggers.sql", "_procs.sql", "_views.sql"};
    std::ofstream files[5];
    for (int i = 0; i < 5; ++i) {
        // Opening empties an existing file at once, so when a later file fails to open, the
        // earlier ones have already lost their old content. A root of "out/obj" gives
        // "out/obj_drops.sql".
        files[i].open(m_outputRoot + kSuffixes[i], std::ios::binary | std::ios::trunc);
        if (!files[i]) {
            std::cerr << "Could not open output file " << m_outputRoot << kSuffixes[i] << "\n";
            return kNotWritten;
        }
    }
    // The parameters are drops, procs, tables, triggers, views, while kSuffixes has drops, tables,
    // triggers, procs, views, hence the indexes 0, 3, 1, 2, 4. A change to either order must be
    // carried over here.
    gen.GenerateClasses(files[0], files[3], files[1], files[2], files[4], m_classList);
    // Closing writes what is still buffered: only then is a file known to be whole.
    bool written = true;
    for (int i = 0; i < 5; ++i) {
        files[i].close();
        if (!files[i]) {
            std::cerr << "Could not write output file " << m_outputRoot << kSuffixes[i] << "\n";
            written = false;
        }
    }
    if (!written) return kNotWritten;
    std::cout << "Run the files in the following order:\n";
    // The drops file is written as well but has no place in this build order.
    for (const char* suffix : {"_tables.sql", "_views.sql", "_procs.sql", "_triggers.sql"})
        std::cout << "  " << m_outputRoot << suffix << "\n";
    std::cout.flush();
    return 0;
}
