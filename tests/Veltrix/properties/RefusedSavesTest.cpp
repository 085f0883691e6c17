// What the server refuses reaches the operator: pages and dialogs against
// the stand-in request server (in this process) with the sample enterprise.
// An operator whose console offers an administrator's commands (rights
// taken away on the server since the console last looked) and values the
// server does not take: each refusal is shown once, as an error, with the
// server's own reason, and the sheet or dialog stays open with the edits.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <functional>

#include "AutomationTypes.h"
#include "CActiveXCtl.h"
#include "CCreateScheduledTaskDlg.h"
#include "CPgFCTTimes.h"
#include "CFCTTimesListCtrl.h"
#include "ComBSTR.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "IErrorInfo.h"
#include "ILOBAttrX.h"
#include "ILOBObjX.h"
#include "ReportAutomationError.h"
#include "CPgActiveXControl.h"
#include "CPgCICSPlexAggregationRules.h"
#include "CPgLogicalVolume.h"
#include "CPgObjTypeExceptionPriorities.h"
#include "CPgObjTypeExceptionThreshholds.h"
#include "CPgScheduledTasks.h"
#include "CPgTransaction.h"
#include "CPgUploadOmegamon.h"
#include "CMoveCopyToDlg.h"
#include "CRecipientList.h"
#include "CRescheduleBatchJobs.h"
#include "CVeltrixApp.h"
#include "ControlHost.h"
#include "CountedRef.h"
#include "DateTimePickerWidget.h"
#include "HostedControlDispatch.h"
#include "ListCtrlCell.h"
#include "PropertyDispatch.h"
#include "QELAuthorization.h"
#include "ResourceIds.h"
#include "../alerts/AlertPagesFixture.h"

namespace {

// A hosted control whose "ApplyChanges" fails, or that has none.
class ApplyingControl : public QLineEdit, public HostedControlDispatch {
public:
    ApplyingControl(QWidget* parent, bool hasApply) : QLineEdit(parent)
    {
        std::vector<PropertyDispatch::Property> properties{
            {"Object", DISPID_VALUE, [](const VARIANT&) -> HRESULT { return S_OK; }, nullptr}};
        if (hasApply)
            properties.push_back({"ApplyChanges", 2, nullptr, nullptr, []() -> HRESULT { return E_FAIL; }});
        m_dispatch = new PropertyDispatch(std::move(properties));
    }
    ~ApplyingControl() override { m_dispatch->Release(); }
    IDispatch* ControlDispatch() override
    {
        m_dispatch->AddRef();
        return m_dispatch;
    }

private:
    IDispatch* m_dispatch;
};
constexpr const char* kFailingControl = "Veltrix.Test.FailingApply";
constexpr const char* kControlWithoutApply = "Veltrix.Test.NoApply";
const ControlHost::Registrar s_failing(kFailingControl, [](QWidget* p) { return new ApplyingControl(p, true); });
const ControlHost::Registrar s_noApply(kControlWithoutApply, [](QWidget* p) { return new ApplyingControl(p, false); });

class RefusedSavesTest : public alerttest::AlertPagesTest {
protected:
    void SetUp() override
    {
        CActiveXCtl::AllowBuiltIn(kFailingControl);
        CActiveXCtl::AllowBuiltIn(kControlWithoutApply);
    }
    void TearDown() override { SignIn("admin", "admin-pw"); }

