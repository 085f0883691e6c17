#pragma once
// Text from the wire made safe for one line of a log or trace: control
// characters and "\x7f" become \xNN.
#include <string>
#include <string_view>

std::string EscapeForLog(std::string_view text);
