#pragma once
// The conversions between the model's values and automation values that
// every automation object of the library uses: model values (QELVariant and
// its transmit form), database columns, texts (UTF-8 in the model, BSTR in
// automation) and meta-database ids.
//
// They never fail as calls: a value that cannot be converted becomes
// VT_EMPTY towards automation and type code 0 (no value) towards the model;
// the index and id conversions answer -1 for "none".
#include <ostream>

#include "Guid.h"
#include "QELDBColumn.h"
#include "QELVariant.h"
#include "Variant.h"

// A model value as a VARIANT (through its transmit form, released after).
VARIANT CvtQELVariantToVariant(const QELVariant& value);
// Types 1 VT_UI1; 2, 3 VT_I2 (a large unsigned value turns negative); 4, 5
// VT_I4; 6 VT_R4; 7 VT_R8; 8 VT_DATE of the date at midnight; 9, 11, 12
// VT_BSTR (a null text is the empty BSTR); 10 VT_DATE of the local time of
// day alone (no date part); 13 VT_DATE of the system time's fields (without
// milliseconds). A null date or time, and anything else, VT_EMPTY; a date
// outside the automation range the DATE 0.
VARIANT CvtXmitToVariant(const tagQELVARIANT* value);
// The transmit form of a VARIANT (by-reference VARIANTs read through,
// objects through their default property); the records it points to belong
// to the caller (QELVariant::freeXmit). VT_BOOL becomes the short 1 for
// VARIANT_TRUE and 0 otherwise; VT_DATE a system time; VT_BSTR a text.
tagQELVARIANT CvtVariantToXmit(const VARIANT* value);
// A database column by its SQL Server type: 38, 56 VT_I4; 39, 47 VT_BSTR
// (null: the empty BSTR); 48, 52 VT_I2; 59 VT_R4; 62, 109 VT_R8; 61, 111
// VT_DATE from the column's day number and time (null: the DATE 0); any
// other VT_EMPTY.
VARIANT CvtQELDBColumnToVariant(const QELDBColumn* column);
// Stores a transmitted value into a column of its SQL type; 1 when stored,
// 0 when it cannot be converted (the column keeps what it had).
int CvtXmitToQELDBColumn(const tagQELVARIANT* value, QELDBColumn* column);
// A position: integers and floating values (truncated toward zero), also
// by reference; -1 (all bits set) for anything else, texts included.
LONG CvtVariantToIndex(const VARIANT* index);
// The id of an enumeration given by number or name (objects through their
// default property); -1 when there is none.
LONG CvtVariantToEnumerationID(void* context, VARIANT* key);
// The id of an attribute of a class given by number or name; -1 when none.
LONG CvtVariantToAttrID(void* context, BSTR className, VARIANT* key);
// A new UTF-8 text in task memory (CoTaskMemFree), null for null.
char* CvtBSTRToAnsi(LPCOLESTR text);
// A new BSTR, null for a null text or when memory runs out.
BSTR CvtAnsiToBSTR(const char* text);
// A copy of a VT_BSTR VARIANT holding the BSTR into dest.
HRESULT CvtBSTRToVariant(VARIANT* dest, BSTR text);

// UTF-16 units before the terminating zero.
size_t WideStrLen(LPCOLESTR text);
// Orders two wide texts by their bytes in memory order over the shorter
// length, then the shorter first: -1, 0 or 1 (0: same length, same text).
int WideStrCmp(LPCOLESTR a, LPCOLESTR b);
// The same with each byte folded to lower case first.
int WideStrICmp(LPCOLESTR a, LPCOLESTR b);

// "xxxxxxxx-xxxx-xxxx-xxxxxxxxxxxxxxxx" in lower-case hexadecimal; the stream
// is left in decimal with a blank fill.
std::ostream& operator<<(std::ostream& os, const GUID& guid);
