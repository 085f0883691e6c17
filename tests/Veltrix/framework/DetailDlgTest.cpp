// The detail dialog: buttons set from the owner's list, stepping through the
// list by registered messages, re-targeting to another owner, and what the
// owner is told at OK, Cancel and the dialog's end.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "CQELDetailDlg.h"
#include "CQELListCtrl.h"
#include "QELAttributeContainer.h"
#include "DialogTemplate.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"

namespace {

enum : UINT { IDD_DETAIL = 9650 };
enum : UINT { kNotifyId = 77 };

void BuildDetail(DialogTemplate& t)
{
    t.Caption("Detail");
    t.BeginRow();
    t.Button(CQELDetailDlg::IDC_PREVIOUS, "&Previous");
    t.Button(CQELDetailDlg::IDC_NEXT, "&Next");
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
}
const DialogTemplate::Registrar s_detail(IDD_DETAIL, &BuildDetail);

// A list of rows with a current row that answers the list messages as the
// console's report list does, and posts the new row (its number + 1) to the
// window it was told of.
class FakeList : public CWnd {
public:
    FakeList(int rows, int current) : rows(rows), current(current)
    {
        Attach(new QWidget, true);
        AddMessageHandler(QELM_LC_SETNOTIFYWND, [this](WPARAM w, LPARAM) {
            notify = static_cast<HWND>(w);
            return LRESULT(1);
        });
        AddMessageHandler(QELM_LC_GETROWSTATUS, [this](WPARAM w, LPARAM) {
            *reinterpret_cast<int32_t*>(w) = Status();
            return LRESULT(1);
        });
        AddMessageHandler(QELM_LC_NEXTROW, [this](WPARAM w, LPARAM) { return Step(1, w); });
        AddMessageHandler(QELM_LC_PREVROW, [this](WPARAM w, LPARAM) { return Step(-1, w); });
    }
    int32_t Status() const
    {
        if (rows <= 1) return 0;
        return current == 0 ? 1 : current == rows - 1 ? 2 : 4;
    }
    LRESULT Step(int delta, WPARAM w)
    {
        auto* status = reinterpret_cast<int32_t*>(w);
        const int next = current + delta;
        if (rows <= 1 || next < 0 || next >= rows) {
            *status = Status();
            return 0;
        }
        current = next;
        *status = Status();
        if (notify) ::PostMessage(notify, QELM_DISPLAYNEWDATA, 0, current + 1);
        return 1;
    }
    int rows;
    int current;
    HWND notify = 0;
};

// The owner: hands out its list (when it has one) and records what it is told.
class Owner : public CWnd {
public:
    explicit Owner(CWnd* list) : list(list)
    {
        Attach(new QWidget, true);
        AddMessageHandler(QELM_GETOWNER_LISTCTRL,
                          [this](WPARAM, LPARAM) { return LRESULT(this->list ? this->list->GetSafeHwnd() : 0); });
        for (auto [message, name] : {std::pair{QELM_DETAIL_ONOK, "ok"}, {QELM_DETAIL_ONCANCEL, "cancel"},
                                     {QELM_DETAIL_CLOSED, "closed"}}) {
            const std::string text = name;
            AddMessageHandler(message, [this, text](WPARAM w, LPARAM) {
                told.push_back(text + ":" + std::to_string(w));
                return LRESULT(0);
            });
        }
    }
    // The open dialog tells its owner of its end while the owner's window
    // goes: that must happen while what it records is still here.
    ~Owner() override { DestroyWindow(); }
    CWnd* list;
    std::vector<std::string> told;
};

// A detail dialog that records the rows it is handed and its own end.
class RowDetail : public CQELDetailDlg {
public:
    RowDetail(Owner& owner, bool* deleted) : CQELDetailDlg(IDD_DETAIL, kNotifyId, &owner), deleted(deleted) {}
    ~RowDetail() override { *deleted = true; }
    LRESULT OnDisplayNewData(WPARAM w, LPARAM l) override
    {
        rows.push_back(l);
        return CQELDetailDlg::OnDisplayNewData(w, l);
    }
    std::vector<LPARAM> rows;
    bool* deleted;
};

class DetailDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void TearDown() override
    {
        if (!deleted) dlg->DestroyWindow();
    }
    RowDetail* Open(Owner& owner)
    {
        dlg = new RowDetail(owner, &deleted);
        EXPECT_TRUE(dlg->Create());
        return dlg;
    }
    bool Enabled(int id) const { return dlg->GetDlgItem(id)->isEnabled(); }
    std::pair<bool, bool> Buttons() const { return {Enabled(CQELDetailDlg::IDC_PREVIOUS), Enabled(CQELDetailDlg::IDC_NEXT)}; }

    RowDetail* dlg = nullptr;
    bool deleted = false;
};

