// The object-view part of the views: the active view's part found through
// QELM_SETCURRENTVIEW, the menus it builds and prunes by rights, the object
// commands with their rights and questions, the owned modeless dialogs, and
// LOB entries made for dropped objects.
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <deque>
#include <functional>
#include <sstream>
#include <utility>

#include "CDialog.h"
#include "CQELDocument.h"
#include "CQELFormView.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CQELObjectView.h"
#include "DialogTemplate.h"
#include "HTREEITEM_DATA.h"
#include "MenuTables.h"
#include "ObjectViewMenu.h"
#include "PromptService.h"
#include "QELAuthorization.h"
#include "QELCallResult.h"
#include "QELLog.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "../ViewTestSupport.h"

namespace {

// These numbers key the test's own dialog templates, menu and strings. The registrars and
// SetUpTestSuite below enter them in tables shared by the whole program, so each must stay
// distinct from the other ids used with the same table.
enum : UINT { IDD_OBJVIEW = 9890, IDR_OBJVIEW = 9891, IDS_OBJVIEW_TITLE = 9892, IDD_OWNED = 9893 };

void BuildObjView(DialogTemplate& t)
{
    t.SetChild();
    t.Static(IDC_STATIC, "An object view.");
    t.Stretch();
}
// The registrar is a namespace-scope object, so the template is registered during static
// initialization, before a test can create a view with IDD_OBJVIEW.
const DialogTemplate::Registrar s_view(IDD_OBJVIEW, &BuildObjView);

void BuildOwned(DialogTemplate& t)
{
    t.Caption("Owned");
    t.Button(IDCANCEL, "Close");
}
const DialogTemplate::Registrar s_owned(IDD_OWNED, &BuildOwned);

// A view showing one object (its document's) as its current object.
class CObjFormView : public CQELFormView, public CQELObjectView {
    DECLARE_DYNCREATE(CObjFormView)
public:
    CObjFormView() : CQELFormView(IDD_OBJVIEW) { InstallObjectViewHandlers(*this); }
    // The owned dialogs go first, while this view still has its window: each one sends its closing
    // message to that window from its own OnDestroy, and the view must still be there to receive
    // it.
    void OnDestroy() override
    {
        DestroyOwnedDialogs();
        CQELFormView::OnDestroy();
    }
    // The result is borrowed: no reference is added for the caller, so a command that needs the
    // object across a question must take its own. The type is written only when the caller passes
    // a pointer that is already null; a type set beforehand is left as it is. Without a
    // CQELDocument or an object in it the result is null and the type is untouched.
    QELLOBObj* GetCurObj(ObjType** ppType, LPARAM) override
    {
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        QELLOBObj* obj = doc ? doc->GetViewObj(this).get() : nullptr;
        if (obj && ppType && !*ppType) *ppType = const_cast<ObjType*>(obj->objType());
        return obj;
    }
    // Both arguments are ignored, so the answer is the current object's type whatever the caller
    // asks for, or null without a current object.
    ObjType* GetCurObjType(int, const ObjTypeID*) override
    {
        QELLOBObj* obj = GetCurObj(nullptr, 0);
        return obj ? const_cast<ObjType*>(obj->objType()) : nullptr;
    }
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID&) override {}
    void RefreshCurObj() override {}
};
IMPLEMENT_DYNCREATE(CObjFormView, CQELFormView)

