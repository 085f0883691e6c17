#include "QELAttributeContainer.h"

#include <algorithm>

#include "QELAbstractApp.h"
#include "QELException.h"
#include "QELVFieldV.h"

const char* const QELAttributeContainer::lookupCallback = "QELAttributeContainer::lookupCallback";

QELAttributeContainer::QELAttributeContainer(const QELAttributeContainer& other) : QELCallbackObj(other)
{
    for (const auto& [id, f] : other.m_attributes)
        insertAttribute(new QELVField(*f));
}

QELAttributeContainer& QELAttributeContainer::operator=(const QELAttributeContainer& other)
{
    if (this != &other) {
        m_attributes.clearAndDestroy();
        for (const auto& [id, f] : other.m_attributes)
            insertAttribute(new QELVField(*f));
    }
    return *this;
}

QELAttributeContainer::~QELAttributeContainer() = default;

QELVField* QELAttributeContainer::findAttribute(uint32_t id) const
{
    if (QELVField* f = m_attributes.find(id))
        return f;
    std::lock_guard<QELRecursiveLock> lock(m_lookupMutex);
    if (!m_pendingLookups)
        m_pendingLookups = std::make_unique<std::vector<uint32_t>>();
    std::vector<uint32_t>& pending = *m_pendingLookups;
    if (std::find(pending.begin(), pending.end(), id) != pending.end())
        return nullptr;
    pending.push_back(id);
    // The list goes with the last lookup: most containers never miss, or
    // miss once.
    auto done = [&] {
        pending.erase(std::find(pending.begin(), pending.end(), id));
        if (pending.empty())
            m_pendingLookups.reset();
    };
    QELVField* found = nullptr;
    QELAttributeLookup request{id, &found};
    try {
        const_cast<QELAttributeContainer*>(this)->callCallbacks(lookupCallback, &request);
    } catch (...) {
        done();
        throw;
    }
    done();
    if (QELVField* f = m_attributes.find(id))
        return f;
    return found;
}

QELVField* QELAttributeContainer::findAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    if (g_theQELAbstractApp) {
        uint32_t id = g_theQELAbstractApp->stringToId(name);
        if (id != kNoID)
            return findAttribute(id);
    }
    for (const auto& [id, f] : m_attributes)
        if (f->name() == name)
            return f;
    return nullptr;
}

QELVField& QELAttributeContainer::operator[](uint32_t id) const
{
    if (QELVField* f = findAttribute(id))
        return *f;
    throw QELException::format(__FILE__, __LINE__, "QELAttributeContainer", "operator[]", "no attribute with id %u",
                               unsigned(id));
}

QELVField& QELAttributeContainer::operator[](const char* name) const
{
    if (QELVField* f = findAttribute(name))
        return *f;
    throw QELException::format(__FILE__, __LINE__, "QELAttributeContainer", "operator[]", "no attribute \"%s\"",
                               name ? name : "");
}

unsigned QELAttributeContainer::numAttributes() const { return static_cast<unsigned>(m_attributes.entries()); }

bool QELAttributeContainer::insertAttribute(QELVField* field)
{
    if (!field)
        return false;
    if (QELVField* old = m_attributes.remove(field->id())) {
        if (old == field) {
            m_attributes.insert(field);
            return true;
        }
        old->setContainer(nullptr);
        old->Release();
    }
    field->setContainer(this);
    m_attributes.insert(field);
    return true;
}

bool QELAttributeContainer::removeAttribute(uint32_t id)
{
    QELVField* f = takeAttribute(id);
    if (!f)
        return false;
    f->Release();
    return true;
}

QELVField* QELAttributeContainer::takeAttribute(uint32_t id)
{
    QELVField* f = m_attributes.remove(id);
    if (f)
        f->setContainer(nullptr);
    return f;
}

QELVFieldV QELAttributeContainer::fields() const
{
    QELVFieldV v;
    v.reserve(m_attributes.entries());
    for (const auto& [id, f] : m_attributes)
        v.push_back(*f);
    return v;
}

QELAttributeIterator::QELAttributeIterator(const QELAttributeContainer& c)
{
    for (const auto& [id, f] : c.attributes())
        m_fields.push_back(f);
}

QELObject* QELAttributeIterator::operator()()
{
    m_key = m_next < m_fields.size() ? m_fields[m_next++] : nullptr;
    return m_key;
}

void QELAttributeIterator::reset()
{
    m_next = 0;
    m_key = nullptr;
}
