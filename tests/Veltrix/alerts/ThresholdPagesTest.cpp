// The threshold pages of the object-type sheet against the stand-in request
// server (in this process) with the sample enterprise: where the thresholds
// land, what a save makes and writes, what a reload asks, and the rights.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "CPgObjTypeChildEventThreshholds.h"
#include "CPgObjTypeExceptionThreshholds.h"
#include "AlertPagesFixture.h"

namespace {

using ThresholdPage = CPgPropgThreshholds;

class ThresholdPagesTest : public alerttest::AlertPagesTest {
protected:
    static QString Text(ThresholdPage& page, int id) { return page.GetDlgItemAs<QLineEdit>(id)->text(); }
    static void Type(ThresholdPage& page, int id, const char* text) {
        page.GetDlgItemAs<QLineEdit>(id)->setText(text);
        uitest::ProcessEvents();
    }
    static std::optional<StoreValue> TypeAttr(const char* cid, const char* attr)
    {
        return s_console.store->objTypeAttr(cid, s_console.store->stringToId(attr).value_or(0));
    }
    static int Created(int64_t since, const char* typeCode)
    {
        int n = 0;
        for (const JournalEntry& e : s_console.store->journalSince(since, 100))
            n += e.code == JournalEntry::Created && e.typeCode == typeCode ? 1 : 0;
        return n;
    }
};

TEST_F(ThresholdPagesTest, TheTypesThresholdsLandInTheirCellsAndALoadMarksNothing)
{
    struct Case {
        int id;
        const char* shown;
    };
    CPgObjTypeExceptionThreshholds page;
    Sheet sheet = Open(page, "CICS");
    for (const Case& c : {Case{ThresholdPage::IDC_RED_HIGH, "5"},
                          {ThresholdPage::IDC_RED_MEDIUM, "10"},
                          {ThresholdPage::IDC_RED_LOW, "20"},
                          {ThresholdPage::IDC_YELLOW_HIGH, "2"},
                          {ThresholdPage::IDC_YELLOW_MEDIUM, "4"},
                          {ThresholdPage::IDC_YELLOW_LOW, "8"},
                          // shown never, though the model has them
                          {ThresholdPage::IDC_RED_CRITICAL, "* * *"},
                          {ThresholdPage::IDC_RED_IGNORE, "* * *"},
                          {ThresholdPage::IDC_YELLOW_CRITICAL, "* * *"},
                          {ThresholdPage::IDC_YELLOW_IGNORE, "* * *"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(page, c.id), c.shown);
    }
    for (int id : {ThresholdPage::IDC_RED_CRITICAL, ThresholdPage::IDC_RED_IGNORE, ThresholdPage::IDC_YELLOW_CRITICAL,
                   ThresholdPage::IDC_YELLOW_IGNORE})
        EXPECT_FALSE(page.GetDlgItem(id)->isEnabled());
    // Filled from the model: nothing to apply, nothing to ask, nothing written.
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(page.IsPageModified());
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(page.RunLoad());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(s_console.store->journalSince(before, 10).empty());

    // A changed threshold goes to its bucket array only.
    Type(page, ThresholdPage::IDC_YELLOW_HIGH, "6");
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.IsPageModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    const auto written = s_console.store->journalSince(before, 10);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].attrId, s_console.store->stringToId("High").value_or(-1));
    EXPECT_EQ(written[0].value.i, 6);
    EXPECT_FALSE(page.IsPageModified());
}