// A view of a class derived from the LOB tree view's (which is not part of
// this program): the main frame asks it for its current object.
class CLobLikeView : public CObjFormView {
public:
    // The C++ base is CObjFormView, but the runtime class names CVeltrixView as its parent, looked
    // up by name, so runtime class checks see a CVeltrixView. The function-local static registers
    // the class once, on the first call, and CVeltrixView must be known by name by then. The cast
    // in the factory gives the CObject part of an object that has several bases.
    static CRuntimeClass* GetThisClass()
    {
        static CRuntimeClass* cls = CRuntimeClass::Register("CLobLikeView", CRuntimeClass::FromName("CVeltrixView"),
                                                            [] { return static_cast<CObject*>(new CLobLikeView); });
        return cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
};

// Another facade of an object whose delete and rename answer as a server
// that accepts them, or refuses them, would; it remembers what was asked.
class AnsweringObj : public QELLOBObj {
public:
    // Sharing the instance of the given object makes this facade show the same id, name and type,
    // so titles and log lines still speak of SYSA. The new object starts with one reference, which
    // belongs to the test that made it.
    AnsweringObj(QELLOBObj* like, bool accept) : m_accept(accept) { setInstance(like->instance()); }
    // A refusal comes with the server's reason, as the model keeps it.
    bool deleteObj() override
    {
        ++deletes;
        return Answer();
    }
    bool renameObj(const char* newName) override
    {
        renames.push_back(newName);
        return Answer();
    }
    static constexpr const char* kReason = "The object is locked by another operator.";
    int deletes = 0;
    std::vector<std::string> renames;

private:
    bool Answer() const
    {
        // The result is recorded before false is returned, because the reporter that runs
        // afterwards takes the status and reason from it. The status 4 and kReason turn up in the
        // expected log line, and kReason in the expected box.
        if (!m_accept) QELCallResult::Record(QELCallResult(4, kReason, "the model's own words"));
        return m_accept;
    }
    bool m_accept;
};

// A facade that counts what it is asked in counters that outlive it.
class WatchedObj : public AnsweringObj {
public:
    // Both references must outlive the object, since the destructor writes through one of them.
    // That lets a test read the counters after the last reference is gone, when the object itself
    // can no longer be asked.
    WatchedObj(QELLOBObj* like, int& asked, bool& gone) : AnsweringObj(like, true), m_asked(asked), m_gone(gone) {}
    ~WatchedObj() override { m_gone = true; }
    bool deleteObj() override
    {
        ++m_asked;
        return AnsweringObj::deleteObj();
    }
    bool renameObj(const char* newName) override
    {
        ++m_asked;
        return AnsweringObj::renameObj(newName);
    }

private:
    int& m_asked;
    bool& m_gone;
};

// Answers as the recorder does, and takes one step when the first box comes up.
class StepAtFirstBox : public uitest::PromptRecorder {
public:
    // The exchange empties the step before running it, so a second box, or one raised by the step
    // itself, does not run it again. The step runs before the answer is returned, which places it
    // in the middle of the command that is asking.
    int MessageBox(const QELString& text, const QELString& caption, UINT type) override
    {
        if (auto run = std::exchange(step, nullptr)) run();
        return PromptRecorder::MessageBox(text, caption, type);
    }
    std::function<void()> step;
};

// A modeless dialog that tells its parent of its end, as the owned dialogs do.
class COwnedDialog : public CDialog {
public:
    // The parent's window handle is kept for the message sent at the end. Registering the same
    // message name gives the same number everywhere, so the name passed here must be the one the
    // view listens for.
    COwnedDialog(CWnd* parent, const char* closedMessage)
        : CDialog(static_cast<UINT>(IDD_OWNED), parent), m_hParent(parent ? parent->GetSafeHwnd() : 0),
          m_closed(RegisterWindowMessage(closedMessage))
    {
        ++s_made;
    }
    // The message is sent, not posted, so the parent handles it while this object still exists.
    // Its address travels as the LPARAM, which tells the parent which of several dialogs is
    // ending.
    void OnDestroy() override
    {
        ::SendMessage(m_hParent, m_closed, 0, reinterpret_cast<LPARAM>(this));
        CDialog::OnDestroy();
    }
    void PostNcDestroy() override { delete this; }
    // A dialog that was created belongs to its window and deletes itself in PostNcDestroy, so
    // callers must not delete the result. If creation fails it is deleted here and the caller gets
    // null.
    static CWnd* Make(CWnd* parent, const char* closedMessage)
    {
        auto* dlg = new COwnedDialog(parent, closedMessage);
        if (dlg->Create(IDD_OWNED, parent)) return dlg;
        delete dlg;
        return nullptr;
    }
    // Counts dialogs constructed, not dialogs open: it never goes down when one closes, so a test
    // sets it to zero before it counts.
    static int s_made;

private:
    HWND m_hParent;
    UINT m_closed;
};
int COwnedDialog::s_made = 0;

const UINT kSetCurrentView = RegisterWindowMessage("QELM_SETCURRENTVIEW");

// The texts of a popup's items, "-" for a separator.
std::vector<std::string> Texts(QMenu* popup)
{
    // The popup must not be null. Hidden items would be listed too, so the expected lists hold
    // only if pruning really removes the actions.
    std::vector<std::string> texts;
    for (QAction* a : popup->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

// Gives each test a console with a model holding SYSA and two document templates. They share menu
// and strings and differ only in the view class, so a difference between their views comes from
// the runtime class alone.
class ObjectViewTest : public viewtest::ConsoleFixture {
protected:
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        // A document template string has seven fields separated by newlines: window title,
        // document name, name for new files, filter name, filter extension, registered type id and
        // registered type name. The title and both filter fields are empty here, but their
        // newlines must stay or the later fields would move up.
        StringTable::Add(IDR_OBJVIEW, "\nObjView\nObjView\n\n\nQELObjView.Document\nObject View Document");
        StringTable::Add(IDS_OBJVIEW_TITLE, "Objects for %s: %s");
        MenuTables::RegisterMenu(IDR_OBJVIEW, kObjectViewMenu);
    }
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The base set-up must come first, because the model is built on the application's own
        // model.
        model = std::make_unique<viewtest::ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
        sysa = model->Make("MVSS", 7, "SYSA");
        objView = new CQELMultiDocTemplate(IDS_OBJVIEW_TITLE, IDR_OBJVIEW, RUNTIME_CLASS(CQELDocument),
                                           RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CObjFormView)});
        lobLike = new CQELMultiDocTemplate(IDS_OBJVIEW_TITLE, IDR_OBJVIEW, RUNTIME_CLASS(CQELDocument),
                                           RUNTIME_CLASS(CQELMDIChildWnd), {CLobLikeView::GetThisClass()});
        app->AddDocTemplate(objView);
        app->AddDocTemplate(lobLike);
        QELLog::SetStream(&log);
    }
    void TearDown() override
    {
        // The stream is taken away because the log is a member and dies with the fixture. The
        // dialog makers are static and would otherwise carry over to the next test; one of them
        // captures a local variable of its test by reference and would be left pointing at
        // nothing.
        QELLog::SetStream(nullptr);
        CQELObjectView::SetNotesDialogMaker(nullptr);
        CQELObjectView::SetNoteDialogMaker(nullptr);
        CQELObjectView::SetObjTypesDialogMaker(nullptr);
        CQELObjectView::SetActiveXDialogMaker(nullptr);
        ConsoleFixture::TearDown();
        model.reset();
    }
    // A view of the template on the object (none: no current object).
    CObjFormView* Open(QELLOBObj* obj, CDocTemplate* t = nullptr)
    {
        // The smart pointer below takes over a reference without adding one. This AddRef supplies
        // it, so the caller's own count is unchanged and tests still release what they created.
        if (obj) obj->AddRef();
        // The object is handed to the application before the document is made, and the new
        // document picks it up as its view's object. In the other order the view would open
        // without it.
        app->OpenViewOfObject(-1, RPQELLOBObj(obj));
        CDocument* doc = (t ? t : objView)->OpenDocumentFile(nullptr);
        uitest::ProcessEvents();
        return doc ? dynamic_cast<CObjFormView*>(doc->GetViews().front()) : nullptr;
    }
    // The operator's rights: level 2 (administrator), 1 (operator), or none.
    void Rights(long level)
    {
        if (level) app->GetModel()->authorization()->authorize(level);
        else app->GetModel()->authorization()->unAuthorize();
    }
    // Opens a popup of the main frame's menu bar as the operator would.
    QMenu* OpenPopup(const char* text)
    {
        // The text must match exactly, ampersand included. Menus come and go with the active
        // document, so null is a normal result, for example for "&Edit" while no view is open.
        for (QAction* a : frame.GetMainWindow()->menuBar()->actions()) {
            if (a->menu() && a->text() == text) {
                // Emitting the signal makes the program build and prune the popup without showing
                // it. Each call does this again, so after a change of rights or state the popup
                // must be reopened before its items are read.
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        }
        return nullptr;
    }

    std::unique_ptr<viewtest::ConsoleModel> model;
    // Borrowed from the model; the tests neither release it nor use it after the model is gone.
    QELLOBObj* sysa = nullptr;
    CQELMultiDocTemplate* objView = nullptr;
    CQELMultiDocTemplate* lobLike = nullptr;
    QELLogCapture log;
};

