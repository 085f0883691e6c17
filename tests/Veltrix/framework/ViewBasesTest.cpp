// The form, tree and plain view bases: the streams they write into a
// view's workspace storage, restoring from them (title, object, the frame's
// place through the scale factors), the busy cursor, and the message that
// asks a view to store itself.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRect>

#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELFormView.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CQELTreeView.h"
#include "CQELView.h"
#include "DialogTemplate.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"
#include "subStorage.h"
#include "subStream.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::ConsoleFixture;
using viewtest::StreamBytes;

// The three IDR ids each do two jobs: SetUpTestSuite files a document string under the id, and
// SetUp passes the same id to the document template that uses the string.
enum : UINT { IDD_BASES_FORM = 9870, IDC_BASES_NAME = 9871, IDR_BASES_FORM = 9872, IDR_BASES_TREE = 9873,
              IDR_BASES_PLAIN = 9874, IDS_BASES_TITLE = 9875 };

void BuildBasesForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Object:");
    t.Edit(IDC_BASES_NAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Stretch();
}
// At namespace scope, so that the builder is tied to its id before a test creates a
// CBasesFormView, whose constructor names that id.
const DialogTemplate::Registrar s_form(IDD_BASES_FORM, &BuildBasesForm);

class CBasesFormView : public CQELFormView {
    DECLARE_DYNCREATE(CBasesFormView)
public:
    CBasesFormView() : CQELFormView(IDD_BASES_FORM) {}
    // The base runs first, then the name field is filled from the object that the document holds
    // for this view. "(none)" appears when the document is not a CQELDocument or has no object, so
    // reading "SYSA" back proves that the object came through.
    void OnInitialUpdate() override
    {
        CQELFormView::OnInitialUpdate();
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        RPQELLOBObj obj = doc ? doc->GetViewObj(this) : RPQELLOBObj();
        SetDlgItemText(IDC_BASES_NAME, obj ? obj->name() : QELString("(none)"));
    }
};
IMPLEMENT_DYNCREATE(CBasesFormView, CQELFormView)

class CBasesTreeView : public CQELTreeView {
    DECLARE_DYNCREATE(CBasesTreeView)
};
IMPLEMENT_DYNCREATE(CBasesTreeView, CQELTreeView)

class CBasesPlainView : public CQELView {
    DECLARE_DYNCREATE(CBasesPlainView)
};
IMPLEMENT_DYNCREATE(CBasesPlainView, CQELView)

const UINT kStoreWorkspace = RegisterWindowMessage("QELM_STOREWORKSPACE");

// A counted text as the view streams hold it: length with the NUL, text, NUL.
std::vector<uint8_t> Text(const std::string& text)
{
    std::vector<uint8_t> b;
    const uint32_t n = static_cast<uint32_t>(text.size() + 1);
    // Lowest byte first, whatever the host's byte order. "SYSA" gives n = 5 and the bytes 5, 0, 0,
    // 0, S, Y, S, A, 0; an empty text gives 1, 0, 0, 0, 0.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// 32-bit integers back to back, lowest byte first. Each value is made unsigned before the shift,
// so a negative one would be split by its bit pattern. The six values of a position make 24 bytes.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> b;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return b;
}

void WriteBytes(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes)
{
    viewtest::Held<IStream> s(subStream(storage, name, 1));
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(s);
    s->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
}

