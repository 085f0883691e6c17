// The application's document templates keyed by view type, the hand-over
// of the next view's data, opening views by type, by workspace storage and
// by registry key, and the File New and File Open commands without a server.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "CDocument.h"
#include "CMultiDocTemplate.h"
#include "CNewLob.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CVeltrixDoc.h"
#include "CView.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "../ViewTestSupport.h"
#include "subStorage.h"
#include "subStream.h"

namespace {

using viewtest::ConsoleFixture;

// A document that takes the hand-over as the console's documents do.
class CHandOverDoc : public CDocument {
    DECLARE_DYNCREATE(CHandOverDoc)
public:
    // Takes the pending object, object ID, storage and extra text before the base class runs, so
    // each is reset for the next view. The pending registry key and view source are left alone,
    // which is why the registry test below still finds its key waiting after this document has
    // opened.
    BOOL OnNewDocument() override
    {
        CVeltrixApp* app = CVeltrixApp::Instance();
        obj = app->TakePendingObj();
        id = app->TakePendingObjID();
        storage = app->TakePendingStorage();
        info = app->TakePendingAdditionalInfo();
        return CDocument::OnNewDocument();
    }
    RPQELLOBObj obj;
    ObjID id;
    // Kept only so that a test can compare it with the storage it passed in. The test's own Held
    // object owns the storage, and the document never releases it.
    IStorage* storage = nullptr;
    QELString info;
};
// The runtime class lets a document template create this document by itself, as
// AddHandOverTemplate needs.
IMPLEMENT_DYNCREATE(CHandOverDoc, CDocument)

class CHandOverView : public CView {
    DECLARE_DYNCREATE(CHandOverView)
};
IMPLEMENT_DYNCREATE(CHandOverView, CView)

enum : UINT { IDR_HANDOVER = 9850 };

// Adds to the console fixture one template whose document records what it was handed. The tests
// can then see the hand-over from the receiving side.
class ViewTemplatesTest : public ConsoleFixture {
protected:
    // This static method hides the fixture's own, so that one must be called by hand or the shared
    // setup would not run. The string added here holds seven fields parted by line feeds; the
    // sixth, "QELHandOver.Document", is the type identifier that the storage and registry tests
    // look up.
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        StringTable::Add(IDR_HANDOVER, "\nHandOver\nHandOver\n\n\nQELHandOver.Document\nHand-over Document");
    }
    // A template of the test's own, after the console's.
    CMultiDocTemplate* AddHandOverTemplate()
    {
        auto* t = new CMultiDocTemplate(IDR_HANDOVER, RUNTIME_CLASS(CHandOverDoc), RUNTIME_CLASS(CQELMDIChildWnd),
                                        RUNTIME_CLASS(CHandOverView));
        app->AddDocTemplate(t);
        return t;
    }
    // Gives null unless the template has exactly one document and it is a CHandOverDoc. A non-null
    // result therefore proves that one document was opened, and not two.
    static CHandOverDoc* OnlyDoc(CDocTemplate* t)
    {
        auto docs = t->GetDocuments();
        return docs.size() == 1 ? dynamic_cast<CHandOverDoc*>(docs.front()) : nullptr;
    }
};

