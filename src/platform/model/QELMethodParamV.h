#pragma once
// The parameters of one server method call, built by parameter number and
// converted to the transmit form the request server takes.
#include <cstdint>
#include <vector>

#include "ObjID.h"
#include "QELString.h"
#include "QELVariant.h"
#include "QELXmitRecords.h"

class QELMethodParamV {
public:
    QELMethodParamV() = default;
    explicit QELMethodParamV(uint32_t methodID) : m_methodID(methodID) {}

    uint32_t methodID() const { return m_methodID; }
    size_t entries() const { return m_params.size(); }
    bool empty() const { return m_params.empty(); }

    // Appends parameter `id` with a value (null pointer: a parameter without
    // a value, kind METHOD_PARAM_NONE).
    QELMethodParamV& append(uint16_t id, const QELVariant* value);
    QELMethodParamV& append(uint16_t id, const QELVariant& value) { return append(id, &value); }
    // An object travels as the text form of its id (ObjID::asString).
    QELMethodParamV& append(uint16_t id, const ObjID& obj);

    uint16_t id(size_t i) const { return m_params[i].id; }
    const QELVariant& value(size_t i) const { return m_params[i].value; }

    // A new list in transmit form; the caller releases it with
    // XCMETHOD_PARAMS::release.
    tagMETHOD_PARAMS* toXmit() const;
    // Text form for logs: "id=value" pairs separated by ", ".
    QELString asString() const;

private:
    struct Param {
        uint16_t id;
        bool hasValue;
        QELVariant value;
    };
    uint32_t m_methodID = 0;
    std::vector<Param> m_params;
};
