#pragma once
// The user's data folder of the console: $XDG_DATA_HOME/veltrix, else
// ~/.local/share/veltrix; made when missing, "" without a home. The
// workspace kept from the registry form lives there, and the file dialogs
// that save the operator's files start there.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "QELString.h"

inline QELString UserDataFolder()
{
    QELString dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') dir = QELString(data) + "/veltrix";
    else if (const char* home = std::getenv("HOME"); home && *home == '/') dir = QELString(home) + "/.local/share/veltrix";
    else return QELString();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(static_cast<const std::string&>(dir)), ec);
    return dir;
}
