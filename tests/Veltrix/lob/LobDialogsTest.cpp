// The LOB tree's filter, query, destination and note-list dialogs over a
// model in memory: the types offered, what all picked types have in common
// (a state listed twice in one type counts once), the destination search
// and the row an entry of the sorted list stands for, the refusals that are
// shown, and commands that say what was picked and change nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <QKeyEvent>
#include <QTreeView>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <map>

#include "CCmdUI.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "CDocTemplate.h"
#include "CFilterDlg.h"
#include "CMoveCopyToDlg.h"
#include "CNoteDlg.h"
#include "CQueryDlg.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "ObjType.h"
#include "QELAuthorization.h"
#include "QELClientApp.h"
#include "QELCountedSet.h"
#include "QELDBTableBuilder.h"
#include "QELLOBAppLock.h"
#include "QELXmitRecords.h"
#include "PromptService.h"
#include "ResourceIds.h"
#include "LobTestModel.h"
#include "../../fixtures/MetaTables.h"
#include "../ViewTestSupport.h"
#include "support/LayoutCheck.h"

namespace {

using lobtest::LobTestModel;

// A null list gives an empty result, so a control that was not found shows up as a difference
// between texts and not as a crash.
std::vector<QELString> Texts(const QListWidget* list)
{
    std::vector<QELString> texts;
    for (int i = 0; list && i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// Selects the entries whose text ends with one of the codes.
void Pick(QListWidget* list, std::initializer_list<const char*> codes)
{
    // Clearing first makes each call replace the selection before it, so one dialog can be taken
    // through several cases in a row. The entries are then selected one at a time in list order,
    // not in the order of the codes, and the tests look at the dialog after the last one.
    list->clearSelection();
    // The tab in front of the code makes the comparison cover the whole code: "LOB" picks an entry
    // ending in "\tLOB" but not one ending in "\tLOBC". A code that no entry has selects nothing
    // and raises no error.
    for (int i = 0; i < list->count(); ++i)
        for (const char* code : codes)
            if (list->item(i)->text().endsWith(QString("\t") + code)) list->item(i)->setSelected(true);
}

// A "FindObjects" result: the columns given, then rows of number, class and name.
tagMETHOD_PARAMS* Result(std::vector<std::tuple<int32_t, const char*, const char*>> rows, int32_t firstType = 56)
{
    // Only the declared type of the first column follows firstType; the rows hold the same int32
    // numbers in either case. That lets a test build a result whose content is right and whose
    // shape is not.
    QELDBTableBuilder b;
    b.column("id", firstType).column("cid", 39).column("name", 39);
    for (const auto& [no, cid, name] : rows) b.row({QELVariant(no), QELVariant(cid), QELVariant(name)});
    auto* result = new tagMETHOD_PARAMS{};
    // The count has to agree with the length of the array allocated next: one parameter, which
    // carries the whole table of rows.
    result->count = 1;
    result->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    result->params[0].id = 1;
    result->params[0].type = METHOD_PARAM_ROWS;
    result->params[0].table = b.take();
    return result;
}

// The expected texts stand in the order of the first list, each one once. A single empty list
// leaves nothing in common, and so does having no lists at all.
TEST(CommonTexts, EachListCountsATextOnce)
{
    struct Case {
        std::vector<std::vector<QELString>> lists;
        std::vector<QELString> common;
    };
    // The third case is the one that tells counting per list from counting all texts together.
    // "Up" occurs twice in the first list, which equals the number of lists, so a plain total of 2
    // would wrongly call it common; "Down" also totals 2, but once from each list, and is the
    // right answer.
    const Case cases[] = {
        {{{"Up", "Down", "Up"}}, {"Up", "Down"}},
        {{{"Up", "Down", "Unknown"}, {"Active", "Unknown"}}, {"Unknown"}},
        // listed twice by one type, never by the other
        {{{"Up", "Up", "Down"}, {"Down", "Inactive"}}, {"Down"}},
        {{{"Up"}, {}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextsInEvery(c.lists), c.common);

    // The insert returns how often the value is now held, so the second "a" gives 2. After
    // clearing, both the count of one value and the number of entries must be back at zero.
    QELCountedSet<QELString> set;
    EXPECT_EQ(set.insert("a"), 1u);
    EXPECT_EQ(set.insert("a"), 2u);
    EXPECT_EQ(set.count("a"), 2u);
    set.clearAndDestroy();
    EXPECT_EQ(set.count("a"), 0u);
    EXPECT_EQ(set.entries(), 0u);
}

// Holds a small tree for the dialogs to work on: the business container has three systems, SYSA,
// SYSB and AAA, and SYSA has the region CICSPA1. Two static hooks of the dialogs are pointed at
// this fixture, so what they answer is set by each test through states and Answer.
class LobDialogsTest : public viewtest::ConsoleFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because the application whose model is used on the next lines
        // comes from it.
        ConsoleFixture::SetUp();
        model = std::make_unique<LobTestModel>(*app->GetModel(), true);
        ASSERT_TRUE(model->ready());
        // Tests start with the right granted. Those that check a refusal withdraw it with
        // unAuthorize and grant it again with this same call.
        app->GetModel()->authorization()->authorize(2);
        app->GetModel()->fillBusinessTypes();
        // Held to the end of SetUp, so the whole tree is built under one lock.
        QELLOBAppLock lock;
        // Numbers are unique within a class only: the first object of each class here is number 1.
        // A search result therefore names its object by class and number together.
        lobc = model->Make("LOBC", 1, "Lines of Business");
        payroll = model->Make("LOB", 1, "Payroll", lobc);
        busc = model->Make("BUSC", 1, "Enterprise");
        sysa = model->Make("MVSS", 1, "SYSA", busc);
        sysb = model->Make("MVSS", 2, "SYSB", busc);
        aaa = model->Make("MVSS", 3, "AAA", busc);
        cics = model->Make("CICS", 1, "CICSPA1", sysa);
        // The lambda looks in the map at the time of each call, so a test can change states after
        // SetUp and the dialog sees the change. A type with no entry in the map gets an empty
        // list, because operator[] adds one.
        CFilterDlg::SetStateReader([this](ObjType& type) { return states[type.asString()]; });
    }
    void TearDown() override
    {
        // The state reader, and the search when Answer has set it, are static and capture this
        // fixture. They are taken back before the fixture goes, or a later test could call into an
        // object that no longer exists.
        CFilterDlg::SetStateReader(nullptr);
        CMoveCopyToDlg::SetSearch(nullptr);
        ConsoleFixture::TearDown();
    }
    CVeltrixView* Open(QELLOBObj* root) { return lobtest::OpenLOBView(*app, root); }
    // The search answers the rows given and notes what it was asked.
    void Answer(std::vector<std::tuple<int32_t, const char*, const char*>> rows, int32_t firstType = 56)
    {
        // The rows are captured by value since the search runs long after Answer has returned.
        // Each search builds a fresh result, and a later Answer replaces the earlier one even for
        // a dialog that is already open.
        CMoveCopyToDlg::SetSearch([this, rows, firstType](QELLOBObj&, const QELString& cid, const QELString& mask,
                                                          QELString&) {
            asked.emplace_back(cid, mask);
            return Result(rows, firstType);
        });
    }
    static QPushButton* Button(CDialog& d, int id) { return d.GetDlgItemAs<QPushButton>(id); }

    std::unique_ptr<LobTestModel> model;
    QELLOBObj *lobc = nullptr, *payroll = nullptr, *busc = nullptr, *sysa = nullptr, *sysb = nullptr, *aaa = nullptr,
              *cics = nullptr;
    // "Up" is listed twice for systems on purpose, and "Unknown" is the one state that systems and
    // regions share.
    std::map<QELString, std::vector<QELString>> states{{"MVSS", {"Up", "Down", "Unknown", "Up"}},
                                                       {"CICS", {"Active", "Inactive", "Unknown"}}};
    // One pair of class code and mask for each search, in the order they were made; it stays empty
    // as long as no search has run.
    std::vector<std::pair<QELString, QELString>> asked;
};

TEST_F(LobDialogsTest, FilterListsTheStatesThatEveryPickedTypeHas)
{
    CFilterDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_FILTER));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Filter");
    auto* types = dlg.GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES);
    auto* list = dlg.GetDlgItemAs<QListWidget>(IDC_FILTER_STATES);
    ASSERT_TRUE(types && list);
    const std::vector<QELString> offered = Texts(types);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "MVS System\tMVSS"), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "CICS Region\tCICS"), offered.end());
    // The two container classes must not be offered. The tab keeps the check to the code column,
    // so a type whose name held these letters would not fail it.
    for (const QELString& t : offered) EXPECT_TRUE(t.find("\tLOBC") == QELString::npos && t.find("\tBUSC") == QELString::npos) << t;

    struct Case {
        std::initializer_list<const char*> picked;
        std::vector<QELString> shown;
        bool enabled;
    };
    // "Up" stands twice in the systems' states: once it is theirs alone, it
    // is not common to systems and regions.
    const Case cases[] = {{{"MVSS"}, {"Up", "Down", "Unknown"}, true},
                          {{"MVSS", "CICS"}, {"Unknown"}, true},
                          {{"LOB", "CICS"}, {"<No States in Common>"}, false},
                          {{"CICS"}, {"Active", "Inactive", "Unknown"}, true}};
    // A type without states has nothing in common with any other, which leads to the placeholder
    // entry and a disabled list in the third case.
    states["LOB"] = {};
    // All cases run in the same dialog, so the order matters: the third disables the list and the
    // fourth has to enable it again and replace the placeholder with real states.
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.picked.begin());
        Pick(types, c.picked);
        EXPECT_EQ(Texts(list), c.shown);
        EXPECT_EQ(list->isEnabled(), c.enabled);
    }
    Pick(types, {"MVSS", "CICS"});
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "lob-filter-dialog")).isNull());
}

