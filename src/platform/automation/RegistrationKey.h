#pragma once
// One key of a registration script, with its values and subkeys.
//
// Modes: a Kept key is left in place by unregistration (only its subkeys
// are looked at); a Replaced key is removed as a whole before it is
// written and removed as a whole at unregistration; a Normal key is
// written over and removed at unregistration once its subkeys are gone.
// Texts may hold %NAME% placeholders, filled at registration.
#include <deque>
#include <string>
#include <vector>

#include "AutomationTypes.h"

class QELRegKey;

class RegistrationKey {
public:
    enum class Mode { Normal, Kept, Replaced };
    struct Entry {
        std::string name;  // "" is the default value
        bool isNumber = false;
        std::string text;
        DWORD number = 0;
    };

    RegistrationKey(std::string name, Mode mode) : m_name(std::move(name)), m_mode(mode) {}

    // A subkey (a path of several names separated by '\' is one key).
    RegistrationKey& Key(std::string name, Mode mode = Mode::Normal) { return m_keys.emplace_back(std::move(name), mode); }
    RegistrationKey& Default(std::string text) { return Value("", std::move(text)); }
    RegistrationKey& Value(std::string name, std::string text)
    {
        m_values.push_back(Entry{std::move(name), false, std::move(text), 0});
        return *this;
    }
    RegistrationKey& Number(std::string name, DWORD number)
    {
        m_values.push_back(Entry{std::move(name), true, std::string(), number});
        return *this;
    }

    const std::string& name() const { return m_name; }
    Mode mode() const { return m_mode; }
    const std::vector<Entry>& values() const { return m_values; }
    const std::deque<RegistrationKey>& keys() const { return m_keys; }

private:
    std::string m_name;
    Mode m_mode;
    std::vector<Entry> m_values;
    std::deque<RegistrationKey> m_keys;  // stable addresses
};
