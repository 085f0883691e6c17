#pragma once
// Ends a schemagen run with an exit code after its message has been
// written; the run closes its output files first, so that what was written
// until then stays written.
class SchemaGenExit {
public:
    explicit SchemaGenExit(int code) : m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};