TEST_F(ObjectViewTest, TheActiveViewsObjectPartIsFound)
{
    EXPECT_EQ(app->GetActiveObjectView(), nullptr);
    EXPECT_EQ(frame.GetCurObj(), nullptr);
    EXPECT_NE(log.str().find("CMainFrame::GetCurObj FAILED. No Active Frame"), std::string::npos);

    CObjFormView* view = Open(sysa);
    ASSERT_NE(view, nullptr);
    // The message returns the address of the CQELObjectView part. With two base classes that
    // differs from the address of the view itself, so the cast on the right is needed for a true
    // comparison.
    EXPECT_EQ(reinterpret_cast<CQELObjectView*>(view->SendMessage(kSetCurrentView)), static_cast<CQELObjectView*>(view));
    EXPECT_EQ(app->GetActiveObjectView(), static_cast<CQELObjectView*>(view));
    // The main frame answers only for the LOB tree and the hyper view.
    EXPECT_EQ(frame.GetCurObj(), nullptr);

    CObjFormView* lob = Open(sysa, lobLike);
    ASSERT_NE(lob, nullptr);
    EXPECT_EQ(app->GetActiveObjectView(), static_cast<CQELObjectView*>(lob));
    // This must start as null, because GetCurObj fills in the type only then.
    ObjType* type = nullptr;
    EXPECT_EQ(frame.GetCurObj(&type), sysa);
    EXPECT_EQ(type, sysa->objType());
}

