// The alert lists (messages, exceptions, child events) over the sample
// enterprise's state vocabulary: what the alert-state and priority columns
// show and paint, which rows a count box highlights and redraws, and the
// class texts of the child-event list.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "CChildEventListCtrl.h"
#include "CExceptionListCtrl.h"
#include "CQELAttributePage.h"
#include "QELIterator.h"
#include "../InProcessConsole.h"

namespace {

class RowsIterator : public QELIterator {
public:
    explicit RowsIterator(std::vector<QELAttributeContainer*> rows) : m_rows(std::move(rows)) {}
    QELObject* operator()() override { return m_next < m_rows.size() ? m_rows[m_next++] : nullptr; }
    QELObject* key() const override { return nullptr; }
    void reset() override { m_next = 0; }

private:
    std::vector<QELAttributeContainer*> m_rows;
    size_t m_next = 0;
};

// An exception list that records the rows it redraws.
class RecordingList : public CExceptionListCtrl {
public:
    std::set<int> redrawn;

protected:
    void RedrawRow(int item) override
    {
        redrawn.insert(item);
        CExceptionListCtrl::RedrawRow(item);
    }
};

class AlertListsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    // A row with an alert state and a priority (either left out when negative).
    static std::unique_ptr<QELAttributeContainer> Row(long state, long priority, const char* name = "")
    {
        auto row = std::make_unique<QELAttributeContainer>();
        if (state >= 0)
            row->insertAttribute(new QELVField(CQELAttributePage::AttrId("AlertState"), QELVariant(uint32_t(state))));
        if (priority >= 0)
            row->insertAttribute(new QELVField(CQELAttributePage::AttrId("Priority"), QELVariant(uint32_t(priority))));
        row->insertAttribute(new QELVField(CQELAttributePage::AttrId("Desc"), QELVariant(name)));
        return row;
    }
    static void Columns(CQELListCtrl& list)
    {
        ASSERT_TRUE(list.Create(LVS_REPORT | LVS_OWNERDRAWFIXED, nullptr, 1917));
        list.Init(0, {{"AlertState", 70, CQELAttributePage::AttrId("AlertState"), 0},
                      {"Priority", 50, CQELAttributePage::AttrId("Priority"), 0},
                      {"Description", 175, CQELAttributePage::AttrId("Desc"), 0}});
    }

    static inline viewtest::InProcessConsole s_console;
};

TEST_F(AlertListsTest, TheAlertStateAndPriorityColumnsShowTheirTextsAndColours)
{
    struct Case {
        long state, priority;
        const char* stateText;
        COLORREF swatch;
        const char* priorityText;
    };
    const Case cases[] = {
        {0, 3, "Info", RGB(0, 0, 255), "Medium"},
        {0, 0, "Unknown", RGB(0, 0, 0), "Unknown"},
        {1, 4, "Green", RGB(0, 255, 0), "Low"},
        {2, 2, "Yellow", RGB(255, 255, 0), "High"},
        {3, 1, "Red", RGB(255, 0, 0), "Critical"},
        // no state object of that number, no priority object either
        {2, 9, "Yellow", RGB(255, 255, 0), "Unknown"},
        {7, 5, "Unknown", RGB(0, 0, 0), "Ignore"},
    };
    CExcpMsgListCtrl list;
    Columns(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "," << c.priority);
        EXPECT_EQ(CExcpMsgListCtrl::AlertStateText(uint32_t(c.state), uint32_t(c.priority)), c.stateText);
        EXPECT_EQ(CExcpMsgListCtrl::PriorityText(uint32_t(c.priority)), c.priorityText);
        // The swatch as painted, left in the cell.
        auto row = Row(c.state, c.priority);
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter dc(&image);
            dc.setBackground(Qt::white);
            QRect cell(0, 0, 120, 20);
            list.DrawListViewSubItem(dc, 0, 0, cell, row.get());
            EXPECT_GT(cell.left(), 2);  // the text goes right of the swatch
        }
        const QColor pixel = image.pixelColor(4, 10);
        EXPECT_EQ(RGB(pixel.red(), pixel.green(), pixel.blue()), c.swatch);
    }
    // The missing state object of a yellow row reads "Unknown" on yellow.
    EXPECT_EQ(CExcpMsgListCtrl::VocabularyText("GENC/STCR-1/ALRS-%lu/T/Desc", 12, "Desc"), "Unknown");
    EXPECT_EQ(CExcpMsgListCtrl::AlertStateColor(2, 0), RGB(255, 255, 0));

    // A row that names its state by a link, and one without the attributes.
    QELAttributeContainer linked;
    linked.insertAttribute(
        new QELVField(CQELAttributePage::AttrId("AlertState"), QELVariant("GENC/STCR-1/ALRS-3/T/Desc")));
    EXPECT_EQ(CExcpMsgListCtrl::NumberOf(linked, CQELAttributePage::AttrId("AlertState")), 3u);
    EXPECT_EQ(CExcpMsgListCtrl::NumberOf(linked, CQELAttributePage::AttrId("Priority")), 0u);
}

