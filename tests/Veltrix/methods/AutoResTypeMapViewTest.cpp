// The automation resource type map view and its mapping dialog against the
// stand-in request server in this process: the rows and their texts, the
// one dialog that Insert, Properties and a double click open, every shown
// value saved (the priority alone too), a mapping made from a line-of-business
// entry, an empty SMFID pattern never saved, a failed save that keeps the
// dialog, and the list run again when the dialog closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

#include "CAutomationResourceTypeMapView.h"
#include "CCmdUI.h"
#include "CCreateAutomationResourceTypeMappingDlg.h"
#include "QELAuthorization.h"
#include "CMDIChildWnd.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "../InProcessConsole.h"
#include "../ListCellPictures.h"
#include "../ViewTestSupport.h"

namespace {

using MappingDlg = CCreateAutomationResourceTypeMappingDlg;

class AutoResTypeMapViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    static CAutomationResourceTypeMapView* Open(const RPQELLOBObj& of = s_console.Obj("MVSS", "SYSA"))
    {
        if (!CAutomationResourceTypeMapView::OpenFor(of)) return nullptr;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return nullptr;
        child->MoveWindow(10, 10, 1000, 500);
        return dynamic_cast<CAutomationResourceTypeMapView*>(child->GetActiveView());
    }
    // The row of the mapping with that object number; -1 when not listed.
    static int RowOf(CAutomationResourceTypeMapView* view, uint32_t no)
    {
        for (int r = 0; r < view->GetListCtrl()->GetItemCount(); ++r)
            if (QELLOBObj* o = view->GetRowObj(r); o && o->objID().objNum() == no) return r;
        return -1;
    }
    static void SelectOnly(CAutomationResourceTypeMapView* view, std::initializer_list<int> rows)
    {
        CQELMethodListCtrl* list = view->GetListCtrl();
        for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int r : rows) list->SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static void Command(CWnd* view, UINT id)
    {
        view->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        uitest::ProcessEvents();
    }
    // Properties on just these rows: the mapping dialog that comes up, or null.
    static MappingDlg* PropertiesOf(CAutomationResourceTypeMapView* view, std::initializer_list<int> rows)
    {
        SelectOnly(view, rows);
        Command(view, ID_OBJ_PROPERTIES);
        return view->GetMappingDialog();
    }
    static void Type(MappingDlg* dlg, int id, const char* text)
    {
        dlg->GetDlgItemAs<QLineEdit>(id)->setText(text);
        uitest::ProcessEvents();
    }
    static bool OkOffered(MappingDlg* dlg) { return dlg->GetDlgItem(IDOK)->isEnabled(); }
    static StoreValue Stored(uint32_t no, const char* attr)
    {
        auto& store = *s_console.store;
        auto v = store.objAttr(StoreObjId{static_cast<int32_t>(no), store.classNumber("ARTM").value()},
                               store.stringToId(attr).value());
        return v ? *v : StoreValue();
    }

    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole AutoResTypeMapViewTest::s_console;

TEST_F(AutoResTypeMapViewTest, RowsShowTheirPatternsTargetClassAndParentKey)
{
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(view->GetDlgItemAs<QLineEdit>(IDC_MAP_ITEM_COUNT)->text(), "3");
    const int first = RowOf(view, 1), second = RowOf(view, 2), third = RowOf(view, 3);
    ASSERT_GE(first, 0);
    EXPECT_EQ(list->DisplayText(first, 1), "SYSA");
    EXPECT_EQ(list->DisplayText(first, 2), "CICS*");
    EXPECT_EQ(list->DisplayText(first, 4), "10");
    EXPECT_EQ(list->DisplayText(first, 5), "Yes");
    EXPECT_EQ(list->DisplayText(first, 6), "CICS Region");
    EXPECT_EQ(list->DisplayText(first, 7), ObjID(1, s_console.app->GetModel()->objClass("CIPX")->cno).asString());
    EXPECT_EQ(list->DisplayText(second, 5), "No");
    EXPECT_EQ(list->DisplayText(second, 7), "");  // no parent
    EXPECT_EQ(list->DisplayText(third, 6), "");   // a class the model does not know
    EXPECT_EQ(list->DisplayText(third, 7), "");
}

// The "Enabled" cell is a ticked or an empty box in the middle of the
// column, without its text ("Yes", "No"), which the printed list shows.
TEST_F(AutoResTypeMapViewTest, TheEnabledCellIsABoxWithoutText)
{
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    const unsigned column = CAutomationResourceTypeMapListCtrl::kEnabledColumn;
    const QSize cell(50, list->MeasureItem());
    for (int id : {1, 2})
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mapping " << id << " selected " << selected);
            const int row = RowOf(view, id);
            ASSERT_GE(row, 0);
            if (selected) SelectOnly(view, {row});
            else SelectOnly(view, {});
            const QImage painted = celltest::Painted(*list, row, int(column), cell, selected);
            EXPECT_EQ(painted, celltest::MarkOnly(painted, QPoint(cell.width() / 2 - 4, 0), id == 1, selected));
        }
}