TEST_F(ThresholdPagesTest, OkOnATypeWithoutAMatrixMakesTheChainOnce)
{
    CPgObjTypeChildEventThreshholds page;
    Sheet sheet = Open(page, "ASID");
    EXPECT_EQ(Text(page, ThresholdPage::IDC_RED_HIGH), "* * *");
    auto* ratio = page.GetDlgItemAs<QCheckBox>(ThresholdPage::IDC_RATIO);
    ASSERT_NE(ratio, nullptr);
    EXPECT_FALSE(ratio->isEnabled());

    const int64_t before = s_console.store->lastEventNo();
    Type(page, ThresholdPage::IDC_RED_HIGH, "7");
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Created(before, "PRMX"), 1);
    EXPECT_EQ(Created(before, "PRST"), 1);
    EXPECT_EQ(Created(before, "PRBA"), 1);  // the red row's only
    const auto matrix = TypeAttr("ASID", "ChildEventMatrix");
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->s.rfind("ASID/STCR-1/PRMX-", 0), 0u);
    const PropgSettingsRow& row = (*page.GetTable())[0];
    ASSERT_NE(row.GetBucketArray(), nullptr);
    const StoreObjId bucket{int32_t(row.GetBucketArray()->objID().objNum()),
                            int16_t(row.GetBucketArray()->objID().classNum())};
    EXPECT_EQ(s_console.store->objAttr(bucket, s_console.store->stringToId("High").value_or(0))->i, 7);
    EXPECT_EQ(uint32_t(s_console.store->objAttr(bucket, s_console.store->stringToId("Ignore").value_or(0))->i),
              0xFFFFFFFFu);

    // Again, with or without a change: nothing more is made.
    const int64_t again = s_console.store->lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    Type(page, ThresholdPage::IDC_RED_LOW, "9");
    EXPECT_TRUE(sheet->ApplyChanges());
    for (const char* code : {"PRMX", "PRST", "PRBA"}) EXPECT_EQ(Created(again, code), 0) << code;
}

TEST_F(ThresholdPagesTest, AThresholdNobodyTypedStaysUnsetUntilANumberIsTyped)
{
    // Each step types into a page of its own, as an operator who opens the sheet anew.
    const auto typeAndApply = [this](int id, const char* text) {
        CPgObjTypeExceptionThreshholds page;
        Sheet sheet = Open(page, "MVSS");
        Type(page, id, text);
        prompts.answers = {IDOK};
        ASSERT_TRUE(sheet->ApplyChanges());
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes[0].text;
    };
    struct Shown {
        int id;
        const char* text;
    };
    const auto reopened = [](std::initializer_list<Shown> expected) {
        CPgObjTypeExceptionThreshholds page;
        Sheet sheet = Open(page, "MVSS");
        uitest::ProcessEvents();
        for (const Shown& c : expected) EXPECT_EQ(Text(page, c.id), c.text) << c.id;
        EXPECT_FALSE(page.IsModified());
    };

    // The yellow bucket of a type without a matrix, made by typing its High only.
    reopened({{ThresholdPage::IDC_YELLOW_MEDIUM, "* * *"}});
    const int64_t before = s_console.store->lastEventNo();
    typeAndApply(ThresholdPage::IDC_YELLOW_HIGH, "3");
    ASSERT_EQ(Created(before, "PRBA"), 1);
    StoreObjId bucket{};
    for (const JournalEntry& e : s_console.store->journalSince(before, 100))
        if (e.code == JournalEntry::Created && e.typeCode == "PRBA") bucket = e.obj;
    const auto stored = [&](const char* attr) {
        return s_console.store->objAttr(bucket, s_console.store->stringToId(attr).value_or(0));
    };
    EXPECT_EQ(stored("High"), StoreValue::ofLong(3));
    // No value, not 0: a 0 would turn the state on the first event.
    for (const char* untouched : {"Critical", "Medium", "Low"}) {
        const auto v = stored(untouched);
        EXPECT_TRUE(v && v->isNone()) << untouched << " = " << (v ? v->asText() : "(none)");
    }
    reopened({{ThresholdPage::IDC_YELLOW_HIGH, "3"},
              {ThresholdPage::IDC_YELLOW_MEDIUM, ""},
              {ThresholdPage::IDC_YELLOW_LOW, ""},
              {ThresholdPage::IDC_RED_MEDIUM, "* * *"}});  // the red row has no bucket yet

    // A number typed later into an unset threshold is stored as the number it is.
    typeAndApply(ThresholdPage::IDC_YELLOW_MEDIUM, "4");
    EXPECT_EQ(stored("Medium"), StoreValue::ofLong(4));
    EXPECT_TRUE(stored("Low") && stored("Low")->isNone());
    reopened({{ThresholdPage::IDC_YELLOW_HIGH, "3"},
              {ThresholdPage::IDC_YELLOW_MEDIUM, "4"},
              {ThresholdPage::IDC_YELLOW_LOW, ""}});

    // A threshold emptied is unset again, never 0.
    typeAndApply(ThresholdPage::IDC_YELLOW_HIGH, "");
    EXPECT_TRUE(stored("High") && stored("High")->isNone());
    reopened({{ThresholdPage::IDC_YELLOW_HIGH, ""}, {ThresholdPage::IDC_YELLOW_MEDIUM, "4"}});
}

