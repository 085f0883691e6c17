#pragma once
// A typed attribute value: one of the thirteen value types of the model
// (tagQELVARIANT_TYPE), or no value. A value of any type may be null (a
// date, time, text or system time sent as a null pointer; a cell without a
// value). Texts are UTF-8 and keep the difference between null and empty.
//
// Conversions (asLong, asDouble, ...) convert between the number types with
// range checks, read numbers from texts, and throw QELVariantException when
// the value does not fit, is null, or is not a number. asString gives the
// text form and never throws.
#include <cstdint>
#include <new>

#include "QELDate.h"
#include "QELString.h"
#include "QELSystemTime.h"
#include "QELTime.h"
#include "QELVariantException.h"
#include "QELXmitRecords.h"

class QELVariant {
public:
    // Callback names: fired on a field (QELVField) after its value changed,
    // and before its value is read.
    static const char* const updateCallback;
    static const char* const preCastCallback;

    QELVariant() { m_u.d = 0; }
    // A null value of the type.
    explicit QELVariant(tagQELVARIANT_TYPE type) : m_type(type) { initStorage(); }
    QELVariant(const QELVariant& other);
    QELVariant(QELVariant&& other) noexcept;
    QELVariant& operator=(const QELVariant& other);
    QELVariant& operator=(QELVariant&& other) noexcept;
    ~QELVariant() { dropStorage(); }
    explicit QELVariant(uint8_t v) : m_type(QELV_BYTE), m_null(false) { m_u.d = 0; m_u.b = v; }
    explicit QELVariant(int16_t v) : m_type(QELV_SHORT), m_null(false) { m_u.d = 0; m_u.s = v; }
    explicit QELVariant(uint16_t v) : m_type(QELV_USHORT), m_null(false) { m_u.d = 0; m_u.us = v; }
    explicit QELVariant(int32_t v) : m_type(QELV_LONG), m_null(false) { m_u.d = 0; m_u.l = v; }
    explicit QELVariant(uint32_t v) : m_type(QELV_ULONG), m_null(false) { m_u.d = 0; m_u.ul = v; }
    explicit QELVariant(float v) : m_type(QELV_FLOAT), m_null(false) { m_u.d = 0; m_u.f = v; }
    explicit QELVariant(double v) : m_type(QELV_DOUBLE), m_null(false) { m_u.d = v; }
    // A text (QELV_QELString, or the text of a link or link-vector attribute).
    explicit QELVariant(const QELString& text, tagQELVARIANT_TYPE type = QELV_QELString);
    explicit QELVariant(const char* text, tagQELVARIANT_TYPE type = QELV_QELString);

    static QELVariant date(int32_t julianDay);
    static QELVariant date(int year, int month, int day);
    static QELVariant time(int32_t secondsSinceEpoch);
    static QELVariant systemTime(const tagQELSYSTEMTIME& st);
    // From the utility library's date and time values (a null system time
    // gives a null value).
    explicit QELVariant(const QELDate& d);
    explicit QELVariant(const QELTime& t);
    explicit QELVariant(const QELSystemTime& st);

    tagQELVARIANT_TYPE type() const { return m_type; }
    bool isNull() const { return m_null; }
    // Makes the value null, keeping its type.
    void setNull();
    // Converts this value in place to another type (asType rules); throws
    // QELVariantException when it cannot.
    void changeType(tagQELVARIANT_TYPE type);
    // Reads a text into a value of the given type: numbers in decimal, dates
    // as "%m/%d/%Y", times as "%H:%M:%S" (today, local time) or "%m/%d/%Y
    // %H:%M:%S", system times as "%m/%d/%Y %H:%M:%S[.mmm]". Throws
    // QELVariantException when the text does not fit.
    static QELVariant fromText(tagQELVARIANT_TYPE type, std::string_view text);

