#include "ListenerRegistry.h"

#include "ListenerLog.h"
#include "QELRegKey.h"

namespace ListenerRegistry {
const char* const kRoot = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0";
const char* const kComponent = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELZRNListenerSvc";
const char* const kServiceName = "QELZRNListenerSvc";
const char* const kAppId = "{1EB57893-2ACF-4936-83D4-5CB290CC4282}";

QELString Path(const char* below) { return QELString(kComponent) + "\\" + below; }

bool LoadCipherKeys(EECipherKeys& keys, std::string& error)
{
    QELRegKey cipher(HKEY_LOCAL_MACHINE, Path("Settings\\Cipher"));
    if (!cipher.isValid()) {
        error = "the key " + Path("Settings\\Cipher") + " is missing";
        return false;
    }
    QELString file;
    if (cipher.GetValue("KeyFile", file) && !file.empty())
        return EECipherKeys::LoadFile(file, keys, error);
    for (int i = 0; i < 4; ++i) {
        const char* name = EECipherKeys::kNames[i];
        std::vector<unsigned char> bytes;
        QELString text;
        EECipherKeys::Block& block = keys.byIndex(i);
        if (cipher.GetValue(name, bytes) && bytes.size() == 8) {
            std::copy(bytes.begin(), bytes.end(), block.begin());
        } else if (!(cipher.GetValue(name, text) && EECipherKeys::ParseHex(text, block))) {
            error = std::string("the value ") + name + " of " + Path("Settings\\Cipher") +
                    " is missing or not 8 bytes, and no KeyFile is set";
            return false;
        }
    }
    ZRN_LOG(3, "Note: the cipher keys come from the machine hive, which other users may read; "
               "a KeyFile readable by root only keeps them private");
    return true;
}
}
