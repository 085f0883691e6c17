// The note editor and the notes list against the stand-in request server
// (in this process) with the sample enterprise, logged in as an operator
// (level 1: may write notes, may not delete objects): what a new note of
// each kind offers and what lands on the server, what OK on an existing
// note writes, who may change a note's status, and the notes list with its
// author marks, its one editor and its hand-over of OK to its owner.
#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QWidget>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <chrono>
#include <future>
#include <thread>

#include "CActiveXDialog.h"
#include "CActiveXView.h"
#include "CCICSStatusView.h"
#include "CCmdUI.h"
#include "CMDIChildWnd.h"
#include "CQELMethodListCtrl.h"
#include "CQELObjectView.h"
#include "NoteEditorControl.h"
#include "NoteSummaryControl.h"
#include "CSimpleNoteDlg.h"
#include "CViewNotes.h"
#include "NoteDialogs.h"
#include "QELDate.h"
#include "QELLOBAppLock.h"
#include "ResourceIds.h"
#include "WindowMessages.h"
#include "../InProcessConsole.h"

namespace {

// The owner of the dialogs: records what it is told, in order.
class Owner : public CWnd {
public:
    // Each of the four messages gets a handler that appends its name to told, so a test can
    // compare the whole sequence. For "ok" the LPARAM carries the editor itself; its kind is read
    // inside the handler, while the editor still exists, and no pointer to it is kept.
    Owner()
    {
        Attach(new QWidget, true);
        for (auto [message, name] : {std::pair{WM_QEL_SIMPLENOTEONOK, "ok"}, {WM_QEL_SIMPLENOTEONCANCEL, "cancel"},
                                     {WM_QEL_SIMPLENOTECLOSED, "closed"}, {WM_QEL_VIEWNOTESCLOSED, "list closed"}}) {
            // A copy of the name that the handler captures by value, since the loop variables are
            // gone by the time a message arrives.
            const std::string text = name;
            AddMessageHandler(message, [this, text](WPARAM, LPARAM l) {
                told.push_back(text);
                if (text == "ok") noteTypes.push_back(reinterpret_cast<CSimpleNoteDlg*>(l)->GetNoteType());
                return LRESULT(0);
            });
        }
    }
    std::vector<std::string> told;
    std::vector<int> noteTypes;
};

// The server and its store live for the whole suite, so notes written by one test are still there
// in the next. The tests therefore compare counts before and after instead of fixed totals on
// objects that get new notes. Note 2 in particular changes its status in several tests. Prompts
// and views, by contrast, start afresh for each test.
class NotesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The console user's login name is the operator's, in other letter case.
        setenv("USER", "Operator", 1);
        // The differing letter case lets the tests tell the two names apart: the editor shows
        // "Operator" while the note on the server holds "operator".
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        setup.user = "operator";
        setup.password = "operator-pw";
        // A second note on the batch cycle, written by another user, and a
        // note the server closed.
        setup.addToStore = [](ReqSvrStore& store) {
            // The link runs from the cycle to the note, which is the direction NotesOf() follows.
            // With the note the cycle has already, this makes the two rows the notes list test
            // expects.
            auto cycle = store.findObjByName("BTCY", "TRADING SETTLEMENT");
            auto note = store.createObj("Note", "NOTE",
                                        {{*store.stringToId("Type"), StoreValue::ofText("Problem")},
                                         {*store.stringToId("Status"), StoreValue::ofText("Open")},
                                         {*store.stringToId("UserID"), StoreValue::ofText("admin")},
                                         {*store.stringToId("Subject"), StoreValue::ofText("Late feed")}},
                                        {StoreLinkArg{"ATRC", cycle ? cycle->id : StoreObjId{}, 2, 1}});
            EXPECT_TRUE(note.has_value());
            // Written straight into the store, not by a request from the console. Note 4 is not
            // the note made above: it is the operator's own, as the status test relies on.
            EXPECT_TRUE(store.setObjAttr(StoreObjId{4, *store.classNumber("NOTE")},
                                         {*store.stringToId("Status"), StoreValue::ofText("SystemClosed")}));
        };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
        InstallNoteDialogs();
    }
    static void TearDownTestSuite()
    {
        // The makers are static members of CQELObjectView, so they would stay set after this suite
        // if they were not cleared here.
        CQELObjectView::SetNoteDialogMaker(nullptr);
        CQELObjectView::SetNotesDialogMaker(nullptr);
        s_console.Stop();
    }
    static void CloseViews()
    {
        // Closing documents can leave work for the event loop; running it here finishes it before
        // the next test starts.
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    // A new recorder for each test keeps message boxes and unused dialog drivers of one test out
    // of the next. TearDown() closes the views before it drops the recorder, so a prompt raised
    // while closing still has one.
    void SetUp() override { s_prompts = std::make_unique<uitest::PromptRecorder>(); }
    void TearDown() override
    {
        CloseViews();
        s_prompts.reset();
    }

    // The note editor made as its callers make it, or null when it cannot be.
    static CSimpleNoteDlg* OpenEditor(QELLOBObj* obj, int kind, QELLOBObj* note, Owner& owner)
    {
        // The editor is modeless: this returns while it is open. The tests don't delete a created
        // editor but end it through OnOK(), OnCancel() or DestroyWindow(); only one whose Create()
        // failed is deleted here. The owner must outlive it, because it is told when the editor
        // closes.
        auto* dlg = new CSimpleNoteDlg(obj, kind, note, &owner);
        if (dlg->Create()) return dlg;
        delete dlg;
        return nullptr;
    }

    static StoreObjId NoteId(int no) { return {no, *s_console.store->classNumber("NOTE")}; }
    static RPQELLOBObj Note(int no)
    {
        // Looks the note up in the console's model, using the server's class number for NOTE. A
        // reference is added before the pointer is wrapped, and an unknown number gives an empty
        // pointer that callers test with !!.
        auto* obj = dynamic_cast<QELLOBObj*>(
            s_console.app->GetModel()->findObj(ObjID(static_cast<uint32_t>(no), *s_console.store->classNumber("NOTE"))));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    // Asks the server's store and not the console's model, so it shows what really arrived there.
    // An attribute that isn't set reads "(none)", which keeps it apart from one set to an empty
    // text, such as the status of an informational note.
    static std::string Stored(StoreObjId obj, const char* attr)
    {
        auto v = s_console.store->objAttr(obj, *s_console.store->stringToId(attr));
        return v ? v->asText() : "(none)";
    }
    // The notes of an object on the server.
    static std::vector<StoreObjId> NotesOf(StoreObjId obj)
    {
        // ATRC links lead to other classes too, for instance to messages, hence the check of the
        // class. Callers take the last entry as the note just made.
        std::vector<StoreObjId> notes;
        for (const StoreLink& l : s_console.store->findLinks("ATRC", obj, std::nullopt))
            if (s_console.store->findObj(l.dst)->cid == "NOTE") notes.push_back(l.dst);
        return notes;
    }
    // The model and the store have different id types; the casts bridge them so that one object
    // can be looked up on both sides.
    static StoreObjId StoreIdOf(const RPQELLOBObj& obj)
    {
        return {static_cast<int32_t>(obj->objID().objNum()), static_cast<int16_t>(obj->objID().classNum())};
    }

    // The status view of the CICSplex PLEXPROD, made the active view.
    static CCICSStatusView* OpenPlexStatus()
    {
        if (!CCICSStatusView::OpenFor(s_console.Obj("CIPX", "PLEXPROD"))) return nullptr;
        // Opening makes the new view's window the active child, so the view is found through the
        // frame. Another kind of view there gives null.
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        return child ? dynamic_cast<CCICSStatusView*>(child->GetActiveView()) : nullptr;
    }
    // Selects and focuses the view's row of the object; false without one.
    static bool FocusRowOf(CCICSStatusView& view, const QELLOBObj& obj)
    {
        CQELMethodListCtrl* list = view.GetListCtrl();
        // Rows are compared by object id, not by pointer. The row is both selected and focused, as
        // a user's click would leave it, so that the commands sent to the view afterwards act on
        // it.
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (QELLOBObj* o = view.GetRowObj(r); o && o->objID() == obj.objID()) {
                list->SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                return true;
            }
        return false;
    }
    // Notes... of the view's focused row: the note summary in the view it
    // opens, null when none opened.
    static NoteSummaryControl* OpenSummary(CCICSStatusView& view, const RPQELLOBObj& rowObj)
    {
        view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_NOTES, BN_CLICKED), 0);
        uitest::ProcessEvents();
        // The notes view is expected to be the active child now. If none opened, the status view
        // is still active, the cast fails and the caller gets null.
        CMDIChildWnd* active = s_console.frame->MDIGetActive();
        auto* notesView = active ? dynamic_cast<CActiveXView*>(active->GetActiveView()) : nullptr;
        if (!notesView) return nullptr;
        EXPECT_EQ(notesView->GetCurObj(), rowObj.get()) << "the view's object commands act on the row's object";
        return dynamic_cast<NoteSummaryControl*>(notesView->GetControl().GetWidget());
    }

    static QComboBox* Status(CDialog& dlg) { return dlg.GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS); }
    static QStringList Entries(QComboBox* box)
    {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        return entries;
    }
    // False for a disabled control and also for one that doesn't exist, so a false result alone
    // doesn't prove the control is there.
    static bool Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->isEnabled(); }
    static bool Checked(CDialog& dlg, int id) { return dlg.IsDlgButtonChecked(id) != 0; }

    static viewtest::InProcessConsole s_console;
    static std::unique_ptr<uitest::PromptRecorder> s_prompts;
};
viewtest::InProcessConsole NotesTest::s_console;
std::unique_ptr<uitest::PromptRecorder> NotesTest::s_prompts;