    // The operator, offered everything on the console.
    static void OperatorOfferedEverything()
    {
        SignIn("operator", "operator-pw");
        s_console.app->GetModel()->authorization()->authorize(2);
    }
    static std::optional<StoreValue> Stored(const char* cid, int no, const char* attr)
    {
        QELLOBApp* model = s_console.app->GetModel();
        const ObjClassRow* cls = model->metaDatabase().objClass(cid);
        if (!cls) return std::nullopt;
        return s_console.store->objAttr(StoreObjId{no, static_cast<int16_t>(cls->cno)},
                                        s_console.store->stringToId(attr).value_or(0));
    }
    static std::string StoredText(const char* cid, int no, const char* attr)
    {
        auto v = Stored(cid, no, attr);
        return v ? v->asText() : std::string("-");
    }
    // The one report of a refusal: an error that names what could not be
    // done and ends with the server's reason.
    void ExpectReported(const char* operation, const std::string& reason)
    {
        std::vector<uitest::AskedBox> errors;
        for (const auto& b : prompts.boxes)
            if (b.type == static_cast<UINT>(MB_ICONERROR)) errors.push_back(b);
        ASSERT_EQ(errors.size(), 1u) << (prompts.boxes.empty() ? "no box" : prompts.boxes.back().text);
        EXPECT_EQ(errors[0].text.rfind(QELString("Could not ") + operation, 0), 0u) << errors[0].text;
        EXPECT_TRUE(errors[0].text.ends_with(reason)) << errors[0].text << " / " << reason;
    }
    static std::string NoRight(const char* right)
    {
        return "The user \"operator\" does not hold the right \"" + std::string(right) + "\".";
    }
};

TEST_F(RefusedSavesTest, ARefusedSaveKeepsTheSheetOpenWithTheEditsAndShowsTheServersReason)
{
    using Thresholds = CPgPropgThreshholds;
    using Priorities = CPgObjTypeExceptionPriorities;
    struct Case {
        const char* page;
        std::function<std::unique_ptr<CQELPropertyPage>()> make;
        std::function<Sheet(CQELPropertyPage&)> open;
        std::function<void(CQELPropertyPage&)> edit;
        std::function<void(CQELPropertyPage&)> editsKept;
        std::function<std::string()> stored;
        const char* operation;
        const char* right;
    };
    const Case cases[] = {
        {"thresholds", [] { return std::make_unique<CPgObjTypeExceptionThreshholds>(); },
         [](CQELPropertyPage& p) { return Open(p, "CICS"); },
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QLineEdit>(Thresholds::IDC_RED_LOW)->setText("23");
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             uitest::ProcessEvents();
             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(Thresholds::IDC_RED_LOW)->text(), "23");
             auto& page = static_cast<Thresholds&>(p);
             EXPECT_TRUE(page.GetTable()->IsDirty());
         },
         [] { return StoredText("PRBA", 3100, "Low"); }, "save the thresholds", "objTypePropgSettings_modify"},
        {"exception priorities", [] { return std::make_unique<Priorities>(); },
         [](CQELPropertyPage& p) { return Open(p, "MVSS"); },
         [](CQELPropertyPage& p) {
             Choose(p, Priorities::IDC_CATEGORY, "Batch exceptions");
             QTableView* view = static_cast<Priorities&>(p).TypesList().GetView();
             view->selectionModel()->setCurrentIndex(view->model()->index(0, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
             uitest::ProcessEvents();
             p.GetDlgItemAs<QLineEdit>(Priorities::IDC_DESCRIPTION)->setText("Abnormal end, refused");
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             uitest::ProcessEvents();
             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(Priorities::IDC_DESCRIPTION)->text(), "Abnormal end, refused");
             EXPECT_TRUE(static_cast<Priorities&>(p).Table().IsDirty());
         },
         [] { return StoredText("EXTY", 1, "Desc"); }, "save the exception priorities", "objTypePropgSettings_modify"},
        {"folder setting of the CICSPlex rules", [] { return std::make_unique<CPgCICSPlexAggregationRules>(); },
         [](CQELPropertyPage& p) {
             QELLOBApp* model = s_console.app->GetModel();
             const ObjClassRow* cls = model->metaDatabase().objClass("CIPX");
             auto* plex = dynamic_cast<QELLOBObj*>(model->findObj(ObjID(2, cls->cno)));
             if (plex) plex->AddRef();
             return Open(p, RPQELLOBObj(plex));
         },
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QAbstractButton>(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE)->click();
         },
         [](CQELPropertyPage& p) {
             EXPECT_NE(p.IsDlgButtonChecked(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE), 0u);
         },
         [] { return StoredText("CIPX", 2, "AutoDeleteEmptyFolders"); }, "change the value of \"AutoDeleteEmptyFolders\"",
         "object_modify"},
        {"description on the attributes page", [] { return std::make_unique<CPgTransaction>(); },
         [](CQELPropertyPage& p) { return Open(p, Obj("TRAN", 1)); },
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("refused description");
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->text(), "refused description");
         },
         [] { return StoredText("TRAN", 1, "Desc"); }, "change the description", "object_modify"},
        {"description on the logical volume page", [] { return std::make_unique<CPgLogicalVolume>(); },
         [](CQELPropertyPage& p) { return Open(p, Obj("SYLV", 1)); },
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("refused volume description");
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->text(),
                       "refused volume description");
         },
         [] { return StoredText("SYLV", 1, "Desc"); }, "change the description", "object_modify"},
        {"sysplex box of the upload page", [] { return std::make_unique<CPgUploadOmegamon>(); },
         [](CQELPropertyPage& p) { return Open(p, Obj("OMEG", 2)); },
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QAbstractButton>(CPgUploadOmegamon::IDC_SYSPLEX)->click();
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             EXPECT_EQ(p.IsDlgButtonChecked(CPgUploadOmegamon::IDC_SYSPLEX) != 0,
                       StoredText("OMEG", 2, "SysplexResource") == "0");
         },
         [] { return StoredText("OMEG", 2, "SysplexResource"); }, "change the sysplex setting", "object_modify"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        OperatorOfferedEverything();
        std::unique_ptr<CQELPropertyPage> page = c.make();
        Sheet sheet = c.open(*page);
        const std::string before = c.stored();
        c.edit(*page);
        EXPECT_TRUE(page->IsModified());
        prompts.boxes.clear();
        EXPECT_FALSE(sheet->ApplyChanges());
        ExpectReported(c.operation, NoRight(c.right));
        EXPECT_EQ(c.stored(), before);
        EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));
        EXPECT_TRUE(page->IsModified());
        c.editsKept(*page);
        sheet.reset();
    }
}

