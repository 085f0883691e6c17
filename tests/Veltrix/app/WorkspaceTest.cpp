// Workspace files with LOB tree views over a model in memory (children of
// objects cannot be loaded here; LobTreeLiveTest restores expanded trees): the storages
// and streams a save writes, a save, close and open round trip, a file held
// open elsewhere, a missing file, the screen scale factors, the commands
// while a restore is under way, a failing save, damaged files, the older
// registry form, and the recent-workspace list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <cmath>
#include <functional>
#include <set>

#include "CQELDocument.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CQELView.h"
#include "CTreeCtrl.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "PromptService.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "subStorage.h"
#include "subStream.h"
#include "WorkspaceBounds.h"
#include "WorkspaceTestSupport.h"

namespace {

using viewtest::Held;
using wstest::FileBytes;
using wstest::FileListing;
using wstest::Words;

const char* const kRestored = "Successfully restored Application Workspace.";
const char* const kResolution =
    "Your screen resolution has changed since you last saved the Veltrix Workspace.  Using default screen positions "
    "when restoring your Workspace.";
const char* const kBusy = "The Application Workspace is still being restored.  Please try again when it is complete.";

// A failure of stat for any reason counts as absent, not only a missing file.
bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Writes the words into the named stream of the storage, made anew.
void WriteWords(IStorage* s, const char* name, const std::vector<int32_t>& words)
{
    // STGM_CREATE replaces an existing stream, so the words given are its whole content: writing
    // {1280} over a longer stream leaves four bytes. The raw pointer has to be released here, or
    // the stream would stay open in its exclusive mode.
    IStream* stream = nullptr;
    ASSERT_EQ(s->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream), S_OK);
    for (int32_t w : words) writeStreamInt32(stream, w);
    stream->Release();
}

class WorkspaceTest : public wstest::WorkspaceFixture {};

TEST_F(WorkspaceTest, ThreeDocumentsGiveCountFourAndAStoragePerDocument)
{
    ASSERT_NE(Open(payroll), nullptr);
    ASSERT_NE(Open(billing), nullptr);
    ASSERT_NE(Open(busc), nullptr);
    const std::string path = dir / "three.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));

    const auto files = FileListing(path);
    // The screen's width and height come first, as 32-bit words.
    EXPECT_EQ(Words(files.at("GeneralSettings")), (std::vector<int32_t>{1280, 1024, 2}));
    // Forty bytes are ten 32-bit words, the same ten that the "MainWindow" rows of the desktop
    // bounds test spell out.
    EXPECT_EQ(files.at("MainWindow").size(), 40u);
    // The count stored is one more than the number of documents: three documents give 4. Readers
    // of the file must not take it for the number of the last storage.
    EXPECT_EQ(Words(files.at("Views/Count")), std::vector<int32_t>{4});
    for (const char* doc : {"Views/001", "Views/002", "Views/003"}) {
        EXPECT_EQ(files.at(doc), "<storage>") << doc;
        for (const char* stream : {"DocType", "ViewName", "Position", "CQELTreeView", "CVeltrixView", "Queue", "Font"})
            EXPECT_TRUE(files.count(std::string(doc) + "/" + stream)) << doc << "/" << stream;
    }
    EXPECT_FALSE(files.count("Views/004"));
    // The type identifier with its length (terminator counted) and terminator.
    EXPECT_EQ(files.at("Views/001/DocType"), std::string("\x14\0\0\0QELCorvane.Document\0", 24));

    // A successful save makes the file the current workspace and puts it first in the recent list,
    // and the list is written to the registry at once, not only when the program ends.
    EXPECT_EQ(app->GetWorkspaceFileName(), path);
    EXPECT_EQ((*app->GetRecentWorkspaces())[0], path);
    QELString stored;
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, QELString(CVeltrixApp::kProductKey) + "\\Workstation\\Workspace\\MRU List")
                    .GetValue("Workspace 1", stored));
    EXPECT_EQ(stored, path);
    EXPECT_EQ(frame.GetStatusText(), "Successfully saved Application Workspace.");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(WorkspaceTest, TheEleventhDocumentsStorageIsNamedInHexadecimal)
{
    // Eleven documents are the fewest that reach the eleventh name: the tenth storage is "00a" and
    // the eleventh "00b". In decimal the last would be "011", which is checked to be missing.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(app->OpenLOBView(i % 2 ? payroll : billing));
    uitest::ProcessEvents();
    const std::string path = dir / "eleven.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    const auto files = FileListing(path);
    // Eleven documents, plus the one that is added to every count.
    EXPECT_EQ(Words(files.at("Views/Count")), std::vector<int32_t>{12});
    EXPECT_TRUE(files.count("Views/00a"));
    EXPECT_TRUE(files.count("Views/00b"));
    EXPECT_FALSE(files.count("Views/011"));
    EXPECT_FALSE(files.count("Views/010"));
}