TEST_F(NotesTest, ANewNoteOffersTheButtonsOfItsKindAndLandsOnTheServerLinkedFromItsObject)
{
    // The fields type and status are what the server must hold after OK, while shownStatus is what
    // the box shows when the editor opens, before any switch to informational. The statusEnabled
    // value is checked after that switch.
    struct Case {
        const char* what;
        int kind;
        bool switchToInformational;
        const char* type;
        const char* status;
        bool problemEnabled, ownershipEnabled, statusEnabled;
        const char* shownStatus;
    };
    // The second case shows the difference: the box opens on "Open", the click on Informational
    // clears it to index -1 and disables it, and the note is stored with an empty status.
    const Case cases[] = {
        {"a new note", CSimpleNoteDlg::kNewNote, false, "Problem", "Open", true, false, true, "Open"},
        {"a new note made informational", CSimpleNoteDlg::kNewNote, true, "Informational", "", true, false, false,
         "Open"},
        {"an ownership note", CSimpleNoteDlg::kOwnership, false, "Ownership", "Open", false, true, false, "Open"},
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RPQELLOBObj system = s_console.Obj("MVSS", "SYSB");
        ASSERT_TRUE(!!system);
        const auto before = NotesOf(StoreIdOf(system));
        // Declared before the editor and alive until the end of the round, since OnOK() reports to
        // it twice.
        Owner owner;
        auto* dlg = OpenEditor(system.get(), c.kind, nullptr, owner);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_PROBLEM), c.problemEnabled);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_INFORMATIONAL), c.problemEnabled);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_OWNERSHIP), c.ownershipEnabled);
        EXPECT_EQ(Status(*dlg)->currentText().toStdString(), c.shownStatus);
        EXPECT_EQ(Entries(Status(*dlg)), QStringList({"Open", "Closed"}));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_USERNAME), "Operator");
        EXPECT_FALSE(dlg->GetDlgItem(IDC_SIMPLENOTE_DATE)->isVisibleTo(dlg->GetWidget()));
        if (c.switchToInformational) {
            // click() acts like the user and runs the editor's handler, which clears the status.
            dlg->GetDlgItemAs<QRadioButton>(IDC_SIMPLENOTE_INFORMATIONAL)->click();
            EXPECT_EQ(Status(*dlg)->currentIndex(), -1);
        }
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_STATUS), c.statusEnabled);
        // A number that grows with each case makes the subjects differ, and the 300 letters make
        // them long: "Subject 1 " gives 310 characters. The server's text is compared with the
        // first kMaxText of them.
        const QString subject = QString("Subject %1 ").arg(++no) + QString(300, 'x');
        dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->setText(subject);
        dlg->OnOK();
        EXPECT_EQ(owner.told, (std::vector<std::string>{"ok", "closed"}));
        // The kind reported is the one the editor was opened with. Choosing Informational changes
        // the stored type but leaves this at kNewNote.
        EXPECT_EQ(owner.noteTypes, std::vector<int>{c.kind});

        const auto after = NotesOf(StoreIdOf(system));
        ASSERT_EQ(after.size(), before.size() + 1) << "one note more, linked by ATRC";
        const StoreObjId made = after.back();
        EXPECT_EQ(Stored(made, "Type"), c.type);
        EXPECT_EQ(Stored(made, "Status"), c.status);
        EXPECT_EQ(Stored(made, "UserID"), "operator") << "the server's own name of the session's user";
        // The date is kept as the text of a Julian day number, so today's number is turned into
        // text for the comparison.
        EXPECT_EQ(Stored(made, "Date"), std::to_string(QELDate().julian()));
        EXPECT_EQ(Stored(made, "Subject"), subject.left(CSimpleNoteDlg::kMaxText).toStdString());
        EXPECT_EQ(Stored(made, "CreatorCID"), "MVSS");
        EXPECT_EQ(Stored(made, "CreatorObjID"), std::to_string(system->objID().objNum()));
    }
    EXPECT_TRUE(s_prompts->boxes.empty());
}