// A save while the request server is gone: the write is reported as not
// done (never as saved), the sheet stays open with the edit, and the model
// keeps the value the server last confirmed.
TEST_F(RefusedSavesTest, ASaveTheServerNeverGotKeepsTheSheetOpenAndTheConfirmedValue)
{
    struct Case {
        const char* page;
        std::function<std::unique_ptr<CQELPropertyPage>()> make;
        const char* cid;
        int no;
        const char* attr;
        std::function<void(CQELPropertyPage&)> edit;
        std::function<bool(CQELPropertyPage&)> editKept;
        const char* operation;
    };
    const Case cases[] = {
        {"description on the attributes page", [] { return std::make_unique<CPgTransaction>(); }, "TRAN", 1, "Desc",
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("never sent");
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             return p.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->text() == "never sent";
         },
         "change the description"},
        {"sysplex box of the upload page", [] { return std::make_unique<CPgUploadOmegamon>(); }, "OMEG", 2,
         "SysplexResource",
         [](CQELPropertyPage& p) {
             p.GetDlgItemAs<QAbstractButton>(CPgUploadOmegamon::IDC_SYSPLEX)->click();
             uitest::ProcessEvents();
         },
         [](CQELPropertyPage& p) {
             return (p.IsDlgButtonChecked(CPgUploadOmegamon::IDC_SYSPLEX) != 0) ==
                    (StoredText("OMEG", 2, "SysplexResource") == "0");
         },
         "change the sysplex setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SignIn("admin", "admin-pw");
        std::unique_ptr<CQELPropertyPage> page = c.make();
        const RPQELLOBObj obj = Obj(c.cid, c.no);
        ASSERT_TRUE(obj);
        Sheet sheet = Open(*page, obj);
        const uint32_t id = s_console.app->GetModel()->stringToId(c.attr);
        auto inModel = [&] {
            QELLOBAppLock lock;
            const QELVField* f = obj->findAttribute(id);
            return f ? f->asString() : QELString("-");
        };
        const QELString confirmed = inModel();
        const std::string stored = StoredText(c.cid, c.no, c.attr);
        c.edit(*page);
        ASSERT_TRUE(page->IsModified());

        s_console.server->Stop();
        prompts.boxes.clear();
        EXPECT_FALSE(sheet->ApplyChanges());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        const QELString& said = prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(said.rfind(QELString("Could not ") + c.operation + ".\n\n", 0), 0u) << said;
        EXPECT_GT(said.size(), QELString("Could not ").size() + strlen(c.operation) + 3) << "a reason follows";
        EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));
        EXPECT_TRUE(page->IsModified());
        EXPECT_TRUE(c.editKept(*page));
        EXPECT_EQ(inModel(), confirmed) << "the model shows no value the server never got";
        EXPECT_EQ(StoredText(c.cid, c.no, c.attr), stored);
        sheet.reset();

        ReqSvrServer::Options options;
        options.localEndpoint = "veltrix-reqsvr";
        options.probeInterval = std::chrono::milliseconds(0);
        s_console.server = std::make_unique<ReqSvrServer>(*s_console.store, options);
        ASSERT_TRUE(s_console.server->Start());
    }
}