// Strings are added once for the suite, while the model, sysa and the templates are made anew for
// each test. Open picks a template by its index, so the order of the list in SetUp is part of the
// contract: 0 is the form, 1 the tree, 2 the plain view.
class ViewBasesTest : public ConsoleFixture {
protected:
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        // The text is split at the newlines. Its sixth field, here QELBasesForm.Document, is what
        // the tests expect in the "DocType" stream.
        StringTable::Add(IDR_BASES_FORM, "\nForm\nForm\n\n\nQELBasesForm.Document\nForm Document");
        StringTable::Add(IDR_BASES_TREE, "\nTree\nTree\n\n\nQELBasesTree.Document\nTree Document");
        StringTable::Add(IDR_BASES_PLAIN, "\nPlain\nPlain\n\n\nQELBasesPlain.Document\nPlain Document");
        // The format behind the titles: for sysa it yields "Bases for MVS System: SYSA", with the
        // type's display name first and the object's name second.
        StringTable::Add(IDS_BASES_TITLE, "Bases for %s: %s");
    }
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        model = std::make_unique<viewtest::ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
        sysa = model->Make("MVSS", 7, "SYSA");
        for (auto [id, cls] : {std::pair<UINT, CRuntimeClass*>{IDR_BASES_FORM, RUNTIME_CLASS(CBasesFormView)},
                               {IDR_BASES_TREE, RUNTIME_CLASS(CBasesTreeView)},
                               {IDR_BASES_PLAIN, RUNTIME_CLASS(CBasesPlainView)}}) {
            auto* t = new CQELMultiDocTemplate(IDS_BASES_TITLE, id, RUNTIME_CLASS(CQELDocument),
                                               RUNTIME_CLASS(CQELMDIChildWnd), {cls});
            // The application is handed the template; the vector only keeps a plain pointer for
            // Open to index.
            app->AddDocTemplate(t);
            templates.push_back(t);
        }
    }
    void TearDown() override
    {
        // The base goes first, so that the model is still there during the whole of the base's
        // tear-down.
        ConsoleFixture::TearDown();
        model.reset();
    }
    // A view of the template on the object, its frame placed at (20, 30), 400 x 300.
    template <class View>
    View* Open(int index, QELLOBObj* obj)
    {
        // The object has to be handed over before the template opens its document, because
        // OpenDocumentFile has no parameter for it. A null obj is passed on too, which opens a
        // view without an object.
        app->OpenViewOfObject(-1, [&] {
            if (obj) obj->AddRef();
            return RPQELLOBObj(obj);
        }());
        CDocument* doc = templates[static_cast<size_t>(index)]->OpenDocumentFile(nullptr);
        if (!doc) return nullptr;
        // A view of another class than the one asked for gives null here, and its frame is then
        // not moved. Callers check the result before they use it.
        auto* view = dynamic_cast<View*>(doc->GetViews().front());
        if (view) view->GetParentFrame()->MoveWindow(20, 30, 400, 300);
        return view;
    }

    std::unique_ptr<viewtest::ConsoleModel> model;
    QELLOBObj* sysa = nullptr;
    std::vector<CQELMultiDocTemplate*> templates;
    viewtest::Workspace ws;
};