TEST_F(AutoResTypeMapViewTest, InsertAndPropertiesOpenTheOneDialogAndTheListRunsAgainWhenItCloses)
{
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    // Several rows selected: a new mapping.
    MappingDlg* dlg = PropertiesOf(view, {0, 1});
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsEditMode());
    // While it is open another command only brings it forward.
    SelectOnly(view, {RowOf(view, 1)});
    Command(view, ID_INSERT_MAPPING);
    EXPECT_EQ(view->GetMappingDialog(), dlg);
    EXPECT_FALSE(dlg->IsEditMode());
    // A new mapping with every value the dialog shows.
    QPointer<QWidget> window = dlg->GetWidget();
    // Not without an SMFID pattern.
    EXPECT_FALSE(OkOffered(dlg));
    Type(dlg, IDC_MAPPING_SMFID, "SYSB");
    EXPECT_TRUE(OkOffered(dlg));
    Type(dlg, IDC_MAPPING_RESOURCE_TYPE, "IMS");
    Type(dlg, IDC_MAPPING_OBJECT_NAME, "IMS*");
    Type(dlg, IDC_MAPPING_PRIORITY, "7");
    auto* target = dlg->GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS);
    target->setCurrentIndex(target->findData("CIPX"));
    Command(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(view->GetMappingDialog(), nullptr);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 4);
    auto& store = *s_console.store;
    const auto made = store.findLinks("ARTL", store.findObjByName("MVSS", "SYSA")->id, std::nullopt).back().dst;
    EXPECT_EQ(store.findObj(made)->name, "");
    const std::pair<const char*, StoreValue> values[] = {
        {"SMFID_PAT", StoreValue::ofText("SYSB")},   {"RESOURCE_TYPE_PAT", StoreValue::ofText("IMS")},
        {"OBJECT_NAME_PAT", StoreValue::ofText("IMS*")}, {"priority", StoreValue::ofLong(7)},
        {"enabled", StoreValue::ofLong(1)},          {"target_cid", StoreValue::ofText("CIPX")}};
    for (const auto& [attr, value] : values) EXPECT_EQ(Stored(static_cast<uint32_t>(made.no), attr), value) << attr;
    store.deleteObj(made);

    // One row selected: that mapping, with its values, even while the
    // focus is on another row.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    SelectOnly(view, {RowOf(view, 2)});
    view->GetListCtrl()->SetItemState(RowOf(view, 1), LVIS_FOCUSED, LVIS_FOCUSED);
    ASSERT_EQ(view->GetListCtrl()->GetNextItem(-1, LVNI_FOCUSED), RowOf(view, 1));
    ASSERT_EQ(view->GetListCtrl()->GetNextItem(-1, LVNI_SELECTED), RowOf(view, 2));
    Command(view, ID_INSERT_MAPPING);
    dlg = view->GetMappingDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsEditMode());
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_MAPPING_SMFID)->text(), "SYS*");
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_MAPPING_PRIORITY)->text(), "5");
    EXPECT_FALSE(dlg->GetDlgItemAs<QCheckBox>(IDC_MAPPING_ENABLED)->isChecked());
    EXPECT_EQ(dlg->GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS)->currentData().toString(), "BATC");
    Command(dlg, IDCANCEL);
    EXPECT_EQ(view->GetMappingDialog(), nullptr);
    EXPECT_TRUE(prompts.boxes.empty());
}

