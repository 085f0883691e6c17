#pragma once
// Runs an outside program with an argument vector (no shell) and collects
// what it writes to standard output. Used by the tests that drive real
// outside implementations.
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;   // -1 when the program could not be started or was killed
    std::string output;  // standard output
};

ProgramResult runProgram(const std::vector<std::string>& argv);
