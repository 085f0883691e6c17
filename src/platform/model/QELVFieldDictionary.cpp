#include "QELVFieldDictionary.h"

bool QELVFieldDictionary::insert(QELVField* f)
{
    if (!f)
        return false;
    return m_fields.emplace(f->id(), f).second;
}

QELVField* QELVFieldDictionary::remove(uint32_t id)
{
    auto it = m_fields.find(id);
    if (it == m_fields.end())
        return nullptr;
    QELVField* f = it->second;
    m_fields.erase(it);
    return f;
}

void QELVFieldDictionary::clearAndDestroy()
{
    Map fields;
    fields.swap(m_fields);
    for (auto& [id, f] : fields) {
        f->setContainer(nullptr);
        f->Release();
    }
}