// A write made while the request server is gone, wherever it is made (a
// page's Apply, a dialog's OK, an automation client): it is told as not
// done with a reason, never as done; the edit stays where it was made and
// the server keeps what it had.
TEST_F(RefusedSavesTest, AWriteTheServerNeverGotIsToldAsNotDoneWhereverItIsMade)
{
    // One write, made ready with the server up and made with it gone.
    struct Attempt {
        std::function<bool()> write;        // true: it said the write was done
        std::function<QELString()> told;    // what the operator (or the client) was told
        std::function<bool()> editKept;
        std::function<std::string()> stored;
        std::function<void()> close = [] {};
    };
    struct Case {
        const char* what;
        std::function<Attempt()> prepare;
        const char* toldFirst;  // how the telling starts; the reason follows
    };
    auto firstError = [this]() -> QELString {
        for (const auto& b : prompts.boxes)
            if (b.type == static_cast<UINT>(MB_ICONERROR)) return b.text;
        return prompts.boxes.empty() ? QELString("<no box>") : QELString("<not an error> ") + prompts.boxes[0].text;
    };
    // The times of the FCT objects below the first region, as the server has them.
    auto fctTimes = [] {
        std::string times;
        const auto region = s_console.store->findObjByName("CICS", Obj("CICS", 1)->name());
        const int32_t runTime = s_console.store->stringToId("RunTime").value_or(0);
        for (const StoreLink& l : s_console.store->findLinks("ATRC", region->id, std::nullopt))
            if (s_console.store->findObj(l.dst)->cid == "FSRQ")
                times += s_console.store->objAttr(l.dst, runTime).value_or(StoreValue{}).asText() + ";";
        return times;
    };
    const Case cases[] = {
        {"a time added on the FCT times page",
         [&] {
             auto page = std::make_shared<CPgFCTTimes>();
             auto sheet = std::make_shared<Sheet>(Open(*page, Obj("CICS", 1)));
             page->GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(5, 5, 5));
             page->OnAdd();
             EXPECT_TRUE(page->IsDirty());
             return Attempt{[sheet] { return (*sheet)->ApplyChanges() != FALSE; }, firstError,
                            [page] {
                                for (int i = 0; i < page->List().GetItemCount(); ++i)
                                    if (page->List().GetItemText(i, 0) == "05:05:05") return page->IsDirty();
                                return false;
                            },
                            fctTimes, [page, sheet]() mutable { sheet->reset(); }};
         },
         "Could not save the FCT times.\n\n"},
        {"a scheduled task's description changed in its dialog",
         [&] {
             auto* dlg = new CCreateScheduledTaskDlg(nullptr);
             dlg->SetTarget(Obj("MVSS", 1));
             dlg->SetTask(Obj("STSK", 1));
             EXPECT_TRUE(dlg->Create());
             dlg->GetDlgItemAs<QLineEdit>(CCreateScheduledTaskDlg::IDC_DESCRIPTION)->setText("never sent");
             // The dialog deletes itself once closed.
             const QPointer<QWidget> open(dlg->GetWidget());
             return Attempt{[dlg, open] {
                                dlg->OnOK();
                                uitest::ProcessEvents();
                                return !open || !open->isVisible();
                            },
                            firstError,
                            [dlg, open] {
                                return open && dlg->GetDlgItemText(CCreateScheduledTaskDlg::IDC_DESCRIPTION) ==
                                                   "never sent";
                            },
                            [] { return StoredText("STSK", 1, "description"); },
                            [dlg, open] {
                                if (open) dlg->DestroyWindow();
                                uitest::ProcessEvents();
                            }};
         },
         "Could not change the value of \"description\" of the scheduled task "},
        {"an attribute's value written by an automation client",
         [&] {
             RPQELLOBObj tran = Obj("TRAN", 1);
             ComPtr<IDispatch> d(tran->toDispatch());
             ComPtr<ILOBObjX> x;
             EXPECT_EQ(d->QueryInterface(ILOBObjX::iid, x.putVoid()), S_OK);
             ComVariant attr;
             EXPECT_EQ(x->get_Attribute(ComVariant::Ansi("Desc"), &attr), S_OK);
             auto a = std::make_shared<ComPtr<ILOBAttrX>>();
             EXPECT_EQ(attr.pdispVal->QueryInterface(ILOBAttrX::iid, a->putVoid()), S_OK);
             const uint32_t desc = s_console.app->GetModel()->stringToId("Desc");
             QELString confirmed;
             {
                 QELLOBAppLock lock;
                 const QELVField* f = tran->findAttribute(desc);
                 EXPECT_NE(f, nullptr);
                 if (f) confirmed = f->asString();
             }
             return Attempt{[a] { return (*a)->put_Value(ComVariant::Ansi("never sent")) != kHrValueRefused; },
                            [] {
                                ComPtr<IErrorInfo> info;
                                if (GetErrorInfo(0, info.put()) != S_OK) return QELString("<none>");
                                ComBSTR text;
                                info->GetDescription(text.put());
                                return QELString(text.ansi());
                            },
                            // The model keeps the value the server last confirmed.
                            [tran, desc, confirmed] {
                                QELLOBAppLock lock;
                                const QELVField* f = tran->findAttribute(desc);
                                return f && f->asString() == confirmed;
                            },
                            [] { return StoredText("TRAN", 1, "Desc"); }};
         },
         "Change of attribute 'Desc' of object "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignIn("admin", "admin-pw");
        Attempt attempt = c.prepare();
        const std::string stored = attempt.stored();
        s_console.StopServer();
        prompts.boxes.clear();
        EXPECT_FALSE(attempt.write());
        const QELString told = attempt.told();
        EXPECT_EQ(told.rfind(c.toldFirst, 0), 0u) << told;
        EXPECT_GT(told.size(), strlen(c.toldFirst) + 2) << "a reason follows: " << told;
        EXPECT_TRUE(attempt.editKept());
        ASSERT_TRUE(s_console.RestartServer());
        EXPECT_EQ(attempt.stored(), stored);
        attempt.close();
    }
}