TEST_F(ObjectViewTest, MenuBarFollowsTheActiveDocument)
{
    // The titles are read afresh on each call, as the bar is changed between the checks: three
    // menus without a document, seven with one, and three again after closing.
    auto titles = [this] {
        std::vector<std::string> t;
        for (QAction* a : frame.GetMainWindow()->menuBar()->actions()) t.push_back(a->text().toStdString());
        return t;
    };
    const std::vector<std::string> own{"&File", "&View", "&Help"};
    EXPECT_EQ(titles(), own);
    ASSERT_NE(Open(sysa), nullptr);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "&Tools", "&Window", "&Help"}));
    app->CloseAllDocuments(FALSE);
    uitest::ProcessEvents();
    EXPECT_EQ(titles(), own);
}

TEST_F(ObjectViewTest, TreeItemDataNamesItsObject)
{
    // An item carries only an object id, and the lookup goes from that id to the model. An unknown
    // id and a zero LPARAM both give null, but each writes its own log line, which is how the two
    // are told apart below.
    HTREEITEM_DATA known(sysa->objID());
    HTREEITEM_DATA unknown(ObjID(4711, 3));
    EXPECT_EQ(app->LPARAMToQELLOBObj(reinterpret_cast<LPARAM>(&known)), sysa);
    EXPECT_EQ(app->LPARAMToQELLOBObj(reinterpret_cast<LPARAM>(&unknown)), nullptr);
    EXPECT_EQ(app->LPARAMToQELLOBObj(0), nullptr);
    const std::string lines = log.str();
    EXPECT_NE(lines.find("CVeltrixApp::LPARAMToQELLOBObj: return=" + sysa->objID().asString() + ", SYSA"), std::string::npos);
    EXPECT_NE(lines.find("CVeltrixApp::LPARAMToQELLOBObj: FAILED. objID=" + ObjID(4711, 3).asString()), std::string::npos);
    EXPECT_NE(lines.find("CVeltrixApp::LPARAMToQELLOBObj: FAILED lParam=0"), std::string::npos);
}

