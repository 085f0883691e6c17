/*
 * Walks a tree of registry keys to write it or to take it away again. Register goes depth first
 * from each root, creating a key before its values and its values before its subkeys, and stops at
 * the first failure. Unregister walks the same tree and lets each key's mode decide what is
 * deleted; it needs no replacements, because only value texts are expanded, not key names.
 */
#include "RegistrationScript.h"

namespace {

using Mode = RegistrationKey::Mode;

HRESULT registerKey(QELRegKey& parent, const RegistrationKey& key, const RegistrationScript::Replacements& r)
{
    // Deleting first means that values and subkeys left by an earlier registration do not survive
    // beside the new ones.
    if (key.mode() == Mode::Replaced)
        parent.DeleteKey(key.name());
    QELRegKey k(parent, key.name(), 1);
    if (!k.isValid())
        return REGDB_E_WRITEREGDB;
    for (const RegistrationKey::Entry& e : key.values()) {
        bool ok = e.isNumber ? k.SetValue(e.name, static_cast<unsigned long>(e.number))
                             : k.SetValue(e.name, QELString(RegistrationScript::Replace(e.text, r)));
        if (!ok)
            return REGDB_E_WRITEREGDB;
    }
    for (const RegistrationKey& sub : key.keys()) {
        HRESULT hr = registerKey(k, sub, r);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

void unregisterKey(QELRegKey& parent, const RegistrationKey& key)
{
    switch (key.mode()) {
    case Mode::Replaced: parent.DeleteKey(key.name()); return;
    case Mode::Kept: {
        QELRegKey k(parent, key.name());
        if (k.isValid())
            for (const RegistrationKey& sub : key.keys())
                unregisterKey(k, sub);
        return;
    }
    case Mode::Normal: {
        QELRegKey k(parent, key.name());
        if (!k.isValid())
            return;
        for (const RegistrationKey& sub : key.keys())
            unregisterKey(k, sub);
        // Subkeys that the script does not know, or that could not be removed, keep this key
        // alive.
        if (k.SubKeyNames().empty())
            parent.DeleteKey(key.name());
        return;
    }
    }
}

}  // namespace

RegistrationKey& RegistrationScript::Root(HKEY root)
{
    // Each call adds a new entry, even for a root used before. The deque keeps earlier returned
    // references valid while it grows at the end.
    return m_roots.emplace_back(root, RegistrationKey(std::string(), Mode::Kept)).second;
}

std::string RegistrationScript::Replace(const std::string& text, const Replacements& replacements)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('%', at);
        size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        if (close == std::string::npos) {
            out.append(text, at);
            break;
        }
        auto it = replacements.find(text.substr(open + 1, close - open - 1));
        if (it == replacements.end()) {
            // The closing '%' is not consumed, since it may open the next placeholder. With MODULE
            // known, "50% of %MODULE%" first tries the name " of ", copies "50% of " and resumes
            // at the second '%', where MODULE is found.
            out.append(text, at, close - at);
            at = close;
            continue;
        }
        out.append(text, at, open - at);
        out += it->second;
        at = close + 1;
    }
    return out;
}

HRESULT RegistrationScript::Register(const Replacements& replacements) const
{
    for (const auto& [root, top] : m_roots) {
        QELRegKey rootKey(root, QELString(), 1);
        for (const RegistrationKey& key : top.keys()) {
            HRESULT hr = registerKey(rootKey, key, replacements);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT RegistrationScript::Unregister() const
{
    // Roots and their top keys are undone in the reverse of the order in which they were written.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
        QELRegKey rootKey(it->first, QELString(), 0);
        for (auto k = it->second.keys().rbegin(); k != it->second.keys().rend(); ++k)
            unregisterKey(rootKey, *k);
    }
    return S_OK;
}
