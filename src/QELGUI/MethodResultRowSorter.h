#pragma once
// The sort index of a method-result list: which result row each display
// position shows, with the list's sort keys. Adds the comparators that
// lists use for particular columns: by state-type name, by class label, by
// "YYYYMMDDHHMMSS" time stamps, and the model's standard comparison in
// either direction.
#include "QELMethodResultRowSet.h"
#include "QELString.h"
#include "QELSystemTime.h"

class MethodResultRowSorter : public QELMethodResultRowSet {
public:
    explicit MethodResultRowSorter(const QELMethodParam* table = nullptr);

    // A sorter equals only itself.
    bool operator==(const MethodResultRowSorter& other) const { return this == &other; }

    // Comparators: negative, 0 or positive; the values are the cells'
    // transmit records (null for a null cell).
    static int StandardSort(void* const a, void* const b, const SortKey& key);
    static int StandardReverseSort(void* const a, void* const b, const SortKey& key);
    // The cells are object numbers of state types, compared by their "State" texts.
    static int StateTypeIDSort(void* const a, void* const b, const SortKey& key);
    // The cells are class codes, compared by their class labels.
    static int CIDLabelSort(void* const a, void* const b, const SortKey& key);

    // Null pointers sort first; else by the times the texts give.
    static int CompareYYYYMMDDHHMMSSDateTimes(const char* a, const char* b);
    static int CompareQELSystemTimes(const QELSystemTime& a, const QELSystemTime& b);
    // A 14-digit text fills the time; any other text leaves it null.
    static void CvtYYYYMMDDHHMMSS_to_QELSystemTime(const char* text, QELSystemTime& time);

    // The text of an attribute of the object with that number in the class
    // of that code; false (text unchanged) when the class or the object is
    // unknown. An absent attribute gives "".
    static bool ObjectAttributeText(unsigned long objNum, const char* classCode, unsigned long attrId,
                                    QELString& text);

    // The process-wide id of the attribute "State" (0xFFFFFFFF until known).
    static uint32_t StateAttributeID();

protected:
    static void GetDisplayText_CID(const QELString& classCode, QELString& text);
    static void GetDisplayText_FromObjID(QELString& text, unsigned long objNum, const char* classCode,
                                         unsigned long attrId);

private:
    static void EnsureStateAttributeID();
};