TEST_F(ViewTemplatesTest, TwentyFiveTemplatesInRegistrationOrder)
{
    struct Row {
        ViewType type;
        const char* typeId;
        UINT titleFormat;  // 0: the plain template of the LOB tree
        int viewClasses;
    };
    // The rows stand in registration order, which is not numeric order: types 22 and 23 follow 1,
    // and 4 comes before 3. Moving a row breaks the comparison by position below.
    const Row rows[] = {
        {0, "QELCorvane.Document", 0, 1},
        {1, "QELFileStatus.Document", 61511, 1},
        {22, "QELMVSAddressSpaces.Document", 61574, 1},
        {23, "AutomationResourceTypeMap.Document", 61581, 1},
        {2, "QELCICSStatus.Document", 61518, 1},
        {4, "QELBatchCycles.Document", 61515, 3},
        {3, "QELBatchCycle.Document", 61515, 2},
        {5, "QELBatchCycleHist.Document", 61516, 1},
        {6, "QELBatchCycleJobHist.Document", 61517, 1},
        {7, "QELEventHistory.Document", 61519, 1},
        {8, "QELDataset.Document", 61520, 1},
        {10, "QELLogVolDS.Document", 61521, 2},
        {13, "QELCatalog.Document", 61522, 2},
        {12, "QELCICSTran.Document", 61523, 2},
        {9, "QELTransaction.Document", 61524, 1},
        {11, "QELCICSFileStatus.Document", 61513, 2},
        {14, "QELDatasetDependencies.Document", 61525, 1},
        {15, "QELScheduledRuleChecks.Document", 61529, 1},
        {16, "QELScheduledChecks.Document", 61531, 1},
        {17, "ActiveX.Document", 61535, 1},
        {18, "Web.Document", 61535, 1},
        {19, "Method.Document", 61535, 1},
        {20, "Hyper.Document", 61535, 1},
        {21, "Graph.Document", 61535, 1},
        {24, "MethodText.Document", 61535, 1},
    };
    const auto& templates = app->GetDocTemplates();
    // Must stop the test on a mismatch, since the loop indexes the templates by row number and
    // would run past a shorter list.
    ASSERT_EQ(templates.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].typeId);
        // Looking up by type and by position must give the same pointer. For row 2, type 22 has to
        // return templates[2].
        CDocTemplate* t = app->GetViewTemplate(rows[i].type);
        EXPECT_EQ(t, templates[i]);
        QELString id;
        ASSERT_TRUE(t->GetDocString(id, CDocTemplate::regFileTypeId));
        EXPECT_EQ(id, rows[i].typeId);
        // The cast gives null for the plain template of the LOB tree, which has no title format
        // and no list of view classes; the remaining checks of the loop are skipped for it.
        auto* q = dynamic_cast<CQELMultiDocTemplate*>(t);
        if (rows[i].titleFormat == 0) {
            EXPECT_EQ(q, nullptr);
            continue;
        }
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->GetTitleFormatID(), rows[i].titleFormat);
        EXPECT_EQ(q->GetViewClassCount(), rows[i].viewClasses);
        // A title format ID without a string behind it would pass the comparison above, so the
        // string itself is loaded too.
        EXPECT_FALSE(LoadString(q->GetTitleFormatID()).empty());
    }
    // The batch schedules' three views, in order.
    auto* batch = dynamic_cast<CQELMultiDocTemplate*>(app->GetViewTemplate(kViewBatchCycleSet));
    EXPECT_STREQ(batch->GetViewClass(0)->GetName(), "CBatchCycleSetView");
    EXPECT_STREQ(batch->GetViewClass(2)->GetName(), "CBatchCycleJobView");
    // Document strings: the new-file name is the document name (one blank after three of them).
    QELString name;
    EXPECT_TRUE(app->GetViewTemplate(kViewDatasetDependencies)->GetDocString(name, CDocTemplate::fileNewName));
    EXPECT_EQ(name, "DatasetDependencies ");
    EXPECT_TRUE(app->GetViewTemplate(kViewFileStatus)->GetDocString(name, CDocTemplate::docName));
    EXPECT_EQ(name, "FileStatus");
    // A field that is present but empty still counts as found: the call succeeds and sets the
    // string to "", replacing the name left there by the call before.
    EXPECT_TRUE(app->GetViewTemplate(kViewFileStatus)->GetDocString(name, CDocTemplate::filterExt));
    EXPECT_EQ(name, "");
}

TEST_F(ViewTemplatesTest, ViewsThatDoNotExistOrHaveNoTemplateDoNotOpen)
{
    viewtest::ConsoleModel model(*app->GetModel());
    ASSERT_TRUE(model.ready());
    QELLOBObj* mvs = model.Make("MVSS", 7, "SYSA");
    ASSERT_NE(mvs, nullptr);
    // One type lies below the lowest valid one, 0, and the other is the count itself, so both ends
    // of the range check are tried.
    for (ViewType type : {-1, static_cast<ViewType>(kViewTypeCount)}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(app->OpenObjectView(mvs, type));
    }
    // Lets posted messages run first, so that a window opened late would still be counted.
    uitest::ProcessEvents();
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_FALSE(app->OpenViewByObjID(kViewTypeCount, ObjID(99, ObjID().classNum())));
    // A wait cursor covered every attempt, and none was left behind.
    EXPECT_FALSE(prompts.waitCursor.empty());
    // The depth must be back at zero, which shows that the failed attempts also ended their wait
    // cursors.
    EXPECT_EQ(PromptService::WaitCursorDepth(), 0);
}

