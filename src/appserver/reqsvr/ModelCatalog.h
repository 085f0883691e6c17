#pragma once
// What the request server knows of its meta tables, read once per change of
// them: classes with their is-a lineage, the attributes of each class with
// their value types and defaults, link types, the methods bound to classes
// and the declared parameters of each method. ModelCatalogCache hands out
// the catalog of a store's current meta stamp.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StoreTypes.h"

class ReqSvrStore;

struct CatalogAttr {
    // Attributes with this flag are the object's own name, class and number:
    // never stored as values.
    static constexpr int32_t kHeldByObject = 0x800;

    std::string cid;  // the class that declares it
    int32_t id = 0;
    std::string name;
    int valueType = StoreValue::None;
    int32_t length = 0;  // most characters of a text; 0 the type's own
    std::string defaultText;
    // The named check a text must pass (SettingChecks); none when empty.
    std::string check;
    int32_t flags = 0;

    bool heldByObject() const { return (flags & kHeldByObject) != 0; }
    // The default text "NULL", as SQL writes a column's default of no value:
    // an object has the attribute, without a value, until one is set.
    bool unsetByDefault() const;
    // The attribute's default: its default text read as its type, else zero
    // or empty (a system time of zeros); no value (None) when unset by
    // default.
    StoreValue defaultValue() const;
};

struct CatalogParam {
    int number = 0;
    std::string name;
    std::string type;  // a method parameter type: "int", "ulong", "varchar", "ObjID", ...
    int flags = 1;     // 1 an input, 2 an output
};

class ModelCatalog {
public:
    explicit ModelCatalog(const ReqSvrStore& store);
    // It points into itself.
    ModelCatalog(const ModelCatalog&) = delete;
    ModelCatalog& operator=(const ModelCatalog&) = delete;

    int32_t stamp() const { return m_stamp; }
    bool hasClass(const std::string& cid) const { return m_classNumbers.count(cid) != 0; }
    std::optional<int16_t> classNumber(const std::string& cid) const;
    std::optional<std::string> classCode(int16_t cno) const;
    // The class and its bases, nearest first (each once).
    std::vector<std::string> lineage(const std::string& cid) const;
    bool isKindOf(const std::string& cid, const std::string& base) const;

    // The attribute of that id declared by the class or one of its bases.
    const CatalogAttr* attr(const std::string& cid, int32_t id) const;
    const CatalogAttr* attr(const std::string& cid, const std::string& name) const;
    // Every attribute an object of the class has (one per id, the nearest
    // declaration first).
    std::vector<const CatalogAttr*> attrs(const std::string& cid) const;
    // The attribute of the class itself (a static) of that name.
    const CatalogAttr* classAttr(const std::string& cid, const std::string& name) const;

    bool hasLinkType(const std::string& code) const { return m_linkTypes.count(code) != 0; }
    std::optional<int32_t> linkTypeFlags(const std::string& code) const;

    // True when the method runs on objects of the class (bound to it or to
    // one of its bases).
    bool methodBound(const std::string& cid, int32_t methodId) const;
    // The declared parameters of a method, by number.
    const std::vector<CatalogParam>* methodParams(int32_t methodId) const;

    // A value as the attribute takes it: the same value, an integer of
    // another width within the attribute's range, a number for a floating
    // attribute, a text for a link attribute; nullopt (with the reason) when
    // it does not fit. No value (clearing) always fits.
    static std::optional<StoreValue> fit(const CatalogAttr& a, const StoreValue& v, std::string& why);

private:
    // What a class has, along its lineage: its attributes by id and by
    // name (nearest declaration), in the order attrs() answers them.
    struct ClassAttrs {
        std::vector<std::string> lineage;
        std::vector<const CatalogAttr*> attrs;
        std::map<int32_t, const CatalogAttr*> byId;
        std::map<std::string, const CatalogAttr*> byName;
        std::map<std::string, const CatalogAttr*> staticsByName;
    };
    const ClassAttrs* classAttrs(const std::string& cid) const;
    std::vector<std::string> computeLineage(const std::string& cid) const;

    int32_t m_stamp = 0;
    std::map<std::string, int16_t> m_classNumbers;
    std::map<int16_t, std::string> m_classCodes;
    std::map<std::string, std::vector<std::string>> m_bases;  // direct bases
    std::vector<CatalogAttr> m_attrs;
    std::vector<CatalogAttr> m_statics;
    std::map<std::string, int32_t> m_linkTypes;
    std::set<std::pair<std::string, int32_t>> m_bindings;  // (cid, method id)
    std::map<int32_t, std::vector<CatalogParam>> m_params;
    std::map<std::string, ClassAttrs> m_classes;
};

class ModelCatalogCache {
public:
    ModelCatalogCache() = default;
    // A copy starts empty and reads the catalog when first asked.
    ModelCatalogCache(const ModelCatalogCache&) {}
    ModelCatalogCache& operator=(const ModelCatalogCache&) { return *this; }

    // The catalog of the store's meta tables as they are now.
    std::shared_ptr<const ModelCatalog> get(const ReqSvrStore& store) const;

private:
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const ModelCatalog> m_catalog;
};
