/*
 * Translates values between the model's transmit form, database columns and VARIANTs, and resolves
 * positions, ids and texts for the automation objects. Values from the model pass through a
 * tagQELVARIANT, whose records must be freed once copied. VARIANTs from clients may be nested
 * references or objects, so the helpers that read them call themselves with a depth that is
 * checked on entry. Ids given by name are looked up through the application's meta data, while
 * numbers are taken as they are.
 */
#include "CvtAutomation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>

#include "AutomationApp.h"
#include "Bstr.h"
#include "ClassRegistry.h"
#include "ComVariant.h"
#include "CoTaskMemString.h"
#include "IDispatch.h"
#include "QELDate.h"
#include "QELMetaDatabase.h"
#include "QELTime.h"
#include "VariantTime.h"

namespace {

// Nested by-reference VARIANTs count as well. Depths 0 to 8 are handled and depth 9 is refused,
// which ends a chain that leads back to itself.
constexpr int kMaxDepth = 8;  // objects whose default property is an object

VARIANT make(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

VARIANT dateOf(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME st{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                  static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
    VARIANT v = make(VT_DATE);
    if (!SystemTimeToVariantTime(&st, &v.date))
        v.date = 0;  // fields the calendar rejects
    return v;
}

// The fraction of the day of a point in time, in local time.
double timeOfDay(int64_t seconds)
{
    QELTime t(seconds);
    // For example, 06:30:00 gives (21600 + 1800) / 86400, about 0.2708.
    return (t.hour() * 3600.0 + t.minute() * 60.0 + t.second()) / 86400.0;
}

tagQELVARIANT none()
{
    tagQELVARIANT x{};
    x.type = QELV_NONE;
    return x;
}

// The result may point to records that fromTargetToXmit made; whoever receives it has to release
// them with QELVariant::freeXmit.
tagQELVARIANT fromModel(const QELVariant& v)
{
    tagQELVARIANT x{};
    v.fromTargetToXmit(&x);
    return x;
}

tagQELVARIANT toXmit(const VARIANT& in, int depth)
{
    if (depth > kMaxDepth)
        return none();
    // Other references are resolved into a plain copy first, because the cases below read the
    // direct members of the union. A reference to a VARIANT is left alone and followed through
    // pvarVal.
    if ((in.vt & VT_BYREF) && in.vt != (VT_BYREF | VT_VARIANT)) {
        ComVariant plain;
        if (FAILED(VariantChangeType(&plain, &in, 0, in.vt & ~VT_BYREF)))
            return none();
        return toXmit(plain, depth + 1);
    }
    switch (in.vt & ~VT_BYREF) {
    case VT_I2: return fromModel(QELVariant(int16_t(in.iVal)));
    case VT_I4: return fromModel(QELVariant(int32_t(in.lVal)));
    case VT_R4: return fromModel(QELVariant(in.fltVal));
    case VT_R8: return fromModel(QELVariant(in.dblVal));
    case VT_DATE: {
        SYSTEMTIME st{};
        if (!VariantTimeToSystemTime(in.date, &st))
            return none();
        tagQELSYSTEMTIME t{static_cast<int16_t>(st.wYear), static_cast<int16_t>(st.wMonth), 0,
                           static_cast<int16_t>(st.wDay), static_cast<int16_t>(st.wHour),
                           static_cast<int16_t>(st.wMinute), static_cast<int16_t>(st.wSecond), 0};
        return fromModel(QELVariant::systemTime(t));
    }
    case VT_BSTR: return fromModel(QELVariant(QELString(BstrToAnsi(in.bstrVal))));
    // Only the exact VARIANT_TRUE, which is -1, becomes 1; a boolVal of 1 gives 0.
    case VT_BOOL: return fromModel(QELVariant(int16_t(in.boolVal == VARIANT_TRUE ? 1 : 0)));
    case VT_VARIANT: return in.pvarVal ? toXmit(*in.pvarVal, depth + 1) : none();
    case VT_DISPATCH: {
        ComVariant value;
        // The default property is read into a holder that frees it on return, and may itself be an
        // object, hence the recursion.
        if (!in.pdispVal || FAILED(GetDefaultProperty(in.pdispVal, &value)))
            return none();
        return toXmit(value, depth + 1);
    }
    case VT_I1: return fromModel(QELVariant(uint8_t(in.cVal)));
    case VT_UI1: return fromModel(QELVariant(uint8_t(in.bVal)));
    case VT_UI2: return fromModel(QELVariant(uint16_t(in.uiVal)));
    case VT_UI4:
    case VT_UINT: return fromModel(QELVariant(uint32_t(in.ulVal)));
    case VT_INT: return fromModel(QELVariant(int32_t(in.intVal)));
    default: return none();
    }
}

// A floating position truncated toward zero; -1 when it is no number or
// lies outside the positions a LONG holds.
LONG floatIndex(double value)
{
    const double whole = std::trunc(value);
    // The test is written as a negated range so that NaN, which fails every comparison, also ends
    // in -1. Casting such a value or one out of range to LONG would be undefined. 2.9 gives 2 and
    // -0.5 gives 0.
    if (!(whole >= std::numeric_limits<LONG>::min() && whole <= std::numeric_limits<LONG>::max()))
        return -1;
    return static_cast<LONG>(whole);
}

LONG indexOf(const VARIANT* index, int depth)
{
    if (!index || depth > kMaxDepth)
        return -1;
    const VARTYPE vt = index->vt & ~VT_BYREF;
    const bool ref = index->vt & VT_BYREF;
    if (ref && !index->byref)
        return -1;
    // Values are read in place without VariantChangeType, so a text such as "3" is not taken for a
    // number and the caller can go on to treat it as a name.
    switch (vt) {
    case VT_I2: return ref ? *index->piVal : index->iVal;
    case VT_I1: return ref ? *index->pcVal : index->cVal;
    case VT_I4:
    case VT_INT: return ref ? *index->plVal : index->lVal;
    case VT_R4: return floatIndex(ref ? *index->pfltVal : index->fltVal);
    case VT_R8: return floatIndex(ref ? *index->pdblVal : index->dblVal);
    case VT_UI1: return ref ? *index->pbVal : index->bVal;
    case VT_UI2: return ref ? *index->puiVal : index->uiVal;
    case VT_UI4:
    // An unsigned value above the LONG range wraps to a negative position.
    case VT_UINT: return static_cast<LONG>(ref ? *index->pulVal : index->ulVal);
    case VT_VARIANT: return ref ? indexOf(index->pvarVal, depth + 1) : -1;
    default: return -1;
    }
}

// Resolves a key to an id, leaving names to byName. It converts in place, so the caller's key, or
// the VARIANT it refers to, may come back as a plain value or as VT_I4.
LONG idOf(VARIANT* key, int depth, const std::function<LONG(const char*)>& byName)
{
    if (depth > kMaxDepth)
        return -1;
    if (key->vt & VT_BYREF) {
        if (key->vt == (VT_BYREF | VT_VARIANT))
            return key->pvarVal ? idOf(key->pvarVal, depth + 1, byName) : -1;
        if (FAILED(VariantChangeType(key, key, 0, key->vt & ~VT_BYREF)))
            return -1;
    }
    switch (key->vt) {
    case VT_I2:
    case VT_I4:
    case VT_I1:
        if (FAILED(VariantChangeType(key, key, 0, VT_I4)))
            return -1;
        // A number is returned without a check that such an id exists.
        return key->lVal;
    case VT_BSTR: {
        CoTaskMemString text(CvtBSTRToAnsi(key->bstrVal));
        return byName(text);
    }
    case VT_DISPATCH: {
        ComVariant value;
        if (!key->pdispVal || FAILED(GetDefaultProperty(key->pdispVal, &value)))
            return -1;
        return idOf(&value, depth + 1, byName);
    }
    // An object known only as IUnknown is asked for IDispatch and then handled like any other
    // object.
    case VT_UNKNOWN: {
        IDispatch* disp = nullptr;
        if (!key->punkVal || FAILED(key->punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
            return -1;
        ComVariant holder;
        holder.vt = VT_DISPATCH;
        holder.pdispVal = disp;  // released with the holder
        return idOf(&holder, depth + 1, byName);
    }
    default: return -1;
    }
}

// Compares byte by byte, not by character value. On a little-endian machine U+0100 (bytes 00 01)
// therefore sorts before U+0041 (bytes 41 00), so the order suits equality tests and lookups but
// not display.
int compareWide(LPCOLESTR a, LPCOLESTR b, bool fold)
{
    const size_t la = WideStrLen(a), lb = WideStrLen(b);
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Two bytes for each UTF-16 unit of the shorter text.
    const size_t n = 2 * std::min(la, lb);
    for (size_t i = 0; i < n; ++i) {
        int x = pa[i], y = pb[i];
        if (fold) {
            x = std::tolower(x);
            y = std::tolower(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace

VARIANT CvtXmitToVariant(const tagQELVARIANT* x)
{
    VARIANT v = make(VT_EMPTY);
    if (!x)
        return v;
    switch (x->type) {
    case QELV_BYTE: v = make(VT_UI1); v.bVal = x->u.byteVal; break;
    // Signed and unsigned values share the same bits, so one member serves both: 65535 arrives as
    // -1.
    case QELV_SHORT:
    case QELV_USHORT: v = make(VT_I2); v.iVal = static_cast<SHORT>(x->u.ushortVal); break;
    case QELV_LONG:
    case QELV_ULONG: v = make(VT_I4); v.lVal = static_cast<LONG>(x->u.ulongVal); break;
    case QELV_FLOAT: v = make(VT_R4); v.fltVal = x->u.floatVal; break;
    case QELV_DOUBLE: v = make(VT_R8); v.dblVal = x->u.doubleVal; break;
    case QELV_QELDate:
        if (x->u.date) {
            QELDate d(*x->u.date);
            // An invalid date still answers VT_DATE, whereas a null pointer keeps the VT_EMPTY
            // from the start.
            v = d.isValid() ? dateOf(d.year(), d.month(), d.dayOfMonth(), 0, 0, 0) : make(VT_DATE);
        }
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: {
        const tagQELSTRING* s = x->u.string;
        std::string text;
        // The count includes the terminator: 6 for "hello" allows at most 5 characters, and an
        // earlier zero ends the text sooner. A count of 0 must not get here, since subtracting 1
        // would not give a usable length.
        if (s && s->text && s->count > 0)
            text.assign(s->text, strnlen(s->text, s->count - 1));
        v = make(VT_BSTR);
        v.bstrVal = AnsiToBstr(std::string_view(text));
        break;
    }
    case QELV_QELTime:
        if (x->u.time) {
            v = make(VT_DATE);
            v.date = timeOfDay(*x->u.time);
        }
        break;
    case QELV_QELSystemTime:
        if (const tagQELSYSTEMTIME* st = x->u.systemTime)
            v = dateOf(st->year, st->month, st->day, st->hour, st->minute, st->second);
        break;
    default: break;
    }
    return v;
}

VARIANT CvtQELVariantToVariant(const QELVariant& value)
{
    tagQELVARIANT x{};
    value.fromTargetToXmit(&x);
    VARIANT v = CvtXmitToVariant(&x);
    // The VARIANT has its own BSTR or plain value by now, so the transmit records can go.
    QELVariant::freeXmit(&x);
    return v;
}

tagQELVARIANT CvtVariantToXmit(const VARIANT* value) { return value ? toXmit(*value, 0) : none(); }

VARIANT CvtQELDBColumnToVariant(const QELDBColumn* c)
{
    VARIANT v = make(VT_EMPTY);
    if (!c)
        return v;
    switch (c->type()) {
    case 38:
    case 56: v = make(VT_I4); v.lVal = c->as<int32_t>(); break;
    case 39:
    case 47: v = make(VT_BSTR); v.bstrVal = AnsiToBstr(std::string_view(c->text())); break;
    // Widened to a signed short so that 200 stays 200.
    case 48: v = make(VT_I2); v.iVal = c->as<uint8_t>(); break;
    case 52: v = make(VT_I2); v.iVal = c->as<int16_t>(); break;
    case 59: v = make(VT_R4); v.fltVal = c->as<float>(); break;
    case 62:
    case 109: v = make(VT_R8); v.dblVal = c->as<double>(); break;
    case 61:
    case 111: {
        v = make(VT_DATE);
        if (c->isNull())
            break;
        // Two words: the day number, then the point in time of the time of day.
        const auto words = c->as<std::array<int32_t, 2>>();
        // A 0 in either word means that part is absent. The parts add up as a DATE: day 45000 with
        // 06:00 local time gives 45000.25, and a time alone gives just 0.25.
        QELDate d(words[0]);
        if (words[0] != 0 && d.isValid())
            v = dateOf(d.year(), d.month(), d.dayOfMonth(), 0, 0, 0);
        if (words[1] != 0)
            v.date += timeOfDay(words[1]);
        break;
    }
    default: break;
    }
    return v;
}

int CvtXmitToQELDBColumn(const tagQELVARIANT* value, QELDBColumn* column)
{
    if (!value || !column)
        return 0;
    // The accessors run before the column is touched, so an exception from a conversion leaves the
    // old content in place and is answered with 0.
    try {
        QELVariant v;
        if (!v.fromXmitToTarget(value))
            return 0;
        switch (column->type()) {
        case 38:
        case 56: column->set<int32_t>(v.asLong()); return 1;
        case 48: column->set<uint8_t>(v.asByte()); return 1;
        case 52: column->set<int16_t>(v.asShort()); return 1;
        case 59: column->set<float>(v.asFloat()); return 1;
        case 62:
        case 109: column->set<double>(v.asDouble()); return 1;
        case 39:
        case 47: {
            const QELString text = v.asString();
            // The extra byte stores the terminating zero with the text.
            column->setBuffer(text.c_str(), text.size() + 1);
            return 1;
        }
        case 61:
        case 111: {
            // A date fills only the day word and a time only the time word; the other stays 0,
            // which CvtQELDBColumnToVariant reads as absent. Any other type, a system time
            // included, is refused.
            std::array<int32_t, 2> words{0, 0};
            if (v.type() == QELV_QELDate)
                words[0] = v.asDate();
            else if (v.type() == QELV_QELTime)
                words[1] = v.asTime();
            else
                return 0;
            column->set(words);
            return 1;
        }
        default: return 0;
        }
    } catch (...) {
        return 0;
    }
}

LONG CvtVariantToIndex(const VARIANT* index)
{
    return indexOf(index, 0);
}

LONG CvtVariantToEnumerationID(void*, VARIANT* key)
{
    if (!key)
        return -1;
    // An unknown name and a missing application both give -1. The context argument is not used.
    return idOf(key, 0, [](const char* name) -> LONG {
        QELLOBApp* app = AutomationApp();
        const EnumerationRow* row = app ? app->metaDatabase().enumeration(name) : nullptr;
        return row ? row->id : -1;
    });
}

LONG CvtVariantToAttrID(void*, BSTR className, VARIANT* key)
{
    if (!key)
        return -1;
    // The lambda captures this text by reference, which holds because idOf calls it before
    // returning.
    CoTaskMemString cid(CvtBSTRToAnsi(className));
    return idOf(key, 0, [&](const char* name) -> LONG {
        QELLOBApp* app = AutomationApp();
        const ObjAttrRow* row = app ? app->objAttr(cid, name) : nullptr;
        return row ? row->id : -1;
    });
}

char* CvtBSTRToAnsi(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    const std::string narrow = WideToAnsi(text);
    // One byte more than the length, for the terminator copied along below. A failed allocation
    // returns null, just as a null text does.
    auto* out = static_cast<char*>(CoTaskMemAlloc(narrow.size() + 1));
    if (out)
        std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return out;
}

BSTR CvtAnsiToBSTR(const char* text) { return AnsiToBstr(text); }

HRESULT CvtBSTRToVariant(VARIANT* dest, BSTR text)
{
    VARIANT v = make(VT_BSTR);
    // The BSTR is only borrowed: v is never cleared, so the caller still owns text, and dest
    // receives a copy of its own.
    v.bstrVal = text;
    return VariantCopy(dest, &v);
}

size_t WideStrLen(LPCOLESTR text) { return WideStrLength(text); }

int WideStrCmp(LPCOLESTR a, LPCOLESTR b) { return compareWide(a, b, false); }

int WideStrICmp(LPCOLESTR a, LPCOLESTR b) { return compareWide(a, b, true); }

std::ostream& operator<<(std::ostream& os, const GUID& g)
{
    // The width applies to the next output only and is set again for each group, while hex and the
    // fill character persist until reset at the end.
    os << std::hex << std::setfill('0') << std::setw(8) << g.Data1 << '-' << std::setw(4) << g.Data2 << '-'
       << std::setw(4) << g.Data3 << '-';
    for (uint8_t b : g.Data4)
        os << std::setw(2) << unsigned(b);
    return os << std::dec << std::setfill(' ');
}