TEST_F(ViewTemplatesTest, TakingThePendingDataResetsIt)
{
    viewtest::ConsoleModel model(*app->GetModel());
    ASSERT_TRUE(model.ready());
    QELLOBObj* mvs = model.Make("MVSS", 7, "SYSA");
    // A view that cannot open leaves what it was handed for the next document.
    EXPECT_FALSE(app->OpenViewByObjID(kViewTypeCount, mvs->objID()));
    app->SetPendingAdditionalInfo("method text");
    app->SetPendingViewSource("https://example.net/status");

    // The view was asked for by ID alone, yet the object itself is pending: the ID was resolved in
    // the model before the opening failed. Each take is then repeated to see the reset value,
    // which is null for the object, OBJID_ROOT for the ID and "" for the text.
    EXPECT_EQ(app->TakePendingObj().get(), mvs);
    EXPECT_EQ(app->TakePendingObj().get(), nullptr);
    EXPECT_EQ(app->TakePendingObjID(), mvs->objID());
    EXPECT_EQ(app->TakePendingObjID(), OBJID_ROOT);
    EXPECT_EQ(app->TakePendingAdditionalInfo(), "method text");
    EXPECT_EQ(app->TakePendingAdditionalInfo(), "");
    EXPECT_EQ(app->TakePendingStorage(), nullptr);
    EXPECT_EQ(app->TakePendingRegKey(), nullptr);
    // The view source is taken once, with whether it was built from the
    // object; a stale one never reaches the next view.
    bool built = false;
    EXPECT_EQ(app->TakePendingViewSource(&built), "https://example.net/status");
    EXPECT_FALSE(built);
    EXPECT_EQ(app->TakePendingViewSource(), "");
    app->SetPendingViewSource("https://example.net/objects?name=SYSA", true);
    EXPECT_EQ(app->TakePendingViewSource(&built), "https://example.net/objects?name=SYSA");
    EXPECT_TRUE(built);
    // The flag is still true from the take before, so this shows that a take with nothing pending
    // writes false and does not just leave the caller's variable as it was.
    EXPECT_EQ(app->TakePendingViewSource(&built), "");
    EXPECT_FALSE(built);

    // The LOB tree's document takes its object and the LOB view id to go to.
    EXPECT_TRUE(app->OpenLOBView(mvs, ObjID(3, 2)));
    auto* doc = dynamic_cast<CVeltrixDoc*>(app->GetViewTemplate(kViewLOBTree)->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRootObj(), mvs);
    EXPECT_EQ(doc->GetGotoObjID(), ObjID(3, 2));
    EXPECT_EQ(app->TakePendingObj().get(), nullptr);
    EXPECT_TRUE(app->TakePendingLOBViewID().isNull());
}