// A page whose load failed (the request server away) says why, and its
// fields take no input; an edit that reaches it anyway is refused by Apply
// and OK, which keep the sheet open with it, and nothing is written. A good
// load makes the page whole again.
TEST_F(RefusedSavesTest, APageWhoseLoadFailedTakesNoEditsAndApplyAndOKRefuseThem)
{
    using Rules = CPgCICSPlexAggregationRules;
    SignIn("admin", "admin-pw");
    const std::string stored = StoredText("CIPX", 2, "AutoDeleteEmptyFolders");
    Rules page;
    s_console.StopServer();
    prompts.boxes.clear();
    Sheet sheet = Open(page, Obj("CIPX", 2));
    EXPECT_FALSE(page.LoadSucceeded());
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_EQ(prompts.boxes[0].text.rfind("Could not run the method GetCICSPlexAggrRules.", 0), 0u)
        << prompts.boxes[0].text;
    auto* folders = page.GetDlgItemAs<QAbstractButton>(Rules::IDC_AUTO_DELETE);
    EXPECT_FALSE(folders->isEnabled());
    ASSERT_TRUE(s_console.RestartServer());

    // The box changed behind the lock (as a click would): Apply and OK refuse it.
    folders->setChecked(!folders->isChecked());
    page.SendMessage(WM_COMMAND, MAKEWPARAM(Rules::IDC_AUTO_DELETE, BN_CLICKED), 0);
    ASSERT_TRUE(page.IsModified());
    const QELString refused =
        "Could not save the changes on the page \"Aggregation\".\n\n" + QELString(CQELPropertyPage::kNotLoaded);
    for (const char* button : {"Apply", "OK"}) {
        SCOPED_TRACE(button);
        prompts.boxes.clear();
        if (button[0] == 'A')
            EXPECT_FALSE(sheet->ApplyChanges());
        else
            sheet->GetDlgItemAs<QAbstractButton>(IDOK)->click();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, refused);
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_TRUE(sheet->IsWindowVisible());
        EXPECT_TRUE(page.IsModified());
    }
    EXPECT_EQ(StoredText("CIPX", 2, "AutoDeleteEmptyFolders"), stored);

    prompts.boxes.clear();
    EXPECT_TRUE(page.RunLoad());
    EXPECT_TRUE(folders->isEnabled());
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(RefusedSavesTest, ARefusedDeleteOnAPageShowsTheServersReasonAndTheObjectStays)
{
    struct Case {
        const char* page;
        std::function<std::unique_ptr<CQELPropertyPage>()> make;
        const char* cid;
        int no;
        std::function<RPQELLOBObj(CQELPropertyPage&)> select;
        std::function<void(CQELPropertyPage&)> remove;
        const char* operation;
    };
    const Case cases[] = {
        {"scheduled tasks", [] { return std::make_unique<CPgScheduledTasks>(); }, "MVSS", 1,
         [](CQELPropertyPage& p) {
             auto& page = static_cast<CPgScheduledTasks&>(p);
             page.List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
             return page.List().GetItemCount() > 0 ? Counted(dynamic_cast<QELLOBObj*>(page.List().AttributeContainer(0)))
                                                   : RPQELLOBObj();
         },
         [](CQELPropertyPage& p) { static_cast<CPgScheduledTasks&>(p).OnObjDelete(); }, "delete the scheduled task "},
        {"CICSPlex rules", [] { return std::make_unique<CPgCICSPlexAggregationRules>(); }, "CIPX", 1,
         [](CQELPropertyPage& p) {
             auto& page = static_cast<CPgCICSPlexAggregationRules&>(p);
             page.Rules().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
             return Counted(dynamic_cast<QELLOBObj*>(page.Rules().AttributeContainer(0)));
         },
         [](CQELPropertyPage& p) { static_cast<CPgCICSPlexAggregationRules&>(p).DeleteRule(); }, "delete "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        OperatorOfferedEverything();
        std::unique_ptr<CQELPropertyPage> page = c.make();
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        RPQELLOBObj chosen = c.select(*page);
        ASSERT_TRUE(chosen);
        const StoreObjId id{static_cast<int32_t>(chosen->objID().objNum()),
                            static_cast<int16_t>(chosen->objID().classNum())};
        prompts.boxes.clear();
        prompts.answers = {IDYES};
        c.remove(*page);
        ExpectReported(c.operation, NoRight("object_delete"));
        EXPECT_TRUE(s_console.store->findObj(id).has_value());
        sheet.reset();
    }
}

// Dialogs that change the model's shape: the server's refusal names the
// right, the dialog stays open with what was chosen or typed and the server
// keeps its objects.
TEST_F(RefusedSavesTest, AMoveAndARecipientListTheServerRefusesSayWhyAndChangeNothing)
{
    // The region and the server's object it stands for.
    const RPQELLOBObj region = Obj("CICS", 1);
    ASSERT_TRUE(region);
    const auto regionId = s_console.store->findObjByName("CICS", region->name());
    ASSERT_TRUE(regionId);
    const auto parentBefore = s_console.store->parentOf(regionId->id);
    ASSERT_TRUE(parentBefore);
    OperatorOfferedEverything();

    // Move To: the operator picks another system in the dialog.
    const ObjType* systems = Type("MVSS");
    ASSERT_NE(systems, nullptr);
    QELString picked, kept;
    prompts.dialogDrivers.push_back([&picked, &kept](CDialog& d) {
        d.GetDlgItemAs<QAbstractButton>(IDC_TARGET_FIND)->click();
        uitest::ProcessEvents();
        auto* list = d.GetDlgItemAs<QListWidget>(IDC_TARGET_LIST);
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            if (list->currentItem()->text().toStdString().find("SYSB") != std::string::npos) break;
        }
        picked = d.GetDlgItemText(IDC_TARGET_SELECTED);
        d.GetDlgItemAs<QAbstractButton>(IDOK)->click();
        if (d.IsWindowVisible()) kept = d.GetDlgItemText(IDC_TARGET_SELECTED);
        d.GetDlgItemAs<QAbstractButton>(IDCANCEL)->click();
    });
    prompts.boxes.clear();
    EXPECT_FALSE(CMoveToDlg::MoveWithDialog(region.get(), systems, nullptr));
    EXPECT_EQ(picked, "SYSB");
    EXPECT_EQ(kept, "SYSB") << "the dialog stays open with the destination chosen";
    ExpectReported(("move " + region->name() + " under SYSB").c_str(), NoRight("object_manage"));
    const auto parentAfter = s_console.store->parentOf(regionId->id);
    ASSERT_TRUE(parentAfter);
    EXPECT_EQ(parentAfter->no, parentBefore->no);
    EXPECT_EQ(parentAfter->cls, parentBefore->cls);

    // A recipient list for every address space of the system.
    const RPQELLOBObj system = Obj("MVSS", 1);
    ASSERT_TRUE(system);
    auto lists = [] {
        const auto sysa = s_console.store->findObjByName("MVSS", "SYSA");
        size_t n = 0;
        for (const StoreLink& l : s_console.store->findLinks("ATRC", sysa->id, std::nullopt))
            n += s_console.store->findObj(l.dst)->cid == "NRCE";
        return n;
    };
    const size_t listsBefore = lists();
    CRecipientList dlg(nullptr, system.get());
    ASSERT_TRUE(dlg.Create(IDD_RECIPIENT_LIST, nullptr));
    uitest::ProcessEvents();
    ASSERT_FALSE(dlg.IsCloseOnly());
    const int rowsBefore = dlg.GetList().GetItemCount();
    ASSERT_TRUE(dlg.GetTypeBox().SelectItem(*Type("ASID")));
    dlg.GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_OBJID)->setText("0");
    dlg.GetDlgItemAs<QLineEdit>(IDC_RECIPIENT_TEXT)->setText("night-desk@example.net");
    prompts.boxes.clear();
    dlg.OnAdd();
    ExpectReported("create the Recipient List entry", NoRight("recipientList_modify"));
    EXPECT_EQ(lists(), listsBefore);
    EXPECT_EQ(dlg.GetList().GetItemCount(), rowsBefore);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RECIPIENT_TEXT), "night-desk@example.net");
    dlg.DestroyWindow();
}

