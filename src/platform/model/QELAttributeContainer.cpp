#include "QELAttributeContainer.h"

#include <algorithm>

#include "QELAbstractApp.h"
#include "QELException.h"
#include "QELVFieldV.h"

const char* const QELAttributeContainer::lookupCallback = "QELAttributeContainer::lookupCallback";

// Holds the lock that guards the fields while packed values are made: the
// one the container's class names, else the container's own.
class QELAttributeContainer::FieldsLock {
public:
    explicit FieldsLock(const QELAttributeContainer& c) : m_app(c.fieldsMutex()), m_own(&c.m_lookupMutex)
    {
        if (m_app)
            m_app->lock();
        else
            m_own->lock();
    }
    ~FieldsLock()
    {
        if (m_app)
            m_app->unlock();
        else
            m_own->unlock();
    }
    FieldsLock(const FieldsLock&) = delete;
    FieldsLock& operator=(const FieldsLock&) = delete;

private:
    std::recursive_mutex* m_app;
    QELRecursiveLock* m_own;
};

QELAttributeContainer::QELAttributeContainer(const QELAttributeContainer& other) : QELCallbackObj(other)
{
    for (const auto& [id, f] : other.attributes())
        insertAttribute(new QELVField(*f));
}

QELAttributeContainer& QELAttributeContainer::operator=(const QELAttributeContainer& other)
{
    if (this != &other) {
        {
            FieldsLock lock(*this);
            freePack();
        }
        m_attributes.clearAndDestroy();
        for (const auto& [id, f] : other.attributes())
            insertAttribute(new QELVField(*f));
    }
    return *this;
}

QELAttributeContainer::~QELAttributeContainer() { freePack(); }

void QELAttributeContainer::freePack()
{
    QELFieldPack::Free()(m_packed.exchange(nullptr, std::memory_order_acq_rel));
}

QELVField* QELAttributeContainer::makePacked(uint32_t id, bool all) const
{
    auto* self = const_cast<QELAttributeContainer*>(this);
    FieldsLock lock(*this);
    QELFieldPack* pack = m_packed.load(std::memory_order_relaxed);
    if (!pack)
        return all ? nullptr : m_attributes.find(id);
    // Packed ids and held fields never meet (a field put in drops the
    // packed value of its id).
    auto hold = [self](uint32_t fid, QELVariant& value) -> QELVField* {
        auto* f = new QELVField(fid, std::move(value));
        f->setContainer(self);
        if (self->m_attributes.insert(f))
            return f;
        f->Release();
        return nullptr;
    };
    if (!all) {
        QELVariant value;
        QELVField* f = pack->take(id, value) ? hold(id, value) : nullptr;
        if (!pack->left())
            self->freePack();
        // The class hears of the field once the container holds it: what it
        // does may look fields up.
        if (f)
            self->packedFieldMade(*f);
        return m_attributes.find(id);
    }
    std::vector<QELVField*> made;
    made.reserve(pack->left());
    self->m_attributes.reserveMore(pack->left());
    pack->takeAll([&](uint32_t fid, QELVariant& value) {
        if (QELVField* f = hold(fid, value))
            made.push_back(f);
    });
    self->freePack();
    for (QELVField* f : made)
        self->packedFieldMade(*f);
    return nullptr;
}

bool QELAttributeContainer::dropPacked(uint32_t id)
{
    if (!m_packed.load(std::memory_order_acquire))
        return false;
    FieldsLock lock(*this);
    QELFieldPack* pack = m_packed.load(std::memory_order_relaxed);
    QELVariant unused;
    if (!pack || !pack->take(id, unused))
        return false;
    if (!pack->left())
        freePack();
    return true;
}

bool QELAttributeContainer::holdPackedFields(QELFieldPack::Ptr& pack)
{
    FieldsLock lock(*this);
    if (!pack || !m_attributes.empty() || m_packed.load(std::memory_order_relaxed))
        return false;
    m_packed.store(pack.release(), std::memory_order_release);
    return true;
}

const QELVFieldDictionary& QELAttributeContainer::attributes() const
{
    if (m_packed.load(std::memory_order_acquire))
        makePacked(0, true);
    return m_attributes;
}

QELVField* QELAttributeContainer::heldAttribute(uint32_t id) const
{
    if (m_packed.load(std::memory_order_acquire))
        return makePacked(id, false);
    return m_attributes.find(id);
}

bool QELAttributeContainer::packedValue(uint32_t id, QELVariant& value) const
{
    if (!m_packed.load(std::memory_order_acquire))
        return false;
    FieldsLock lock(*this);
    const QELFieldPack* pack = m_packed.load(std::memory_order_relaxed);
    return pack && pack->peek(id, value);
}

QELVField* QELAttributeContainer::findAttribute(uint32_t id) const
{
    if (QELVField* f = heldAttribute(id))
        return f;
    // The fields' lock before the container's own: the lookup callbacks take
    // it (the client lock of a model object), and callers that hold the
    // model lock hold it already. One order for both.
    FieldsLock fields(*this);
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
    if (QELVField* f = heldAttribute(id))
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
    // Packed values carry no name: the fields made are all there is to see.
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

unsigned QELAttributeContainer::numAttributes() const
{
    // The fields are read after the check: while values are packed, another
    // thread may be making one a field.
    if (!m_packed.load(std::memory_order_acquire))
        return static_cast<unsigned>(m_attributes.entries());
    FieldsLock lock(*this);
    size_t n = m_attributes.entries();
    if (const QELFieldPack* pack = m_packed.load(std::memory_order_relaxed))
        n += pack->left();
    return static_cast<unsigned>(n);
}

bool QELAttributeContainer::insertAttribute(QELVField* field)
{
    if (!field)
        return false;
    // The field takes the place of a packed value of its id (never made:
    // nobody holds it).
    dropPacked(field->id());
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
    if (dropPacked(id))
        return true;
    QELVField* f = takeAttribute(id);
    if (!f)
        return false;
    f->Release();
    return true;
}

QELVField* QELAttributeContainer::takeAttribute(uint32_t id)
{
    heldAttribute(id);
    QELVField* f = m_attributes.remove(id);
    if (f)
        f->setContainer(nullptr);
    return f;
}

QELVFieldV QELAttributeContainer::fields() const
{
    QELVFieldV v;
    v.reserve(attributes().entries());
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