TEST_F(ObjectViewTest, EditAndToolsMenusFollowTheRights)
{
    struct Case {
        long level;
        std::vector<std::string> edit;
        std::vector<std::string> tools;
    };
    // Separators are pruned along with the items. Level 2 shows ten entries; level 1 loses Delete,
    // Rename and one separator, leaving seven with no two separators in a row. Level 0 keeps only
    // Undo, without a separator hanging below it. The order of rows matters, since one view is
    // used for all of them.
    const Case cases[] = {
        {2,
         {"&Undo", "-", "&Delete...", "&Rename...", "-", "&Fonts...", "-", "Object &Types...", "-", "&Properties..."},
         {"&Options..."}},
        {1, {"&Undo", "-", "&Fonts...", "-", "Object &Types...", "-", "&Properties..."}, {"&Options..."}},
        {0, {"&Undo"}, {}},
        // Items a refused right took away come back for an operator who has it.
        {1, {"&Undo", "-", "&Fonts...", "-", "Object &Types...", "-", "&Properties..."}, {"&Options..."}},
    };
    ASSERT_NE(Open(sysa), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Rights(c.level);
        QMenu* edit = OpenPopup("&Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(Texts(edit), c.edit);
        EXPECT_EQ(Texts(OpenPopup("&Tools")), c.tools);
    }
}

TEST_F(ObjectViewTest, ViewAndInsertMenusAreBuiltForTheView)
{
    Rights(2);
    CObjFormView* view = Open(sysa);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Texts(OpenPopup("&View")), (std::vector<std::string>{"&Toolbar", "&Status Bar", "-", "&Object Type Names"}));
    // Separators count in the indexes used below: 0 is the toolbar, 1 the status bar, 2 the
    // separator and 3 the type names.
    QMenu* popup = OpenPopup("&View");
    EXPECT_TRUE(popup->actions()[0]->isChecked());
    EXPECT_TRUE(popup->actions()[3]->isChecked());
    // The type-name command goes to the view, and the menu shows its state.
    popup->actions()[3]->trigger();
    EXPECT_FALSE(view->GetShowTypeNames());
    EXPECT_FALSE(OpenPopup("&View")->actions()[3]->isChecked());
    EXPECT_TRUE(Texts(OpenPopup("&Insert")).empty());
    // The Edit menu is left alone without a current object.
    view->GetParentFrame()->DestroyWindow();
    uitest::ProcessEvents();

    // Without a current object, the rights viewer is offered to those allowed to see rights.
    ASSERT_NE(Open(nullptr), nullptr);
    EXPECT_EQ(Texts(OpenPopup("&View")).back(), "&Authorization...");
    // Sixteen entries is the menu before pruning; with SYSA as current object the same rights
    // leave ten.
    EXPECT_EQ(Texts(OpenPopup("&Edit")).size(), 16u);
    Rights(1);
    EXPECT_EQ(Texts(OpenPopup("&View")).back(), "&Object Type Names");

    // Any popup loses the separators at its top and bottom.
    QMenu other;
    other.addSeparator();
    other.addSeparator();
    other.addAction("Item");
    other.addSeparator();
    // The first view went with its frame, so the pointer is set to the view that is active now
    // before it is used again.
    view = dynamic_cast<CObjFormView*>(frame.MDIGetActive()->GetActiveView());
    view->InitMenuPopup(&other, 0, FALSE);
    EXPECT_EQ(Texts(&other), std::vector<std::string>{"Item"});
}

