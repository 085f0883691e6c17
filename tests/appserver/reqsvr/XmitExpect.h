/*
 * Compares two runs of transmit records entry by entry, in order, by decoding ids, values and
 * links through ReqSvrXmit instead of comparing pointers. The caller must first check that both
 * runs hold at least count entries.
 */
#pragma once
// Expectations on transmit records: two object or link runs that must be
// the same (a child list read alone and the same list read with others).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QELXmitRecords.h"
#include "ReqSvrXmit.h"

inline void expectSameObjects(const tagLOB* got, const tagLOB* want, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        EXPECT_STREQ(got[i].name, want[i].name);
        EXPECT_EQ(ReqSvrXmit::id(got[i].id), ReqSvrXmit::id(want[i].id));
        EXPECT_EQ(got[i].objTypeID, want[i].objTypeID);
        // A fatal check here returns from this helper before a null pointer is read, but the
        // calling test carries on.
        ASSERT_EQ(got[i].fields != nullptr, want[i].fields != nullptr);
        // Both sides are known to be null here, which counts as equal.
        if (!want[i].fields) continue;
        ASSERT_EQ(got[i].fields->count, want[i].fields->count);
        for (uint32_t f = 0; f < want[i].fields->count; ++f) {
            const tagQELVFIELD& a = got[i].fields->fields[f];
            const tagQELVFIELD& b = want[i].fields->fields[f];
            EXPECT_EQ(a.attrID, b.attrID);
            ASSERT_EQ(a.value != nullptr, b.value != nullptr);
            if (b.value) {
                EXPECT_EQ(ReqSvrXmit::value(*a.value), ReqSvrXmit::value(*b.value)) << "attribute " << b.attrID;
            }
        }
    }
}

inline void expectSameLinks(const tagLINK* got, const tagLINK* want, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE("link " + std::to_string(i));
        EXPECT_EQ(ReqSvrXmit::link(got[i]), ReqSvrXmit::link(want[i]));
    }
}
