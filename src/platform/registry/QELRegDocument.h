#pragma once
// The contents of one hive file in the REGEDIT4 text form:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Example]
//   "Text"="a \"quoted\" word"
//   "Number"=dword:0000000a
//   "Blob"=hex:01,02,ff
//   @="default value"
//
// Keys are sections named by their full path under the hive's root; a
// section implies every key above it. Key and value names compare without
// regard to case. Lines that cannot be understood are kept verbatim at their
// place and written back unchanged; each one is reported with its file and
// line. Comment lines (";") are kept too.
#include <cstdint>
#include <vector>

#include "QELString.h"

struct QELRegValue {
    enum Kind { Text, Number, Binary };
    QELString name;  // "" is the key's default value ("@")
    Kind kind = Text;
    QELString text;
    uint32_t number = 0;
    std::vector<unsigned char> bytes;
    int64_t hexType = -1;  // Binary: -1 for "hex:", n for "hex(n):" (a 32-bit n, not 1)

    bool operator==(const QELRegValue& o) const;
};

class QELRegDocument {
public:
    struct Error {
        int line = 0;
        QELString message;
    };

    // `rootName` is the hive's root as the file spells it
    // ("HKEY_LOCAL_MACHINE"); `shortRoot` is its abbreviation ("HKLM"),
    // also accepted when reading.
    QELRegDocument(QELString rootName, QELString shortRoot);

    // Replaces the contents with those of `text`. Problems are collected in
    // errors(); every line that could not be used stays as it was written.
    void parse(std::string_view text);
    QELString toText() const;
    const std::vector<Error>& errors() const { return m_errors; }

    // `path` is a key path below the root, segments separated by '\'.
    static QELString normalizePath(std::string_view path);
    bool keyExists(std::string_view path) const;
    // Adds the key (and so every key above it); true when it was added.
    bool createKey(std::string_view path);
    // Removes the key with its values and every key below it; the key above
    // stays. True when the key existed.
    bool deleteKey(std::string_view path);

    const QELRegValue* findValue(std::string_view path, std::string_view name) const;
    // Sets a value, creating the key when needed; true when something changed.
    bool setValue(std::string_view path, const QELRegValue& value);
    bool deleteValue(std::string_view path, std::string_view name);

    // Names of the key's values, in the order of the file.
    std::vector<QELString> valueNames(std::string_view path) const;
    // Names of the key's direct subkeys, sorted without regard to case.
    std::vector<QELString> subKeyNames(std::string_view path) const;
    // Every value at or below the key, in a stable textual form; equal
    // texts mean equal contents.
    QELString subtreeText(std::string_view path) const;

private:
    struct Item {
        bool raw = false;
        QELString rawText;  // one or more whole lines, without the last newline
        QELRegValue value;
    };
    struct Section {
        QELString path;  // normalised
        std::vector<Item> items;
    };

    Section* findSection(std::string_view path);
    const Section* findSection(std::string_view path) const;
    Section& ensureSection(std::string_view path);

    QELString m_root;
    QELString m_shortRoot;
    std::vector<Item> m_preamble;  // kept lines before the first section
    std::vector<Section> m_sections;
    std::vector<Error> m_errors;
};