TEST_F(ObjectViewTest, DeleteNeedsTheRightAndTwoAnswers)
{
    // The test keeps its own reference until the end, so the delete count can still be read after
    // the commands have run.
    auto* accepting = new AnsweringObj(sysa, true);
    CObjFormView* view = Open(accepting);
    ASSERT_NE(view, nullptr);
    Rights(1);
    view->OnObjDelete();
    EXPECT_EQ(prompts.beeps.size(), 1u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Insufficient Privilege to perform operation.");

    Rights(2);
    struct Case {
        std::deque<int> answers;
        size_t questions;
        bool deleted;
    };
    // No to the first question is what leads on to the second; Yes or Cancel ends the command
    // there. Only Yes to the second deletes. So {No, Yes} shows two boxes and deletes, while {Yes}
    // shows one and deletes nothing.
    const Case cases[] = {
        {{IDYES}, 1, false}, {{IDCANCEL}, 1, false}, {{IDNO, IDNO}, 2, false}, {{IDNO, IDCANCEL}, 2, false},
        {{IDNO, IDYES}, 2, true},
    };
    for (const Case& c : cases) {
        prompts.boxes.clear();
        prompts.answers = c.answers;
        log.str("");
        view->OnObjDelete();
        ASSERT_EQ(prompts.boxes.size(), c.questions);
        EXPECT_EQ(prompts.boxes[0].caption, "Delete Object: MVS System SYSA");
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNOCANCEL));
        EXPECT_NE(prompts.boxes[0].text.find("all child objects of MVS System: SYSA."), std::string::npos);
        if (c.questions > 1) {
            EXPECT_EQ(prompts.boxes[1].text, "Are you sure that you want to delete object MVS System: SYSA?");
        }
        // The check works both ways: the line must be there when the object is deleted and absent
        // when it is not. The log is emptied for each case so that an earlier line cannot satisfy
        // it.
        EXPECT_EQ(log.str().find("started deleting " + sysa->objID().asString() + ", SYSA") != std::string::npos,
                  c.deleted);
        EXPECT_NE(log.str().find("CQELObjectView::OnObjDelete: return."), std::string::npos);
    }
    EXPECT_EQ(accepting->deletes, 1);
    accepting->Release();
}

TEST_F(ObjectViewTest, ARefusedDeleteOrRenameIsReported)
{
    Rights(2);
    struct Case {
        const char* command;
        bool accepted;
        const char* report;  // the reporter's text, "" for none
    };
    const Case cases[] = {
        {"delete", false, "delete MVS System SYSA"},
        {"delete", true, ""},
        {"rename", false, "rename MVS System SYSA to SYSB"},
        {"rename", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.accepted ? ", accepted" : ", refused"));
        auto* obj = new AnsweringObj(sysa, c.accepted);
        CObjFormView* view = Open(obj);
        ASSERT_NE(view, nullptr);
        prompts.boxes.clear();
        log.str("");
        if (std::string(c.command) == "delete") {
            prompts.answers = {IDNO, IDYES};
            view->OnObjDelete();
            EXPECT_EQ(obj->deletes, 1);
        } else {
            // A refused rename keeps the dialog open with the name typed.
            bool kept = false;
            // The driver runs while the rename dialog is up. After OK an accepted rename has
            // closed the dialog, so kept stays false. A refused one leaves it open with SYSB in
            // the field, and the driver must then press Cancel to let the command return.
            prompts.dialogDrivers.push_back([&kept](CDialog& d) {
                d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO)->setText("SYSB");
                d.GetDlgItemAs<QPushButton>(IDOK)->click();
                kept = d.IsWindowVisible() && d.GetDlgItemText(IDC_RENAME_TO) == "SYSB";
                if (kept) d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
            });
            view->OnObjRename();
            EXPECT_EQ(obj->renames, std::vector<std::string>{"SYSB"});
            EXPECT_EQ(kept, !c.accepted);
        }
        // Delete asks two questions in boxes, while rename asks in its dialog and shows none. A
        // refusal adds one box, making three for delete and one for rename.
        const size_t questions = std::string(c.command) == "delete" ? 2 : 0;
        if (*c.report) {
            ASSERT_EQ(prompts.boxes.size(), questions + 1);
            // The refusal reporter: what was asked and why it did not happen, as an error.
            const uitest::AskedBox& box = prompts.boxes.back();
            EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(box.text, "Could not " + std::string(c.report) + ".\n\n" + AnsweringObj::kReason);
            EXPECT_NE(log.str().find("CVeltrixApp::ReportRefusal: " + std::string(c.report) + ", status=4, msg[" +
                                     AnsweringObj::kReason + "]"),
                      std::string::npos)
                << log.str();
        } else {
            EXPECT_EQ(prompts.boxes.size(), questions);
        }
        app->CloseAllDocuments(FALSE);
        uitest::ProcessEvents();
        obj->Release();
    }
}