// The type lists draw each type's code at a tab stop of 200 dialog units:
// the code lies inside the list, left of its scroll bar, when it first shows.
TEST_F(LobDialogsTest, FilterAndQueryTypeListsShowEachCodeWhole)
{
    CFilterDlg filter;
    CQueryDlg query;
    ASSERT_TRUE(filter.Create(IDD_FILTER));
    ASSERT_TRUE(query.Create(IDD_QUERY));
    for (QListWidget* types : {filter.GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES), query.GetDlgItemAs<QListWidget>(IDC_QUERY_TYPES)}) {
        ASSERT_NE(types, nullptr);
        SCOPED_TRACE(types->window()->windowTitle().toStdString());
        // The viewport has its real width only after the window has been shown and the layout
        // events have run; measured before that, the check below would mean nothing.
        types->window()->show();
        uitest::ProcessEvents();
        ASSERT_GT(types->count(), 0);
        const QFontMetrics fm = types->fontMetrics();
        // A horizontal dialog unit is a quarter of the average character width, so 200 units are
        // 50 average characters. With an average width of 7 pixels the stop lies at 7 * 200 / 4 =
        // 350 pixels.
        const int stop = fm.averageCharWidth() * 200 / 4;
        for (int i = 0; i < types->count(); ++i) {
            const QString text = types->item(i)->text();
            // The text after the tab starts at the stop, so its right edge is the stop plus its
            // own width. A code 40 pixels wide with the stop at 350 ends at 390 and needs a
            // viewport at least that wide.
            const int ends = stop + fm.horizontalAdvance(text.mid(text.indexOf('\t') + 1));
            EXPECT_LE(ends, types->viewport()->width()) << text.toStdString();
        }
        const auto offences = uitest::CheckLayout(types->window());
        EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
    }
}

