#pragma once
// A registration script: keys and values below registry roots that a
// library writes when it is registered and removes when it is
// unregistered.
//
//   RegistrationScript script;
//   script.Root(HKEY_CLASSES_ROOT).Key("CLSID", RegistrationKey::Mode::Kept)
//       .Key("{...}", RegistrationKey::Mode::Replaced).Default("My Class")
//       .Key("InprocServer32").Default("%MODULE%").Value("ThreadingModel", "Both");
//   script.Register({{"MODULE", path}});
//   script.Unregister();
#include <deque>
#include <map>
#include <string>

#include "QELRegKey.h"
#include "RegistrationKey.h"

class RegistrationScript {
public:
    using Replacements = std::map<std::string, std::string>;

    // The keys below a root (the root itself is kept).
    RegistrationKey& Root(HKEY root);

    // Writes every key and value; %NAME% in texts becomes the replacement of
    // NAME (an unknown name stays as written). Stops at the first key or
    // value that cannot be written: REGDB_E_WRITEREGDB.
    HRESULT Register(const Replacements& replacements = {}) const;
    // Removes what Register wrote, as the keys' modes say.
    HRESULT Unregister() const;

    static std::string Replace(const std::string& text, const Replacements& replacements);

private:
    std::deque<std::pair<HKEY, RegistrationKey>> m_roots;
};