// Escape closes the editor as Cancel does, wherever the focus is, and
// writes nothing.
TEST_F(NotesTest, EscapeClosesTheEditorAsCancelDoes)
{
    // A line edit, a text field and a combo box each handle keys in their own way, so Escape is
    // tried from every one of them.
    for (int field : {IDC_SIMPLENOTE_SUBJECT, IDC_SIMPLENOTE_TEXT, IDC_SIMPLENOTE_STATUS}) {
        SCOPED_TRACE(field);
        RPQELLOBObj system = s_console.Obj("MVSS", "SYSB");
        ASSERT_TRUE(!!system);
        const auto before = NotesOf(StoreIdOf(system));
        Owner owner;
        auto* dlg = OpenEditor(system.get(), CSimpleNoteDlg::kNewNote, nullptr, owner);
        ASSERT_NE(dlg, nullptr);
        // The handle is taken beforehand because the editor may no longer be used once Escape has
        // closed it; IsWindow() can still be asked about the handle.
        const HWND hDlg = dlg->GetSafeHwnd();
        dlg->GetWidget()->activateWindow();
        QWidget* focus = dlg->GetDlgItem(field);
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        // The text goes to the subject whichever field has the focus, so there is something that
        // Cancel must throw away.
        QTest::keyClicks(dlg->GetDlgItem(IDC_SIMPLENOTE_SUBJECT), "typed");
        QTest::keyClick(focus, Qt::Key_Escape);
        uitest::ProcessEvents();
        EXPECT_FALSE(IsWindow(hDlg));
        EXPECT_EQ(owner.told, (std::vector<std::string>{"cancel", "closed"}));
        EXPECT_EQ(NotesOf(StoreIdOf(system)).size(), before.size());
        // Reached with a live window only when Escape failed. The editor is then closed before its
        // owner goes out of scope at the end of the round.
        if (IsWindow(hDlg)) dlg->DestroyWindow();
    }
}