TEST_F(LobDialogsTest, FilterAndQueryCommandsSayWhatWasPickedAndChangeNothing)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    // Taken before both commands and compared after them, to show that neither adds nor removes an
    // item in the tree.
    const UINT before = v->GetTreeCtrl().GetCount();
    // The driver is queued before the command is called, because the command does not return until
    // its dialog has been answered.
    prompts.dialogDrivers.push_back([](CDialog& d) {
        Pick(d.GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES), {"MVSS", "CICS"});
        Button(d, IDOK)->click();
    });
    v->OnFilter();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Object types picked: MVS System, CICS Region.\nStates they have in common: Unknown.\n"
                                     "The view is not filtered: it shows all of its objects.");
    prompts.dialogDrivers.push_back([](CDialog& d) {
        Pick(d.GetDlgItemAs<QListWidget>(IDC_QUERY_TYPES), {"MVSS"});
        auto* attrs = d.GetDlgItemAs<QListWidget>(IDC_QUERY_ATTRIBUTES);
        // An attribute's entry is its name, a tab and its type number, and the match must be
        // exact, so this finds the attribute "name" of type 2 and no longer name that merely
        // contains it.
        const auto found = attrs->findItems("name\t2", Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        attrs->setCurrentItem(found[0]);
        // Counting from zero in the operator list =, <, >, <=, >=, like, in, index 5 is "like",
        // which is the word the message below repeats.
        d.GetDlgItemAs<QComboBox>(IDC_QUERY_OPERATORS)->setCurrentIndex(5);
        d.GetDlgItemAs<QLineEdit>(IDC_QUERY_VALUE)->setText("SYS%");
        Button(d, IDOK)->click();
    });
    v->OnQuery();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text,
              "Object types picked: MVS System.\nCondition: name like SYS%.\nNo query was run: the view is unchanged.");
    EXPECT_EQ(v->GetTreeCtrl().GetCount(), before);
    // Cancel says nothing.
    v->OnFilter();
    // No driver is left in the queue for this third dialog, so it ends as cancelled, and the
    // number of messages stays at the two from before.
    EXPECT_EQ(prompts.boxes.size(), 2u);
}

