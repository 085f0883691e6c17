/*
 * Supplies the comparisons by which rows of a method result are ordered. The cell comparators take
 * two cell records, put null cells first themselves or leave the work to the base comparison, and
 * turn the rest into display texts. Those texts come from the application's class table or from an
 * object attribute read under the application lock. They share one process-wide attribute id,
 * which is looked up when first needed and can be asked for before the application exists. Time
 * stamps are parsed into system times and compared as numbers.
 */
#include "MethodResultRowSorter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "ObjID.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELAbstractObj.h"

namespace {

// All bits set means not yet known. Being atomic, it can be read and set by several threads at
// once without a data race.
std::atomic<uint32_t> s_stateID{0xFFFFFFFFu};

// Null pointers: their difference, so a missing value sorts first.
int nullOrder(const void* a, const void* b)
{
    if (a == b)
        return 0;
    return a ? 1 : -1;
}

// Gives 0 for a missing, null or unconvertible cell; GetDisplayText_FromObjID turns that 0 into an
// empty text.
unsigned long cellObjectNumber(const tagQELVARIANT* v)
{
    if (!v)
        return 0;
    QELVariant value;
    if (!value.fromXmitToTarget(v) || value.isNull())
        return 0;
    try {
        return value.asULong();
    } catch (...) {
        return 0;
    }
}

QELString cellText(const tagQELVARIANT* v)
{
    QELVariant value;
    if (v && value.fromXmitToTarget(v))
        return value.asString();
    return QELString();
}

} // namespace

MethodResultRowSorter::MethodResultRowSorter(const QELMethodParam* table) : QELMethodResultRowSet(table)
{
    EnsureStateAttributeID();
}

void MethodResultRowSorter::EnsureStateAttributeID()
{
    // Without an application the id stays unknown and a later call tries again; once it is known,
    // this is a single atomic read.
    if (s_stateID.load() != 0xFFFFFFFFu || !g_theQELAbstractApp)
        return;
    try {
        s_stateID = g_theQELAbstractApp->stringToId("State");
    } catch (...) {
        // tried again at the next need
    }
}

uint32_t MethodResultRowSorter::StateAttributeID()
{
    EnsureStateAttributeID();
    return s_stateID.load();
}

int MethodResultRowSorter::StandardSort(void* const a, void* const b, const SortKey& key)
{
    EnsureStateAttributeID();
    try {
        return primitive_compare(a, b, &key);
    } catch (...) {
        // A pair that cannot be compared counts as equal, so no exception breaks out into the
        // running sort.
        return 0;
    }
}

int MethodResultRowSorter::StandardReverseSort(void* const a, void* const b, const SortKey& key)
{
    // Swapping the arguments reverses the order and keeps equal pairs equal.
    return StandardSort(b, a, key);
}

int MethodResultRowSorter::StateTypeIDSort(void* const a, void* const b, const SortKey&)
{
    if (!a || !b)
        return nullOrder(a, b);
    QELString ta, tb;
    // If the class or the object is not found, the text stays as it was constructed, and such
    // cells compare alike.
    GetDisplayText_FromObjID(ta, cellObjectNumber(static_cast<const tagQELVARIANT*>(a)), "STTP", StateAttributeID());
    GetDisplayText_FromObjID(tb, cellObjectNumber(static_cast<const tagQELVARIANT*>(b)), "STTP", StateAttributeID());
    return ta.compare(tb);
}

int MethodResultRowSorter::CIDLabelSort(void* const a, void* const b, const SortKey&)
{
    if (!a || !b)
        return nullOrder(a, b);
    QELString ta = cellText(static_cast<const tagQELVARIANT*>(a));
    QELString tb = cellText(static_cast<const tagQELVARIANT*>(b));
    // Each label starts out as the class code, so a class that is not found is ordered by its
    // code.
    QELString la = ta, lb = tb;
    GetDisplayText_CID(ta, la);
    GetDisplayText_CID(tb, lb);
    return la.compare(lb);
}

int MethodResultRowSorter::CompareYYYYMMDDHHMMSSDateTimes(const char* a, const char* b)
{
    if (!a || !b)
        return nullOrder(a, b);
    QELSystemTime ta, tb;
    CvtYYYYMMDDHHMMSS_to_QELSystemTime(a, ta);
    CvtYYYYMMDDHHMMSS_to_QELSystemTime(b, tb);
    return CompareQELSystemTimes(ta, tb);
}

int MethodResultRowSorter::CompareQELSystemTimes(const QELSystemTime& a, const QELSystemTime& b)
{
    const int64_t x = a.asLongLong(), y = b.asLongLong();
    // Compared rather than subtracted, since a 64-bit difference cut to int could lose its sign.
    return x < y ? -1 : (x > y ? 1 : 0);
}

void MethodResultRowSorter::CvtYYYYMMDDHHMMSS_to_QELSystemTime(const char* text, QELSystemTime& time)
{
    time.setNull();
    if (!text || std::strlen(text) != 14)
        return;
    auto field = [text](int from, int len) {
        // The longest field, the year, takes four of the five bytes; the zeroed rest ends the
        // string for atoi.
        char buf[5] = {0};
        std::memcpy(buf, text + from, static_cast<size_t>(len));
        return static_cast<int16_t>(std::atoi(buf));
    };
    QELSystemTime::Fields& f = time.data();
    f.year = field(0, 4);
    f.month = field(4, 2);
    f.day = field(6, 2);
    f.hour = field(8, 2);
    f.minute = field(10, 2);
    f.second = field(12, 2);
}

// Leaves the text alone when there is no application or no such class, which CIDLabelSort relies
// on.
void MethodResultRowSorter::GetDisplayText_CID(const QELString& classCode, QELString& text)
{
    if (!g_theQELAbstractApp)
        return;
    if (const ObjClassRow* cls = g_theQELAbstractApp->objClass(classCode.c_str()))
        text = cls->label;
}

void MethodResultRowSorter::GetDisplayText_FromObjID(QELString& text, unsigned long objNum, const char* classCode,
                                                     unsigned long attrId)
{
    if (objNum == 0) {
        text.clear();
        return;
    }
    ObjectAttributeText(objNum, classCode, attrId, text);
}

bool MethodResultRowSorter::ObjectAttributeText(unsigned long objNum, const char* classCode, unsigned long attrId,
                                                QELString& text)
{
    if (!g_theQELAbstractApp)
        return false;
    const ObjClassRow* cls = g_theQELAbstractApp->objClass(classCode);
    if (!cls)
        return false;
    // Held until the return, so that the object is found and its attribute turned into text under
    // the same lock.
    QELLOBAppLock lock;
    QELAbstractObj* obj = g_theQELAbstractApp->findObj(ObjID(static_cast<uint32_t>(objNum), cls->cno));
    if (!obj)
        return false;
    const QELVField* f = obj->findAttribute(static_cast<uint32_t>(attrId));
    // A missing attribute still counts as success, with an empty text; false is kept for an
    // unknown class or object.
    text = f ? f->value().asString() : QELString();
    return true;
}
