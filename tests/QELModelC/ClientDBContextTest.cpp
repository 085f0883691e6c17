// The database context over meta tables given as a vector (no server).
#include <gtest/gtest.h>

#include <functional>

#include "QELClientDBContext.h"
#include "QELDBTableBuilder.h"
#include "QELDate.h"
#include "QELMetaDatabase.h"
#include "QELTime.h"

namespace {
// Runs QELClientDBContext over a vector of meta tables and checks what reaches the caller.
// processQuery picks a table by the name after "from", then calls collect once per row with the
// Collected object as context. The fixture fills just the obj_class slot, with one full row and
// one mostly null row. The remaining tests cover queries that deliver nothing, operations that
// throw 0, and the splitting of a date and time into fields.
struct Collected {
    std::vector<QELDBRow> rows;
};

int collect(void* context, QELDBRow& row)
{
    static_cast<Collected*>(context)->rows.push_back(row);
    return 1;  // the answer is not read: every row is delivered
}

class ClientDBContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        QELDBTableBuilder b(QELMetaDatabase::ObjClass);
        b.columns({{"l", 56}, {"t", 39}, {"b", 48}, {"s", 52}, {"f", 59}, {"d", 62}, {"dt", 61}, {"tm", 111}, {"x", 99}});
        // The first row has a value in each column, so every type conversion is exercised once;
        // the second row holds the nulls and a text in the date column.
        b.row({QELVariant(int32_t(-7)), QELVariant(QELString("ROOT")), QELVariant(uint8_t(200)), QELVariant(int16_t(-3)),
               QELVariant(1.5f), QELVariant(2.25), QELVariant::date(2461175), QELVariant::time(1778766330),
               QELVariant(int32_t(1))});
        b.row({QELVariant(int32_t(8)), QELVariant(QELString("PHYC")), QELVariant(), QELVariant(), QELVariant(), QELVariant(),
               QELVariant(QELString("not a date")), QELVariant(), QELVariant()});
        // take hands the built table to the slot, and the fixture owns it until TearDown.
        tables[QELMetaDatabase::ObjClass] = b.take();
    }
    void TearDown() override
    {
        // Empty slots are passed to release too, so it has to accept null.
        for (auto* t : tables) QELXmit::release(t);
    }

    // The context receives only tables.data() without a length, so the vector needs all kSlots
    // entries, with null for an empty table.
    std::vector<tagQELDBTABLE*> tables = std::vector<tagQELDBTABLE*>(QELMetaDatabase::kSlots, nullptr);
};
}  // namespace