TEST_F(ObjectViewTest, DeleteAndRenameHoldTheirObjectWhileTheyAsk)
{
    Rights(2);
    for (const std::string command : {"delete", "rename"}) {
        SCOPED_TRACE(command);
        int asked = 0;
        bool gone = false;
        auto* obj = new WatchedObj(sysa, asked, gone);
        CObjFormView* view = Open(obj);
        ASSERT_NE(view, nullptr);
        obj->Release();  // the view's document holds the only reference
        auto* doc = dynamic_cast<CQELDocument*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        // While the question is up the document lets the object go.
        auto letGo = [doc, view] { doc->SetViewObj(RPQELLOBObj(), view); };
        if (command == "delete") {
            {
                // Making this recorder puts it in place of the fixture's own, so the fixture's
                // must be set as answerer again once the block has ended.
                StepAtFirstBox answering;
                answering.answers = {IDNO, IDYES};
                answering.step = letGo;
                view->OnObjDelete();
                EXPECT_EQ(answering.boxes.size(), 2u);
            }
            PromptService::SetAnswerer(&prompts);
        } else {
            prompts.dialogDrivers.push_back([letGo](CDialog& d) {
                // The document gives up its reference before OK is pressed, so the rename reaches
                // a live object only if the command holds one itself.
                letGo();
                d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO)->setText("SYSB");
                d.GetDlgItemAs<QPushButton>(IDOK)->click();
            });
            view->OnObjRename();
            EXPECT_TRUE(prompts.dialogDrivers.empty());
        }
        // The command asked the object it was given, and let it go after.
        EXPECT_EQ(asked, 1);
        app->CloseAllDocuments(FALSE);
        uitest::ProcessEvents();
        // The test and the document have both let go by now, so a reference the command failed to
        // release would keep the object alive and leave this false.
        EXPECT_TRUE(gone);
    }
}

TEST_F(ObjectViewTest, RenameAndPropertiesCheckTheirRights)
{
    CObjFormView* view = Open(sysa);
    ASSERT_NE(view, nullptr);
    // Before login nothing is granted.
    view->OnObjRename();
    view->OnProperties();
    EXPECT_EQ(prompts.beeps.size(), 2u);
    EXPECT_EQ(prompts.boxes.size(), 2u);

    Rights(2);
    prompts.boxes.clear();
    prompts.beeps.clear();
    prompts.dialogDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(IDC_RENAME_FROM)->text(), "SYSA");
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    view->OnObjRename();
    // An empty list shows that the dialog really came up; otherwise the checks inside the driver
    // would never have run and the test would pass without them.
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_EQ(sysa->name(), "SYSA");
    // The sheet's pages cannot be made in this program: a beep, and no sheet is kept.
    view->OnProperties();
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(view->GetPropertySheet(), nullptr);
    EXPECT_EQ(CQELObjectView::PropertySheetTitle(sysa, sysa->objType()), "MVS System Properties: SYSA");
}