TEST_F(WorkspaceTest, SaveCloseAndOpenBringTheSameViewsPlacesAndTreesBack)
{
    CVeltrixView* first = Open(payroll, QRect(30, 40, 420, 310));
    CVeltrixView* second = Open(busc, QRect(200, 120, 380, 260));
    ASSERT_TRUE(first && second);
    // The tree's own state (the expansions come back in the test against
    // the servers, where children can be loaded): font and selection.
    QFont font("Courier");
    font.setPixelSize(17);
    first->GetTreeCtrl().SetFont(font);
    // A tree item belongs to its own control and is gone after the close, so the selection is
    // remembered as the ID of the object behind it.
    const ObjID selected = first->GetTreeItemDict().findObjID(first->GetTreeCtrl().GetSelectedItem());
    EXPECT_EQ(selected, payroll->objID());
    // The places are read back from the frames instead of being taken from the rectangles passed
    // to Open, so the comparison later is between two real window positions.
    const QRect firstPlace = first->GetParentFrame()->GetWindowRect();
    const QRect secondPlace = second->GetParentFrame()->GetWindowRect();

    const std::string path = dir / "round.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    // A new workspace is its owner's alone; one saved again keeps its permissions.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask keeps only the permission bits and drops the file type that stat also reports in
    // this field.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // 0640 differs from the 0600 of a new file, so a save that replaced the file without carrying
    // its permissions over would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    app->OnFileSaveWorkspace();
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    app->OnFileCloseWorkspace();
    uitest::ProcessEvents();
    EXPECT_TRUE(LobViews().empty());
    EXPECT_EQ(app->GetWorkspaceFileName(), "");
    // Without a workspace, Save Workspace asks for a name (none given here).
    app->OnFileSaveWorkspace();
    // One request in all: the save further up had a current file name and did not ask.
    EXPECT_EQ(prompts.fileRequests.size(), 1u);

    // Returns before the views are open. They are read later from a temporary copy, so the copy's
    // name must be fetched now; it is empty again once the restore is done.
    app->OpenWorkspace(path);
    const std::string copy = app->GetWorkspaceTempName();
    EXPECT_NE(copy, "");
    EXPECT_TRUE(Exists(copy));
    // rfind with position 0 matches only at the start of the string, so this is a prefix test: the
    // copy lies in the system's temporary folder and its name begins with "~QE".
    EXPECT_EQ(copy.rfind((std::filesystem::temp_directory_path() / "~QE").string(), 0), 0u) << copy;
    ASSERT_TRUE(Restored());

    ASSERT_EQ(LobViews().size(), 2u);
    // Views are found by the object they show, so the test does not depend on the order in which
    // they were restored.
    CVeltrixView* again = ViewOn(payroll->objID());
    CVeltrixView* other = ViewOn(busc->objID());
    ASSERT_TRUE(again && other);
    EXPECT_EQ(again->GetParentFrame()->GetWindowRect(), firstPlace);
    EXPECT_EQ(other->GetParentFrame()->GetWindowRect(), secondPlace);
    EXPECT_EQ(again->GetTreeCtrl().GetFont().family(), "Courier");
    EXPECT_EQ(again->GetTreeCtrl().GetFont().pixelSize(), 17);
    EXPECT_EQ(again->GetTreeItemDict().findObjID(again->GetTreeCtrl().GetSelectedItem()), selected);
    // The copy is gone once the last view is open; the name stays.
    EXPECT_FALSE(Exists(copy));
    // Both the file and its recorded name must be gone; a name left behind would point to a file
    // that no longer exists.
    EXPECT_EQ(app->GetWorkspaceTempName(), "");
    EXPECT_EQ(app->GetWorkspaceFileName(), path);
    EXPECT_EQ(frame.GetStatusText(), kRestored);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
}

TEST_F(WorkspaceTest, AFileHeldOpenElsewhereIsRestoredThroughTheTemporaryCopy)
{
    ASSERT_NE(Open(payroll), nullptr);
    const std::string path = dir / "held.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    app->CloseAllDocuments(FALSE);
    uitest::ProcessEvents();

    Held<IStorage> holder;
    // The exclusive hold lasts until the end of the test, through both the restore and the attempt
    // to save.
    ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, holder.out()), S_OK);
    app->OpenWorkspace(path);
    const std::string copy = app->GetWorkspaceTempName();
    ASSERT_TRUE(Restored());
    EXPECT_NE(ViewOn(payroll->objID()), nullptr);
    EXPECT_FALSE(Exists(copy));
    EXPECT_TRUE(prompts.boxes.empty());

    // Save Workspace does not write a file another program holds: it asks
    // for a name; without one nothing is written.
    const auto before = FileBytes(path);
    app->OnFileSaveWorkspace();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_FALSE(prompts.fileRequests[0].open);
    EXPECT_EQ(prompts.fileRequests[0].defaultExt, "wsp");
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(WorkspaceTest, WithoutTheRightToViewObjectsTheQueuedViewsAreLetGo)
{
    ASSERT_NE(Open(payroll), nullptr);
    const std::string path = dir / "start.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    app->CloseAllDocuments(FALSE);
    uitest::ProcessEvents();

    // As at start-up: the newest workspace is opened and its views wait for
    // the login; here the right "object_view" is refused (not logged in).
    app->RestoreLastWorkspace();
    const std::string copy = app->GetWorkspaceTempName();
    // At this point the workspace has been read and copied but its views are only queued, and the
    // copy has to live as long as they may still be opened from it.
    ASSERT_TRUE(Exists(copy));
    ASSERT_TRUE(frame.HasPendingViews());
    frame.SendMessage(QELM_RESTORE_VIEWS, 0, 0);
    uitest::ProcessEvents();
    EXPECT_EQ(frame.GetStatusText(), LoadString(IDS_NO_VIEW_AUTHORIZATION));
    EXPECT_TRUE(LobViews().empty());
    // Refusing the views must also end the restore. If this flag stayed set, the save below would
    // be turned away with the busy message, and the empty box list at the end shows that it was
    // not.
    EXPECT_FALSE(app->IsRestoringWorkspace());
    EXPECT_FALSE(Exists(copy));
    // The workspace can be saved again.
    app->OnFileSaveWorkspace();
    EXPECT_TRUE(prompts.boxes.empty());
}

