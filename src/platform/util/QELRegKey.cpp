/*
 * Resolves a root and path to one hive, then reads and changes values in that hive's document.
 * Opening sets m_hive and m_valid only when the key can be used, so reads and changes test m_valid
 * before they touch the hive. Reads run as callbacks under the hive's read, changes as callbacks
 * under its write, and the SetValue overloads meet in store. The path inside the hive is rebuilt
 * from m_base and m_path for each operation, so a key object holds a name, not a pointer into the
 * document.
 */
#include "QELRegKey.h"

#include <cstdint>
#include <type_traits>

#include "QELRegStore.h"

namespace {
const char* const kClasses = "SOFTWARE\\Classes";

QELString join(const QELString& a, const QELString& b)
{
    return QELRegDocument::normalizePath(a + "\\" + b);
}
}  // namespace

QELRegKey::QELRegKey() = default;
QELRegKey::~QELRegKey() = default;

QELRegKey::QELRegKey(HKEY root, const QELString& path, int create)
{
    open(root, path, create);
}

QELRegKey::QELRegKey(const QELRegKey& parent, const QELString& subkey, int create)
{
    // The parent's path is passed on without m_base, because open adds the base itself. Under
    // HKEY_CLASSES_ROOT the hive is chosen afresh, so a child may live in another hive than its
    // parent. An invalid parent leaves the child invalid, with just the root copied.
    if (parent.isValid())
        open(parent.m_root, join(parent.m_path, subkey), create);
    else
        m_root = parent.m_root;
}

void QELRegKey::open(HKEY root, const QELString& path, int create)
{
    m_root = root;
    m_path = QELRegDocument::normalizePath(path);
    // Cleared first, so that every early return below leaves the key invalid and without a hive.
    m_valid = false;
    m_hive.reset();
    m_base.clear();

    std::shared_ptr<QELRegHive> hive;
    switch (root) {
    case HKEY_LOCAL_MACHINE:
        hive = QELRegStore::hive(QELRegStore::Machine);
        break;
    case HKEY_CURRENT_USER:
        hive = QELRegStore::hive(QELRegStore::User);
        break;
    case HKEY_CLASSES_ROOT: {
        m_base = kClasses;
        QELString inside = join(m_base, m_path);
        auto user = QELRegStore::hive(QELRegStore::User);
        auto machine = QELRegStore::hive(QELRegStore::Machine);
        auto exists = [&](QELRegHive& h) { return h.read([&](const QELRegDocument& d) { return d.keyExists(inside); }); };
        if (exists(*user))
            hive = user;
        else if (exists(*machine))
            hive = machine;
        else
            hive = machine->writable() ? machine : user;
        // Example: a key found only in a machine hive that cannot be written moves to the user
        // hive when create is set, and is then created there.
        if (create && !hive->writable())
            hive = user;
        break;
    }
    default:
        return;
    }

    const QELString inside = fullPath();
    // Looked up again because the choice above may have switched to a hive that lacks the key.
    bool exists = hive->read([&](const QELRegDocument& d) { return d.keyExists(inside); });
    if (create) {
        if (!hive->writable())
            return;
        if (!exists && !hive->write([&](QELRegDocument& d) { return d.createKey(inside); }))
            return;
    } else if (!exists) {
        return;
    }
    m_hive = std::move(hive);
    m_valid = true;
}

void QELRegKey::Close()
{
    m_valid = false;
    m_hive.reset();
}

QELString QELRegKey::fullPath() const
{
    return m_base.empty() ? m_path : join(m_base, m_path);
}

QELString QELRegKey::hiveFile() const
{
    return m_hive ? m_hive->file() : QELString();
}

template <class F>
bool QELRegKey::withValue(const QELString& name, F&& use) const
{
    if (!m_valid)
        return false;
    // The callback use runs inside the read because v points into the document, so it must copy
    // what it needs. Its false, for a wrong kind, makes the answer false.
    return m_hive->read([&](const QELRegDocument& d) {
        const QELRegValue* v = d.findValue(fullPath(), name);
        return v != nullptr && use(*v);
    });
}

template <class T>
bool QELRegKey::getNumber(const QELString& name, T& value) const
{
    return withValue(name, [&](const QELRegValue& v) {
        if (v.kind != QELRegValue::Number)
            return false;
        // A stored 0xFFFFFFFF reads as -1 into a long but as 4294967295 into a 64-bit unsigned
        // long, since the int32_t step extends the sign only for signed targets.
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(static_cast<int32_t>(v.number));
        else
            value = static_cast<T>(v.number);
        return true;
    });
}

bool QELRegKey::GetValue(const QELString& name, long& value) const { return getNumber(name, value); }
bool QELRegKey::GetValue(const QELString& name, unsigned long& value) const { return getNumber(name, value); }
bool QELRegKey::GetValue(const QELString& name, int& value) const { return getNumber(name, value); }
bool QELRegKey::GetValue(const QELString& name, unsigned& value) const { return getNumber(name, value); }

