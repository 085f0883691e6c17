#pragma once
// The value of a link attribute (type QELV_QELLinkAttribute): a reference to
// another object, and optionally to one of its attributes, written as a link
// path (QELLinkPath: "GENC/STCR-1/OPRI-3/T/Priority") or in the short form
// "CODE-number" or "CODE-number.attribute". A path that names no single
// object ("GENC/STCR-1/OPRI") is not a valid link attribute. The class
// number and the attribute id come from the meta database of
// g_theQELAbstractApp.
#include "ObjID.h"
#include "QELString.h"

class QELVField;

class QELLinkAttribute {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;

    QELLinkAttribute() = default;
    explicit QELLinkAttribute(const QELString& text) { *this = text; }
    QELLinkAttribute& operator=(const QELString& text);

    const QELString& asString() const { return m_text; }
    bool isValid() const { return m_valid; }
    // The object referred to (the null id when the text does not name one).
    const ObjID& refID() const { return m_ref; }
    const ObjID& dstID() const { return m_ref; }
    // The attribute referred to, kNoID when none.
    uint32_t attrID() const { return m_attr; }
    // The field referred to, found through the application; QELException
    // when the object or the attribute cannot be found.
    operator const QELVField&() const;

private:
    QELString m_text;
    ObjID m_ref;
    uint32_t m_attr = kNoID;
    bool m_valid = false;
};