// The start-up chain after the login: the message pane says the workspace
// was restored only when one was read and every view of it came back.
TEST_F(WorkspaceTest, TheStartUpSaysRestoredOnlyWhenTheWorkspacesViewsCameBack)
{
    ASSERT_NE(Open(payroll), nullptr);
    ASSERT_NE(Open(billing), nullptr);
    const std::string good = dir / "good.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(good));
    const std::string lacking = dir / "lacking.wsp";
    std::filesystem::copy_file(good, lacking);
    {
        // Its second view names an object the model lacks.
        Held<IStorage> root;
        // The objects are declared from the root down, so they are released in the opposite order,
        // document storage first and root last.
        ASSERT_EQ(StgOpenStorage(lacking.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.out()), S_OK);
        Held<IStorage> views(subStorage(root.get(), "Views", 0));
        Held<IStorage> doc(subStorage(views.get(), "002", 0));
        Held<IStream> s(subStream(doc.get(), "CVeltrixView", 0));
        ASSERT_TRUE(s);
        // Empties the stream before writing. Without this, a new text shorter than the old one
        // would leave old bytes behind it.
        s->SetSize(0);
        writeStreamInt32(s.get(), 0);
        writeStreamText(s.get(), ObjID(99, lobtest::LobTestModel::kLOB).asString());
        // The stream is released before the root is committed, so its content is complete when the
        // file is brought up to date.
        s.reset();
        root->Commit(STGC_DEFAULT);
    }
    struct Case {
        const char* what;
        std::string last;  // the newest workspace ("" none)
        size_t views;
        QELString status;
    };
    // The four cases cover the conditions for the message: a workspace was read and every view
    // came back. Only the first meets both, and the others must end with the idle text.
    const Case cases[] = {
        {"every view back", good, 2, kRestored},
        {"a view lost", lacking, 1, CMainFrame::kIdleText},
        {"the newest workspace gone", dir / "gone.wsp", 0, CMainFrame::kIdleText},
        {"no workspace yet", "", 0, CMainFrame::kIdleText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
        prompts.boxes.clear();
        // The size is read once, and the entry in front is removed that many times. Later entries
        // move up after each removal, so this empties the whole list.
        for (int i = app->GetRecentWorkspaces()->GetSize(); i > 0; --i) app->GetRecentWorkspaces()->Remove(0);
        if (!c.last.empty()) app->GetRecentWorkspaces()->Add(c.last);
        // Checks the starting point of the case: an empty list gives "" at index 0.
        ASSERT_EQ((*app->GetRecentWorkspaces())[0], c.last);
        // As at start-up: the newest workspace is read before the login, its
        // views are opened one per message after it.
        frame.SetStatusText(static_cast<UINT>(IDS_BEGIN_INITIALIZATION));
        app->RestoreLastWorkspace();
        // Sent also when no views are queued, since this message is what completes the start-up
        // and puts the final text into the pane.
        frame.SendMessage(QELM_LOADWORKSPACE_NEXTVIEW, 0, 0);
        ASSERT_TRUE(Restored());
        EXPECT_EQ(LobViews().size(), c.views);
        // The pane was set to the initialization text before the restore, so the text expected
        // here was written in this round and not left over from the case before.
        EXPECT_EQ(frame.GetStatusText(), c.status);
        EXPECT_FALSE(frame.IsBusy());
    }
}

TEST_F(WorkspaceTest, AMissingFileIsReportedAndTheOpenViewsStay)
{
    ASSERT_NE(Open(billing), nullptr);
    const std::string path = dir / "gone.wsp";
    app->OpenWorkspace(path);
    // The code is the Windows storage error for a file that was not found. Comparing the whole
    // list of texts also shows that no second message follows.
    EXPECT_EQ(BoxTexts(), std::vector<QELString>{"Could not locate workspace storage file \"" + path +
                                                 "\". Error=0x80030002"});
    EXPECT_EQ(app->GetWorkspaceFileName(), "");
    EXPECT_FALSE(app->IsRestoringWorkspace());
    // The file is looked for before the open views are closed, so a wrong name does not cost the
    // operator the views on screen.
    EXPECT_EQ(LobViews().size(), 1u);
    // A file that could not be opened does not enter the recent list.
    EXPECT_EQ((*app->GetRecentWorkspaces())[0], "");
}

TEST_F(WorkspaceTest, AChangedScreenSizeScalesOnceAndTheNextSameSizeWorkspaceDoesNot)
{
    struct Case {
        QSize savedAt, openedAt;
        double scaleX, scaleY;
        int useSaved;
        size_t messages;
    };
    // In this order: each workspace of an unchanged size follows one that was scaled.
    const Case cases[] = {
        {{1024, 768}, {1280, 1024}, 1.25, 1024.0 / 768.0, 0, 1},
        {{1280, 1024}, {1280, 1024}, 1.0, 1.0, 1, 0},
        {{1600, 1200}, {800, 600}, 0.5, 0.5, 0, 1},
        {{800, 600}, {800, 600}, 1.0, 1.0, 1, 0},
    };
    ASSERT_NE(Open(payroll, QRect(10, 20, 400, 300)), nullptr);
    frame.MoveWindow(100, 60, 800, 600);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        // The application is told one screen size before the save and another before the open. The
        // factor expected is the new size divided by the saved one: 1280 / 1024 = 1.25 across, 800
        // / 1600 = 0.5 in the third case.
        app->SetScreenSize(c.savedAt);
        const std::string path = dir / ("screen" + std::to_string(n) + ".wsp");
        ASSERT_TRUE(app->CreateWorkspaceFile(path));
        app->SetScreenSize(c.openedAt);
        prompts.boxes.clear();
        app->OpenWorkspace(path);
        ASSERT_TRUE(Restored());
        EXPECT_DOUBLE_EQ(app->GetScreenScaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(app->GetScreenScaleY(), c.scaleY);
        EXPECT_EQ(app->UseSavedWindowPositions(), c.useSaved);
        // The vector holds the text c.messages times, so for an unchanged size it is empty and any
        // box would fail the check.
        EXPECT_EQ(BoxTexts(), std::vector<QELString>(c.messages, kResolution));
        if (c.useSaved) {
            // Compared exactly, because the factors must be set back to 1 and not keep what the
            // scaled workspace before this one left in them.
            EXPECT_EQ(frame.GetScaleX(), 1.0);
            EXPECT_EQ(frame.GetScaleY(), 1.0);
        }
        // The main frame is placed by the screen's factors, the view by the
        // frame's (its client area's share of the saved one), each product
        // truncated; or both where they were saved.
        const QRect saved(100, 60, 800, 600), view(10, 20, 400, 300);
        // Each product is cut to a whole number on its own: with a factor of 1.25 the left edge
        // 100 becomes 125 and the width 800 becomes 1000.
        const auto scaled = [](const QRect& r, double x, double y) {
            return QRect(int(r.x() * x), int(r.y() * y), int(r.width() * x), int(r.height() * y));
        };
        EXPECT_EQ(frame.GetWindowRect(), c.useSaved ? saved : scaled(saved, c.scaleX, c.scaleY));
        // The frame's factors are only near the screen's, because they come from client areas
        // measured in whole pixels and borders and menu do not scale. Hence the tolerance.
        EXPECT_NEAR(frame.GetScaleX(), c.scaleX, 0.02);
        EXPECT_NEAR(frame.GetScaleY(), c.scaleY, 0.02);
        ASSERT_EQ(LobViews().size(), 1u);
        // The expected place uses the factors the frame really has, not those of the table;
        // otherwise the small difference allowed above could shift the truncated result by a pixel
        // or more.
        EXPECT_EQ(LobViews()[0]->GetParentFrame()->GetWindowRect(),
                  c.useSaved ? view : scaled(view, frame.GetScaleX(), frame.GetScaleY()));
        // Puts the frame and the view back where they were, so that the next round saves the same
        // places and its expected values hold.
        frame.MoveWindow(saved.x(), saved.y(), saved.width(), saved.height());
        LobViews()[0]->GetParentFrame()->MoveWindow(10, 20, 400, 300);
    }
}

TEST_F(WorkspaceTest, WorkspaceCommandsWaitUntilTheRestoreIsDone)
{
    ASSERT_NE(Open(payroll), nullptr);
    ASSERT_NE(Open(billing), nullptr);
    const std::string path = dir / "busy.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    const auto saved = FileBytes(path);

    // The restore is left unfinished on purpose, since nothing here lets the queued views open
    // until Restored() is called further down.
    app->OpenWorkspace(path);
    const std::string copy = app->GetWorkspaceTempName();
    ASSERT_TRUE(app->IsRestoringWorkspace());
    const auto copyBytes = FileBytes(copy);
    // A name is ready for any file dialog. If a command got past the busy check it would go on to
    // write this file, and the checks after the loop would find it.
    prompts.fileAnswer = dir / "other.wsp";
    // Every command that would replace the current workspace or write it, including opening the
    // same file a second time.
    const std::function<void()> commands[] = {
        [&] { app->OnFileSaveWorkspace(); },  [&] { app->OnFileSaveWorkspaceAs(); },
        [&] { app->OnFileCloseWorkspace(); }, [&] { app->OnFileOpenWorkspace(); },
        [&] { app->OpenWorkspace(path); },
    };
    for (const auto& command : commands) {
        prompts.boxes.clear();
        command();
        EXPECT_EQ(BoxTexts(), std::vector<QELString>{kBusy});
    }
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_FALSE(Exists(dir / "other.wsp"));
    // The queued views are still to be read from the copy, so none of the refused commands may
    // have touched it.
    EXPECT_EQ(FileBytes(copy), copyBytes);
    EXPECT_EQ(FileBytes(path), saved);
    EXPECT_EQ(app->GetWorkspaceFileName(), path);

    // The restore completes with both views, which shows that the refused commands did not disturb
    // the queue.
    ASSERT_TRUE(Restored());
    EXPECT_EQ(LobViews().size(), 2u);
    prompts.boxes.clear();
    app->OnFileSaveWorkspace();
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(frame.GetStatusText(), "Successfully saved Application Workspace.");
}

// A view whose workspace streams cannot be written.
class CUnstorableView : public CQELView {
    DECLARE_DYNCREATE(CUnstorableView)
public:
    // Fails without touching the storage, which makes a save break off after the file has already
    // been begun.
    BOOL StoreWorkspace(IStorage*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CUnstorableView, CQELView)

enum : UINT { IDR_UNSTORABLE = 9890, IDS_UNSTORABLE_TITLE = 9891 };

TEST_F(WorkspaceTest, AFailingSaveKeepsTheOldFileByteForByteAndSaysSo)
{
    ASSERT_NE(Open(payroll), nullptr);
    const std::string path = dir / "kept.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    const auto before = FileBytes(path);
    // Guards the comparison below: two empty results would be equal and prove nothing.
    ASSERT_FALSE(before.empty());

    StringTable::Add(IDR_UNSTORABLE, "\nPlain\nPlain\n\n\nQELUnstorable.Document\nPlain Document");
    StringTable::Add(IDS_UNSTORABLE_TITLE, "%s: %s");
    // The template is registered with the application because a save goes through the
    // application's templates; the document it opens is what makes the save fail.
    auto* tmpl = new CQELMultiDocTemplate(IDS_UNSTORABLE_TITLE, IDR_UNSTORABLE, RUNTIME_CLASS(CQELDocument),
                                          RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CUnstorableView)});
    app->AddDocTemplate(tmpl);
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    // A known text, so that the check after the save can tell that the success message was not
    // written.
    frame.SetStatusText(QELString("Ready"));

    app->OnFileSaveWorkspace();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // Only the start of the message is fixed; what follows the file name may vary.
    EXPECT_EQ(prompts.boxes[0].text.rfind("Could not save workspace storage file \"" + path + "\".", 0), 0u)
        << prompts.boxes[0].text;
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(frame.GetStatusText(), "Ready");
    // Nothing is left beside it.
    std::vector<std::string> names;
    // Lists the whole folder, so any half-written file left by the failed save would appear
    // whatever its name.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"kept.wsp"});

    // Save As to another name fails the same way and writes nothing there.
    prompts.fileAnswer = dir / "new.wsp";
    app->OnFileSaveWorkspaceAs();
    EXPECT_FALSE(Exists(dir / "new.wsp"));
    // After the failed saves no workspace is current, while the recent list still begins with the
    // file that was saved successfully.
    EXPECT_EQ(app->GetWorkspaceFileName(), "");
    EXPECT_EQ((*app->GetRecentWorkspaces())[0], path);
}