TEST_F(ViewBasesTest, FormViewWritesDocTypeViewNameAndPosition)
{
    auto* view = Open<CBasesFormView>(0, sysa);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgItemText(IDC_BASES_NAME), "SYSA");
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    EXPECT_EQ(view->SendMessage(kStoreWorkspace, 0, reinterpret_cast<LPARAM>(storage.get())), TRUE);
    EXPECT_EQ(StreamBytes(storage.get(), "DocType"), Text("QELBasesForm.Document"));
    EXPECT_EQ(StreamBytes(storage.get(), "ViewName"), Text("Bases for MVS System: SYSA"));
    // The order is left, top, width, height, minimised, maximised. The first four are the values
    // Open gave to MoveWindow.
    EXPECT_EQ(StreamBytes(storage.get(), "Position"), Ints({20, 30, 400, 300, 0, 0}));

    // An empty title is a length of 1 and one zero byte.
    view->GetDocument()->SetTitle("");
    EXPECT_TRUE(view->StoreWorkspace(storage.get()));
    // The same storage is written a second time. The first title took 31 bytes (4 for the length,
    // 26 characters, the NUL), so exactly five bytes also show that nothing of the longer text
    // stays behind.
    EXPECT_EQ(StreamBytes(storage.get(), "ViewName"), (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    // The maximised frame says so.
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(view->StoreWorkspace(storage.get()));
    std::vector<uint8_t> position = StreamBytes(storage.get(), "Position");
    // Must stop the test on a short stream, since begin() + 16 below would otherwise lie past the
    // end.
    ASSERT_EQ(position.size(), 24u);
    // Skips four integers of 4 bytes and compares the two flags alone; the size of a maximised
    // frame depends on its surroundings.
    EXPECT_EQ(std::vector<uint8_t>(position.begin() + 16, position.end()), Ints({0, 1}));
}

TEST_F(ViewBasesTest, RestoredFramesArePlacedByFlagsSavedPositionsOrScaleFactors)
{
    struct Case {
        const char* what;
        // The numbers behind this list live only as long as the cases array that is initialised
        // with them, so a Case must not be copied to outlive it.
        std::initializer_list<int32_t> saved;
        int useSaved;
        double sx, sy;
        // Left empty for the minimised and maximised cases, where the loop compares the state and
        // not the rectangle.
        QRect placed;
        bool minimised, maximised;
    };
    // Scaling multiplies left and width by sx, top and height by sy, and drops the fraction: 101 *
    // 0.5 = 50.5 becomes 50, and 10 * 2.0 is 20. A saved width of 0 forces scaling, so 10 * 1.5
    // gives 15. With both flags set, minimised wins.
    const Case cases[] = {
        {"saved position", {101, 10, 300, 200, 0, 0}, 1, 0.5, 2.0, QRect(101, 10, 300, 200), false, false},
        {"scaled after a resolution change", {101, 10, 300, 200, 0, 0}, 0, 0.5, 2.0, QRect(50, 20, 150, 400), false, false},
        {"no width: scaled even when saved positions are used", {101, 10, 0, 200, 0, 0}, 1, 1.0, 1.5,
         QRect(101, 15, 0, 300), false, false},
        {"minimised", {101, 10, 300, 200, 1, 1}, 1, 1.0, 1.0, QRect(), true, false},
        {"maximised", {101, 10, 300, 200, 0, 1}, 1, 1.0, 1.0, QRect(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = Open<CBasesFormView>(0, sysa);
        ASSERT_NE(view, nullptr);
        viewtest::Held<IStorage> storage(subStorage(ws.root(), "restore", 1));
        WriteBytes(storage.get(), "Position", Ints(c.saved));
        // Both the switch and the scale must be in place before RestoreWorkspace, which places the
        // frame during the call.
        app->SetUseSavedWindowPositions(c.useSaved);
        frame.SetScale(c.sx, c.sy);
        EXPECT_TRUE(view->RestoreWorkspace(storage.get()));
        CFrameWnd* child = view->GetParentFrame();
        EXPECT_EQ(child->IsIconic() != 0, c.minimised);
        EXPECT_EQ(child->IsZoomed() != 0, c.maximised);
        if (!c.minimised && !c.maximised) {
            QRect r = child->GetWindowRect();
            EXPECT_EQ(r.topLeft(), c.placed.topLeft());
            // For the case with width 0 only the corner (101, 15) is compared, not the size that
            // the frame ends up with.
            if (c.placed.width() > 0) {
                EXPECT_EQ(r.size(), c.placed.size());
            }
        }
        // Each case gets a fresh view at (20, 30), so the old one is closed and its pending events
        // are run before the next opens.
        view->GetDocument()->OnCloseDocument();
        uitest::ProcessEvents();
    }
    // A form view without a "Position" stream stays where it is.
    auto* view = Open<CBasesFormView>(0, sysa);
    viewtest::Held<IStorage> empty(subStorage(ws.root(), "empty", 1));
    EXPECT_TRUE(view->RestoreWorkspace(empty.get()));
    EXPECT_EQ(view->GetParentFrame()->GetWindowRect(), QRect(20, 30, 400, 300));
}

TEST_F(ViewBasesTest, TreeViewStoresItsTitleAndNeedsItToRestore)
{
    auto* view = Open<CBasesTreeView>(1, sysa);
    ASSERT_NE(view, nullptr);
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    EXPECT_EQ(view->SendMessage(kStoreWorkspace, 0, reinterpret_cast<LPARAM>(storage.get())), TRUE);
    EXPECT_EQ(StreamBytes(storage.get(), "DocType"), Text("QELBasesTree.Document"));
    // The tree view keeps its title in a stream of its own name, not in "ViewName" as the form
    // view does.
    EXPECT_EQ(StreamBytes(storage.get(), "CQELTreeView"), Text("Bases for MVS System: SYSA"));
    EXPECT_EQ(StreamBytes(storage.get(), "Position"), Ints({20, 30, 400, 300, 0, 0}));
    EXPECT_TRUE(StreamBytes(storage.get(), "ViewName").empty()) << "not written by the tree view";

    // Restoring reads the title back and places the frame.
    WriteBytes(storage.get(), "CQELTreeView", Text("Saved title"));
    WriteBytes(storage.get(), "Position", Ints({60, 70, 300, 200, 0, 0}));
    EXPECT_TRUE(view->RestoreWorkspace(storage.get()));
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Saved title");
    EXPECT_EQ(view->GetParentFrame()->GetWindowRect(), QRect(60, 70, 300, 200));

    // Without its own stream it fails and keeps the title.
    viewtest::Held<IStorage> other(subStorage(ws.root(), "002", 1));
    WriteBytes(other.get(), "Position", Ints({1, 2, 3, 4, 0, 0}));
    // A position alone is not enough: the title stream decides whether the restore succeeds. A
    // null storage is refused in the same way.
    EXPECT_FALSE(view->RestoreWorkspace(other.get()));
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Saved title");
    EXPECT_FALSE(view->RestoreWorkspace(nullptr));
}

TEST_F(ViewBasesTest, PlainViewStoresAndFindsItsObject)
{
    auto* view = Open<CBasesPlainView>(2, sysa);
    ASSERT_NE(view, nullptr);
    viewtest::Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    // Without an object, the ObjID text is empty.
    EXPECT_TRUE(view->StoreWorkspace(storage.get()));
    std::vector<uint8_t> expected = Text("Bases for MVS System: SYSA");
    std::vector<uint8_t> empty = Text("");
    expected.insert(expected.end(), empty.begin(), empty.end());
    EXPECT_EQ(StreamBytes(storage.get(), "CQELView"), expected);

    view->SetViewObject(sysa);
    EXPECT_EQ(view->SendMessage(kStoreWorkspace, 0, reinterpret_cast<LPARAM>(storage.get())), TRUE);
    expected = Text("Bases for MVS System: SYSA");
    std::vector<uint8_t> id = Text(sysa->objID().asString());
    expected.insert(expected.end(), id.begin(), id.end());
    EXPECT_EQ(StreamBytes(storage.get(), "CQELView"), expected);
    EXPECT_EQ(StreamBytes(storage.get(), "ViewName"), Text("Bases for MVS System: SYSA"));
    EXPECT_EQ(StreamBytes(storage.get(), "DocType"), Text("QELBasesPlain.Document"));

    // Restored in another view: the object is found in the model.
    auto* restored = Open<CBasesPlainView>(2, nullptr);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->RestoreWorkspace(storage.get()));
    EXPECT_EQ(restored->GetViewObject(), sysa);
    EXPECT_EQ(restored->GetDocument()->GetTitle(), "Bases for MVS System: SYSA");
    // An ObjID the model does not know leaves no object.
    std::vector<uint8_t> unknown = Text("Somewhere");
    // An id under which this test has made no object. The restore still succeeds and takes the
    // title, but it clears the object set by the restore before.
    std::vector<uint8_t> unknownId = Text(ObjID(4711, 3).asString());
    unknown.insert(unknown.end(), unknownId.begin(), unknownId.end());
    WriteBytes(storage.get(), "CQELView", unknown);
    EXPECT_TRUE(restored->RestoreWorkspace(storage.get()));
    EXPECT_EQ(restored->GetViewObject(), nullptr);
    EXPECT_EQ(restored->GetDocument()->GetTitle(), "Somewhere");
}

TEST_F(ViewBasesTest, NestedBusyScopesShowOneWaitCursor)
{
    auto* view = Open<CBasesFormView>(0, sysa);
    ASSERT_NE(view, nullptr);
    // Drops whatever opening the view recorded, so that the final comparison sees only the two
    // scopes below.
    prompts.waitCursor.clear();
    EXPECT_FALSE(view->OnSetCursor(HTCLIENT)) << "not busy";
    {
        CQELBusyCursor outer(*view);
        {
            CQELBusyCursor inner(*view);
            EXPECT_EQ(view->BusyCounter(), 2);
            EXPECT_TRUE(view->OnSetCursor(HTCLIENT));
            // Being busy is not enough: the view claims the cursor over its client area, but not
            // for HTERROR.
            EXPECT_FALSE(view->OnSetCursor(HTERROR));
        }
        // The inner scope has ended, but the outer one still holds the wait cursor.
        EXPECT_EQ(PromptService::WaitCursorDepth(), 1);
    }
    EXPECT_EQ(view->BusyCounter(), 0);
    // One switch on and one switch off for two scopes: only the first to start and the last to end
    // reach the prompt service.
    EXPECT_EQ(prompts.waitCursor, (std::vector<bool>{true, false}));
}

}  // namespace