TEST_F(NotesTest, OkOnAnExistingNoteWritesOnlyItsStatus)
{
    RPQELLOBObj cycle = s_console.Obj("BTCY", "TRADING SETTLEMENT");
    RPQELLOBObj note = Note(2);  // the operator's ownership note
    ASSERT_TRUE(!!cycle && !!note);
    // The journal is read from this event on, which leaves out everything written by the setup and
    // by earlier tests.
    const int64_t mark = s_console.store->lastEventNo();
    Owner owner;
    auto* dlg = OpenEditor(cycle.get(), CSimpleNoteDlg::kExistingNote, note.get(), owner);
    ASSERT_NE(dlg, nullptr);
    // The editor was opened as kExistingNote but reports the kind it took from the note itself.
    EXPECT_EQ(dlg->GetNoteType(), CSimpleNoteDlg::kOwnership);
    EXPECT_TRUE(Checked(*dlg, IDC_SIMPLENOTE_OWNERSHIP));
    for (int id : {IDC_SIMPLENOTE_PROBLEM, IDC_SIMPLENOTE_INFORMATIONAL, IDC_SIMPLENOTE_OWNERSHIP})
        EXPECT_FALSE(Enabled(*dlg, id));
    EXPECT_TRUE(dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->isReadOnly());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), "Settlement failed");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_PROBLEM_ID), "PR-4711");
    EXPECT_TRUE(Enabled(*dlg, IDC_SIMPLENOTE_STATUS)) << "its author";
    // Index 1 is "Closed", after "Open" at index 0.
    Status(*dlg)->setCurrentIndex(1);
    dlg->OnOK();
    EXPECT_EQ(owner.told, (std::vector<std::string>{"ok", "closed"}));
    EXPECT_EQ(Stored(NoteId(2), "Status"), "Closed");

    std::vector<std::string> written;
    // Closing the note also changes HasOwnershipNote on the cycle. Filtering by the note's id
    // leaves such updates of other objects out, so exactly one entry, "Status", must remain.
    for (const JournalEntry& e : s_console.store->journalSince(mark, 100))
        if (e.code == JournalEntry::AttrUpdated && e.obj == NoteId(2))
            written.push_back(*s_console.store->idToString(e.attrId));
    EXPECT_EQ(written, std::vector<std::string>{"Status"});
    EXPECT_EQ(Stored(StoreIdOf(cycle), "HasOwnershipNote"), "0") << "its ownership note closed";
}

TEST_F(NotesTest, OnlyTheAuthorChangesTheStatusOfANoteAndASystemClosedNoteShowsItsStatus)
{
    struct Case {
        const char* what;
        int note;
        bool statusEnabled;
        QStringList entries;
        const char* shown;
    };
    // "SystemClosed" is in the list only for the note that has this status. For others the box
    // offers the two entries a user can choose.
    const Case cases[] = {
        {"another user's ownership note", 1, false, {"Open", "Closed"}, "Open"},
        {"an own note closed by the server", 4, true, {"Open", "Closed", "SystemClosed"}, "SystemClosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RPQELLOBObj note = Note(c.note);
        ASSERT_TRUE(!!note);
        Owner owner;
        // No object is passed: an existing note can be shown on its own.
        auto* dlg = OpenEditor(nullptr, CSimpleNoteDlg::kExistingNote, note.get(), owner);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_STATUS), c.statusEnabled);
        // The status is all OK writes: who may not change it is offered Close only.
        EXPECT_EQ(dlg->GetDlgItem(IDOK)->isVisibleTo(dlg->GetWidget()), c.statusEnabled);
        EXPECT_EQ(dlg->GetDlgItemText(IDCANCEL), c.statusEnabled ? "Cancel" : "&Close");
        // What no one changes on a shown note is grey.
        for (int id : {IDC_SIMPLENOTE_SUBJECT, IDC_SIMPLENOTE_PROBLEM_ID, IDC_SIMPLENOTE_TEXT}) {
            // A field whose background equals the window's colour looks grey, so the two palette
            // colours are compared instead of a picture.
            const QPalette& p = dlg->GetDlgItem(id)->palette();
            EXPECT_EQ(p.color(QPalette::Base), p.color(QPalette::Window)) << id;
        }
        EXPECT_EQ(Entries(Status(*dlg)), c.entries);
        EXPECT_EQ(Status(*dlg)->currentText().toStdString(), c.shown);
        EXPECT_TRUE(dlg->GetDlgItem(IDC_SIMPLENOTE_DATE)->isVisibleTo(dlg->GetWidget()));
        dlg->OnCancel();
        EXPECT_EQ(owner.told, (std::vector<std::string>{"cancel", "closed"}));
    }
}

TEST_F(NotesTest, TheServerRefusesAStatusChangeByAnotherUserAndTheEditorStaysOpen)
{
    RPQELLOBObj region = s_console.Obj("CICS", "CICSPB1");
    RPQELLOBObj note = Note(1);  // the administrator's
    ASSERT_TRUE(!!region && !!note);
    Owner owner;
    auto* dlg = OpenEditor(region.get(), CSimpleNoteDlg::kExistingNote, note.get(), owner);
    ASSERT_NE(dlg, nullptr);
    // As if the console had let it through.
    dlg->EnableDlgItem(IDC_SIMPLENOTE_STATUS, TRUE);
    Status(*dlg)->setCurrentIndex(1);
    dlg->OnOK();
    EXPECT_TRUE(owner.told.empty()) << "no OK for a refused change";
    ASSERT_EQ(s_prompts->boxes.size(), 1u);
    // What was refused, and the server's reason.
    EXPECT_EQ(s_prompts->boxes[0].text,
              "Could not change the status of the note.\n\nThe user \"operator\" may not change this note.");
    EXPECT_EQ(s_prompts->boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Stored(NoteId(1), "Status"), "Open");
    EXPECT_NE(dlg->GetSafeHwnd(), HWND(0)) << "the editor stays open";
    EXPECT_EQ(Status(*dlg)->currentIndex(), 1) << "with the operator's choice";
    // Destroying the window skips OnOK() and OnCancel(), so the owner hears only "closed". It has
    // to happen here, while the owner still exists.
    dlg->DestroyWindow();
    EXPECT_EQ(owner.told, std::vector<std::string>{"closed"});
}