TEST_F(AlertListsTest, AScreenOfNoSizeDoesNotDivide)
{
    EXPECT_DOUBLE_EQ(CExcpMsgListCtrl::ScreenRatio(1600, 1200), 4.0 / 3.0);
    for (auto [w, h] : {std::pair{0, 0}, {1600, 0}, {0, 1200}, {-5, 10}})
        EXPECT_DOUBLE_EQ(CExcpMsgListCtrl::ScreenRatio(w, h), 1.0) << w << "x" << h;
}

TEST_F(AlertListsTest, ACountBoxHighlightsItsRowsAndRedrawsExactlyTheChangedOnes)
{
    RecordingList list;
    Columns(list);
    std::vector<std::unique_ptr<QELAttributeContainer>> rows;
    for (auto [s, p] : {std::pair{3L, 2L}, {2L, 2L}, {3L, 2L}, {0L, 0L}, {1L, 4L}}) rows.push_back(Row(s, p));
    std::vector<QELAttributeContainer*> raw;
    for (auto& r : rows) raw.push_back(r.get());
    RowsIterator it(raw);
    ASSERT_EQ(list.Load(it, nullptr, 0), 1);
    ASSERT_EQ(list.GetItemCount(), 5);
    list.SetItemState(2, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);

    auto post = [&](unsigned state, unsigned priority) {
        list.redrawn.clear();
        list.SendMessage(WM_QEL_DISPLAY_ALERTSTATE_PRIORITY, 0, MAKELPARAM(state, priority));
        return list.redrawn;
    };
    EXPECT_EQ(post(3, 2), (std::set<int>{0, 2}));
    EXPECT_TRUE(list.IsHighlighted(raw[0]));
    EXPECT_FALSE(list.IsHighlighted(raw[1]));
    // The selected row gave up its selection to show the highlight.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_TRUE(post(3, 2).empty());
    EXPECT_EQ(post(2, 2), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(list.IsHighlighted(raw[1]));
    EXPECT_FALSE(list.IsHighlighted(raw[0]));
    // (0, 0) means none: a row of (0, 0) is never highlighted, nor redrawn for it.
    EXPECT_EQ(post(0, 0), (std::set<int>{1}));
    for (QELAttributeContainer* r : raw) EXPECT_FALSE(list.IsHighlighted(r));
    // The highlight stays across a reload.
    post(1, 4);
    RowsIterator again(raw);
    list.Load(again, nullptr, 0);
    EXPECT_TRUE(list.IsHighlighted(raw[4]));
}

TEST_F(AlertListsTest, ChildEventTypesShowTheirClassNamesExceptInRawMode)
{
    EXPECT_EQ(CChildEventListCtrl::ClassText("CICS"), "CICS Region");
    EXPECT_EQ(CChildEventListCtrl::ClassText("ZZZZ"), "ZZZZ");
    EXPECT_EQ(CChildEventListCtrl::ClassText(""), "");
    EXPECT_TRUE(CChildEventListCtrl(TRUE).IsRawMode());
    EXPECT_FALSE(CChildEventListCtrl(FALSE).IsRawMode());
}

}  // namespace