TEST_F(ViewTemplatesTest, WorkspaceStorageOpensTheTemplateOfItsDocType)
{
    CMultiDocTemplate* handOver = AddHandOverTemplate();
    viewtest::Workspace ws;
    viewtest::Held<IStorage> view(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view);
    {
        // The inner block lets go of the stream before the view is opened, so the application can
        // open "DocType" in the same storage while nobody else holds it.
        viewtest::Held<IStream> docType(subStream(view.get(), "DocType", 1));
        ASSERT_TRUE(docType);
        // Written in another case than the template's.
        ASSERT_TRUE(writeStreamText(docType.get(), "qelhandover.DOCUMENT"));
    }
    EXPECT_TRUE(app->OpenViewFromStorage(view.get()));
    CHandOverDoc* doc = OnlyDoc(handOver);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->storage, view.get()) << "the new document takes the storage";
    EXPECT_EQ(app->TakePendingStorage(), nullptr);

    // Without the stream: a message, and the storage stays pending.
    viewtest::Held<IStorage> empty(subStorage(ws.root(), "002", 1));
    EXPECT_FALSE(app->OpenViewFromStorage(empty.get()));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not find stream for DocType in OnFileOpen.");
    // Taking the storage here also clears it, so the checks that follow start with nothing
    // pending.
    EXPECT_EQ(app->TakePendingStorage(), empty.get());
    // A null storage is refused as well; the count of message boxes at the end shows that it adds
    // no message.
    EXPECT_FALSE(app->OpenViewFromStorage(nullptr));

    // A type identifier no template has opens nothing, without a message.
    viewtest::Held<IStorage> unknown(subStorage(ws.root(), "003", 1));
    {
        viewtest::Held<IStream> docType(subStream(unknown.get(), "DocType", 1));
        writeStreamText(docType.get(), "Nobody.Document");
    }
    EXPECT_FALSE(app->OpenViewFromStorage(unknown.get()));
    // Still the one box from the storage without a stream.
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(ViewTemplatesTest, RegistryKeyOpensTheTemplateOfItsDocTypeAndIsHandedOver)
{
    CMultiDocTemplate* handOver = AddHandOverTemplate();
    QELRegKey key(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Workspace\\Views\\HandOver", 1);
    ASSERT_TRUE(key.isValid());
    key.SetValue("DocType", QELString("QELHandOver.Document"));
    EXPECT_TRUE(app->OpenViewFromRegistry(key));
    EXPECT_NE(OnlyDoc(handOver), nullptr);
    // The caller owns the key it takes, hence the unique_ptr. It is an object of its own and not
    // the local key above, which lives on the stack.
    std::unique_ptr<QELRegKey> taken(app->TakePendingRegKey());
    ASSERT_NE(taken, nullptr) << "the hand-over document does not take the key: it stays pending";
    QELString docType;
    EXPECT_TRUE(taken->GetValue("DocType", docType));
    EXPECT_EQ(docType, "QELHandOver.Document");

    key.DeleteValue("DocType");
    EXPECT_FALSE(app->OpenViewFromRegistry(key));
    // The failed opening adds no document; the one from the first opening is still there.
    EXPECT_EQ(handOver->GetDocuments().size(), 1u);
}

TEST_F(ViewTemplatesTest, FileNewWithoutNameDoesNothingAndWithoutContainerReportsTheLobType)
{
    // Cancel, then OK with nothing typed: no object, no message.
    prompts.dialogDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    // Each dialog that opens uses up one driver in the order they were pushed, so the two calls of
    // OnFileNew meet Cancel first and OK second.
    prompts.dialogDrivers.push_back([](CDialog& d) { d.EndDialog(IDOK); });
    app->OnFileNew();
    app->OnFileNew();
    EXPECT_TRUE(prompts.boxes.empty());

    // A name, but the model knows no LOB container: the dialog stays with the name.
    bool kept = false;
    // The driver runs while the dialog is open. OK fails and leaves the dialog up, so the driver
    // has to press Cancel itself or the modal call would not return.
    prompts.dialogDrivers.push_back([&kept](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_NEWLOB_NAME)->setText("Payroll");
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_NEWLOB_NAME) == "Payroll";
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    app->OnFileNew();
    EXPECT_TRUE(kept);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Operation Failed: Cannot Find the object type <LOB>.");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(SubWindows(), 0);
}

TEST_F(ViewTemplatesTest, NewLobDialogAllowsOkOnlyWithAName)
{
    // The driver is queued before DoModal, because that call blocks until the driver has closed
    // the dialog.
    prompts.dialogDrivers.push_back([](CDialog& d) {
        auto* ok = d.GetDlgItemAs<QPushButton>(IDOK);
        auto* edit = d.GetDlgItemAs<QLineEdit>(IDC_NEWLOB_NAME);
        EXPECT_FALSE(ok->isEnabled());
        edit->setText("x");
        EXPECT_TRUE(ok->isEnabled());
        edit->setText("");
        EXPECT_FALSE(ok->isEnabled());
        edit->setText("   ");  // blanks are a name
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    CNewLob dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The name comes back untrimmed, with its three blanks.
    EXPECT_EQ(dlg.GetViewName(), "   ");
}

TEST_F(ViewTemplatesTest, NewLobDialogRefusesAnEmptyNameWithABeepAndKeepsTheFocusOnIt)
{
    // Set at the end of the driver. Without it the test could pass though the dialog never opened
    // and none of the checks inside had run.
    bool driven = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        // OK reached without a name (the Return key): a beep, the dialog stays.
        d.OnOK();
        EXPECT_TRUE(d.IsWindowVisible());
        // Comparing the whole list shows that there was exactly one beep, of this type.
        EXPECT_EQ(prompts.beeps, (std::vector<UINT>{MB_OK}));
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(IDC_NEWLOB_NAME));
        driven = true;
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    CNewLob dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driven);
    EXPECT_EQ(dlg.GetViewName(), "");
}

TEST_F(ViewTemplatesTest, FileOpenWithNothingChosenOpensNothing)
{
    prompts.dialogDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS)->count(), 0);
        // OK without a view chosen keeps the dialog open.
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        EXPECT_TRUE(d.IsWindowVisible());
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    app->OnFileOpen();
    // An empty queue proves that the command did open its dialog and use the driver.
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_EQ(SubWindows(), 0);
}

}  // namespace