// Meta data in which systems and regions share some attributes by name and
// type, and one by name only.
bool LoadQueryMeta(QELLOBApp& app)
{
    using MD = QELMetaDatabase;
    using namespace metatables;
    auto t = Empty();
    t[MD::AttrType] = BasicAttrTypes();
    t[MD::LinkType] = {{QELVariant("PHYC"), QELVariant("physical"), QELVariant(uint16_t(3)), QELVariant(int32_t(3))}};
    t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"), ClassRow("LOBC", 11, "LOB Views"),
                       ClassRow("BUSC", 13, "Business Container"), ClassRow("MVSS", 20, "MVS System"),
                       ClassRow("CICS", 31, "CICS Region"), ClassRow("TRAN", 32, "CICS Transaction")};
    // The links form one chain from the root: business container, system, region, transaction. The
    // LOB container hangs from the root beside it.
    t[MD::ObjLink] = {LinkRow("PHYC", "ROOT", "LOBC", 3), LinkRow("PHYC", "ROOT", "BUSC", 3),
                      LinkRow("PHYC", "BUSC", "MVSS", 3), LinkRow("PHYC", "MVSS", "CICS", 3),
                      LinkRow("PHYC", "CICS", "TRAN", 3)};
    // Systems and regions agree on "name" and "SMFID" in both name and type. "MaxTasks" has type 1
    // for systems and 2 for regions, and "TranID" belongs to transactions alone, so regions and
    // transactions share nothing.
    t[MD::ObjAttr] = {AttrRow("MVSS", 1, "name", 2),     AttrRow("MVSS", 5, "SMFID", 2),
                      AttrRow("MVSS", 6, "MaxTasks", 1), AttrRow("CICS", 1, "name", 2),
                      AttrRow("CICS", 5, "SMFID", 2),    AttrRow("CICS", 6, "MaxTasks", 2),
                      AttrRow("CICS", 7, "APPLID", 2),   AttrRow("TRAN", 8, "TranID", 2)};
    // The object types and then the business types are set up again only after the new tables are
    // in; on a failed load both are left as they were and the caller stops the test.
    if (!Load(app.clientApp()->metaDatabase(), t)) return false;
    app.clientApp()->initializeObjTypes();
    app.fillBusinessTypes();
    return true;
}

TEST_F(LobDialogsTest, QueryListsTheAttributesThatEveryPickedTypeHas)
{
    ASSERT_TRUE(LoadQueryMeta(*app->GetModel()));
    CQueryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_QUERY));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Query");
    auto* types = dlg.GetDlgItemAs<QListWidget>(IDC_QUERY_TYPES);
    auto* attrs = dlg.GetDlgItemAs<QListWidget>(IDC_QUERY_ATTRIBUTES);
    auto* ops = dlg.GetDlgItemAs<QComboBox>(IDC_QUERY_OPERATORS);
    auto* value = dlg.GetDlgItemAs<QLineEdit>(IDC_QUERY_VALUE);
    ASSERT_TRUE(types && attrs && ops && value);
    std::vector<QELString> operators;
    for (int i = 0; i < ops->count(); ++i) operators.push_back(ops->itemText(i).toStdString());
    // The order is checked as well as the content, since other tests choose an operator by its
    // index.
    EXPECT_EQ(operators, (std::vector<QELString>{"=", "<", ">", "<=", ">=", "like", "in"}));
    // The root and the two containers are in the meta data but not in the list, and the entries
    // are sorted by name, not by the order in which the classes were loaded.
    EXPECT_EQ(Texts(types), (std::vector<QELString>{"CICS Region\tCICS", "CICS Transaction\tTRAN", "MVS System\tMVSS"}));

    struct Case {
        std::initializer_list<const char*> picked;
        std::vector<QELString> shown;
        bool enabled;
    };
    // The attributes are sorted with capitals before small letters, which is why "name" comes last
    // after "SMFID". As with the states, the last case must enable the list again after the
    // placeholder had disabled it.
    const Case cases[] = {
        {{"CICS"}, {"APPLID\t2", "MaxTasks\t2", "SMFID\t2", "name\t2"}, true},
        // "MaxTasks" is a number of systems and a text of regions
        {{"CICS", "MVSS"}, {"SMFID\t2", "name\t2"}, true},
        {{"CICS", "TRAN"}, {"<No Attributes in Common>"}, false},
        {{"TRAN"}, {"TranID\t2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.picked.begin());
        Pick(types, c.picked);
        EXPECT_EQ(Texts(attrs), c.shown);
        EXPECT_EQ(attrs->isEnabled(), c.enabled);
    }
    // Picking an attribute starts the condition again.
    ops->setCurrentIndex(3);
    value->setText("x");
    // The list still shows the last case, so row 0 is "TranID". Making it current must take the
    // operator from index 3 back to 0 and empty the value.
    attrs->setCurrentRow(0);
    EXPECT_EQ(ops->currentIndex(), 0);
    EXPECT_TRUE(value->text().isEmpty());
    // With no type picked the list is empty. That differs from types that share nothing, for which
    // one placeholder entry is shown.
    types->clearSelection();
    EXPECT_EQ(attrs->count(), 0);
    Pick(types, {"CICS", "MVSS"});
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "lob-query-dialog")).isNull());
}

