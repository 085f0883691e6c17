#include "QELVFieldDictionary.h"

namespace {
// Grows the array by a quarter rather than doubling it: most objects stop
// at a score of fields, and the slack of a doubled array would stay theirs.
void makeRoom(QELVFieldDictionary::Map& fields)
{
    if (fields.size() == fields.capacity())
        fields.reserve(fields.size() + fields.size() / 4 + 4);
}
} // namespace

bool QELVFieldDictionary::insert(QELVField* f)
{
    if (!f)
        return false;
    const uint32_t id = f->id();
    makeRoom(m_fields);
    // Fields mostly come in id order: appending is the common case.
    if (m_fields.empty() || m_fields.back()->id() < id) {
        m_fields.push_back(f);
        return true;
    }
    auto it = lowerBound(id);
    if (it != m_fields.end() && (*it)->id() == id)
        return false;
    m_fields.insert(it, f);
    return true;
}

QELVField* QELVFieldDictionary::remove(uint32_t id)
{
    auto it = lowerBound(id);
    if (it == m_fields.end() || (*it)->id() != id)
        return nullptr;
    QELVField* f = *it;
    m_fields.erase(it);
    if (m_fields.empty())
        Map().swap(m_fields);
    return f;
}

void QELVFieldDictionary::clearAndDestroy()
{
    Map fields;
    fields.swap(m_fields);
    for (QELVField* f : fields) {
        f->setContainer(nullptr);
        f->Release();
    }
}