// Panes of one document: each writes a stream named after its class.
class CPaneView : public CQELView {
public:
    // Shared by all panes and filled in the order in which they are stored. It is not emptied by
    // itself, so a test must clear it before the save it wants to watch.
    static inline std::vector<const CView*> stored;
    // The call is noted before anything can fail. After the base class has written its own part,
    // an empty stream named after the object's real class is added, which shows in the file which
    // pane wrote to which storage.
    BOOL StoreWorkspace(IStorage* storage) override
    {
        stored.push_back(this);
        if (!CQELView::StoreWorkspace(storage)) return FALSE;
        Held<IStream> mark(subStream(storage, GetRuntimeClass()->GetName(), 1));
        return mark ? TRUE : FALSE;
    }
};
class CCycleView : public CPaneView {
    DECLARE_DYNCREATE(CCycleView)
};
// The base is given as CQELView because CPaneView in between declares no runtime class of its own.
IMPLEMENT_DYNCREATE(CCycleView, CQELView)
class CCycleJobView : public CPaneView {
    DECLARE_DYNCREATE(CCycleJobView)
};
IMPLEMENT_DYNCREATE(CCycleJobView, CQELView)
class CCycleStepView : public CPaneView {
    DECLARE_DYNCREATE(CCycleStepView)
};
IMPLEMENT_DYNCREATE(CCycleStepView, CQELView)

