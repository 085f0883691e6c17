// Adjusting the column descriptions of a method result before a view loads
// it: renaming a column and appending one, for descriptions on the heap and
// for those of a result decoded into an arena.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CQELVMethodView.h"
#include "QELXmitArena.h"
#include "QELXmitRecords.h"

namespace {

// Descriptions "id" (1) and "CurrentState" (2), from the heap or the arena.
tagQELCOLUMNDESCV* TwoColumns(QELXmitArena* arena)
{
    // A null arena selects the heap. With no declared return type, both branches have to give the
    // same type, char*. The arena branch asks for strlen + 1 bytes so the terminator fits, 13 for
    // "CurrentState".
    auto text = [&](const char* s) {
        if (!arena) return QELXmit::newText(s);
        char* p = arena->alloc<char>(std::strlen(s) + 1);
        std::strcpy(p, s);
        return p;
    };
    // The header, the array and the names all come from one source. The heap form is handed back
    // by a single QELXmit::release, while nothing taken from the arena is freed by hand.
    auto* v = arena ? arena->alloc<tagQELCOLUMNDESCV>(1) : QELXmit::alloc<tagQELCOLUMNDESCV>();
    v->count = 2;
    v->descs = arena ? arena->alloc<tagQELCOLUMNDESC>(2) : QELXmit::alloc<tagQELCOLUMNDESC>(2);
    v->descs[0] = {1, text("id"), 56, 4};
    v->descs[1] = {2, text("CurrentState"), 39, 32};
    return v;
}

}  // namespace

TEST(ColumnDescriptionsTest, ARenameTakesOnlyTheExactName)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        BOOL renamed;
        const char* after;
    };
    // Each row runs on both kinds of memory. In the longer case the name needs 17 bytes with its
    // terminator where "id" was given 3, so the old buffer cannot simply be overwritten.
    const Case cases[] = {
        {"CurrentState", "CurrentState", "currentState", TRUE, "currentState"},
        {"CurrentState", "CurrentState", "State", TRUE, "State"},                // shorter
        {"id", "id", "RegionIdentifier", TRUE, "RegionIdentifier"},              // longer
        {"CurrentState", "currentstate", "x", FALSE, "CurrentState"},            // case counts
        {"CurrentState", "Current", "x", FALSE, "CurrentState"},                 // a prefix is not the name
        {"", "", "Empty", TRUE, "Empty"},
    };
    for (const Case& c : cases) {
        for (bool inArena : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + " -> " + c.to + (inArena ? " (arena)" : " (heap)"));
            QELXmitArena arena;
            char* name = inArena ? std::strcpy(arena.alloc<char>(std::strlen(c.name) + 1), c.name)
                                 : QELXmit::newText(c.name);
            // RenameColumn gets the address of name and may put another pointer there, so the old
            // one is kept to compare with after a refusal.
            char* const before = name;
            EXPECT_EQ(CQELVMethodView::RenameColumn(&name, c.from, c.to, inArena ? &arena : nullptr), c.renamed);
            EXPECT_STREQ(name, c.after);
            if (!c.renamed) {
                EXPECT_EQ(name, before);  // untouched, not copied
            }
            // This frees whatever name points to now, which after a rename need not be the text
            // allocated above.
            if (!inArena) QELXmit::freeBytes(name);
        }
    }
    // A null name matches nothing: the call returns FALSE and creates no text.
    char* none = nullptr;
    EXPECT_FALSE(CQELVMethodView::RenameColumn(&none, "id", "x"));
    EXPECT_EQ(none, nullptr);
}

TEST(ColumnDescriptionsTest, AnAppendedColumnComesLastAndTheOthersKeepTheirNames)
{
    for (bool inArena : {false, true}) {
        SCOPED_TRACE(inArena ? "arena" : "heap");
        QELXmitArena arena;
        void* owner = inArena ? &arena : nullptr;
        tagQELCOLUMNDESCV* desc = TwoColumns(inArena ? &arena : nullptr);
        // Taken before appending, because the array holding this pointer may be replaced while the
        // text itself must stay where it is.
        const char* firstName = desc->descs[0].name;

        // The count goes from 2 to 3 to 4, so the new columns land at indexes 2 and 3. The call
        // takes the address of desc and may change it, so every later read goes through desc
        // again.
        CQELVMethodView::AppendColumnDescription(&desc, 7, "Change", 56, 4, owner);
        CQELVMethodView::AppendColumnDescription(&desc, 8, "Note", 39, 80, owner);

        // Stops here on a wrong count, before the checks below index up to descs[3].
        ASSERT_EQ(desc->count, 4u);
        EXPECT_EQ(desc->descs[0].name, firstName);  // moved, not copied
        EXPECT_STREQ(desc->descs[1].name, "CurrentState");
        EXPECT_EQ(desc->descs[1].size, 32);
        const tagQELCOLUMNDESC& change = desc->descs[2];
        EXPECT_EQ(change.id, 7);
        EXPECT_STREQ(change.name, "Change");
        EXPECT_EQ(change.type, 56);
        EXPECT_EQ(change.size, 4);
        EXPECT_STREQ(desc->descs[3].name, "Note");
        EXPECT_EQ(desc->descs[3].size, 80);
        if (!inArena) QELXmit::release(desc);  // frees every name once
    }

    // With no descriptions to extend, none are started: the pointer stays null.
    tagQELCOLUMNDESCV* none = nullptr;
    CQELVMethodView::AppendColumnDescription(&none, 1, "id", 56, 4);
    EXPECT_EQ(none, nullptr);
}