// The view opened on an entry of a line of business: a new mapping goes
// below the object the entry stands for.
TEST_F(AutoResTypeMapViewTest, FromALineOfBusinessEntryTheMappingIsMadeBelowTheObjectItStandsFor)
{
    auto& store = *s_console.store;
    const auto sysa = store.findObjByName("MVSS", "SYSA")->id;
    const size_t before = store.findLinks("ARTL", sysa, std::nullopt).size();
    CAutomationResourceTypeMapView* view = Open(s_console.Obj("LOB", "SYSA"));
    ASSERT_NE(view, nullptr);
    SelectOnly(view, {});
    Command(view, ID_INSERT_MAPPING);
    MappingDlg* dlg = view->GetMappingDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_FALSE(dlg->IsEditMode());
    QPointer<QWidget> window = dlg->GetWidget();
    Type(dlg, IDC_MAPPING_SMFID, "SYSW");
    Command(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    for (const auto& box : prompts.boxes) ADD_FAILURE() << box.text;
    const auto links = store.findLinks("ARTL", sysa, std::nullopt);
    ASSERT_EQ(links.size(), before + 1);
    const auto made = links.back().dst;
    EXPECT_EQ(Stored(static_cast<uint32_t>(made.no), "SMFID_PAT").s, "SYSW");
    store.deleteObj(made);
}

TEST_F(AutoResTypeMapViewTest, EveryShownValueIsSavedThePriorityAloneTooAndAnEmptySMFIDNever)
{
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    MappingDlg* dlg = PropertiesOf(view, {RowOf(view, 1)});
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    EXPECT_FALSE(OkOffered(dlg));
    // The priority alone is a change.
    Type(dlg, IDC_MAPPING_PRIORITY, "11");
    EXPECT_TRUE(OkOffered(dlg));
    Type(dlg, IDC_MAPPING_PRIORITY, "10");
    EXPECT_FALSE(OkOffered(dlg));
    // An empty SMFID pattern takes OK away; Enabled does not bring it back.
    Type(dlg, IDC_MAPPING_SMFID, "");
    EXPECT_FALSE(OkOffered(dlg));
    dlg->GetDlgItemAs<QCheckBox>(IDC_MAPPING_ENABLED)->click();
    uitest::ProcessEvents();
    EXPECT_FALSE(OkOffered(dlg));
    dlg->GetDlgItemAs<QCheckBox>(IDC_MAPPING_ENABLED)->click();
    Type(dlg, IDC_MAPPING_SMFID, "SYSA");
    // A priority that is no number keeps the dialog and what was typed.
    Type(dlg, IDC_MAPPING_OBJECT_NAME, "CICSX*");
    Type(dlg, IDC_MAPPING_PRIORITY, "high");
    Command(dlg, IDOK);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_MAPPING_OBJECT_NAME)->text(), "CICSX*");
    EXPECT_EQ(Stored(1, "OBJECT_NAME_PAT").s, "CICSP*");
    // Every value shown is written.
    Type(dlg, IDC_MAPPING_PRIORITY, "12");
    Type(dlg, IDC_MAPPING_RESOURCE_TYPE, "CICSTS");
    auto* target = dlg->GetDlgItemAs<QComboBox>(IDC_MAPPING_TARGET_CLASS);
    target->setCurrentIndex(target->findData("CIPX"));
    Command(dlg, IDOK);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Stored(1, "priority"), StoreValue::ofLong(12));
    EXPECT_EQ(Stored(1, "OBJECT_NAME_PAT").s, "CICSX*");
    EXPECT_EQ(Stored(1, "RESOURCE_TYPE_PAT").s, "CICSTS");
    EXPECT_EQ(Stored(1, "target_cid").s, "CIPX");
    EXPECT_EQ(Stored(1, "SMFID_PAT").s, "SYSA");
    // The list shows them at once.
    EXPECT_EQ(view->GetListCtrl()->DisplayText(RowOf(view, 1), 4), "12");
}

TEST_F(AutoResTypeMapViewTest, WithoutTheRightsTheDialogOnlyShowsAndInsertIsNotOffered)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    QAction action;
    CCmdUI ui(ID_INSERT_MAPPING, &action);
    ui.DoUpdate(view);
    EXPECT_FALSE(action.isEnabled());
    MappingDlg* dlg = PropertiesOf(view, {RowOf(view, 3)});
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->GetDlgItem(IDC_MAPPING_SMFID)->isEnabled());
    EXPECT_FALSE(OkOffered(dlg));
    EXPECT_TRUE(dlg->GetDlgItem(IDCANCEL)->isEnabled());
    Command(dlg, IDCANCEL);
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

// A change the server refuses: the dialog says the server's reason, stays
// open with the edit, and the mapping keeps its value.
TEST_F(AutoResTypeMapViewTest, ARefusedChangeKeepsTheDialogAndShowsTheServersReason)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    s_console.app->GetModel()->authorization()->authorize(2);  // the console offers an administrator's rights
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    MappingDlg* dlg = PropertiesOf(view, {RowOf(view, 2)});
    ASSERT_NE(dlg, nullptr);
    QPointer<QWidget> window = dlg->GetWidget();
    const StoreValue before = Stored(2, "priority");
    Type(dlg, IDC_MAPPING_PRIORITY, "77");
    ASSERT_TRUE(OkOffered(dlg));
    prompts.boxes.clear();
    Command(dlg, IDOK);
    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text.rfind("Could not update the Automation Resource Type Mapping", 0), 0u)
        << prompts.boxes[0].text;
    EXPECT_TRUE(prompts.boxes[0].text.ends_with("The user \"operator\" does not hold the right \"object_modify\"."))
        << prompts.boxes[0].text;
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_MAPPING_PRIORITY)->text(), "77");
    EXPECT_EQ(Stored(2, "priority"), before);
    Command(dlg, IDCANCEL);
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

TEST_F(AutoResTypeMapViewTest, PictureOfTheMapView)
{
    CAutomationResourceTypeMapView* view = Open();
    ASSERT_NE(view, nullptr);
    SelectOnly(view, {0});
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    uitest::ProcessEvents();
    EXPECT_TRUE(QFile::exists(uitest::SaveScreenshot(s_console.frame->GetWidget(), "resource-type-map-view")));
}

}  // namespace