TEST_F(LobDialogsTest, DestinationSearchListsByNameAndPicksTheRowOfTheEntryChosen)
{
    // The rows are given out of name order on purpose. Sorted they read AAA, SYSA, SYSB, so entry
    // 1 stands for row 0 of the result, while row 1 of the result is SYSB.
    Answer({{1, "MVSS", "SYSA"}, {2, "MVSS", "SYSB"}, {3, "MVSS", "AAA"}});
    CMoveToDlg dlg(cics, app->GetModel()->findObjType("MVSS"));
    ASSERT_TRUE(dlg.Create(IDD_MOVE_TO));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Move CICS Region: CICSPA1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_TARGET_SOURCE_NAME), "CICSPA1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_TARGET_MASK), "%");
    EXPECT_FALSE(Button(dlg, IDOK)->isEnabled());
    // Enter should do the next useful thing: before a search that is Find, and once there are
    // results the default moves to OK, which is checked after the click.
    EXPECT_TRUE(Button(dlg, IDC_TARGET_FIND)->isDefault());
    auto* type = dlg.GetDlgItemAs<QComboBox>(IDC_TARGET_TYPE);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentData().toString(), "MVSS");

    dlg.GetDlgItemAs<QLineEdit>(IDC_TARGET_MASK)->setText("SY\"S%");
    Button(dlg, IDC_TARGET_FIND)->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<QELString, QELString>{"MVSS", "SY\"S%"})) << "the mask is one value, as typed";
    auto* list = dlg.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    EXPECT_EQ(Texts(list), (std::vector<QELString>{"AAA", "SYSA", "SYSB"}));
    EXPECT_TRUE(Button(dlg, IDOK)->isDefault());
    // OK becomes available with a selected entry, not with the results alone. Entry 1 must lead to
    // SYSA and entry 0 to AAA, each through the row that the entry carries.
    list->setCurrentRow(1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_TARGET_SELECTED), "SYSA");
    EXPECT_TRUE(Button(dlg, IDOK)->isEnabled());
    RPQELLOBObj dest = dlg.GetDestination();
    EXPECT_EQ(dest.get(), sysa) << "the entry's own row, not the row at its place in the sorted list";
    list->setCurrentRow(0);
    EXPECT_EQ(dlg.GetDestination().get(), aaa);
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "lob-move-to-dialog")).isNull());

    // Typing in the mask starts the search again.
    dlg.GetDlgItemAs<QLineEdit>(IDC_TARGET_MASK)->setText("SYS%");
    // Changing the mask drops the results, the selection and the OK button together, so a
    // destination found with the old mask cannot be taken by mistake. A check made now must fail
    // and say why.
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(Button(dlg, IDOK)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItemText(IDC_TARGET_SELECTED).empty());
    EXPECT_FALSE(dlg.CheckDestination());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "A destination object must be selected to complete the operation.");
}

TEST_F(LobDialogsTest, CopyToNamesItsObjectAndOffersItsOkAsAChoiceNotACopy)
{
    Answer({{1, "MVSS", "SYSA"}});
    CCopyToDlg dlg(cics, app->GetModel()->findObjType("MVSS"));
    ASSERT_TRUE(dlg.Create(IDD_COPY_TO));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Copy CICS Region: CICSPA1");
    EXPECT_EQ(Button(dlg, IDOK)->text(), "&Select");
    // OK without a destination: the message, and the dialog stays.
    dlg.OnOK();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "A destination object must be selected to complete the operation.");
    EXPECT_NE(dlg.GetWidget(), nullptr);
    // The chosen destination stays null after a refused OK; it is set by an OK that passes the
    // check, as the second half of the test shows.
    EXPECT_FALSE(dlg.GetChosenDestination());
    Button(dlg, IDC_TARGET_FIND)->click();
    dlg.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)->setCurrentRow(0);
    dlg.OnOK();
    // The search answered with class MVSS and number 1, and the dialog turned that into the object
    // of the model itself, so the pointers can be compared.
    EXPECT_EQ(dlg.GetChosenDestination().get(), sysa);
}

