// Works on the registry from another process for the tests:
//   RegistryHelper fill <HKLM|HKCU> <path> <prefix> <count>   values prefix0.. = dword i
//   RegistryHelper set  <HKLM|HKCU> <path> <name> <text>       one text value
//   RegistryHelper get  <HKLM|HKCU> <path> <name>              prints the text, exit 1 if absent
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QELRegKey.h"

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    HKEY root = std::strcmp(argv[2], "HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    QELRegKey key(root, argv[3], 1);
    if (!key.isValid())
        return 3;
    if (std::strcmp(argv[1], "fill") == 0 && argc == 6) {
        int count = std::atoi(argv[5]);
        for (int i = 0; i < count; ++i)
            if (!key.SetValue(QELString(argv[4]) << i, i))
                return 4;
        return 0;
    }
    if (std::strcmp(argv[1], "set") == 0 && argc == 6)
        return key.SetValue(argv[4], QELString(argv[5])) ? 0 : 4;
    if (std::strcmp(argv[1], "get") == 0) {
        QELString text;
        if (!key.GetValue(argv[4], text))
            return 1;
        std::printf("%s\n", text.c_str());
        return 0;
    }
    return 2;
}
