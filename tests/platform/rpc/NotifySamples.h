/*
 * One object holds a full set of notification records together with the strings, numbers and
 * vectors they point to. The constructor fills it from the inside out: variant values first, then
 * the links and fields that refer to them, then the object, and last the lists of notifications. A
 * counted list is set only after its vector has its final size, because it keeps the pointer from
 * data(). Tests can pass the addresses of the finished lists for as long as the object exists.
 */
#pragma once
// Notification records for tests: every variant arm, null and empty values,
// objects with fields and links, in storage that lives as long as the
// samples.
#include <deque>
#include <vector>

#include "QELXmitRecords.h"

namespace notifytest {

// The records point into the members of this same object. A copy would still point into the one it
// was copied from, so use the object where it was built.
struct Samples {
    // Value storage.
    int32_t date = 45000, time = 3600;
    char abc[4] = "abc";
    char empty[1] = "";
    // The count of 4 includes the terminating zero, so tests see whether that character is carried
    // along.
    tagQELSTRING str{4, abc};
    tagQELSTRING zero{0, nullptr};
    // One character that is itself zero, which differs from the count of 0 with null text above:
    // dump gives [1:\0] for this one and [0:] for that one.
    tagQELSTRING link{1, empty};
    tagQELSYSTEMTIME st{2026, 12, 1, 14, 13, 5, 59, 999};
    // Fields and changes hold addresses of elements, so nothing may be added once the constructor
    // has started on the fields.
    std::vector<tagQELVARIANT> values;

    char lobl[5] = "LOBL", name[6] = "CICS1", renamed[8] = "CICS1-B", why[5] = "move";
    char t1[2] = "a", t3[4] = "ccc";
    tagNOTIFYORIGIN origin{t1, nullptr, t3, {1, -2}, {3, 4}};
    std::vector<tagLINK> links;
    tagLINKV linkV{};
    // A list that exists but is empty, to be told apart from a null list pointer.
    tagLINKV noLinks{0, nullptr};
    std::vector<tagQELVFIELD> fields;
    tagQELVFIELDV fieldV{};
    tagLOB lob{};
    tagNOTIFYCONTEXT context{name, {9, 9}};
    std::vector<tagCREATEOBJNOTIFY> creates;
    tagCREATEOBJNOTIFYV createV{};
    // Includes negative numbers and the ends of the signed ranges: -32768 and 32767 for 16 bits,
    // 0x7FFFFFFF for 32 bits.
    std::vector<tagSTRUCT_OBJID> ids{{1, 2}, {-1, -32768}, {0x7FFFFFFF, 32767}};
    tagOBJIDV idV{};
    tagOBJIDV noIds{0, nullptr};
    std::vector<tagRENAMEOBJNOTIFY> renames;
    tagRENAMEOBJNOTIFYV renameV{};
    std::vector<tagCOPYOBJNOTIFY> copies;
    tagCOPYOBJNOTIFYV copyV{};
    std::vector<tagMOVEOBJNOTIFY> moves;
    tagMOVEOBJNOTIFYV moveV{};
    std::vector<tagOBJATTRCHANGE> changes;
    tagOBJATTRCHANGEV changeV{};
    std::vector<tagOBJTYPEATTRCHANGE> typeChanges;
    tagOBJTYPEATTRCHANGEV typeChangeV{};

