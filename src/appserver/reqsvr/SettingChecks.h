#pragma once
// Named checks of texts the server keeps as settings (an attribute's check
// expression names one): "mvs-dataset", an MVS dataset name (up to 44
// characters, qualifiers of 1 to 8 letters, digits, national characters
// and hyphens, starting with a letter or national character), and
// "server-file", a file inside a folder of the server's own (relative
// segments of letters, digits, "_", "-" and ".", none of them "." or "..").
// The empty text passes either. An unknown check passes nothing.
#include <string>

namespace SettingChecks {
bool fits(const std::string& check, const std::string& text, std::string& why);
}