TEST_F(DetailDlgTest, TheButtonsFollowTheRowStatusOfTheOwnersList)
{
    struct Case {
        int rows, current;
        bool previous, next;
    };
    for (const Case& c : {Case{1, 0, false, false}, Case{3, 0, false, true}, Case{3, 1, true, true},
                          Case{3, 2, true, false}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows at " + std::to_string(c.current));
        FakeList list(c.rows, c.current);
        Owner owner(&list);
        Open(owner);
        EXPECT_EQ(list.notify, dlg->GetSafeHwnd());
        EXPECT_EQ(Buttons(), std::pair(c.previous, c.next));
        dlg->DestroyWindow();
        EXPECT_TRUE(deleted);
        deleted = false;
    }
    deleted = true;
}

TEST_F(DetailDlgTest, StepsSetTheButtonsAtOnceAndTheRowArrivesAfterwards)
{
    FakeList list(3, 0);
    Owner owner(&list);
    Open(owner);
    QTest::mouseClick(dlg->GetDlgItemAs<QPushButton>(CQELDetailDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(Buttons(), std::pair(true, true));
    EXPECT_EQ(dlg->OnNext(), 1);  // onto the last row
    EXPECT_EQ(Buttons(), std::pair(true, false));
    EXPECT_TRUE(dlg->rows.empty());
    uitest::ProcessEvents();
    EXPECT_EQ(dlg->rows, (std::vector<LPARAM>{2, 3}));
    // A step the list refuses leaves the row and the buttons.
    EXPECT_EQ(dlg->OnNext(), 0);
    EXPECT_EQ(list.current, 2);
    EXPECT_EQ(Buttons(), std::pair(true, false));
    EXPECT_EQ(dlg->OnPrevious(), 1);
    EXPECT_EQ(Buttons(), std::pair(true, true));
}

TEST_F(DetailDlgTest, WithoutAListTheButtonsStayAsTheTemplateHasThem)
{
    Owner owner(nullptr);
    Open(owner);
    EXPECT_EQ(Buttons(), std::pair(true, true));
    EXPECT_EQ(dlg->OnNext(), 0);
    EXPECT_EQ(dlg->OnPrevious(), 0);
}

TEST_F(DetailDlgTest, ANewOwnerTakesAllLaterMessagesAndTheOldOneIsLetGo)
{
    FakeList first(3, 0), second(3, 2);
    Owner a(&first), b(&second);
    Open(a);
    // No owner in wParam: the same owner.
    ::PostMessage(dlg->GetSafeHwnd(), QELM_DISPLAYNEWDATA, 0, 9);
    uitest::ProcessEvents();
    EXPECT_EQ(dlg->GetOwnerWnd(), a.GetSafeHwnd());
    EXPECT_TRUE(a.told.empty());

    ::PostMessage(dlg->GetSafeHwnd(), QELM_DISPLAYNEWDATA, static_cast<WPARAM>(b.GetSafeHwnd()), 3);
    uitest::ProcessEvents();
    EXPECT_EQ(dlg->GetOwnerWnd(), b.GetSafeHwnd());
    EXPECT_EQ(a.told, (std::vector<std::string>{"closed:0"}));
    EXPECT_EQ(second.notify, dlg->GetSafeHwnd());
    EXPECT_EQ(Buttons(), std::pair(true, false));  // the new list's last row
    EXPECT_EQ(dlg->OnPrevious(), 1);
    EXPECT_EQ(second.current, 1);
    EXPECT_EQ(first.current, 0);

    QTest::mouseClick(dlg->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(a.told.size(), 1u);
    EXPECT_EQ(b.told, (std::vector<std::string>{"ok:77", "closed:0"}));
}

TEST_F(DetailDlgTest, ClosingFromTheCaptionCountsAsCancel)
{
    FakeList list(2, 0);
    Owner owner(&list);
    Open(owner);
    dlg->OnClose();
    uitest::ProcessEvents();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(owner.told, (std::vector<std::string>{"cancel:77", "closed:0"}));
}

TEST_F(DetailDlgTest, APostedRowIsNeverReadOnceItsOwnerOrItsListIsGone)
{
    QELAttributeContainer posted;  // stands for a row freed since it was posted
    const auto row = reinterpret_cast<LPARAM>(&posted);
    Owner owner(nullptr);  // its list went
    Open(owner);
    ::PostMessage(dlg->GetSafeHwnd(), QELM_DISPLAYNEWDATA, 0, row);
    uitest::ProcessEvents();
    HWND gone = 0;
    {
        Owner other(nullptr);
        gone = other.GetSafeHwnd();
    }
    ::PostMessage(dlg->GetSafeHwnd(), QELM_DISPLAYNEWDATA, static_cast<WPARAM>(gone), row);
    uitest::ProcessEvents();
    EXPECT_EQ(dlg->rows, (std::vector<LPARAM>{0, 0}));
}

TEST_F(DetailDlgTest, TheRowShownIsTheListsCurrentOneWhenItArrivesNotTheOnePosted)
{
    CQELListCtrl list;
    ASSERT_TRUE(list.Create(0, nullptr, 100));
    list.Init(0, {{"Name", 80, CQELListCtrl::kNoAttr, 0}});
    std::vector<std::unique_ptr<QELAttributeContainer>> before, after;
    auto fill = [&](std::vector<std::unique_ptr<QELAttributeContainer>>& rows, int current) {
        list.DeleteAllItems();
        for (int i = 0; i < 3; ++i) {
            rows.push_back(std::make_unique<QELAttributeContainer>());
            list.AddCell(i, 0, "row", rows.back().get(), -1, 0);
        }
        list.SetItemState(current, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    };
    fill(before, 0);
    Owner owner(&list);
    Open(owner);
    ASSERT_EQ(dlg->OnNext(), 1);  // the list posts its second row
    // A refresh replaces the rows before the posted row arrives.
    fill(after, 2);
    uitest::ProcessEvents();
    ASSERT_EQ(dlg->rows.size(), 1u);
    EXPECT_NE(dlg->rows[0], reinterpret_cast<LPARAM>(before[1].get()));
    EXPECT_EQ(dlg->rows[0], reinterpret_cast<LPARAM>(after[2].get()));
}

}  // namespace