    Samples()
    {
        // push_back may move the elements as the vector grows, so no address into values is taken
        // until the last add is done. The order of the adds matters too, since later lines pick
        // values by index.
        auto add = [this](tagQELVARIANT_TYPE t, auto set) {
            tagQELVARIANT v{};
            v.type = t;
            set(v);
            values.push_back(v);
        };
        add(QELV_BYTE, [](tagQELVARIANT& v) { v.u.byteVal = 0xAB; });
        add(QELV_SHORT, [](tagQELVARIANT& v) { v.u.shortVal = -12345; });
        add(QELV_USHORT, [](tagQELVARIANT& v) { v.u.ushortVal = 54321; });
        add(QELV_LONG, [](tagQELVARIANT& v) { v.u.longVal = -2000000000; });
        add(QELV_ULONG, [](tagQELVARIANT& v) { v.u.ulongVal = 4000000000u; });
        add(QELV_FLOAT, [](tagQELVARIANT& v) { v.u.floatVal = 1.5f; });
        add(QELV_DOUBLE, [](tagQELVARIANT& v) { v.u.doubleVal = -0.125; });
        add(QELV_QELDate, [this](tagQELVARIANT& v) { v.u.date = &date; });
        add(QELV_QELString, [this](tagQELVARIANT& v) { v.u.string = &str; });
        add(QELV_QELTime, [this](tagQELVARIANT& v) { v.u.time = &time; });
        add(QELV_QELLinkAttribute, [this](tagQELVARIANT& v) { v.u.link = &link; });
        add(QELV_QELLinkVAttribute, [this](tagQELVARIANT& v) { v.u.linkV = &str; });
        add(QELV_QELSystemTime, [this](tagQELVARIANT& v) { v.u.systemTime = &st; });
        add(QELV_QELString, [this](tagQELVARIANT& v) { v.u.string = &zero; });      // count 0
        add(QELV_QELString, [](tagQELVARIANT& v) { v.u.string = nullptr; });        // null text
        add(QELV_QELDate, [](tagQELVARIANT& v) { v.u.date = nullptr; });            // null date

        // The second link has a null type and a negative flags value.
        links = {{lobl, {5, 3}, {6, 4}, 1}, {nullptr, {7, 3}, {5, 3}, -1}};
        linkV = {static_cast<uint32_t>(links.size()), links.data()};
        // Index 8 is the string "abc" and index 6 the double -0.125; the field between them has no
        // value at all. An add put in ahead of these would shift the indices without an error.
        fields = {{100, &values[8]}, {101, nullptr}, {102, &values[6]}};
        fieldV = {static_cast<uint32_t>(fields.size()), fields.data()};
        // One of the two link lists is empty and the other holds two links, so exchanging them
        // would show.
        lob = {name, {6, 4}, 77, 0, &fieldV, &noLinks, &linkV};
        // One item with everything set and one with nothing set; copies below follows the same
        // pattern.
        creates = {{&lob, &context}, {nullptr, nullptr}};
        createV = {static_cast<uint32_t>(creates.size()), creates.data()};
        idV = {static_cast<uint32_t>(ids.size()), ids.data()};
        renames = {{{6, 4}, renamed}, {{7, 4}, nullptr}};
        renameV = {static_cast<uint32_t>(renames.size()), renames.data()};
        copies = {{&lob, {6, 4}, {8, 4}, &context}, {nullptr, {1, 1}, {2, 2}, nullptr}};
        copyV = {static_cast<uint32_t>(copies.size()), copies.data()};
        moves = {{{6, 4}, {1, 3}, {2, 3}, why}, {{7, 4}, {1, 3}, {2, 3}, nullptr}};
        moveV = {static_cast<uint32_t>(moves.size()), moves.data()};
        // One change for each variant: the 16 values get attributes 200 to 215 on objects (0,4) to
        // (15,4), so a mismatch in the dump points to the variant that caused it.
        for (size_t i = 0; i < values.size(); ++i)
            changes.push_back({{int32_t(i), 4}, int32_t(200 + i), &values[i]});
        // A 17th change without a value. It has to be added before data() is taken below, as it
        // may move the vector.
        changes.push_back({{99, 4}, 299, nullptr});
        changeV = {static_cast<uint32_t>(changes.size()), changes.data()};
        typeChanges = {{77, 300, &values[3]}, {78, 301, nullptr}};
        typeChangeV = {static_cast<uint32_t>(typeChanges.size()), typeChanges.data()};
    }
};

}  // namespace notifytest
