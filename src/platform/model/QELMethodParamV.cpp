/*
 * Gathers numbered call parameters in order and turns them into a newly allocated transmit list or
 * a line of text. The append overloads return the object, so calls can be chained.
 */
#include "QELMethodParamV.h"

QELMethodParamV& QELMethodParamV::append(uint16_t id, const QELVariant* value)
{
    m_params.push_back(Param{id, value != nullptr, value ? *value : QELVariant()});
    return *this;
}

QELMethodParamV& QELMethodParamV::append(uint16_t id, const ObjID& obj)
{
    return append(id, QELVariant(obj.asString()));
}

tagMETHOD_PARAMS* QELMethodParamV::toXmit() const
{
    auto* p = new tagMETHOD_PARAMS{};
    p->count = static_cast<uint32_t>(m_params.size());
    if (!m_params.empty())
        p->params = QELXmit::alloc<tagMETHOD_PARAM>(m_params.size());
    for (size_t i = 0; i < m_params.size(); ++i) {
        tagMETHOD_PARAM& m = p->params[i];
        m.id = m_params[i].id;
        m.type = m_params[i].hasValue ? METHOD_PARAM_VALUE : METHOD_PARAM_NONE;
        // Runs for METHOD_PARAM_NONE too, where it converts the default QELVariant that append
        // stored.
        m_params[i].value.fromTargetToXmit(&m.value);
    }
    return p;
}

QELString QELMethodParamV::asString() const
{
    QELString s;
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (i)
            s << ", ";
        s << unsigned(m_params[i].id) << '=';
        // Parameter 2 without a value prints as "2=".
        if (m_params[i].hasValue)
            s << m_params[i].value.asString();
    }
    return s;
}