TEST_F(LobDialogsTest, AResultOfAnotherShapeOrAnUnknownDestinationListsOrPicksNothing)
{
    Answer({{1, "MVSS", "SYSA"}}, 47);
    CMoveToDlg dlg(cics, app->GetModel()->findObjType("MVSS"));
    ASSERT_TRUE(dlg.Create(IDD_MOVE_TO));
    Button(dlg, IDC_TARGET_FIND)->click();
    // A first column of another type makes the dialog drop the whole result, even though its
    // single row names an object that exists.
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)->count(), 0);
    // A row of a class or object the model does not have: no destination, no message.
    Answer({{9, "MVSS", "GONE"}, {1, "NONE", "ODD"}});
    Button(dlg, IDC_TARGET_FIND)->click();
    auto* list = dlg.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
    // Both rows are listed, because an entry is made from the result alone. Whether the model has
    // the object is found out only when the entry is used.
    ASSERT_EQ(list->count(), 2);
    for (int row = 0; row < 2; ++row) {
        list->setCurrentRow(row);
        // The first row has a known class but no object with number 9, the second a class that is
        // not known. Both checks fail silently, unlike a check with nothing selected, which shows
        // a message.
        EXPECT_FALSE(dlg.CheckDestination());
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(LobDialogsTest, MoveAsksTheRightFirstAndReportsARefusedMove)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    // The region is put directly under the root item so that it can be selected without opening
    // SYSA first. This changes the view only; in the model its parent is still SYSA, which the
    // last check relies on.
    v->SelectTreeItem(v->InsertItem(cics, v->GetTreeCtrl().GetRootItem()));
    ASSERT_EQ(v->GetCurObj(), cics);
    Answer({{2, "MVSS", "SYSB"}});
    // The regions' parent types: systems first.
    ASSERT_FALSE(cics->objType()->parentTypes().empty());
    // The first command of the range stands for the first parent type, which for a region is the
    // system.
    const UINT first = ID_MOVE_TO_FIRST;
    app->GetModel()->authorization()->unAuthorize();
    v->OnMoveTo(first);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Access Denied");
    EXPECT_TRUE(asked.empty()) << "no dialog without the right";

    app->GetModel()->authorization()->authorize(2);
    QELString picked, kept;
    // The strings are captured by reference and filled while the command runs, so they are read
    // after OnMoveTo has returned.
    prompts.dialogDrivers.push_back([&picked, &kept](CDialog& d) {
        Button(d, IDC_TARGET_FIND)->click();
        d.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST)->setCurrentRow(0);
        picked = d.GetDlgItemText(IDC_TARGET_SELECTED);
        Button(d, IDOK)->click();
        // If OK had closed the dialog, kept would stay empty and the comparison below would fail.
        // The Cancel that follows is needed to end the dialog, because the refused move leaves it
        // open.
        if (d.IsWindowVisible()) kept = d.GetDlgItemText(IDC_TARGET_SELECTED);
        Button(d, IDCANCEL)->click();
    });
    v->OnMoveTo(first);
    EXPECT_EQ(picked, "SYSB");
    EXPECT_EQ(kept, "SYSB") << "the dialog stays open with the destination chosen";
    // The model in memory has no server to move it: the refusal is shown
    // and the region stays where it was.
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Could not move CICSPA1 under SYSB.\n\nThe server could not carry out the request.");
    QELLOBAppLock lock;
    EXPECT_EQ(cics->parent(), sysa);
}

TEST_F(LobDialogsTest, NoteListShowsItsSampleHistoryAndTakesNoInput)
{
    CNoteDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NOTE_LIST));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Note");
    CQELListCtrl& history = dlg.GetHistoryList();
    // The sample history has three rows and four columns: date, time, user and text. All three
    // rows carry the same date, so the times are what shows their order.
    ASSERT_EQ(history.GetItemCount(), 3);
    ASSERT_EQ(history.GetColDescCount(), 4);
    // The history reads in the order it was written: the earliest entry first.
    const char* const users[] = {"XUSER12", "XUSER03", "XUSER30"};
    const char* const times[] = {"12:20p", "12:45p", "12:47p"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(history.GetItemText(row, 0), "01/30/96") << row;
        EXPECT_EQ(history.GetItemText(row, 1), times[row]) << row;
        EXPECT_EQ(history.GetItemText(row, 2), users[row]) << row;
    }
    EXPECT_EQ(history.GetItemText(2, 3), "Test job X12345 was cancelled.  Performance improved.  Problem closed.");
    // Every cell shows whole at first show: a column grows to its widest cell.
    const QFontMetrics fm(history.GetListFont());
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_GE(history.GetColumnWidth(column),
                      fm.horizontalAdvance(QString::fromStdString(history.GetItemText(row, column))) + 4)
                << "column " << column << " row " << row;
    // And the list is wide enough for them: no column lies past its edge.
    dlg.GetWidget()->show();
    uitest::ProcessEvents();
    EXPECT_TRUE(uitest::ColumnsCutByEdge(history.GetView()).isEmpty())
        << uitest::ColumnsCutByEdge(history.GetView()).join(", ").toStdString();
    QWidget* ok = dlg.GetDlgItem(IDOK);
    // Either form will do: the dialog may have no OK button, or it may have one that is hidden.
    EXPECT_TRUE(!ok || ok->isHidden());
    EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(IDC_NOTE_PROBLEM_ID)->isReadOnly());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_NOTE_PROBLEM)->isEnabled());
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "lob-note-list-dialog")).isNull());

    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    // The dialog above was created directly and needed no right. The command does, and without it
    // the one thing shown is the refusal.
    app->GetModel()->authorization()->unAuthorize();
    v->OnNoteList();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Your user id does not have permission to view notes.");
}