enum : UINT { IDR_CYCLES = 9892 };

TEST_F(WorkspaceTest, FurtherPanesOfADocumentGetStoragesNamedByTheirClassesAndARepeatedPaneIsStoredOnce)
{
    StringTable::Add(IDR_CYCLES, "\nCycles\nCycles\n\n\nQELCycles.Document\nCycles Document");
    StringTable::Add(IDS_UNSTORABLE_TITLE, "%s: %s");
    // CCycleJobView is listed twice on purpose, which gives the document a third pane of the same
    // class as its second.
    auto* tmpl = new CQELMultiDocTemplate(IDS_UNSTORABLE_TITLE, IDR_CYCLES, RUNTIME_CLASS(CQELDocument),
                                          RUNTIME_CLASS(CQELMDIChildWnd),
                                          {RUNTIME_CLASS(CCycleView), RUNTIME_CLASS(CCycleJobView),
                                           RUNTIME_CLASS(CCycleJobView), RUNTIME_CLASS(CCycleStepView)});
    app->AddDocTemplate(tmpl);
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 4u);
    ASSERT_NE(Open(payroll), nullptr);
    const std::string path = dir / "panes.wsp";
    // Starts the record afresh, so that it holds only the calls made by this save.
    CPaneView::stored.clear();
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    const std::vector<CView*>& views = doc->GetViews();
    // views[2] has the class of views[1] and is passed over. Their storages would bear the same
    // name, and the second would write over the first.
    EXPECT_EQ(CPaneView::stored, (std::vector<const CView*>{views[0], views[1], views[3]}));

    std::set<std::string> names;
    for (const auto& [name, bytes] : FileListing(path))
        if (name.rfind("Views/", 0) == 0) names.insert(name);
    // The LOB tree's template comes first; then the panes' document.
    EXPECT_TRUE(names.count("Views/001/CVeltrixView"));
    // The first pane writes straight into the document's storage. Each further one gets a storage
    // inside it, named by its class without the leading C, so CCycleJobView goes to
    // "CycleJobView", and it repeats the type, name and position there.
    const std::set<std::string> panes{
        "Views/002",
        "Views/002/CCycleView",
        "Views/002/CQELView",
        "Views/002/DocType",
        "Views/002/Position",
        "Views/002/ViewName",
        "Views/002/CycleJobView",
        "Views/002/CycleJobView/CCycleJobView",
        "Views/002/CycleJobView/CQELView",
        "Views/002/CycleJobView/DocType",
        "Views/002/CycleJobView/Position",
        "Views/002/CycleJobView/ViewName",
        "Views/002/CycleStepView",
        "Views/002/CycleStepView/CCycleStepView",
        "Views/002/CycleStepView/CQELView",
        "Views/002/CycleStepView/DocType",
        "Views/002/CycleStepView/Position",
        "Views/002/CycleStepView/ViewName",
    };
    std::set<std::string> second;
    for (const std::string& n : names)
        if (n.rfind("Views/002", 0) == 0) second.insert(n);
    // Comparing whole sets also rules out extra names, such as a second storage for the repeated
    // pane.
    EXPECT_EQ(second, panes);
    // Two documents give 3. Panes are not counted, however many a document has.
    EXPECT_EQ(Words(FileListing(path).at("Views/Count")), std::vector<int32_t>{3});
}