TEST_F(ThresholdPagesTest, AReloadOfChangedThresholdsAsksFirst)
{
    CPgObjTypeExceptionThreshholds page;
    Sheet sheet = Open(page, "CICS");

    // Cancel: the edits stay, and OK still writes them.
    Type(page, ThresholdPage::IDC_RED_LOW, "21");
    prompts.answers = {IDCANCEL};
    EXPECT_FALSE(page.RunLoad());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
    EXPECT_EQ(prompts.boxes[0].type, UINT(MB_YESNOCANCEL | MB_ICONWARNING));
    EXPECT_EQ(Text(page, ThresholdPage::IDC_RED_LOW), "21");
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    auto low = [] {
        return s_console.store->objAttr(StoreObjId{3100, 8}, s_console.store->stringToId("Low").value_or(0))->i;
    };
    EXPECT_EQ(low(), 21);

    // No: the edits go and the model's value comes back.
    Type(page, ThresholdPage::IDC_RED_LOW, "22");
    prompts.answers = {IDNO};
    EXPECT_TRUE(page.RunLoad());
    uitest::ProcessEvents();
    EXPECT_EQ(Text(page, ThresholdPage::IDC_RED_LOW), "21");
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(low(), 21);

    // Yes: saved first, then reloaded.
    Type(page, ThresholdPage::IDC_RED_LOW, "23");
    prompts.answers = {IDYES};
    EXPECT_TRUE(page.RunLoad());
    EXPECT_EQ(low(), 23);
    EXPECT_FALSE(page.IsModified());

    // Yes, and the save is refused (the operator may not change settings): no reload, the edits stay.
    Type(page, ThresholdPage::IDC_RED_LOW, "24");
    SignIn("operator", "operator-pw");
    prompts.boxes.clear();
    prompts.answers = {IDYES, IDOK};
    EXPECT_FALSE(page.RunLoad());
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "You are not allowed to change propagation settings.");
    EXPECT_EQ(Text(page, ThresholdPage::IDC_RED_LOW), "24");
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(low(), 23);
    SignIn("admin", "admin-pw");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(low(), 24);
}

TEST_F(ThresholdPagesTest, ANotificationOfTheFieldKeepsWhatTheOperatorTyped)
{
    CPgObjTypeExceptionThreshholds page;
    Sheet sheet = Open(page, "CICS");
    Type(page, ThresholdPage::IDC_YELLOW_LOW, "31");
    // The server announces a change of the field (here: another console's
    // write of the same value), which resets the cell and posts its value.
    (*page.GetTable())[1][PropgSettingsRow::CELL_LOW].Reset();
    uitest::ProcessEvents();
    EXPECT_EQ(Text(page, ThresholdPage::IDC_YELLOW_LOW), "31");
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.IsPageModified());
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(s_console.store->objAttr(StoreObjId{3101, 8}, s_console.store->stringToId("Low").value_or(0))->i, 31);
}

TEST_F(ThresholdPagesTest, ThresholdsWithoutAnOwnerAreRefusedNotDropped)
{
    CPgObjTypeExceptionThreshholds page;
    Sheet sheet = Open(page, static_cast<ObjType*>(nullptr));
    Type(page, ThresholdPage::IDC_RED_HIGH, "4");
    EXPECT_TRUE(page.IsModified());
    prompts.answers = {IDOK};
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The thresholds belong to no object type or object; they cannot be saved.");
    EXPECT_TRUE(page.IsModified());
}

TEST_F(ThresholdPagesTest, AnOperatorSeesTheThresholdsAndCannotChangeThem)
{
    SignIn("operator", "operator-pw");
    CPgObjTypeExceptionThreshholds page;
    Sheet sheet = Open(page, "CICS");
    EXPECT_EQ(Text(page, ThresholdPage::IDC_RED_HIGH), "5");
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(ThresholdPage::IDC_RED_HIGH)->isReadOnly());
    EXPECT_FALSE(page.GetDlgItem(ThresholdPage::IDC_RED_HIGH_SPIN)->isEnabled());
    SignIn("admin", "admin-pw");
}

}  // namespace