// A new note the server refuses (a problem id longer than the server
// keeps): the reason is shown, the editor stays open with what was typed,
// and no note is made.
TEST_F(NotesTest, TheServerRefusesANewNoteAndTheEditorStaysOpenWithItsText)
{
    RPQELLOBObj system = s_console.Obj("MVSS", "SYSB");
    ASSERT_TRUE(!!system);
    const auto before = NotesOf(StoreIdOf(system));
    Owner owner;
    auto* dlg = OpenEditor(system.get(), CSimpleNoteDlg::kNewNote, nullptr, owner);
    ASSERT_NE(dlg, nullptr);
    // 40 characters against the server's limit of 32. The editor passes them on, so the refusal
    // comes from the server.
    const QString problem(40, 'P');
    dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->setText("Paging spike");
    dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_PROBLEM_ID)->setText(problem);
    s_prompts->boxes.clear();
    dlg->OnOK();
    EXPECT_TRUE(owner.told.empty()) << "no OK for a refused note";
    ASSERT_EQ(s_prompts->boxes.size(), 1u);
    EXPECT_EQ(s_prompts->boxes[0].text, "Could not create the note.\n\nThe value was refused: attribute "
                                        "\"ProblemID\" takes at most 32 characters.");
    EXPECT_EQ(s_prompts->boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    // The lists of ids are compared, not just their lengths, so a note that took another's place
    // would be noticed too.
    EXPECT_EQ(NotesOf(StoreIdOf(system)), before);
    EXPECT_NE(dlg->GetSafeHwnd(), HWND(0)) << "the editor stays open";
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_PROBLEM_ID)->text(), problem);
    EXPECT_EQ(dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->text(), "Paging spike");
    dlg->DestroyWindow();
    EXPECT_EQ(owner.told, std::vector<std::string>{"closed"});
}

TEST_F(NotesTest, TheNotesListMarksTheUsersNotesAndOpensOneEditorAtATime)
{
    RPQELLOBObj cycle = s_console.Obj("BTCY", "TRADING SETTLEMENT");
    ASSERT_TRUE(!!cycle);
    Owner owner;
    auto* list = new CViewNotes(cycle.get(), &owner);
    ASSERT_TRUE(list->Create());
    list->GetWidget()->resize(760, 260);
    CViewNotesListCtrl& rows = list->GetList();
    ASSERT_EQ(rows.GetItemCount(), 2);
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS)) << "no row chosen yet";
    EXPECT_EQ(list->GetWindowText().substr(0, 12), "View Notes: ");

    int own = -1, other = -1;
    // Sorts the two rows by the User column without relying on their order. If both belonged to
    // the same user, one index would stay at -1 and the next checks would stop the test.
    for (int i = 0; i < 2; ++i)
        (rows.GetItemText(i, 6) == "operator" ? own : other) = i;
    ASSERT_GE(own, 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(rows.GetItemText(other, 5), "Late feed");
    // The Author cell holds the mark alone: the User column names the
    // writer, and every column is shown, the writer's class and number too.
    for (int row : {own, other}) {
        EXPECT_EQ(rows.GetItemText(row, 0), "");
        EXPECT_EQ(rows.DisplayText(row, 0), "");
    }
    std::vector<QELString> captions;
    for (int column = 0; column < rows.GetColDescCount(); ++column) {
        captions.push_back(rows.GetColDesc(column)->caption);
        EXPECT_FALSE(rows.GetView()->isColumnHidden(column)) << captions.back();
    }
    EXPECT_EQ(captions, (std::vector<QELString>{"Author", "Date", "Time", "Type", "Status", "Subject", "User",
                                                "AuthorCID", "AuthorObjID"}));
    EXPECT_TRUE(!rows.DisplayText(own, 7).empty() || !rows.DisplayText(other, 7).empty()) << "a writer's class";
    EXPECT_TRUE(!rows.DisplayText(own, 8).empty() || !rows.DisplayText(other, 8).empty()) << "a writer's number";
    uitest::ProcessEvents();
    // Blue only in the Author cell of the operator's note.
    QTableView* view = rows.GetView();
    // Taken after the events have run, so the rows are painted. The picture is of the viewport,
    // which is what visualRect() measures in, so the cell's coordinates fit without an offset.
    const QImage shot = view->viewport()->grab().toImage();
    // Looks for one clearly blue pixel. Pure blue (0, 0, 255) counts, while white (255, 255, 255)
    // fails on its red and black (0, 0, 0) on its blue, so background and text don't match.
    auto blueIn = [&](int row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 80 && c.green() < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(blueIn(own));
    EXPECT_FALSE(blueIn(other));
    uitest::SaveScreenshot(list->GetWidget(), "notes-list");

    view->setCurrentIndex(view->model()->index(other, 1));
    EXPECT_TRUE(Enabled(*list, IDC_VIEWNOTES_DETAILS));
    list->OnDetails();
    CSimpleNoteDlg* editor = list->GetNoteDlg();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS)) << "while the editor is open";
    EXPECT_EQ(editor->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), "Late feed");
    // Another row is made current while the editor is open. The request must still return the
    // first editor, not open one for this row.
    view->setCurrentIndex(view->model()->index(own, 1));
    list->OnDetails();
    EXPECT_EQ(list->GetNoteDlg(), editor) << "a second request brings the open editor forward";
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS));
    // Cancel goes no further than the list, which frees its editor and enables Details again. The
    // owner hears nothing, as the later check for a single "ok" shows.
    editor->OnCancel();
    EXPECT_EQ(list->GetNoteDlg(), nullptr);
    EXPECT_TRUE(Enabled(*list, IDC_VIEWNOTES_DETAILS));

    // The editor's OK goes on to the list's owner; closing the list closes
    // its editor first.
    list->OnDetails();
    // The current row is still the operator's own, chosen while the first editor was open.
    editor = list->GetNoteDlg();
    ASSERT_NE(editor, nullptr);
    // The editor shows the note's date and time as the list does.
    EXPECT_EQ(editor->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), "Settlement failed");
    EXPECT_FALSE(rows.DisplayText(own, 1).empty());
    EXPECT_EQ(editor->GetDlgItemText(IDC_SIMPLENOTE_DATE), rows.DisplayText(own, 1));
    EXPECT_EQ(editor->GetDlgItemText(IDC_SIMPLENOTE_TIME), rows.DisplayText(own, 2));
    // Index 0 is "Open". This leaves note 2 open even if an earlier test closed it.
    Status(*editor)->setCurrentIndex(0);
    editor->OnOK();
    EXPECT_EQ(owner.told, std::vector<std::string>{"ok"});
    list->OnDetails();
    ASSERT_NE(list->GetNoteDlg(), nullptr);
    // An editor is open at this point. Its closing isn't passed on, so the owner gets only "list
    // closed" after the earlier "ok".
    list->DestroyWindow();
    EXPECT_EQ(owner.told, (std::vector<std::string>{"ok", "list closed"}));
}

