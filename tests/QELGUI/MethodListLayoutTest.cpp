// Saved layouts of the method-result list: the two workspace streams byte
// for byte, reading them back, the hidden-column mode, the registry form,
// and streams that are damaged or lie about their lengths.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "CQELMethodListCtrl.h"
#include "KeyState.h"
#include "ListLayoutSupport.h"
#include "QELRegKey.h"
#include "TestRegistryDir.h"
#include "subStream.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

// A static object, so it is in place before the first test runs and lasts until after the final
// one.
const TestRegistryDir s_registry;

// Gives the same answer for each key, so held means Ctrl and Shift together. Like any override
// that holds an object's address, it must be removed when the object goes.
struct LayoutKeys {
    bool held = false;
    LayoutKeys()
    {
        KeyState::SetOverride([this](KeyState::Key) { return held; });
    }
    ~LayoutKeys() { KeyState::SetOverride(nullptr); }
};

class LayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
    }
    // Widths by column index, whatever order the columns are shown in.
    static std::vector<int> widths(const CQELMethodListCtrl& l)
    {
        std::vector<int> w;
        for (int i = 0; i < l.GetHeaderItemCount(); ++i)
            w.push_back(l.GetColumnWidth(i));
        return w;
    }
};

TEST_F(LayoutTest, TheFourColumnExampleByteForByte)
{
    WorkspaceFile st;
    CQELMethodListCtrl list;
    FourColumnExample(list);
    EXPECT_EQ(list.StoreWorkspace(st.view), 1);

    // Comparing whole streams pins down field order, lengths and terminators, which a test that
    // only reads its own output back would not notice changing.
    EXPECT_EQ(st.read(CQELMethodListCtrl::kColumnsStreamName), ExampleColumnsBytes());
    EXPECT_EQ(st.read(CQELMethodListCtrl::kFontStreamName), ExampleFontBytes());
}

