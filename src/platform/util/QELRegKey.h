#pragma once
// A key of the registry store: two hive files in the REGEDIT4 text form, the
// machine hive (HKEY_LOCAL_MACHINE, /etc/veltrix/machine.reg) and the user
// hive (HKEY_CURRENT_USER, ~/.config/veltrix/user.reg); VELTRIX_REGISTRY_DIR
// moves both to DIR/machine.reg and DIR/user.reg. HKEY_CLASSES_ROOT is
// SOFTWARE\Classes of the user hive where the key exists there, else of the
// machine hive; new keys go to the machine hive when it can be written.
//
// Use:
//
//   QELRegKey settings(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Product\\1.0\\Workstation", 1);
//   if (!settings.isValid())             // machine hive not writable: use the user's
//       settings = QELRegKey(HKEY_CURRENT_USER, "SOFTWARE\\Maker\\Product\\1.0\\Workstation", 1);
//   unsigned long interval = 1000;       // stays 1000 when the value is absent
//   settings.GetValue("PollingInterval", interval);
//   QELRegKey sub(settings, "Notification");   // no create flag: valid only if it exists
//   settings.SetValue("Directory", QELString("/var/log/veltrix"));
//
// - Paths use '\' between key names; key and value names ignore case; the
//   value name "" is the key's default value.
// - A value keeps its kind: text, 32-bit number (dword) or binary. GetValue
//   answers true only when the value exists and has the kind asked for;
//   otherwise the target is left untouched. Numbers are stored as 32 bits:
//   a long is read back sign-extended, an unsigned long zero-extended.
// - Without the create flag a key is valid when it exists. With it, a missing
//   key is created; a hive that this process cannot write (no permission)
//   makes the open fail, even when the key exists, so that callers can fall
//   back to the user hive.
// - Every write replaces the hive file atomically under an advisory lock and
//   merges with what other processes wrote; reads see other processes'
//   writes. Writes answer false when the file could not be written
//   (LastError() says why). Lines of a hive file that cannot be parsed are
//   logged ("file:line: message", level 4), kept and written back unchanged;
//   HiveErrors() lists them. A hive file that exists but cannot be read is
//   never written.
// - Enumeration: ValueNames() in the order of the file, SubKeyNames() sorted
//   without regard to case. Both are stable between calls.
// - Thread-safe: one key object may be used from several threads (but for
//   Close and assignment, which change the object itself).
#include <memory>
#include <vector>

#include "QELRegDocument.h"
#include "QELString.h"

class QELRegHive;

enum QELRegRoot : unsigned long {
    HKEY_CLASSES_ROOT = 0x80000000UL,
    HKEY_CURRENT_USER = 0x80000001UL,
    HKEY_LOCAL_MACHINE = 0x80000002UL,
};
using HKEY = QELRegRoot;

class QELRegKey {
public:
    QELRegKey();  // not valid
    explicit QELRegKey(HKEY root, const QELString& path = QELString(), int create = 0);
    QELRegKey(const QELRegKey& parent, const QELString& subkey, int create = 0);
    QELRegKey(const QELRegKey&) = default;
    QELRegKey& operator=(const QELRegKey&) = default;
    virtual ~QELRegKey();

    bool isValid() const { return m_valid; }
    void Close();  // the key becomes not valid

    HKEY root() const { return m_root; }
    // The path below the root, normalised ("A\B").
    const QELString& path() const { return m_path; }
    // The hive file the key lives in ("" when not valid).
    QELString hiveFile() const;

    bool GetValue(const QELString& name, long& value) const;
    bool GetValue(const QELString& name, unsigned long& value) const;
    bool GetValue(const QELString& name, int& value) const;
    bool GetValue(const QELString& name, unsigned& value) const;
    bool GetValue(const QELString& name, QELString& value) const;
    bool GetValue(const QELString& name, std::vector<unsigned char>& value) const;
    // The kind of a value; false when it does not exist.
    bool GetValueKind(const QELString& name, QELRegValue::Kind& kind) const;

    bool SetValue(const QELString& name, long value);
    bool SetValue(const QELString& name, unsigned long value);
    bool SetValue(const QELString& name, int value) { return SetValue(name, static_cast<long>(value)); }
    bool SetValue(const QELString& name, unsigned value) { return SetValue(name, static_cast<unsigned long>(value)); }
    bool SetValue(const QELString& name, const QELString& value);
    bool SetValue(const QELString& name, const char* value) { return SetValue(name, QELString(value)); }
    bool SetValue(const QELString& name, const std::vector<unsigned char>& value);
    bool SetValue(const QELString& name, const void* data, size_t size);
    // True when the value existed and was removed.
    bool DeleteValue(const QELString& name);
    // Removes the subkey with its values and everything below it; true when
    // it existed and was removed. An empty name is refused.
    bool DeleteKey(const QELString& subkey);

    std::vector<QELString> ValueNames() const;
    std::vector<QELString> SubKeyNames() const;

    // Every value at or below this key in one text; it changes exactly when
    // one of them changes (used to watch keys).
    QELString SubtreeText() const;

    // Why the last write of this key's hive failed.
    QELString LastError() const;
    // The lines of a hive that could not be parsed: "file:line: message".
    static std::vector<QELString> HiveErrors(HKEY root);

private:
    void open(HKEY root, const QELString& path, int create);
    QELString fullPath() const;  // inside the hive file
    template <class F>
    bool withValue(const QELString& name, F&& use) const;
    bool store(const QELRegValue& value);
    template <class T>
    bool getNumber(const QELString& name, T& value) const;

    HKEY m_root = HKEY_LOCAL_MACHINE;
    QELString m_path;
    QELString m_base;  // "SOFTWARE\Classes" for HKEY_CLASSES_ROOT
    std::shared_ptr<QELRegHive> m_hive;
    bool m_valid = false;
};