bool QELRegKey::GetValue(const QELString& name, QELString& value) const
{
    return withValue(name, [&](const QELRegValue& v) {
        if (v.kind != QELRegValue::Text)
            return false;
        value = v.text;
        return true;
    });
}

bool QELRegKey::GetValue(const QELString& name, std::vector<unsigned char>& value) const
{
    return withValue(name, [&](const QELRegValue& v) {
        if (v.kind != QELRegValue::Binary)
            return false;
        value = v.bytes;
        return true;
    });
}

bool QELRegKey::GetValueKind(const QELString& name, QELRegValue::Kind& kind) const
{
    return withValue(name, [&](const QELRegValue& v) {
        kind = v.kind;
        return true;
    });
}

bool QELRegKey::store(const QELRegValue& value)
{
    if (!m_valid)
        return false;
    const QELString inside = fullPath();
    bool gone = false;
    bool ok = m_hive->write([&](QELRegDocument& d) {
        // Tested within the write, on the same document that setValue changes. The gone flag makes
        // the result false whatever write itself returns.
        if (!d.keyExists(inside)) {
            gone = true;  // removed by someone else since it was opened
            return false;
        }
        return d.setValue(inside, value);
    });
    return ok && !gone;
}

bool QELRegKey::SetValue(const QELString& name, long value)
{
    QELRegValue v;
    v.name = name;
    v.kind = QELRegValue::Number;
    // Only the low 32 bits are kept: -1 is stored as 0xFFFFFFFF.
    v.number = static_cast<uint32_t>(value);
    return store(v);
}

bool QELRegKey::SetValue(const QELString& name, unsigned long value)
{
    // The detour through long keeps the low 32 bits, the only ones stored.
    return SetValue(name, static_cast<long>(value));
}

bool QELRegKey::SetValue(const QELString& name, const QELString& value)
{
    QELRegValue v;
    v.name = name;
    v.kind = QELRegValue::Text;
    v.text = value;
    return store(v);
}

bool QELRegKey::SetValue(const QELString& name, const std::vector<unsigned char>& value)
{
    QELRegValue v;
    v.name = name;
    v.kind = QELRegValue::Binary;
    v.bytes = value;
    return store(v);
}

bool QELRegKey::SetValue(const QELString& name, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return SetValue(name, std::vector<unsigned char>(p, p + size));
}

bool QELRegKey::DeleteValue(const QELString& name)
{
    if (!m_valid)
        return false;
    const QELString inside = fullPath();
    bool removed = false;
    // The lambda both records and returns the outcome of deleteValue; the answer is true only if
    // the write succeeded as well.
    bool ok = m_hive->write([&](QELRegDocument& d) { return removed = d.deleteValue(inside, name); });
    return ok && removed;
}

bool QELRegKey::DeleteKey(const QELString& subkey)
{
    // Normalised before the test, so that a name which reduces to nothing is refused too; joined
    // to the full path, it would otherwise name this key itself.
    const QELString relative = QELRegDocument::normalizePath(subkey);
    if (!m_valid || relative.empty())
        return false;
    const QELString inside = join(fullPath(), relative);
    bool removed = false;
    bool ok = m_hive->write([&](QELRegDocument& d) { return removed = d.deleteKey(inside); });
    return ok && removed;
}

std::vector<QELString> QELRegKey::ValueNames() const
{
    if (!m_valid)
        return {};
    return m_hive->read([&](const QELRegDocument& d) { return d.valueNames(fullPath()); });
}

std::vector<QELString> QELRegKey::SubKeyNames() const
{
    if (!m_valid)
        return {};
    return m_hive->read([&](const QELRegDocument& d) { return d.subKeyNames(fullPath()); });
}

QELString QELRegKey::SubtreeText() const
{
    if (!m_valid)
        return QELString();
    return m_hive->read([&](const QELRegDocument& d) { return d.subtreeText(fullPath()); });
}

QELString QELRegKey::LastError() const
{
    return m_hive ? m_hive->lastError() : QELString();
}

std::vector<QELString> QELRegKey::HiveErrors(HKEY root)
{
    switch (root) {
    case HKEY_LOCAL_MACHINE:
        return QELRegStore::hive(QELRegStore::Machine)->errors();
    case HKEY_CURRENT_USER:
        return QELRegStore::hive(QELRegStore::User)->errors();
    case HKEY_CLASSES_ROOT: {
        // The classes root draws on both hives, so the user hive's errors come first, then the
        // machine hive's.
        auto out = QELRegStore::hive(QELRegStore::User)->errors();
        auto more = QELRegStore::hive(QELRegStore::Machine)->errors();
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }
    }
    return {};
}
