#pragma once
// One run of schemagen: options, the log-in test, the connections, the meta
// tables, then the scripts (or with -H the flag headers). Answers the exit
// code; messages go to standard error, scripts to standard output or to the
// files named from the output root.
#include <iosfwd>
#include <optional>

#include "QELString.h"

class SchemaGenRun {
public:
    static const char* const kUsage;

    int Run(int argc, char** argv);

private:
    int ParseOptions(int argc, char** argv);
    int Generate();

    std::optional<QELString> m_server;
    QELString m_database = "Object";
    QELString m_user = "sa";
    std::optional<QELString> m_password;
    std::optional<QELString> m_incremental;
    QELString m_classList;
    bool m_headers = false;
    QELString m_outputRoot;
    QELString m_tableOptions = "c";
};