TEST_F(ObjectViewTest, OwnedDialogsOpenOnceAndAreForgottenWhenTheyEnd)
{
    CObjFormView* view = Open(sysa);
    ASSERT_NE(view, nullptr);
    struct Kind {
        const char* closed;
        std::function<void()> open;
        std::function<CWnd*()> held;
    };
    const Kind kinds[] = {
        {"WM_QEL_VIEWNOTESCLOSED", [&] { view->OnViewNotes(); }, [&] { return view->GetNotesDialog(); }},
        {"WM_QEL_SIMPLENOTECLOSED", [&] { view->OpenNoteDlg(CQELObjectView::kInsertNote); },
         [&] { return view->GetNoteDialog(); }},
        {"WM_QEL_EDITOBJTYPESCLOSED", [&] { view->OnEditObjTypes(); }, [&] { return view->GetObjTypesDialog(); }},
    };
    // Without the dialogs' makers (the console installs its own) the requests only beep.
    CQELObjectView::SetNotesDialogMaker(nullptr);
    CQELObjectView::SetNoteDialogMaker(nullptr);
    CQELObjectView::SetObjTypesDialogMaker(nullptr);
    for (const Kind& k : kinds) k.open();
    EXPECT_EQ(prompts.beeps.size(), 3u);

    int notedKind = 0;
    CQELObjectView::SetNotesDialogMaker([](QELLOBObj*, CWnd* p) { return COwnedDialog::Make(p, "WM_QEL_VIEWNOTESCLOSED"); });
    CQELObjectView::SetNoteDialogMaker([&notedKind](QELLOBObj*, int kind, CWnd* p) {
        notedKind = kind;
        return COwnedDialog::Make(p, "WM_QEL_SIMPLENOTECLOSED");
    });
    CQELObjectView::SetObjTypesDialogMaker([](CWnd* p) { return COwnedDialog::Make(p, "WM_QEL_EDITOBJTYPESCLOSED"); });
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.closed);
        // The count follows the three calls: the first open makes one dialog, the second makes
        // none, and the open after the close makes the second.
        COwnedDialog::s_made = 0;
        k.open();
        k.open();  // the open one comes forward
        EXPECT_EQ(COwnedDialog::s_made, 1);
        CWnd* dlg = k.held();
        ASSERT_NE(dlg, nullptr);
        // The closing message is sent during this call, so the view has forgotten the dialog by
        // the time it returns. The open that follows leaves one dialog of each kind up for the
        // last check of this test.
        dlg->DestroyWindow();  // tells the view
        EXPECT_EQ(k.held(), nullptr);
        k.open();
        EXPECT_EQ(COwnedDialog::s_made, 2);
    }
    EXPECT_EQ(notedKind, CQELObjectView::kInsertNote);

    // Several ActiveX dialogs at once; one going leaves the others.
    CQELObjectView::SetActiveXDialogMaker([](const QELString&, QELLOBObj*, const QELString&, CQELObjectView* owner) {
        return COwnedDialog::Make(owner->GetWnd(), "WM_QEL_ACTIVEXDIALOGCLOSED");
    });
    // The same object and name are used twice, yet two dialogs result: unlike the other kinds,
    // these are not limited to one per view.
    view->OpenActiveXDialog(sysa, "Notes.NoteEditor", "");
    view->OpenActiveXDialog(sysa, "Notes.NoteEditor", "");
    ASSERT_EQ(view->GetActiveXDialogs().size(), 2u);
    view->RemoveActiveXDialog(view->GetActiveXDialogs().front());
    EXPECT_EQ(view->GetActiveXDialogs().size(), 1u);

    // The view's end closes the dialogs it owns.
    view->DestroyOwnedDialogs();
    for (const Kind& k : kinds) EXPECT_EQ(k.held(), nullptr);
    EXPECT_TRUE(view->GetActiveXDialogs().empty());
}

TEST_F(ObjectViewTest, DroppedObjectsGetALobEntryUnderTheLobTheTargetStandsFor)
{
    QELLOBObj* payments = model->Make("LOB", 20, "Payments");
    QELLOBObj* entry = model->Make("LOB", 21, "Payments entry");
    QELLOBObj* member = model->Make("LOB", 22, "SYSA entry");
    // A link runs from the entry to what it stands for. DropParent follows it from the entry to
    // Payments because that is a LOB too. The member's link ends at an MVS system, so the member
    // itself is the answer, as is Payments, which has no link of its own.
    ASSERT_TRUE(payments && entry && member);
    // The entry stands for another LOB; the member for an MVS system.
    ASSERT_TRUE(app->GetModel()->clientApp()->QELApp::createLink("LOBL", entry->objID(), payments->objID(), 0));
    // Naming the class in the call runs QELApp's own createLink, even if the client application's
    // class overrides it.
    ASSERT_TRUE(app->GetModel()->clientApp()->QELApp::createLink("LOBL", member->objID(), sysa->objID(), 0));
    EXPECT_EQ(CQELObjectView::DropParent(entry), payments);
    EXPECT_EQ(CQELObjectView::DropParent(member), member) << "a member standing for a system takes the entry itself";
    EXPECT_EQ(CQELObjectView::DropParent(payments), payments);

    // Without a server nothing can be made: the name is reported.
    CObjFormView* view = Open(sysa);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->OnDropLOBObj(sysa, entry));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Operation Failed: Cannot create the object <SYSA>.");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