// A name longer than the server takes: File New tells the server's reason
// and keeps its dialog open with the name typed; no view is made.
TEST_F(RefusedSavesTest, ANewViewTheServerRefusesKeepsTheDialogOpenWithTheName)
{
    const std::string name(300, 'T');
    bool kept = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_NEWLOB_NAME)->setText(QString::fromStdString(name));
        d.GetDlgItemAs<QAbstractButton>(IDOK)->click();
        kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_NEWLOB_NAME) == name;
        d.GetDlgItemAs<QAbstractButton>(IDCANCEL)->click();
    });
    prompts.boxes.clear();
    s_console.app->OnFileNew();
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no dialog came up";
    EXPECT_TRUE(kept);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.ends_with("attribute \"name\" takes at most 254 characters."))
        << prompts.boxes[0].text;
    EXPECT_FALSE(s_console.store->findObjByName("LOB", name).has_value());
}

// The commands of the task and rule lists that the user holds no right for
// are greyed before any click; what the user may do stays offered.
TEST_F(RefusedSavesTest, CommandsTheUserHoldsNoRightForAreGreyed)
{
    using Tasks = CPgScheduledTasks;
    using Rules = CPgCICSPlexAggregationRules;
    struct User {
        const char* name;
        const char* password;
        bool mayModify;
    };
    for (const User& u : {User{"operator", "operator-pw", false}, User{"admin", "admin-pw", true}}) {
        SCOPED_TRACE(u.name);
        SignIn(u.name, u.password);
        {
            Tasks page;
            Sheet sheet = Open(page, Obj("MVSS", 1));
            for (UINT id : {UINT(Tasks::ID_NEW_TASK), UINT(Tasks::ID_DELETE_TASK)})
                EXPECT_EQ(page.ToolBar().IsButtonEnabled(id) != FALSE, u.mayModify) << id;
            for (UINT id : {UINT(Tasks::ID_EDIT_TASK), UINT(Tasks::ID_REFRESH), UINT(Tasks::ID_RUN_TASK)})
                EXPECT_TRUE(page.ToolBar().IsButtonEnabled(id)) << id;
        }
        {
            Rules page;
            Sheet sheet = Open(page, Obj("CIPX", 1));
            for (int id : {int(Rules::ID_RULE_NEW), int(Rules::ID_RULE_DELETE), int(Rules::ID_RULE_REAPPLY)})
                EXPECT_EQ(page.GetDlgItem(id)->isEnabled(), u.mayModify) << id;
            for (int id : {int(Rules::ID_RULE_EDIT), int(Rules::ID_RULE_REFRESH)})
                EXPECT_TRUE(page.GetDlgItem(id)->isEnabled()) << id;
        }
    }
}