TEST_F(LobDialogsTest, TheFontAsksTheRightFirstAndKeepsTheChosenFontAndColour)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    const QFont before = v->GetTreeCtrl().GetFont();
    // While this flag is set the recorder answers the font dialog with the font and colour below;
    // with the flag off the dialog counts as cancelled.
    prompts.hasFontAnswer = true;
    prompts.fontAnswer = QFont("Liberation Serif", 15);
    prompts.colorAnswer = RGB(0x20, 0x40, 0x80);
    app->GetModel()->authorization()->unAuthorize();
    v->SendMessage(WM_COMMAND, ID_FONTS, 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Insufficient Privilege to perform operation.");
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_TRUE(prompts.fontColorRequests.empty()) << "no font dialog without the right";
    EXPECT_EQ(v->GetTreeCtrl().GetFont(), before);

    app->GetModel()->authorization()->authorize(2);
    v->SendMessage(WM_COMMAND, ID_FONTS, 0);
    ASSERT_EQ(prompts.fontColorRequests.size(), 1u);
    // Each request holds the font and the colour that the dialog was opened with, which is how the
    // test sees its starting values without a real dialog.
    EXPECT_EQ(prompts.fontColorRequests[0].first, before) << "the dialog starts from the tree's font";
    EXPECT_EQ(v->GetTreeCtrl().GetFont().family(), "Liberation Serif");
    EXPECT_EQ(v->GetTreeCtrl().GetFont().pointSize(), 15);
    // The colour chosen is the one the next font dialog starts from.
    prompts.hasFontAnswer = false;
    v->SendMessage(WM_COMMAND, ID_FONTS, 0);
    ASSERT_EQ(prompts.fontColorRequests.size(), 2u);
    EXPECT_EQ(prompts.fontColorRequests[1].second, RGB(0x20, 0x40, 0x80));
    EXPECT_EQ(v->GetTreeCtrl().GetFont().family(), "Liberation Serif") << "cancelled: the font stays";
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

// The real font dialog starts from the tree's font as this machine draws
// it (a family that is not installed stands for the one it resolves to, a
// size in pixels for its points), and OK without a change keeps the font.
TEST_F(LobDialogsTest, TheFontDialogStartsFromTheTreesFontAndOKWithoutAChangeKeepsIt)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    const QFont before = v->GetTreeCtrl().GetFont();
    const QFontInfo drawn(before);
    // With no answerer set, the command opens the real dialog instead of being answered by the
    // recorder.
    PromptService::SetAnswerer(nullptr);
    // The destructor puts the recorder back on each way out, including the early return of a
    // failed ASSERT, so that later tests do not meet real dialogs.
    struct Restore {
        uitest::PromptRecorder& prompts;
        ~Restore() { PromptService::SetAnswerer(&prompts); }
    } restore{prompts};
    QFont started;
    bool shown = false;
    // The timer has to be set before the command, which blocks in the dialog's own event loop; the
    // callback then runs inside that loop. It captures locals by reference, so it must have run
    // before the test returns.
    QTimer::singleShot(0, [&] {
        QFontDialog* fonts = nullptr;
        // The dialog may not be up yet when the timer fires, so this waits up to five seconds for
        // an active modal window that contains a font dialog.
        uitest::ProcessUntil([&] {
            QWidget* modal = QApplication::activeModalWidget();
            fonts = modal ? modal->findChild<QFontDialog*>() : nullptr;
            return fonts != nullptr;
        }, 5000);
        if (!fonts) return;
        shown = true;
        started = fonts->currentFont();
        auto* buttons = QApplication::activeModalWidget()->findChild<QDialogButtonBox*>();
        // Without a button box the window is closed instead; leaving it open would keep the
        // command below from returning.
        if (buttons) buttons->button(QDialogButtonBox::Ok)->click();
        else QApplication::activeModalWidget()->close();
    });
    v->SendMessage(WM_COMMAND, ID_FONTS, 0);
    // If the command returned without opening a dialog, the timer is still pending and runs here,
    // while the locals it refers to exist.
    uitest::ProcessEvents();
    ASSERT_TRUE(shown);
    // The starting font is compared with the font as drawn, but the tree's font after OK with the
    // one it had before. OK must not replace the family that was asked for with the one it
    // resolved to.
    EXPECT_EQ(started.family(), drawn.family());
    EXPECT_EQ(started.bold(), drawn.bold());
    EXPECT_EQ(started.italic(), drawn.italic());
    EXPECT_EQ(started.pointSize(), drawn.pointSize());
    EXPECT_EQ(v->GetTreeCtrl().GetFont(), before) << v->GetTreeCtrl().GetFont().toString().toStdString();
}