TEST_F(ClientDBContext, AQueryDeliversEveryRowOfTheNamedTableWithTypedColumns)
{
    QELClientDBContext context(nullptr, tables.data());
    Collected c;
    // Only the table name counts: the select list names two columns and the where clause matches
    // neither row, yet both rows arrive with all nine columns. The tab and newlines check that any
    // white space may surround the name.
    ASSERT_TRUE(context.processQuery(&collect, "select l, t\n from \tobj_class\nwhere t = 'x'", &c));
    ASSERT_EQ(c.rows.size(), 2u);
    const QELDBRow& r = c.rows[0];
    ASSERT_EQ(r.entries(), 9u);
    const char* names[] = {"l", "t", "b", "s", "f", "d", "dt", "tm", "x"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(r[i].name(), names[i]);
    EXPECT_EQ(r[0].as<int32_t>(), -7);
    EXPECT_EQ(r[1].text(), "ROOT");
    EXPECT_EQ(r[2].as<uint8_t>(), 200);
    EXPECT_EQ(r[3].as<int16_t>(), -3);
    EXPECT_EQ(r[4].as<float>(), 1.5f);
    EXPECT_EQ(r[5].as<double>(), 2.25);
    // A date or time cell is a pair of 32-bit numbers, day first and time second. A date fills the
    // first and leaves 0 in the second; a time does the reverse.
    const int32_t* date = reinterpret_cast<const int32_t*>(r[6].buffer().data());
    EXPECT_EQ(date[0], 2461175);
    EXPECT_EQ(date[1], 0);
    const int32_t* time = reinterpret_cast<const int32_t*>(r[7].buffer().data());
    EXPECT_EQ(time[0], 0);
    EXPECT_EQ(time[1], 1778766330);
    EXPECT_TRUE(r[8].isNull());  // a type code the context does not store
    // Null cells stay null; a text in a date column is not stored.
    EXPECT_TRUE(c.rows[1][2].isNull());
    EXPECT_TRUE(c.rows[1][6].isNull());
    EXPECT_EQ(c.rows[1][1].text(), "PHYC");
    // The column is named "t", so finding it as "T" shows that the lookup ignores case.
    EXPECT_EQ(c.rows[1].find("T")->text(), "PHYC");
}

TEST_F(ClientDBContext, QueriesThatNameNoKnownTable)
{
    QELClientDBContext context(nullptr, tables.data());
    struct Case {
        const char* query;
        bool result;
    };
    // A query fails when its table is unknown, when it has no "from", or when no blank follows
    // "from". A known table with an empty slot succeeds and delivers nothing.
    const std::vector<Case> cases = {
        {"select * from no_such_table", false},
        {"select 1", false},
        {"select * fromobj_class", false},
        {"select * from obj_link", true},  // an empty slot: no rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Collected got;
        EXPECT_EQ(context.processQuery(&collect, c.query, &got), c.result);
        EXPECT_TRUE(got.rows.empty());
    }
    Collected got;
    // A null query is refused and not read.
    EXPECT_FALSE(context.processQuery(&collect, nullptr, &got));
    // Without a server and without a vector nothing can be fetched.
    QELClientDBContext none(nullptr, nullptr);
    EXPECT_FALSE(none.processQuery(&collect, "select * from obj_class", &got));
}

TEST_F(ClientDBContext, UnsupportedOperationsRaiseZero)
{
    QELClientDBContext context(nullptr, tables.data());
    // Each operation is wrapped in a lambda so that one loop can run them all and name the failing
    // one by its index.
    const std::vector<std::function<void()>> ops = {
        [&] { context.close(); },         [&] { context.open(); },         [&] { context.dead(); },
        [&] { context.processSelect(); }, [&] { context.startQuery(); },   [&] { context.nextResult(); },
        [&] { context.bind(); },          [&] { context.nextRow(); },      [&] { context.numcols(); },
        [&] { context.collen(0); },       [&] { context.colname(0); },     [&] { context.coltype(0); },
    };
    for (size_t i = 0; i < ops.size(); ++i) {
        try {
            ops[i]();
            // ADD_FAILURE does not stop the test, so the operations after this one are still
            // checked.
            ADD_FAILURE() << "operation " << i << " did not raise";
        } catch (int v) {
            EXPECT_EQ(v, 0);
        }
    }
}

TEST(ClientDBContextDates, DatecrackSplitsDayNumberAndTime)
{
    QELClientDBContext context(nullptr, nullptr);
    dbdaterec rec;
    // The record is filled with a non-zero pattern first, so a field that datecrack leaves
    // unwritten cannot pass as 0.
    std::memset(&rec, 0x7F, sizeof rec);
    // Day 0 with time 0 is a special case: all eleven fields become 0, month and day included,
    // instead of a calendar date.
    dbdatetime zero{0, 0};
    ASSERT_TRUE(context.datecrack(&rec, &zero));
    const int32_t* f = reinterpret_cast<const int32_t*>(&rec);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(f[i], 0) << i;

    struct Case {
        int year, month, day, quarter, week, weekday;
    };
    // The weeks are blocks of seven days counted from 1 January, (dayofyear - 1) / 7 + 1: 14 May
    // 2026 is day 134, so 133 / 7 + 1 = 20, and day 366 of 2024 gives 53. Weekdays number Tuesday
    // 2 and Thursday 4.
    const std::vector<Case> cases = {
        {2026, 5, 14, 2, 20, 4},   // a Thursday in May
        {2026, 1, 1, 1, 1, 4},     // the first day
        {2024, 12, 31, 4, 53, 2},  // the last day of a leap year, a Tuesday
        {2026, 3, 31, 1, 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        QELDate d(c.year, c.month, c.day);
        QELTime t(d, 13, 45, 30);
        // The day number and the seconds come from the project's own date and time classes, so
        // this also checks that datecrack agrees with them.
        dbdatetime dt{d.julian(), static_cast<uint32_t>(t.seconds())};
        ASSERT_TRUE(context.datecrack(&rec, &dt));
        EXPECT_EQ(rec.year, c.year);
        EXPECT_EQ(rec.month, c.month);
        EXPECT_EQ(rec.day, c.day);
        EXPECT_EQ(rec.dayofyear, d.dayOfYear());
        EXPECT_EQ(rec.quarter, c.quarter);
        EXPECT_EQ(rec.week, c.week);
        EXPECT_EQ(rec.weekday, c.weekday);
        EXPECT_EQ(rec.hour, 13);
        EXPECT_EQ(rec.minute, 45);
        EXPECT_EQ(rec.second, 30);
        EXPECT_EQ(rec.millisecond, 0);
    }
}