TEST_F(NotesTest, AnObjectWithoutNotesListsNothingAndOffersNoDetails)
{
    RPQELLOBObj system = s_console.Obj("MVSS", "SYSC");
    ASSERT_TRUE(!!system);
    Owner owner;
    auto* list = new CViewNotes(system.get(), &owner);
    ASSERT_TRUE(list->Create());
    EXPECT_EQ(list->GetList().GetItemCount(), 0);
    // Called directly although the button is disabled, to show that the method itself copes with
    // having no row.
    list->OnDetails();
    EXPECT_EQ(list->GetNoteDlg(), nullptr);
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS));
    list->OnCancel();
    EXPECT_EQ(owner.told, std::vector<std::string>{"list closed"});
}

}  // namespace

// The note editor control of the method views: in its control dialog it
// writes a note on the object it is given (an ownership note when told so),
// Enter in its lines is its OK, its Cancel writes nothing; given a note it
// shows that note and writes its status.
TEST_F(NotesTest, TheNoteEditorControlWritesOneNoteOfItsObjectAndClosesItsDialog)
{
    // The control dialogs below create the editor by this id, so the id being on the allowed list
    // is checked first.
    ASSERT_TRUE(CActiveXCtl::IsAllowed(NoteEditorControl::ProgId()));
    RPQELLOBObj system = s_console.Obj("MVSS", "SYSB");
    ASSERT_TRUE(!!system);
    struct Case {
        const char* what;
        const char* additionalInfo;
        bool ok;
        const char* type;
    };
    const Case cases[] = {
        {"a note, Enter in the subject", nullptr, true, "Problem"},
        {"an ownership note", "Ownership", true, "Ownership"},
        {"cancelled", nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = NotesOf(StoreIdOf(system));
        int kind = -1;
        QString caption;
        // DoModal() doesn't return until the dialog ends, so the user's part is queued here and
        // run on the dialog once it is up. The locals captured by reference stay valid, as
        // DoModal() returns within the same round.
        s_prompts->dialogDrivers.push_back([&](CDialog& d) {
            auto* dlg = dynamic_cast<CActiveXDialog*>(&d);
            auto* editor = dlg ? dynamic_cast<NoteEditorControl*>(dlg->Control().GetWidget()) : nullptr;
            CSimpleNoteDlg* form = editor ? editor->Form() : nullptr;
            if (!form) {
                ADD_FAILURE() << "no note form in the control dialog";
                // The dialog has to be ended even on failure, or DoModal() would wait forever.
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            // Caption and kind are copied out because form and dialog content are compared only
            // after the dialog has ended.
            caption = QString::fromStdString(d.GetWindowText());
            kind = form->GetNoteType();
            auto* subject = form->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT);
            subject->setText(QString("Control note: ") + c.what);
            if (c.ok)
                QTest::keyClick(subject, Qt::Key_Return);
            else
                form->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        CActiveXDialog dlg(NoteEditorControl::ProgId(), system.get(), c.additionalInfo, nullptr);
        // The button pressed in the inner form decides the result of the dialog around it: Enter
        // in the subject gives IDOK, the form's Cancel IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        // A driver leaves the queue when it is used, so an empty queue proves that the dialog
        // really came up.
        EXPECT_TRUE(s_prompts->dialogDrivers.empty());
        EXPECT_TRUE(caption.startsWith("Note - ")) << caption.toStdString();
        EXPECT_EQ(kind, c.additionalInfo ? CSimpleNoteDlg::kOwnership : CSimpleNoteDlg::kNewNote);
        const auto after = NotesOf(StoreIdOf(system));
        if (!c.ok) {
            EXPECT_EQ(after.size(), before.size());
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(Stored(after.back(), "Type"), c.type);
        EXPECT_EQ(Stored(after.back(), "Subject"), std::string("Control note: ") + c.what);
    }

    // Given a note, the editor shows it and writes the status its author chose.
    RPQELLOBObj note = Note(2);
    ASSERT_TRUE(!!note);
    // Which status note 2 has depends on the tests run before. Choosing the opposite, for example
    // "Closed" when it was "Open", makes sure that OK has a change to write.
    const std::string was = Stored(NoteId(2), "Status");
    const QString chosen = was == "Open" ? "Closed" : "Open";
    s_prompts->dialogDrivers.push_back([&](CDialog& d) {
        auto* editor = dynamic_cast<NoteEditorControl*>(dynamic_cast<CActiveXDialog&>(d).Control().GetWidget());
        CSimpleNoteDlg* form = editor ? editor->Form() : nullptr;
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), "Settlement failed");
        Status(*form)->setCurrentIndex(Status(*form)->findText(chosen));
        form->GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    // The note takes the place of the object here, and the control recognises it and shows it
    // instead of starting a new one.
    CActiveXDialog dlg(NoteEditorControl::ProgId(), note.get(), nullptr, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Stored(NoteId(2), "Status"), chosen.toStdString());
    EXPECT_TRUE(s_prompts->boxes.empty());
}

// The note editor's control dialog hands the focus to the form's subject and
// shows only the form's OK and Cancel: what is typed goes into the subject,
// Enter writes the note. Enter on the dialog outside the form ends nothing.
TEST_F(NotesTest, TheNoteEditorControlDialogTakesTypingAndEnterWithoutAClick)
{
    RPQELLOBObj system = s_console.Obj("MVSS", "SYSB");
    ASSERT_TRUE(!!system);
    const auto before = NotesOf(StoreIdOf(system));
    bool stayedOpen = false;
    s_prompts->dialogDrivers.push_back([&](CDialog& d) {
        auto* editor = dynamic_cast<NoteEditorControl*>(dynamic_cast<CActiveXDialog&>(d).Control().GetWidget());
        CSimpleNoteDlg* form = editor ? editor->Form() : nullptr;
        if (!form) {
            ADD_FAILURE() << "no note form in the control dialog";
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        // Dialog and form use the same ids for their buttons, so each is asked for its own pair:
        // the dialog's must be hidden and the form's visible.
        for (int id : {IDOK, IDCANCEL}) EXPECT_FALSE(d.GetDlgItem(id)->isVisibleTo(d.GetWidget())) << id;
        EXPECT_TRUE(form->GetDlgItem(IDOK)->isVisibleTo(d.GetWidget()));
        EXPECT_TRUE(form->GetDlgItem(IDCANCEL)->isVisibleTo(d.GetWidget()));
        // Enter on the dialog itself, outside the form.
        QTest::keyClick(d.GetWidget(), Qt::Key_Return);
        // Recorded here and checked after DoModal(). A modal result of -1 is the value while no
        // button has ended the dialog.
        stayedOpen = d.GetSafeHwnd() != HWND(0) && !d.GetWidget()->isHidden() && d.GetModalResult() == -1;
        // The keys go to whichever widget the dialog gave the focus by itself. Naming the subject
        // field here would hide a wrong initial focus.
        QWidget* focus = d.GetWidget()->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, "Typed at once");
        QTest::keyClick(focus, Qt::Key_Return);
    });
    CActiveXDialog dlg(NoteEditorControl::ProgId(), system.get(), nullptr, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(s_prompts->dialogDrivers.empty());
    EXPECT_TRUE(stayedOpen) << "Enter outside the form ended the dialog";
    const auto after = NotesOf(StoreIdOf(system));
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(Stored(after.back(), "Subject"), "Typed at once");
}

// The method views' Note..., Notes... and Take Ownership with the console's
// own controls: on a status view's row each is offered and acts on the
// row's object; Notes... lists that object's notes, and a note that Note...
// wrote is listed the next time.
TEST_F(NotesTest, AStatusViewsRowMenuListsAndWritesTheNotesOfTheRowsObject)
{
    // Asks the view for a command's state the way a menu does: the CCmdUI carries a temporary
    // action, and DoUpdate() lets the view enable or disable it.
    auto enabled = [](CWnd* view, UINT id) {
        QAction action;
        CCmdUI ui(id, &action);
        ui.DoUpdate(view);
        return action.isEnabled();
    };
    RPQELLOBObj region = s_console.Obj("CICS", "CICSPB1");  // red, with an ownership note
    ASSERT_TRUE(!!region);
    CCICSStatusView* view = OpenPlexStatus();
    ASSERT_NE(view, nullptr);
    // The row is looked up by object each time, since its position may differ after the list has
    // been loaded again.
    auto focus = [&] { return FocusRowOf(*view, *region); };
    ASSERT_TRUE(focus());
    for (UINT id : {ID_OBJ_NOTE, ID_OBJ_NOTES, ID_TAKE_OWNERSHIP}) EXPECT_TRUE(enabled(view, id)) << id;

    // Notes... opens the summary of the row's notes as a view of its own.
    auto openSummary = [&] { return OpenSummary(*view, region); };
    const size_t notes = NotesOf(StoreIdOf(region)).size();
    ASSERT_GT(notes, 0u);
    NoteSummaryControl* summary = openSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetList().GetItemCount(), static_cast<int>(notes));
    // Closes the summary so that the next one is opened anew and reads the notes again.
    s_console.frame->MDIGetActive()->DestroyWindow();
    uitest::ProcessEvents();

    // Note... writes a note on the row's object; Take Ownership an ownership note.
    const std::pair<UINT, int> commands[] = {{ID_OBJ_NOTE, CSimpleNoteDlg::kNewNote},
                                             {ID_TAKE_OWNERSHIP, CSimpleNoteDlg::kOwnership}};
    for (const auto& [id, kind] : commands) {
        SCOPED_TRACE(id);
        int shownKind = -1;
        s_prompts->dialogDrivers.push_back([&](CDialog& d) {
            auto* editor = dynamic_cast<NoteEditorControl*>(dynamic_cast<CActiveXDialog&>(d).Control().GetWidget());
            CSimpleNoteDlg* form = editor ? editor->Form() : nullptr;
            ASSERT_NE(form, nullptr);
            shownKind = form->GetNoteType();
            form->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->setText("From the status view");
            form->GetDlgItemAs<QPushButton>(IDOK)->click();
        });
        // The row is chosen again before each command, because a note written in the previous
        // round may have refreshed the view.
        ASSERT_TRUE(focus());
        view->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        EXPECT_TRUE(s_prompts->dialogDrivers.empty()) << "no note editor came up";
        EXPECT_EQ(shownKind, kind);
    }
    // One note from each of the two commands, both linked to the row's object.
    EXPECT_EQ(NotesOf(StoreIdOf(region)).size(), notes + 2);
    uitest::ProcessEvents();
    summary = openSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetList().GetItemCount(), static_cast<int>(notes + 2)) << "the new notes are listed";
    EXPECT_TRUE(s_prompts->boxes.empty());
}

// The control dialog's caption reads its object's type and name under the
// model lock: a rename the model's threads make meanwhile is waited for.
TEST_F(NotesTest, TheControlDialogReadsItsObjectForItsCaptionUnderTheModelLock)
{
    RPQELLOBObj system = s_console.Obj("MVSS", "SYSC");
    ASSERT_TRUE(!!system);
    // Tells the main thread that the model lock is taken. Without this wait the dialog could read
    // the name before the other thread had the lock, and the test would depend on timing.
    std::promise<void> locked;
    std::thread model([&] {
        // Held until the thread's function ends, so across both the half second of sleep and the
        // rename. A caption read under the lock can only come after the rename; one read without
        // it would still find "SYSC".
        QELLOBAppLock lock;
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        system->instance()->setName("SYSC-RENAMED");
    });
    locked.get_future().wait();
    QString caption;
    s_prompts->dialogDrivers.push_back([&](CDialog& d) {
        caption = QString::fromStdString(d.GetWindowText());
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    CActiveXDialog dlg(NoteEditorControl::ProgId(), system.get(), nullptr, nullptr);
    dlg.DoModal();
    // The thread uses locals of this test by reference and must have ended before they go.
    model.join();
    {
        // The object is shared with the other tests, so its old name is put back, again under the
        // lock.
        QELLOBAppLock lock;
        system->instance()->setName("SYSC");
    }
    EXPECT_TRUE(caption.endsWith(": SYSC-RENAMED")) << caption.toStdString();
}

// A note of the summary opens in the note editor, as from the notes list:
// by a double click, by Enter and by Alt+Enter (which the frame would take
// for Properties otherwise). One editor at a time; it goes with the view.
TEST_F(NotesTest, TheNotesViewOfARowOpensANoteByDoubleClickEnterAndAltEnter)
{
    RPQELLOBObj region = s_console.Obj("CICS", "CICSPB1");
    ASSERT_TRUE(!!region);
    CCICSStatusView* view = OpenPlexStatus();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(FocusRowOf(*view, *region));
    NoteSummaryControl* summary = OpenSummary(*view, region);
    ASSERT_NE(summary, nullptr);
    CViewNotesListCtrl& rows = summary->GetList();
    ASSERT_GT(rows.GetItemCount(), 0);
    QTableView* list = rows.GetView();
    struct Case {
        const char* how;
        bool doubleClick;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The double click case uses no key, so its key and modifier are only placeholders.
    const Case cases[] = {
        {"double click", true, Qt::Key_unknown, Qt::NoModifier},
        {"Enter", false, Qt::Key_Return, Qt::NoModifier},
        {"Alt+Enter", false, Qt::Key_Return, Qt::AltModifier},
    };
    const int row = rows.GetItemCount() - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round must start without an editor. Otherwise the request would bring the old one
        // forward and prove nothing about this way of opening.
        ASSERT_EQ(summary->GetNoteDlg(), nullptr);
        const QModelIndex cell = list->model()->index(row, 1);
        list->setCurrentIndex(cell);
        // Keys are handled as for a user only when the window is active and the list has the
        // focus.
        QApplication::setActiveWindow(list->window());
        list->setFocus();
        uitest::ProcessEvents();
        if (c.doubleClick)
            emit list->doubleClicked(cell);
        else
            QTest::keyClick(list, c.key, c.modifiers);
        uitest::ProcessEvents();
        CSimpleNoteDlg* editor = summary->GetNoteDlg();
        ASSERT_NE(editor, nullptr) << "no note editor came up";
        // The same pointer shows that the editor works on the row's own data, not on another note
        // with an equal subject.
        EXPECT_EQ(editor->GetNote(), rows.AttributeContainer(row));
        // Rules out that the next comparison passes because both texts are empty.
        EXPECT_FALSE(rows.GetItemText(row, 5).empty());
        EXPECT_EQ(editor->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), rows.GetItemText(row, 5));
        // A second request brings the same editor forward.
        summary->OpenNote();
        EXPECT_EQ(summary->GetNoteDlg(), editor);
        editor->OnCancel();
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(s_prompts->boxes.empty());

    // The editor goes with the view it was opened from.
    list->setCurrentIndex(list->model()->index(row, 1));
    summary->OpenNote();
    ASSERT_NE(summary->GetNoteDlg(), nullptr);
    // A QPointer turns null when its widget is deleted, so it can be asked about the editor's
    // window after the view is gone, where a plain pointer would dangle.
    QPointer<QWidget> editorWindow = summary->GetNoteDlg()->GetWidget();
    s_console.frame->MDIGetActive()->DestroyWindow();
    uitest::ProcessEvents();
    EXPECT_TRUE(editorWindow.isNull());
}