TEST_F(LobDialogsTest, TakeOwnershipIsOfferedForRedAndForYellowOnlyWhileTheSettingIsOn)
{
    const char* const red = "GENC/STCR-1/ALRS-3/T/Desc";
    const char* const yellow = "GENC/STCR-1/ALRS-2/T/Desc";
    const char* const green = "GENC/STCR-1/ALRS-1/T/Desc";
    using Fields = std::vector<QELVField>;
    // A null state leaves the alert state out altogether. The ownership value is 0 where it is
    // present, so the cases show that having the field is what counts, not a value other than
    // zero.
    auto fields = [](const char* state, bool owned) {
        Fields f;
        if (state) f.emplace_back(LobTestModel::kAlertState, QELVariant(state));
        if (owned) f.emplace_back(LobTestModel::kOwnership, QELVariant(int32_t(0)));
        return f;
    };
    struct Case {
        const char* what;
        Fields fields;
        bool yellowOwnership;
        bool enabled;
    };
    const Case cases[] = {
        {"red", fields(red, true), false, true},
        {"yellow with the setting on", fields(yellow, true), true, true},
        {"yellow with the setting off", fields(yellow, true), false, false},
        {"green", fields(green, true), true, false},
        {"no alert state", fields(nullptr, true), true, false},
        {"no ownership value", fields(red, false), true, false},
    };
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    // A new action starts enabled, so an update that did nothing would read as true. The cases
    // that expect false prove that the view's handler has run and turned it off.
    auto enabled = [v] {
        QAction action(nullptr);
        CCmdUI ui(ID_TAKE_OWNERSHIP, &action);
        ui.DoUpdate(v);
        return action.isEnabled();
    };
    // Systems 1 to 3 are taken by the fixture, so the new ones start at 10 and each case gets a
    // number of its own.
    uint32_t number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QELLOBObj* obj = nullptr;
        {
            QELLOBAppLock lock;
            obj = model->Make("MVSS", number++, c.what, busc, c.fields);
        }
        // The setting is written for each case, because the view is shared and would otherwise
        // keep the value of the case before.
        v->SetYellowOwnership(c.yellowOwnership ? 1 : 0);
        // The command's state depends on the current object, so the new object is inserted and
        // selected before the question is asked.
        ASSERT_TRUE(v->SelectTreeItem(v->InsertItem(obj, v->GetTreeCtrl().GetRootItem())));
        ASSERT_EQ(v->GetCurObj(), obj);
        EXPECT_EQ(enabled(), c.enabled);
        if (c.enabled) {
            // Not without the right to write the note.
            app->GetModel()->authorization()->unAuthorize();
            EXPECT_FALSE(enabled());
            app->GetModel()->authorization()->authorize(2);
        }
    }
}

TEST_F(LobDialogsTest, OptionsTakenWithOKBecomeTheViewsAlertSettings)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    CVeltrixView::AlertSettings kept = v->GetAlertSettings();
    // A known start that differs from what the sheet will be given: the flag goes from 0 to 1 and
    // the path from empty to a value, so a change cannot go unseen.
    kept.redAlerts = 0;
    kept.exePathname = "";
    v->SetAlertSettings(kept);
    // Cancel has to come first. It must leave the starting values as they are, which could not be
    // told apart once OK had stored the new ones.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        prompts.dialogDrivers.push_back([answer](CDialog& d) {
            // The cast is to a reference, so a dialog that is not a property sheet throws instead
            // of being used as one.
            auto& sheet = dynamic_cast<CPropertySheet&>(d);
            CWnd* page = sheet.GetActivePage();
            ASSERT_NE(page, nullptr);
            page->GetDlgItemAs<QCheckBox>(IDC_ALERTS_RED)->setChecked(true);
            page->GetDlgItemAs<QLineEdit>(IDC_ALERTS_PATHNAME)->setText("/usr/bin/logger");
            d.GetDlgItemAs<QPushButton>(answer)->click();
        });
        v->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
        EXPECT_TRUE(prompts.dialogDrivers.empty()) << "the sheet was shown";
        EXPECT_EQ(v->GetAlertSettings().redAlerts, answer == IDOK ? 1 : 0);
        EXPECT_EQ(v->GetAlertSettings().exePathname, answer == IDOK ? "/usr/bin/logger" : "");
    }
}

TEST_F(LobDialogsTest, EnterInTheTreeTogglesTheSelectedItemAndNothingElse)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    CTreeCtrl& tree = v->GetTreeCtrl();
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(v->SelectTreeItem(root));
    auto expanded = [&] { return (tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    // The event is sent, not posted, so it has been handled by the time the call returns and its
    // accepted flag can be read from the local object.
    auto enter = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(tree.GetTree(), &press);
        return press.isAccepted();
    };
    // The checks are relative to the state found here, so the test does not depend on whether the
    // root starts open: the first Enter must change it and the second must bring it back.
    const bool first = expanded();
    EXPECT_TRUE(enter()) << "the view handles the key";
    EXPECT_NE(expanded(), first);
    EXPECT_TRUE(enter());
    EXPECT_EQ(expanded(), first);
    // The same notice from another control is not the view's to handle.
    NMHDR other{};
    other.hwndFrom = frame.GetSafeHwnd();
    other.code = NM_RETURN;
    // The code is the same as for Enter in the tree, but the sender is the frame. A result of 0
    // and an unchanged root item show that the view looks at who sent the notice.
    EXPECT_EQ(v->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(expanded(), first);
}

}  // namespace