// Damaged files, each made from a good workspace of two views.
TEST_F(WorkspaceTest, ADamagedFileRestoresWhatItCanAndSaysSo)
{
    ASSERT_NE(Open(payroll), nullptr);
    ASSERT_NE(Open(billing), nullptr);
    const std::string good = dir / "good.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(good));
    app->OnFileCloseWorkspace();
    uitest::ProcessEvents();

    // Turns a change to the "Views" storage into a change to the root, so both kinds fit the same
    // table. The returned function copies the change it was given, because the parameter is gone
    // by the time the case runs.
    auto inViews = [&](const std::function<void(IStorage*)>& change) {
        return [=](IStorage* root) {
            Held<IStorage> views(subStorage(root, "Views", 0));
            ASSERT_TRUE(views);
            change(views.get());
        };
    };
    // Only this part of the message is compared, as the file's path comes before it.
    const QELString damaged = "is damaged.  The views that could be read from it are restored.";
    const QELString lost = "Warning: Could not locate View ";
    struct Case {
        const char* name;
        std::function<void(IStorage*)> change;  // null: the file is not a compound file
        size_t views;
        std::vector<QELString> boxes;  // the start of each message, in order
    };
    // The good file has two views and a count of 3. A count that is too high gives the two views
    // that exist plus the damage message, and a negative one gives none. Damaged settings or
    // window data do not keep the views from opening.
    const std::vector<Case> cases = {
        {"no views storage", [](IStorage* r) { r->DestroyElement("Views"); }, 0, {damaged}},
        {"no count", inViews([](IStorage* v) { v->DestroyElement("Count"); }), 0, {damaged}},
        {"count beyond the storages", inViews([](IStorage* v) { WriteWords(v, "Count", {5}); }), 2, {damaged}},
        {"count of two billion", inViews([](IStorage* v) { WriteWords(v, "Count", {0x7fffffff}); }), 2, {damaged}},
        {"negative count", inViews([](IStorage* v) { WriteWords(v, "Count", {-3}); }), 0, {damaged}},
        {"first view storage missing", inViews([](IStorage* v) { v->DestroyElement("001"); }), 1, {damaged}},
        {"short general settings", [](IStorage* r) { WriteWords(r, "GeneralSettings", {1280}); }, 2, {damaged}},
        {"short main window", [](IStorage* r) { WriteWords(r, "MainWindow", {0, 0, 5}); }, 2, {damaged}},
        {"view name longer than its stream", inViews([&](IStorage* v) {
             // The name's length word does not fit the four bytes after it. Both views still come
             // back and nothing is reported, since the view is found by its object and not by this
             // name.
             Held<IStorage> doc(subStorage(v, "001", 0));
             WriteWords(doc.get(), "ViewName", {-16, 0x41414141});
         }), 2, {}},
        {"view without a type", inViews([](IStorage* v) {
             // This gives two messages: one for the missing stream, then one for the view that
             // could not be opened because of it.
             Held<IStorage> doc(subStorage(v, "002", 0));
             doc->DestroyElement("DocType");
         }), 1, {"Could not find stream for DocType in OnFileOpen.", lost}},
        {"view of an object the model lacks", inViews([&](IStorage* v) {
             Held<IStorage> doc(subStorage(v, "001", 0));
             Held<IStream> s(subStream(doc.get(), "CVeltrixView", 0));
             s->SetSize(0);
             writeStreamInt32(s.get(), 0);
             writeStreamText(s.get(), ObjID(99, lobtest::LobTestModel::kLOB).asString());
         }), 1, {lost}},
        {"not a compound file", nullptr, 0, {"Could not open workspace storage file \""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "damaged.wsp";
        if (c.change) {
            // The same path is used for each case, so the copy must be allowed to overwrite the
            // damaged file of the case before.
            std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
            Held<IStorage> root;
            ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.out()), S_OK);
            c.change(root.get());
            root->Commit(STGC_DEFAULT);
        } else {
            std::ofstream(path, std::ios::trunc) << "GeneralSettings MainWindow Views Count\n";
        }
        prompts.boxes.clear();
        app->OpenWorkspace(path);
        // Fetched before the restore ends, because the name is cleared then. It may be empty, as
        // when the file could not be opened at all.
        const std::string copy = app->GetWorkspaceTempName();
        ASSERT_TRUE(Restored());
        EXPECT_EQ(LobViews().size(), c.views);
        // Must stop the test on a mismatch, since the loop below indexes the boxes by the number
        // of messages expected.
        ASSERT_EQ(prompts.boxes.size(), c.boxes.size()) << (prompts.boxes.empty() ? "" : prompts.boxes[0].text);
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_NE(prompts.boxes[i].text.find(c.boxes[i]), std::string::npos) << prompts.boxes[i].text;
        EXPECT_FALSE(!copy.empty() && Exists(copy));
        EXPECT_EQ(app->GetWorkspaceTempName(), "");
        // Leaves no views open, so the count of the next case includes only its own.
        app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
    }
}

TEST_F(WorkspaceTest, PlacesAndFactorsFromAFileStayWithinTheDesktop)
{
    using WorkspaceBounds::kMaxCoordinate;
    ASSERT_NE(Open(payroll, QRect(10, 20, 400, 300)), nullptr);
    const std::string good = dir / "good.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(good));
    app->OnFileCloseWorkspace();
    uitest::ProcessEvents();
    constexpr int32_t kHuge = 2000000000;
    struct Case {
        const char* name;
        // The settings begin with the saved screen's width and height. Of the ten window words,
        // the third to sixth are the frame's left, top, width and height, as 100, 60, 800 and 600
        // in the first row show.
        std::vector<int32_t> screen, window;  // "GeneralSettings", "MainWindow"
    };
    const Case cases[] = {
        // Saved on a screen of one pixel: the factors would be over a thousand.
        {"a tiny saved screen", {1, 1, 0}, {0, 0, 100, 60, 800, 600, 0, 0, 1, 1}},
        {"far away and huge", {1, 1, 0}, {0, 0, kHuge, kHuge, kHuge, kHuge, 0, 0, 1, 1}},
        {"huge where saved", {1280, 1024, 0}, {0, 0, -kHuge, kHuge, kHuge, kHuge, 0, 0, kHuge, kHuge}},
        {"maximised on a huge frame", {1, 1, 0}, {0, 1, kHuge, kHuge, kHuge, kHuge, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "placed.wsp";
        std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
        {
            Held<IStorage> root;
            ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.out()), S_OK);
            WriteWords(root.get(), "GeneralSettings", c.screen);
            WriteWords(root.get(), "MainWindow", c.window);
            root->Commit(STGC_DEFAULT);
        }
        // With a saved screen of 1 by 1 the plain factors would be 1280 and 1024, far above the
        // limit, so both have to be cut back.
        app->SetScreenSize(QSize(1280, 1024));
        app->OpenWorkspace(path);
        ASSERT_TRUE(Restored());
        // The frame's factors are worked out separately from the screen's, so each pair needs its
        // own limit.
        for (double f : {app->GetScreenScaleX(), app->GetScreenScaleY(), frame.GetScaleX(), frame.GetScaleY()}) {
            EXPECT_GE(f, WorkspaceBounds::kMinScale);
            EXPECT_LE(f, WorkspaceBounds::kMaxScale);
        }
        const QRect placed = frame.GetWindowRect();
        // The left and top edges can be negative, as in the row with -kHuge, so both ends of the
        // range are checked.
        for (int v : {placed.left(), placed.top(), placed.width(), placed.height()}) {
            EXPECT_LE(v, kMaxCoordinate);
            EXPECT_GE(v, -kMaxCoordinate);
        }
        ASSERT_EQ(LobViews().size(), 1u);
        const QRect view = LobViews()[0]->GetParentFrame()->GetWindowRect();
        for (int v : {view.left(), view.top(), view.width(), view.height()}) EXPECT_LE(std::abs(v), kMaxCoordinate);
        app->OnFileCloseWorkspace();
        uitest::ProcessEvents();
        // One case maximises the frame. It has to be restored first, or the normal size set next
        // would not be a plain starting point for the following case.
        frame.ShowWindow(SW_RESTORE);
        frame.MoveWindow(100, 60, 800, 600);
    }
    // The bounds themselves.
    EXPECT_EQ(WorkspaceBounds::Scaled(100, 1.25), 125);
    // -3.5 is cut towards zero and gives -3; rounding down would give -4.
    EXPECT_EQ(WorkspaceBounds::Scaled(-7, 0.5), -3);
    EXPECT_EQ(WorkspaceBounds::Scaled(kHuge, 1.0), kMaxCoordinate);
    // The limit applies to the product and is the same on both sides of zero.
    EXPECT_EQ(WorkspaceBounds::Scaled(-kHuge, 16.0), -kMaxCoordinate);
    EXPECT_EQ(WorkspaceBounds::Scale(1280.0), WorkspaceBounds::kMaxScale);
    EXPECT_EQ(WorkspaceBounds::Scale(0.0), WorkspaceBounds::kMinScale);
    // Comparisons with NaN are false, so it would slip through a check of the lower and upper
    // limits alone. It is treated as no scaling.
    EXPECT_EQ(WorkspaceBounds::Scale(std::nan("")), 1.0);
}