// Offsets the server refuses (a duration would become negative): the
// dialog tells why and stays open with what the operator chose.
TEST_F(RefusedSavesTest, TheOffsetDialogStaysOpenWithItsEditsWhenTheServerRefuses)
{
    auto cycle = s_console.store->findObjByName("BTCY", "PAYROLL DAILY");
    ASSERT_TRUE(cycle);
    auto parent = s_console.store->parentOf(cycle->id);
    ASSERT_TRUE(parent);
    QELLOBApp* model = s_console.app->GetModel();
    auto* target = dynamic_cast<QELLOBObj*>(model->findObj(ObjID(uint32_t(parent->no), uint16_t(parent->cls))));
    ASSERT_NE(target, nullptr);
    target->AddRef();
    const RPQELLOBObj held(target);
    const std::string durationBefore = StoredText("BTCY", cycle->id.no, "CurrEstDuration");

    CRescheduleBatchJobs dlg(nullptr);
    dlg.SetObjIDV({ObjID(uint32_t(cycle->id.no), uint16_t(cycle->id.cls))});
    dlg.SetTarget(held);
    bool stayedOpen = false;
    QTime kept;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto& offset = static_cast<CRescheduleBatchJobs&>(d);
        offset.m_nOffsetType = 1;  // the duration
        offset.m_nOffsetSign = 1;  // shorter
        offset.UpdateData(FALSE);
        offset.Picker()->Edit()->setTime(QTime(23, 0));
        uitest::ProcessEvents();
        offset.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        uitest::ProcessEvents();
        stayedOpen = offset.GetWidget() && offset.GetWidget()->isVisible();
        kept = offset.Picker()->Edit()->time();
        offset.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, QTime(23, 0));
    ExpectReported("run the method OffsetScheduleTimes",
                   "OffsetScheduleTimes: the duration of PAYROLL DAILY would be negative");
    for (const auto& b : prompts.boxes) {
        EXPECT_EQ(b.text.find("RPC error"), QELString::npos) << b.text;
        EXPECT_EQ(b.text.find("mparams"), QELString::npos) << b.text;
    }
    EXPECT_EQ(StoredText("BTCY", cycle->id.no, "CurrEstDuration"), durationBefore);
}

// A hosted control that fails to take its changes over keeps the sheet
// open and says so; one without "ApplyChanges" has nothing to apply.
TEST_F(RefusedSavesTest, AHostedControlThatFailsToApplyKeepsTheSheetOpenAndSaysWhy)
{
    struct Case {
        const char* control;
        bool applied;
    };
    for (const Case& c : {Case{kFailingControl, false}, Case{kControlWithoutApply, true}}) {
        SCOPED_TRACE(c.control);
        CPgActiveXControl page("test.dll", c.control);
        Sheet sheet = Open(page, Obj("MVSS", 1));
        ASSERT_NE(page.Control().GetWidget(), nullptr);
        page.SendMessage(RegisterWindowMessage("QELM_ATTRSCHANGED"), 0, 1);
        prompts.boxes.clear();
        EXPECT_EQ(sheet->ApplyChanges() != FALSE, c.applied);
        if (c.applied) {
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, "The control could not apply the changes: error 0x80004005.");
            EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));
        }
    }
}

}  // namespace
