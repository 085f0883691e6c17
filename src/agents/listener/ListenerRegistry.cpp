/*
 * Holds the registry names the listener's settings hang from and loads the cipher keys, refusing
 * when the Cipher key is absent.
 */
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
    // Without the key LoadSettings is not called, so keys stays as the caller passed it.
    if (!cipher.isValid()) {
        error = "the key " + Path("Settings\\Cipher") + " is missing";
        return false;
    }
    bool fromFile = false;
    if (!EECipherKeys::LoadSettings(cipher, Path("Settings\\Cipher"), keys, error, fromFile))
        return false;
    // Keys from a key file need no note; keys from registry values also succeed, but the log says
    // so.
    if (fromFile)
        return true;
    ZRN_LOG(3, "Note: the cipher keys come from the machine hive, which other users may read; "
               "a KeyFile readable by root only keeps them private");
    return true;
}
}
