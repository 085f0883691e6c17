/*
 * Reads the meta tables once into maps and answers questions about classes, attributes, link types
 * and methods from memory. The constructor takes the tables in an order that matters: value types
 * before the attributes that use them, and both attribute lists complete before the per-class
 * indexes are built, because those indexes hold pointers into the lists. fit() stands apart from a
 * catalog's data: it needs just one attribute and a value. ModelCatalogCache::get() shares one
 * catalog among callers and builds a new one when the store's meta stamp differs.
 */
#include "ModelCatalog.h"

#include "SettingChecks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "MetaSchema.h"
#include "ReqSvrStore.h"

namespace {
// Columns of the meta rows as MetaSchema orders them.
enum AttrCol { ACid = 0, AId = 1, AName = 2, AType = 3, ALength = 4, ACheck = 7, ADefault = 8, AFlags = 9 };

// The whole text must be a decimal number: "12" gives 12, while "12x", "12 " and a number too
// large for 64 bits give nothing. Blanks or a sign in front are accepted, as strtoll allows them.
std::optional<int64_t> integerText(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this call's.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || !end || *end) return std::nullopt;
    return v;
}

bool inRange(int type, int64_t v) {
    switch (type) {
    case StoreValue::Byte: return v >= 0 && v <= 255;
    case StoreValue::Short: return v >= INT16_MIN && v <= INT16_MAX;
    case StoreValue::UShort: return v >= 0 && v <= UINT16_MAX;
    case StoreValue::Long: return v >= INT32_MIN && v <= INT32_MAX;
    case StoreValue::ULong: return v >= 0 && v <= UINT32_MAX;
    default: return true;
    }
}

// Date and Time are left out, so fit() refuses a plain number for a date and a date for a whole
// number.
bool isPlainInteger(int type) {
    return type == StoreValue::Byte || type == StoreValue::Short || type == StoreValue::UShort ||
           type == StoreValue::Long || type == StoreValue::ULong;
}

// "TYPE:SRC:DST" or "TYPE SRC DST": three codes.
bool isLinkVectorText(const std::string& s) {
    int parts = 0;
    size_t at = 0;
    // The bound includes s.size() so that an empty last part is seen: for "A:B:" the third round
    // starts at 4, finds a length of 0 and refuses. "AB:C:D" gives lengths 2, 1 and 1 and passes.
    while (at <= s.size()) {
        size_t next = s.find_first_of(" :", at);
        size_t len = (next == std::string::npos ? s.size() : next) - at;
        if (len == 0 || len > 4) return false;
        ++parts;
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return parts == 3;
}
}  // namespace

bool CatalogAttr::unsetByDefault() const {
    static constexpr std::string_view kNull = "NULL";
    return std::equal(defaultText.begin(), defaultText.end(), kNull.begin(), kNull.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// A default text that does not read as a whole number gives 0 for an integer type. The None answer
// leaves before the type is set, so callers can tell "no value" from a zero.
StoreValue CatalogAttr::defaultValue() const {
    StoreValue v;
    if (unsetByDefault()) return v;
    v.type = valueType;
    if (valueType == StoreValue::SystemTime) {
        v.s.assign(16, '\0');
    } else if (valueType == StoreValue::Float || valueType == StoreValue::Double) {
        v.d = defaultText.empty() ? 0.0 : std::strtod(defaultText.c_str(), nullptr);
    } else if (v.isInteger()) {
        v.i = integerText(defaultText).value_or(0);
    } else if (v.isText()) {
        v.s = defaultText;
    }
    return v;
}

ModelCatalog::ModelCatalog(const ReqSvrStore& store) : m_stamp(store.metaStamp()) {
    using namespace MetaSchema;
    for (const auto& r : store.metaRows(ObjClass)) {
        m_classNumbers[r[0].s] = static_cast<int16_t>(r[1].i);
        m_classCodes[static_cast<int16_t>(r[1].i)] = r[0].s;
    }
    for (const auto& r : store.metaRows(IsA))
        if (!r[1].s.empty()) m_bases[r[0].s].push_back(r[1].s);
    std::map<int64_t, int> valueTypes;  // attribute type id -> value type
    for (const auto& r : store.metaRows(AttrType)) valueTypes[r[0].i] = static_cast<int>(r[7].i);
    auto attrsOf = [&](int tableClass, std::vector<CatalogAttr>& out) {
        for (const auto& r : store.metaRows(tableClass)) {
            CatalogAttr a;
            a.cid = r[ACid].s;
            a.id = static_cast<int32_t>(r[AId].i);
            a.name = r[AName].s;
            auto t = valueTypes.find(r[AType].i);
            // A type missing from the type table becomes None; fit() then refuses a set value, and
            // ModelFile::fillDefaults() stores none.
            a.valueType = t == valueTypes.end() ? StoreValue::None : t->second;
            a.length = static_cast<int32_t>(r[ALength].i);
            a.defaultText = r[ADefault].s;
            a.check = r[ACheck].s;
            a.flags = static_cast<int32_t>(r[AFlags].i);
            out.push_back(std::move(a));
        }
    };
    attrsOf(ObjAttr, m_attrs);
    attrsOf(ObjStatic, m_statics);
    for (const auto& r : store.metaRows(LinkType)) m_linkTypes[r[0].s] = static_cast<int32_t>(r[2].i);
    for (const auto& r : store.metaRows(ObjMethod)) m_bindings.emplace(r[0].s, static_cast<int32_t>(r[1].i));
    for (const auto& r : store.metaRows(MethodParam))
        m_params[static_cast<int32_t>(r[0].i)].push_back(
            {static_cast<int>(r[1].i), r[2].s, r[3].s, static_cast<int>(r[5].i)});
    // From here on m_attrs and m_statics must not grow, as a reallocation would leave the pointers
    // below dangling.
    for (const auto& [cid, cno] : m_classNumbers) {
        ClassAttrs& c = m_classes[cid];
        c.lineage = computeLineage(cid);
        for (const auto& base : c.lineage) {
            // The lineage runs nearest first and emplace() keeps the first entry, so a class's own
            // declaration of id 7 hides a base's. A hidden declaration is left out of byName too,
            // even when its name differs.
            for (const auto& a : m_attrs)
                if (a.cid == base && c.byId.emplace(a.id, &a).second) {
                    c.attrs.push_back(&a);
                    c.byName.emplace(a.name, &a);
                }
            for (const auto& a : m_statics)
                if (a.cid == base) c.staticsByName.emplace(a.name, &a);
        }
    }
}

std::optional<int16_t> ModelCatalog::classNumber(const std::string& cid) const {
    auto it = m_classNumbers.find(cid);
    if (it == m_classNumbers.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ModelCatalog::classCode(int16_t cno) const {
    auto it = m_classCodes.find(cno);
    if (it == m_classCodes.end()) return std::nullopt;
    return it->second;
}

// The list serves as its own queue: for D with bases B and C, both based on A, it grows D, B, C,
// A. The loop goes by index because push_back may move the elements. The count is tested before a
// class's bases are added, so the last class expanded can carry the list past 32.
std::vector<std::string> ModelCatalog::computeLineage(const std::string& cid) const {
    std::vector<std::string> out{cid};
    // Breadth first; a cycle or a very deep tree stops at 32 classes.
    for (size_t i = 0; i < out.size() && out.size() < 32; ++i) {
        auto it = m_bases.find(out[i]);
        if (it == m_bases.end()) continue;
        for (const auto& b : it->second)
            if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    }
    return out;
}

const ModelCatalog::ClassAttrs* ModelCatalog::classAttrs(const std::string& cid) const {
    auto it = m_classes.find(cid);
    return it == m_classes.end() ? nullptr : &it->second;
}

// An unknown class still has itself as lineage, so isKindOf(x, x) holds for it and methodBound()
// still looks for bindings under its own code.
std::vector<std::string> ModelCatalog::lineage(const std::string& cid) const {
    const ClassAttrs* c = classAttrs(cid);
    return c ? c->lineage : std::vector<std::string>{cid};
}

bool ModelCatalog::isKindOf(const std::string& cid, const std::string& base) const {
    for (const auto& c : lineage(cid))
        if (c == base) return true;
    return false;
}

// The answer points into this catalog, so the caller must keep the catalog alive while using it.
const CatalogAttr* ModelCatalog::attr(const std::string& cid, int32_t id) const {
    const ClassAttrs* c = classAttrs(cid);
    if (!c) return nullptr;
    auto it = c->byId.find(id);
    return it == c->byId.end() ? nullptr : it->second;
}

const CatalogAttr* ModelCatalog::attr(const std::string& cid, const std::string& name) const {
    const ClassAttrs* c = classAttrs(cid);
    if (!c) return nullptr;
    auto it = c->byName.find(name);
    return it == c->byName.end() ? nullptr : it->second;
}

const CatalogAttr* ModelCatalog::classAttr(const std::string& cid, const std::string& name) const {
    const ClassAttrs* c = classAttrs(cid);
    if (!c) return nullptr;
    auto it = c->staticsByName.find(name);
    return it == c->staticsByName.end() ? nullptr : it->second;
}

std::vector<const CatalogAttr*> ModelCatalog::attrs(const std::string& cid) const {
    const ClassAttrs* c = classAttrs(cid);
    return c ? c->attrs : std::vector<const CatalogAttr*>{};
}

std::optional<int32_t> ModelCatalog::linkTypeFlags(const std::string& code) const {
    auto it = m_linkTypes.find(code);
    if (it == m_linkTypes.end()) return std::nullopt;
    return it->second;
}

bool ModelCatalog::methodBound(const std::string& cid, int32_t methodId) const {
    for (const auto& c : lineage(cid))
        if (m_bindings.count({c, methodId})) return true;
    return false;
}

const std::vector<CatalogParam>* ModelCatalog::methodParams(int32_t methodId) const {
    auto it = m_params.find(methodId);
    return it == m_params.end() ? nullptr : &it->second;
}

// `why` is written only on refusal, so a caller may test it for being empty. Clearing leaves
// before out.type is changed, so None stays None.
std::optional<StoreValue> ModelCatalog::fit(const CatalogAttr& a, const StoreValue& v, std::string& why) {
    if (v.isNone()) return v;
    StoreValue out = v;
    out.type = a.valueType;
    const auto refuse = [&](const std::string& text) -> std::optional<StoreValue> {
        why = "attribute \"" + a.name + "\" " + text;
        return std::nullopt;
    };
    switch (a.valueType) {
    case StoreValue::Byte: case StoreValue::Short: case StoreValue::UShort:
    case StoreValue::Long: case StoreValue::ULong:
        if (!isPlainInteger(v.type)) return refuse("takes a whole number");
        if (!inRange(a.valueType, v.i)) return refuse("cannot hold " + std::to_string(v.i));
        return out;
    case StoreValue::Float: case StoreValue::Double:
        // An integer moves into d here and i is zeroed below, so the number is held in one place:
        // Long 5 becomes d 5.0 and i 0.
        if (isPlainInteger(v.type)) out.d = static_cast<double>(v.i);
        else if (v.type != StoreValue::Float && v.type != StoreValue::Double) return refuse("takes a number");
        if (!std::isfinite(out.d)) return refuse("takes a finite number");
        out.i = 0;
        return out;
    case StoreValue::Date: case StoreValue::Time:
        if (v.type != a.valueType) return refuse(a.valueType == StoreValue::Date ? "takes a date" : "takes a time");
        return out;
    case StoreValue::SystemTime:
        if (v.type != StoreValue::SystemTime || v.s.size() != 16) return refuse("takes a date and time");
        return out;
    case StoreValue::String:
        if (v.type != StoreValue::String) return refuse("takes a text");
        // A length of 0 sets no limit. The named check runs after the length test, and its reason
        // is prefixed with the attribute's name.
        if (a.length > 0 && v.s.size() > static_cast<size_t>(a.length))
            return refuse("takes at most " + std::to_string(a.length) + " characters");
        if (std::string reason; !a.check.empty() && !SettingChecks::fits(a.check, v.s, reason)) return refuse(reason);
        return out;
    // Just the kind of value is tested; whether the path leads to an object needs the store, and
    // checkValues() in ModelFile.cpp resolves it when a model is loaded.
    case StoreValue::LinkAttr:
        // The console assigns link paths as texts.
        if (v.type != StoreValue::LinkAttr && v.type != StoreValue::String) return refuse("takes a link path");
        return out;
    case StoreValue::LinkVAttr:
        if (v.type != StoreValue::LinkVAttr && v.type != StoreValue::String) return refuse("takes a link vector");
        if (!isLinkVectorText(v.s)) return refuse("takes \"TYPE:SRC:DST\"");
        return out;
    default:
        return refuse("has no type the server knows");
    }
}

std::shared_ptr<const ModelCatalog> ModelCatalogCache::get(const ReqSvrStore& store) const {
    const int32_t stamp = store.metaStamp();
    // The lock is held while a catalog is built, so threads that ask at once share one build
    // instead of each reading the tables. A replaced catalog lives on for callers that still hold
    // its shared_ptr.
    std::lock_guard lock(m_mutex);
    if (!m_catalog || m_catalog->stamp() != stamp) m_catalog = std::make_shared<ModelCatalog>(store);
    return m_catalog;
}
