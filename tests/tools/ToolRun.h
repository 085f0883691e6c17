#pragma once
// Runs a program of ours with an argument vector (no shell) in a folder of
// the test's choice and collects its exit code, standard output and
// standard error.
#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;  // -1 when it could not be started or was killed
    std::string out;
    std::string err;
};

// program: the file to run when it is not argv[0].
ToolResult runTool(const std::vector<std::string>& argv, const std::string& cwd = {}, const std::string& program = {});