TEST_F(LayoutTest, AFreshListReadsTheLayoutBack)
{
    WorkspaceFile st;
    {
        CQELMethodListCtrl list;
        FourColumnExample(list);
        list.StoreWorkspace(st.view);
    }
    CQELMethodListCtrl fresh;
    FourColumns(fresh);
    // The other widths already equal the stored ones. This one is spoiled on purpose, so that 100
    // afterwards proves the widths were applied.
    fresh.SetColumnWidth(0, 5);
    EXPECT_EQ(fresh.RestoreWorkspace(st.view), 1);
    EXPECT_EQ(fresh.GetColumnOrder(), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(widths(fresh), (std::vector<int>{100, 80, 60, 40}));
    ASSERT_EQ(fresh.GetNumSortKeys(), 1u);
    EXPECT_EQ(fresh.GetSortKeyColumn(0), 2);
    EXPECT_EQ(fresh.GetSortKeyDirection(0), QELMethodResultRowSet::Descending);
    EXPECT_EQ(fresh.GetSortedIndex(0), 1) << "the rebuilt key sorts the rows";
    EXPECT_EQ(fresh.GetLogFont(), SampleFont());
    EXPECT_EQ(fresh.GetTextColor(), 0x00112233u);
    EXPECT_EQ(fresh.GetBkColor(), 0x00445566u);
}

TEST_F(LayoutTest, AListShowingHiddenColumnsTakesOnlyTheFontAndColours)
{
    WorkspaceFile st;
    {
        CQELMethodListCtrl list;
        FourColumnExample(list);
        list.StoreWorkspace(st.view);
    }
    LayoutKeys k;
    // Held only while the list is constructed, which is when it decides to show hidden columns.
    // Such a list has another set of columns, so the stored positions and keys are passed over.
    k.held = true;
    CQELMethodListCtrl shows;
    k.held = false;
    FourColumns(shows);
    shows.RestoreWorkspace(st.view);
    EXPECT_EQ(shows.GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(shows.GetNumSortKeys(), 0u);
    EXPECT_EQ(shows.GetLogFont(), SampleFont());
    EXPECT_EQ(shows.GetBkColor(), 0x00445566u);
}

TEST_F(LayoutTest, HiddenColumnsAreLeftOutOfTheStoredColumns)
{
    WorkspaceFile st;
    LayoutKeys k;
    k.held = true;
    CQELMethodListCtrl list;
    k.held = false;
    // The keys are up again here, but the list still shows the hidden "id" column as column 0.
    list.Create(0, nullptr, 1);
    list.InitEx(0, {{"id", 20, 1000, 1, QELV_NONE, 0, nullptr, nullptr},
                    {"a", 30, 1001, 0, QELV_NONE, 0, nullptr, nullptr},
                    {"b", 40, 1002, 0, QELV_NONE, 0, nullptr, nullptr},
                    {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    list.StoreWorkspace(st.view);
    // The widths as shown (the given ones are minimums in the classic font).
    const std::string shown = "," + std::to_string(list.GetColumnWidth(1)) + "," + std::to_string(list.GetColumnWidth(2));
    EXPECT_GE(list.GetColumnWidth(1), 30);
    // The count is 2 and the positions stay 1 and 2, not renumbered from 0. The skipped column 0
    // leaves nothing before the first comma in both texts.
    EXPECT_EQ(st.read(CQELMethodListCtrl::kColumnsStreamName), columnsBytes(2, ",1,2", shown.c_str(), 0, "", "", ""));
}

TEST_F(LayoutTest, AStorageWithoutTheStreamsChangesNothing)
{
    WorkspaceFile st;
    CQELMethodListCtrl list;
    FourColumns(list);
    const QFont before = list.GetListFont();
    // A missing stream is no failure: the call returns 1 and each part keeps its present state. A
    // null storage is treated the same way.
    EXPECT_EQ(list.RestoreWorkspace(st.view), 1);
    EXPECT_EQ(widths(list), (std::vector<int>{100, 80, 60, 40}));
    EXPECT_EQ(list.GetListFont(), before);
    EXPECT_EQ(list.RestoreWorkspace(static_cast<IStorage*>(nullptr)), 1);
}

TEST_F(LayoutTest, AFaceNameIsCutTo31Characters)
{
    WorkspaceFile st;
    Bytes font;
    // The font stream begins with thirteen 32-bit words, the height first. Then come the face name
    // and the text and background colours, here 1 and 2.
    for (int i = 0; i < 13; ++i)
        le32(font, i == 0 ? uint32_t(-11) : 0u);
    text(font, std::string(40, 'F'));
    le32(font, 1);
    le32(font, 2);
    st.write(CQELMethodListCtrl::kFontStreamName, font);
    CQELMethodListCtrl list;
    FourColumns(list);
    list.RestoreWorkspace(st.view);
    EXPECT_EQ(list.GetLogFont().lfFaceName, std::string(31, 'F'));
    // The colours follow the name, so reading 2 here proves that all 40 stored characters were
    // passed over although only 31 were kept.
    EXPECT_EQ(list.GetBkColor(), 2u);
}

// ---- damaged streams -----------------------------------------------------

struct Damaged {
    // Names the test, so it must be unique and made of letters and digits. Only the stream given
    // below is written; the other one is absent in each case.
    const char* name;
    const char* stream;
    Bytes bytes;
};

// Meant for shortening; a larger n would add zero bytes instead.
Bytes cut(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

// Overwrites four bytes with v, lowest byte first, so 9 becomes 09 00 00 00. The place must lie at
// least four bytes before the end.
Bytes withWord(Bytes b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    return b;
}

// Order, widths and key all differ from those of the list under test, so applying even a part of a
// damaged stream would show.
const Bytes kGoodColumns = columnsBytes(4, "3,2,1,0", "1,2,3,4", 1, "0", "0", "1");
// The column count fills bytes 0 to 3. Each text is a 4-byte length and its characters with a
// final zero: "3,2,1,0" takes 8 bytes. That puts the widths' length at 16 and the key count at 28.
const size_t kPositionsLength = 4;
const size_t kWidthsLength = kPositionsLength + 4 + 8;
const size_t kKeyCount = kWidthsLength + 4 + 8;

// Writes the given length but always the same five bytes of name, "Mono" and its zero. Only 5 is
// therefore true, and any other value makes the stream lie about itself.
Bytes fontBytes(uint32_t faceLength)
{
    Bytes b;
    for (int i = 0; i < 13; ++i)
        le32(b, i == 0 ? uint32_t(-30) : 0u);
    le32(b, faceLength);
    for (char c : std::string("Mono"))
        b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    le32(b, 0x00ABCDEF);
    le32(b, 0x00FEDCBA);
    return b;
}

class DamagedStreams : public LayoutTest, public testing::WithParamInterface<Damaged> {};

TEST_P(DamagedStreams, AreRefusedWithoutChangingTheLayout)
{
    const Damaged& c = GetParam();
    WorkspaceFile st;
    st.write(c.stream, c.bytes);
    CQELMethodListCtrl list;
    FourColumns(list);
    LayoutKeys k;
    // Gives the list a key of its own on column 1, so the test can tell a kept key from one that
    // was dropped or replaced by the stream's key on column 0.
    list.SortByColumn(1);
    const QFont font = list.GetListFont();
    const COLORREF bk = list.GetBkColor();
    // The call reports success even for a damaged stream; that nothing was applied shows only in
    // the state compared below.
    EXPECT_EQ(list.RestoreWorkspace(st.view), 1);
    EXPECT_EQ(widths(list), (std::vector<int>{100, 80, 60, 40}));
    EXPECT_EQ(list.GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(list.GetNumSortKeys(), 1u);
    EXPECT_EQ(list.GetSortKeyColumn(0), 1);
    EXPECT_EQ(list.GetListFont(), font);
    EXPECT_EQ(list.GetBkColor(), bk);
}

// The cuts end inside different fields. positionsOneByteTooLong announces 9 bytes where 8 remain,
// and widthsCutShort leaves 2 of 8. The directions take 6 bytes, a length and "1" with its zero,
// so cutting 6 removes them. fontWithoutColours stops after the text colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStreams,
    testing::Values(
        Damaged{"emptyColumns", CQELMethodListCtrl::kColumnsStreamName, {}},
        Damaged{"countOnly", CQELMethodListCtrl::kColumnsStreamName, cut(kGoodColumns, 4)},
        Damaged{"hugeCount", CQELMethodListCtrl::kColumnsStreamName, withWord(kGoodColumns, 0, 0xFFFFFFFFu)},
        Damaged{"positionsLongerThanTheStream", CQELMethodListCtrl::kColumnsStreamName,
                withWord(kGoodColumns, kPositionsLength, 0x7FFFFFF0u)},
        Damaged{"positionsOneByteTooLong", CQELMethodListCtrl::kColumnsStreamName,
                withWord(cut(kGoodColumns, kPositionsLength + 4 + 8), kPositionsLength, 9)},
        Damaged{"widthsCutShort", CQELMethodListCtrl::kColumnsStreamName, cut(kGoodColumns, kWidthsLength + 6)},
        Damaged{"hugeKeyCount", CQELMethodListCtrl::kColumnsStreamName, withWord(kGoodColumns, kKeyCount, 1000)},
        Damaged{"endsBeforeTheDirections", CQELMethodListCtrl::kColumnsStreamName,
                cut(kGoodColumns, kGoodColumns.size() - 6)},
        Damaged{"fontCutInTheWords", CQELMethodListCtrl::kFontStreamName, cut(fontBytes(5), 30)},
        Damaged{"faceLengthHuge", CQELMethodListCtrl::kFontStreamName, fontBytes(0xFFFFFFFFu)},
        Damaged{"faceLengthPastTheEnd", CQELMethodListCtrl::kFontStreamName, fontBytes(60)},
        Damaged{"fontWithoutColours", CQELMethodListCtrl::kFontStreamName, cut(fontBytes(5), 13 * 4 + 4 + 5 + 4)}),
    [](const testing::TestParamInfo<Damaged>& i) { return std::string(i.param.name); });

TEST_F(LayoutTest, APositionListThatIsNoOrderOfTheColumnsIsNotApplied)
{
    WorkspaceFile st;
    // Columns 0 and 1 appear twice and 2 and 3 not at all. The three widths go to the first three
    // columns, and the fourth keeps its 40.
    st.write(CQELMethodListCtrl::kColumnsStreamName, columnsBytes(4, "0,0,1,1", "11,12,13", 0, "", "", ""));
    CQELMethodListCtrl list;
    FourColumns(list);
    list.RestoreWorkspace(st.view);
    EXPECT_EQ(list.GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(widths(list), (std::vector<int>{11, 12, 13, 40})) << "the widths there are still applied";
}

// ---- registry ------------------------------------------------------------

TEST_F(LayoutTest, TheRegistryFormAppliesWhatIsThere)
{
    QELRegKey view(HKEY_CURRENT_USER, "Software\\ListTest\\View", 1);
    ASSERT_TRUE(view.isValid());
    QELRegKey font(view, "Font", 1);
    // Stored as a whole number but read back with its sign, which a font height needs.
    font.SetValue("Height", -20L);
    font.SetValue("Weight", 700L);
    font.SetValue("Italic", 0x101L); // the low byte counts
    font.SetValue("FaceName", "Courier");
    // No text colour is written, so the test can see that each colour is applied separately.
    font.SetValue("BkColor", 0x00010203L);
    QELRegKey columns(view, "Columns", 1);
    columns.SetValue("NumColumns", 4L);
    // A space, a tab and a comma all separate numbers here.
    columns.SetValue("Positions", "1 0\t2,3");
    // One width more than there are columns; the fifth must be ignored.
    columns.SetValue("Widths", "9,8,7,6,5");
    columns.SetValue("NumSortColumns", 1L);
    columns.SetValue("SortColumns", "3");
    columns.SetValue("SortResultSetColumns", "3");
    columns.SetValue("SortDirections", "-1");

    CQELMethodListCtrl list;
    FourColumns(list);
    // Remembered before the restore, as the value an absent entry has to leave alone.
    const COLORREF text = list.GetTextColor();
    EXPECT_EQ(list.RestoreWorkspace(view, 0), 1);
    const LogFont lf = list.GetLogFont();
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfFaceName, "Courier");
    EXPECT_EQ(list.GetBkColor(), 0x00010203u);
    EXPECT_EQ(list.GetTextColor(), text) << "an absent colour stays";
    EXPECT_EQ(list.GetColumnOrder(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(widths(list), (std::vector<int>{9, 8, 7, 6}));
    ASSERT_EQ(list.GetNumSortKeys(), 1u);
    EXPECT_EQ(list.GetSortKeyColumn(0), 3);

    // Two keys announced but no directions: nothing is rebuilt, the key stays.
    columns.SetValue("NumSortColumns", 2L);
    // SortColumns still names one column while the count says 2, so the lists no longer agree. The
    // key on column 3 from the first restore has to survive.
    columns.DeleteValue("SortDirections");
    list.RestoreWorkspace(view, 0);
    ASSERT_EQ(list.GetNumSortKeys(), 1u);
    EXPECT_EQ(list.GetSortKeyColumn(0), 3);

    QELRegKey nothing(HKEY_CURRENT_USER, "Software\\ListTest\\Empty", 1);
    // A key with neither a Font nor a Columns part counts as success, like a storage without
    // streams.
    EXPECT_EQ(list.RestoreWorkspace(nothing, 0), 1);
    EXPECT_EQ(list.GetNumSortKeys(), 1u);
}

} // namespace