    uint8_t asByte() const;
    int16_t asShort() const;
    uint16_t asUShort() const;
    int32_t asLong() const;
    uint32_t asULong() const;
    float asFloat() const;
    double asDouble() const;
    int32_t asDate() const;          // Julian day number
    int32_t asTime() const;          // seconds since 1970-01-01 UTC
    tagQELSYSTEMTIME asSystemTime() const;
    QELDate asQELDate() const { return QELDate(asDate()); }
    QELTime asQELTime() const { return QELTime(int64_t(asTime())); }
    QELSystemTime asQELSystemTime() const;
    // Text form: numbers in decimal (floating values in their shortest exact
    // form), dates "%m/%d/%Y", times "%H:%M:%S" in local time, system times
    // "%m/%d/%Y %H:%M:%S", texts as they are; "" for a null value or none.
    QELString asString() const;
    // The text of a text, link or link-vector value ("" when null).
    const QELString& text() const { return isText() ? m_text : noText(); }
    // Name of a type code: "QELV_BYTE" ... "QELV_QELSystemTime", or the number.
    static QELString typeName(int type);

    // Text of a transmitted value for log lines: "(null)" for none or a
    // null arm; types 1 to 7 in decimal; dates "%m/%d/%Y"; times
    // "%H:%M:%S"; texts and link texts as "[count,"text"]" ("[0,(null)]"
    // without characters); system times "%m/%d/%Y %H:%M:%S"; any other type
    // "<Invalid Type: name>".
    static QELString logText(const tagQELVARIANT* x);

    // Order for sorting: nulls first, then by value (numbers by value across
    // number types, texts byte by byte); values of unrelated types order by
    // type code.
    int compare(const QELVariant& other) const;
    // Same type, same nullness, same value.
    friend bool operator==(const QELVariant& a, const QELVariant& b);
    friend bool operator!=(const QELVariant& a, const QELVariant& b) { return !(a == b); }

    // Transmit form. fromXmitToTarget answers false, leaving the value as it
    // was, for a null record or an unknown type; a null pointer arm gives a
    // null value of its type. fromTargetToXmit fills the record, allocating
    // the records its arm points to (a null value of types 8 to 13 gets a
    // null pointer); freeXmit releases those and zeroes the record.
    bool fromXmitToTarget(const tagQELVARIANT* x);
    bool fromTargetToXmit(tagQELVARIANT* x) const;
    static void freeXmit(tagQELVARIANT* x);

private:
    bool isNumber() const { return m_type >= QELV_BYTE && m_type <= QELV_DOUBLE; }
    static bool isTextType(tagQELVARIANT_TYPE t)
    {
        return t == QELV_QELString || t == QELV_QELLinkAttribute || t == QELV_QELLinkVAttribute;
    }
    bool isText() const { return isTextType(m_type); }
    static const QELString& noText();
    // The value's storage follows its type: the text of a text type, else
    // the number (zero). initStorage makes it for m_type, dropStorage ends
    // it; retype does both around a change of m_type.
    void initStorage()
    {
        if (isText())
            new (&m_text) QELString();
        else
            m_u.d = 0;
    }
    void dropStorage()
    {
        if (isText())
            m_text.~QELString();
    }
    void retype(tagQELVARIANT_TYPE type)
    {
        dropStorage();
        m_type = type;
        initStorage();
    }
    // The value as a number with a flag telling whether it is integral.
    bool numeric(long double& out, bool& integral) const;
    int64_t integral(const char* fn, int64_t lo, int64_t hi) const;
    [[noreturn]] void fail(const char* fn, const char* to) const;

    // A value of a number, date or time type, or the text of a text type:
    // never both, so they share their bytes (every attribute field of the
    // model holds one value).
    union Number {
        uint8_t b;
        int16_t s;
        uint16_t us;
        int32_t l;
        uint32_t ul;
        float f;
        double d;
        int32_t date;
        int32_t time;
        tagQELSYSTEMTIME st;
    };
    union {
        Number m_u;
        QELString m_text;
    };
    tagQELVARIANT_TYPE m_type = QELV_NONE;
    bool m_null = true;
};
