#include "QELVField.h"

#include "QELAttributeContainer.h"
#include "ValueBeforeAssignment.h"

namespace {
// A field of a container whose fields an application's lock guards is
// assigned under that lock, its update callbacks too.
std::unique_lock<std::recursive_mutex> LockFields(std::recursive_mutex* m)
{
    return m ? std::unique_lock<std::recursive_mutex>(*m) : std::unique_lock<std::recursive_mutex>();
}

// The field whose update callbacks run on this thread, with the value it
// held before the assignment; an assignment made inside those callbacks
// stands in for it until its own callbacks are done.
struct Assignment {
    const QELVField* field = nullptr;
    const QELVariant* before = nullptr;
};
thread_local Assignment t_assignment;

class AssignmentScope {
public:
    AssignmentScope(const QELVField* field, const QELVariant* before) : m_outer(t_assignment)
    {
        t_assignment = {field, before};
    }
    ~AssignmentScope() { t_assignment = m_outer; }
    AssignmentScope(const AssignmentScope&) = delete;
    AssignmentScope& operator=(const AssignmentScope&) = delete;

private:
    Assignment m_outer;
};
} // namespace

QELVField& QELVField::operator=(const QELVField& other)
{
    if (this != &other) {
        const auto lock = LockFields(callbackOuterMutex(updateCallback));
        const QELVariant before(static_cast<const QELVariant&>(*this));
        QELVariant::operator=(other);
        m_id = other.m_id;
        setName(other.name());
        const AssignmentScope scope(this, &before);
        valueChanged();
    }
    return *this;
}

QELVField& QELVField::operator=(const QELVariant& value)
{
    if (static_cast<const QELVariant*>(this) != &value) {
        const auto lock = LockFields(callbackOuterMutex(updateCallback));
        const QELVariant before(static_cast<const QELVariant&>(*this));
        QELVariant::operator=(value);
        const AssignmentScope scope(this, &before);
        valueChanged();
    }
    return *this;
}

const QELString& QELVField::name() const
{
    static const QELString none;
    return m_name ? *m_name : none;
}

void QELVField::setName(const QELString& name)
{
    if (name.empty())
        m_name.reset();
    else if (m_name)
        *m_name = name;
    else
        m_name = std::make_unique<QELString>(name);
}

const QELVariant& QELVField::value() const
{
    const_cast<QELVField*>(this)->callCallbacks(preCastCallback, const_cast<QELVField*>(this));
    return *this;
}

const QELVariant* ValueBeforeAssignment(const QELVField& field)
{
    return t_assignment.field == &field ? t_assignment.before : nullptr;
}

void QELVField::valueChanged() { callCallbacks(updateCallback, this); }

std::recursive_mutex* QELVField::callbackOuterMutex(const QELString&) const
{
    const auto* c = dynamic_cast<const QELAttributeContainer*>(getContainer());
    return c ? c->fieldsMutex() : nullptr;
}

bool QELVField::fromXmitToTarget(int32_t attrID, const tagQELVARIANT* value)
{
    // The value is read in place (an unreadable one leaves it as it was).
    if (value) {
        if (!QELVariant::fromXmitToTarget(value))
            return false;
    } else {
        QELVariant::operator=(QELVariant());
    }
    m_id = static_cast<uint32_t>(attrID);
    return true;
}

bool QELVField::fromXmitToTarget(const tagQELVFIELD* x)
{
    return x && fromXmitToTarget(x->attrID, x->value);
}

bool QELVField::fromTargetToXmit(tagQELVFIELD* x) const
{
    if (!x)
        return false;
    x->attrID = static_cast<int32_t>(m_id);
    x->value = QELXmit::alloc<tagQELVARIANT>();
    return QELVariant::fromTargetToXmit(x->value);
}

void QELVField::freeXmit(tagQELVFIELD* x)
{
    if (x)
        QELXmit::clear(*x);
}