TEST_F(WorkspaceTest, TheRegistryFormIsRestoredAndKeptAsDefaultWspInTheUsersDataFolder)
{
    const std::string data = dir / "data";
    // The value is copied into a string at once, because the setenv below may make the pointer
    // from getenv invalid. Afterwards the pointer only tells whether the variable had been set.
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    QELRegKey workspace(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Workspace", 1);
    workspace.SetValue("ScreenCX", 1280UL);
    workspace.SetValue("ScreenCY", 1024UL);
    QELRegKey mainWindow(workspace, "MainWindow", 1);
    mainWindow.SetValue("IsIconic", 0UL);
    // The older form keeps each view under a numbered key with its type, name and object ID as
    // text, in place of the streams of a workspace file.
    QELRegKey view(workspace, "Views\\View1", 1);
    view.SetValue("DocType", "QELCorvane.Document");
    view.SetValue("ViewName", "Payroll");
    view.SetValue("ObjID", payroll->objID().asString());
    // The working folder is needed to show that the new file was not written there.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);

    app->RestoreLastWorkspace();
    EXPECT_TRUE(app->IsRestoringWorkspace());
    // Stands for the step after the login: reading the workspace only queues its views, and this
    // message starts opening them.
    frame.PostMessage(QELM_LOADWORKSPACE_NEXTVIEW, 0, 0);
    ASSERT_TRUE(Restored());
    uitest::ProcessEvents();
    EXPECT_NE(ViewOn(payroll->objID()), nullptr);
    const std::string expected = data + "/veltrix/Default.wsp";
    EXPECT_TRUE(Exists(expected));
    EXPECT_FALSE(Exists(std::string(cwd) + "/Default.wsp"));
    // Once restored, the workspace is an ordinary file: it is current and first in the recent
    // list, so the next start reads the file and not the registry form.
    EXPECT_EQ(app->GetWorkspaceFileName(), expected);
    EXPECT_EQ((*app->GetRecentWorkspaces())[0], expected);
    // One view, and so a count of 2.
    EXPECT_EQ(Words(FileListing(expected).at("Views/Count")), std::vector<int32_t>{2});
    // A variable set to nothing is not the same as one that is not set, so the latter is removed
    // and not given an empty value.
    if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// With no view open (after Close Workspace) the File menu still opens a
// workspace by name, and the dialogs that save the operator's files start
// in the user's data folder, not in the program's working folder.
TEST_F(WorkspaceTest, AfterCloseWorkspaceFileOpensOneAndTheDialogsStartInTheUsersDataFolder)
{
    const std::string data = dir / "data";
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_NE(Open(payroll), nullptr);
    app->OnFileCloseWorkspace();
    uitest::ProcessEvents();
    ASSERT_EQ(SubWindows(), 0);
    QMenu* file = nullptr;
    for (QAction* a : frame.GetMainWindow()->menuBar()->actions())
        if (a->menu() && a->text() == "&File") file = a->menu();
    ASSERT_NE(file, nullptr);
    // Sent by hand because the menu is never shown here; what is done when it opens, such as
    // enabling its items, happens on this signal.
    emit file->aboutToShow();
    QAction* open = PopupMenu::FindItem(*file, ID_FILE_OPEN_WORKSPACE);
    ASSERT_NE(open, nullptr) << "Open Workspace... is offered with no view open";
    EXPECT_TRUE(open->isEnabled());
    prompts.fileAnswer = "";  // each dialog cancelled
    open->trigger();
    uitest::ProcessEvents();
    app->OnFileSaveWorkspaceAs();
    // The requests come in the order of the commands: first the dialog to open a file, then the
    // one to save.
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_TRUE(prompts.fileRequests[0].open);
    EXPECT_FALSE(prompts.fileRequests[1].open);
    for (const FileDialogRequest& r : prompts.fileRequests) EXPECT_EQ(r.path, data + "/veltrix/") << r.title;
    // The test itself only names the folder and never makes it, so it was created on the way to
    // the dialogs.
    EXPECT_TRUE(std::filesystem::is_directory(data + "/veltrix"));
    if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// ---- the recent-workspace list

class RecentListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apptest::UseTestRegistry(); }
    // Removes what an earlier test stored under this name, so each test begins with an empty list.
    void SetUp() override { product.DeleteKey("Test MRU"); }
    // Reads the stored entries each time, so a second call after WriteList acts like the next
    // start of the program. The entries are stored as "Workspace 1", "Workspace 2" and so on, and
    // 30 is the longest name shown in the menu.
    std::unique_ptr<CQELRecentFileList> List(int size = 9)
    {
        auto list = std::make_unique<CQELRecentFileList>(0, "Test MRU", "Workspace %d", size, &product, 30);
        list->ReadList();
        return list;
    }
    // Walks all the places of the list, used or not; unused ones come out as "".
    static std::vector<QELString> Entries(const CQELRecentFileList& l)
    {
        std::vector<QELString> out;
        for (int i = 0; i < l.GetSize(); ++i) out.push_back(l[i]);
        return out;
    }
    QELRegKey product{HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0", 1};
};

TEST_F(RecentListTest, NamesAreFullPathsNewestFirstWithoutDuplicates)
{
    auto list = List(3);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    list->Add("bare.wsp");
    list->Add("/ws/a.wsp");
    list->Add("");
    // The bare name was completed with the working folder, and the empty name added nothing: the
    // "" at the end is the third place, still unused.
    EXPECT_EQ(Entries(*list), (std::vector<QELString>{"/ws/a.wsp", std::string(cwd) + "/bare.wsp", ""}));
    list->Add(std::string(cwd) + "/bare.wsp");  // moves to the front, no second copy
    EXPECT_EQ(Entries(*list), (std::vector<QELString>{std::string(cwd) + "/bare.wsp", "/ws/a.wsp", ""}));
    // Paths compare exactly: another spelling is another entry.
    list->Add("/ws//a.wsp");
    // The list has three places, so the new entry pushes out the unused one at the end.
    EXPECT_EQ(Entries(*list), (std::vector<QELString>{"/ws//a.wsp", std::string(cwd) + "/bare.wsp", "/ws/a.wsp"}));
}

TEST_F(RecentListTest, TenFilesLeaveTheLastNineAndTheListComesBackFromTheSettings)
{
    auto list = List();
    for (int i = 1; i <= 10; ++i) list->Add("/ws/" + std::to_string(i) + ".wsp");
    list->WriteList();
    std::vector<QELString> expected;
    // Ten names into nine places: the first one added, 1.wsp, drops off the end, and the list runs
    // from 10 down to 2.
    for (int i = 10; i >= 2; --i) expected.push_back("/ws/" + std::to_string(i) + ".wsp");
    EXPECT_EQ(Entries(*list), expected);
    EXPECT_EQ(Entries(*List()), expected);
    QELString first;
    EXPECT_TRUE(QELRegKey(product, "Test MRU").GetValue("Workspace 1", first));
    EXPECT_EQ(first, "/ws/10.wsp");
}

TEST_F(RecentListTest, ARemovedEntryDoesNotComeBackAtTheNextStart)
{
    auto list = List(4);
    // Added in reverse, since each new name goes to the front; a.wsp ends up first.
    for (const char* name : {"/ws/d.wsp", "/ws/c.wsp", "/ws/b.wsp", "/ws/a.wsp"}) list->Add(name);
    list->WriteList();
    // The index counts from 0, so this removes c.wsp, and d.wsp moves up into its place.
    list->Remove(2);
    list->WriteList();
    EXPECT_EQ(Entries(*List(4)), (std::vector<QELString>{"/ws/a.wsp", "/ws/b.wsp", "/ws/d.wsp", ""}));
    // The first write stored four values. The second has to delete the fourth as well, or d.wsp
    // would still stand there and come back a second time at the next start.
    EXPECT_EQ(QELRegKey(product, "Test MRU").ValueNames().size(), 3u);
}

TEST_F(RecentListTest, TheMenuShowsShortenedNamesInPlaceOfItsPlaceholder)
{
    // A QMenu is a widget and needs the application object to exist first.
    uitest::EnsureApplication();
    auto list = List(3);
    QMenu menu;
    CCmdTarget target;
    // Rebuilds the menu with the placeholder each time, because UpdateMenu works from the item
    // with that ID and replaces it once there are names to show.
    auto fill = [&] {
        menu.clear();
        MenuTables::AppendItem(&menu, ID_FILE_MRU_FILE1, "Recent Workspace", &target);
        list->UpdateMenu(&menu, ID_FILE_MRU_FILE1, CVeltrixApp::kRecentWorkspaceFirst, &target);
    };
    fill();
    ASSERT_EQ(menu.actions().size(), 1);
    // With an empty list the placeholder stays, but it cannot be chosen.
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    list->Add("/home/operator/workspaces/nightly/production.wsp");
    list->Add("/ws/R&D.wsp");
    fill();
    const auto items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    // The single & marks the digit as the access key. The one in the file name is doubled so that
    // it is shown as a character.
    EXPECT_EQ(items[0]->text(), "&1 /ws/R&&D.wsp");
    EXPECT_EQ(MenuTables::CommandId(items[0]), CVeltrixApp::kRecentWorkspaceFirst);
    EXPECT_EQ(MenuTables::CommandId(items[1]), CVeltrixApp::kRecentWorkspaceFirst + 1);
    // Drops the three characters "&2 " in front of the name. The full path has 48 characters and
    // must be shortened to 30 at most, yet the file name at its end has to stay whole.
    const QString shown = items[1]->text().mid(3);
    EXPECT_LE(shown.size(), 30);
    EXPECT_TRUE(shown.endsWith("/production.wsp")) << shown.toStdString();
    // The third place of the list is unused, and its item is hidden instead of showing an empty
    // line.
    EXPECT_FALSE(items[2]->isVisible());
    EXPECT_EQ(list->GetDisplayName(1), shown.toStdString());
}

}  // namespace
