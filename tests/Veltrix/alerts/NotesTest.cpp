// The note editor and the notes list against the stand-in request server
// (in this process) with the sample enterprise, logged in as an operator
// (level 1: may write notes, may not delete objects): what a new note of
// each kind offers and what lands on the server, what OK on an existing
// note writes, who may change a note's status, and the notes list with its
// author marks, its one editor and its hand-over of OK to its owner.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QWidget>

#include "CQELObjectView.h"
#include "CSimpleNoteDlg.h"
#include "CViewNotes.h"
#include "NoteDialogs.h"
#include "QELDate.h"
#include "ResourceIds.h"
#include "WindowMessages.h"
#include "../InProcessConsole.h"

namespace {

// The owner of the dialogs: records what it is told, in order.
class Owner : public CWnd {
public:
    Owner()
    {
        Attach(new QWidget, true);
        for (auto [message, name] : {std::pair{WM_QEL_SIMPLENOTEONOK, "ok"}, {WM_QEL_SIMPLENOTEONCANCEL, "cancel"},
                                     {WM_QEL_SIMPLENOTECLOSED, "closed"}, {WM_QEL_VIEWNOTESCLOSED, "list closed"}}) {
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

class NotesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The console user's login name is the operator's, in other letter case.
        setenv("USER", "Operator", 1);
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        setup.user = "operator";
        setup.password = "operator-pw";
        // A second note on the batch cycle, written by another user, and a
        // note the server closed.
        setup.addToStore = [](ReqSvrStore& store) {
            auto cycle = store.findObjByName("BTCY", "TRADING SETTLEMENT");
            auto note = store.createObj("Note", "NOTE",
                                        {{*store.stringToId("Type"), StoreValue::ofText("Problem")},
                                         {*store.stringToId("Status"), StoreValue::ofText("Open")},
                                         {*store.stringToId("UserID"), StoreValue::ofText("admin")},
                                         {*store.stringToId("Subject"), StoreValue::ofText("Late feed")}},
                                        {StoreLinkArg{"ATRC", cycle ? cycle->id : StoreObjId{}, 2, 1}});
            EXPECT_TRUE(note.has_value());
            EXPECT_TRUE(store.setObjAttr(StoreObjId{4, *store.classNumber("NOTE")},
                                         {*store.stringToId("Status"), StoreValue::ofText("SystemClosed")}));
        };
        ASSERT_TRUE(s_console.Start(setup));
        InstallNoteDialogs();
    }
    static void TearDownTestSuite()
    {
        CQELObjectView::SetNoteDialogMaker(nullptr);
        CQELObjectView::SetNotesDialogMaker(nullptr);
        s_console.Stop();
    }
    void SetUp() override { s_prompts = std::make_unique<uitest::PromptRecorder>(); }
    void TearDown() override { s_prompts.reset(); }

    static StoreObjId NoteId(int no) { return {no, *s_console.store->classNumber("NOTE")}; }
    static RPQELLOBObj Note(int no)
    {
        auto* obj = dynamic_cast<QELLOBObj*>(
            s_console.app->GetModel()->findObj(ObjID(static_cast<uint32_t>(no), *s_console.store->classNumber("NOTE"))));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    static std::string Stored(StoreObjId obj, const char* attr)
    {
        auto v = s_console.store->objAttr(obj, *s_console.store->stringToId(attr));
        return v ? v->asText() : "(none)";
    }
    // The notes of an object on the server.
    static std::vector<StoreObjId> NotesOf(StoreObjId obj)
    {
        std::vector<StoreObjId> notes;
        for (const StoreLink& l : s_console.store->findLinks("ATRC", obj, std::nullopt))
            if (s_console.store->findObj(l.dst)->cid == "NOTE") notes.push_back(l.dst);
        return notes;
    }
    static StoreObjId StoreIdOf(const RPQELLOBObj& obj)
    {
        return {static_cast<int32_t>(obj->objID().objNum()), static_cast<int16_t>(obj->objID().classNum())};
    }

    static QComboBox* Status(CDialog& dlg) { return dlg.GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS); }
    static QStringList Entries(QComboBox* box)
    {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        return entries;
    }
    static bool Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->isEnabled(); }
    static bool Checked(CDialog& dlg, int id) { return dlg.IsDlgButtonChecked(id) != 0; }

    static viewtest::InProcessConsole s_console;
    static std::unique_ptr<uitest::PromptRecorder> s_prompts;
};
viewtest::InProcessConsole NotesTest::s_console;
std::unique_ptr<uitest::PromptRecorder> NotesTest::s_prompts;

TEST_F(NotesTest, ANewNoteOffersTheButtonsOfItsKindAndLandsOnTheServerLinkedFromItsObject)
{
    struct Case {
        const char* what;
        int kind;
        bool switchToInformational;
        const char* type;
        const char* status;
        bool problemEnabled, ownershipEnabled, statusEnabled;
        const char* shownStatus;
    };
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
        Owner owner;
        auto* dlg = new CSimpleNoteDlg(system.get(), c.kind, nullptr, &owner);
        ASSERT_TRUE(dlg->Create());
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_PROBLEM), c.problemEnabled);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_INFORMATIONAL), c.problemEnabled);
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_OWNERSHIP), c.ownershipEnabled);
        EXPECT_EQ(Status(*dlg)->currentText().toStdString(), c.shownStatus);
        EXPECT_EQ(Entries(Status(*dlg)), QStringList({"Open", "Closed"}));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_USERNAME), "Operator");
        EXPECT_FALSE(dlg->GetDlgItem(IDC_SIMPLENOTE_DATE)->isVisibleTo(dlg->GetWidget()));
        if (c.switchToInformational) {
            dlg->GetDlgItemAs<QRadioButton>(IDC_SIMPLENOTE_INFORMATIONAL)->click();
            EXPECT_EQ(Status(*dlg)->currentIndex(), -1);
        }
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_STATUS), c.statusEnabled);
        const QString subject = QString("Subject %1 ").arg(++no) + QString(300, 'x');
        dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->setText(subject);
        dlg->OnOK();
        EXPECT_EQ(owner.told, (std::vector<std::string>{"ok", "closed"}));
        EXPECT_EQ(owner.noteTypes, std::vector<int>{c.kind});

        const auto after = NotesOf(StoreIdOf(system));
        ASSERT_EQ(after.size(), before.size() + 1) << "one note more, linked by ATRC";
        const StoreObjId made = after.back();
        EXPECT_EQ(Stored(made, "Type"), c.type);
        EXPECT_EQ(Stored(made, "Status"), c.status);
        EXPECT_EQ(Stored(made, "UserID"), "operator") << "the server's own name of the session's user";
        EXPECT_EQ(Stored(made, "Date"), std::to_string(QELDate().julian()));
        EXPECT_EQ(Stored(made, "Subject"), subject.left(CSimpleNoteDlg::kMaxText).toStdString());
        EXPECT_EQ(Stored(made, "CreatorCID"), "MVSS");
        EXPECT_EQ(Stored(made, "CreatorObjID"), std::to_string(system->objID().objNum()));
    }
    EXPECT_TRUE(s_prompts->boxes.empty());
}

TEST_F(NotesTest, OkOnAnExistingNoteWritesOnlyItsStatus)
{
    RPQELLOBObj cycle = s_console.Obj("BTCY", "TRADING SETTLEMENT");
    RPQELLOBObj note = Note(2);  // the operator's ownership note
    ASSERT_TRUE(!!cycle && !!note);
    const int64_t mark = s_console.store->lastEventNo();
    Owner owner;
    auto* dlg = new CSimpleNoteDlg(cycle.get(), CSimpleNoteDlg::kExistingNote, note.get(), &owner);
    ASSERT_TRUE(dlg->Create());
    EXPECT_EQ(dlg->GetNoteType(), CSimpleNoteDlg::kOwnership);
    EXPECT_TRUE(Checked(*dlg, IDC_SIMPLENOTE_OWNERSHIP));
    for (int id : {IDC_SIMPLENOTE_PROBLEM, IDC_SIMPLENOTE_INFORMATIONAL, IDC_SIMPLENOTE_OWNERSHIP})
        EXPECT_FALSE(Enabled(*dlg, id));
    EXPECT_TRUE(dlg->GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)->isReadOnly());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_SUBJECT), "Settlement failed");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_SIMPLENOTE_PROBLEM_ID), "PR-4711");
    EXPECT_TRUE(Enabled(*dlg, IDC_SIMPLENOTE_STATUS)) << "its author";
    Status(*dlg)->setCurrentIndex(1);
    dlg->OnOK();
    EXPECT_EQ(owner.told, (std::vector<std::string>{"ok", "closed"}));
    EXPECT_EQ(Stored(NoteId(2), "Status"), "Closed");

    std::vector<std::string> written;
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
    const Case cases[] = {
        {"another user's ownership note", 1, false, {"Open", "Closed"}, "Open"},
        {"an own note closed by the server", 4, true, {"Open", "Closed", "SystemClosed"}, "SystemClosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RPQELLOBObj note = Note(c.note);
        ASSERT_TRUE(!!note);
        Owner owner;
        auto* dlg = new CSimpleNoteDlg(nullptr, CSimpleNoteDlg::kExistingNote, note.get(), &owner);
        ASSERT_TRUE(dlg->Create());
        EXPECT_EQ(Enabled(*dlg, IDC_SIMPLENOTE_STATUS), c.statusEnabled);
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
    auto* dlg = new CSimpleNoteDlg(region.get(), CSimpleNoteDlg::kExistingNote, note.get(), &owner);
    ASSERT_TRUE(dlg->Create());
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
    for (int i = 0; i < 2; ++i)
        (rows.GetItemText(i, 6) == "operator" ? own : other) = i;
    ASSERT_GE(own, 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(rows.GetItemText(other, 5), "Late feed");
    uitest::ProcessEvents();
    // Blue only in the Author cell of the operator's note.
    QTableView* view = rows.GetView();
    const QImage shot = view->viewport()->grab().toImage();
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
    view->setCurrentIndex(view->model()->index(own, 1));
    list->OnDetails();
    EXPECT_EQ(list->GetNoteDlg(), editor) << "a second request brings the open editor forward";
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS));
    editor->OnCancel();
    EXPECT_EQ(list->GetNoteDlg(), nullptr);
    EXPECT_TRUE(Enabled(*list, IDC_VIEWNOTES_DETAILS));

    // The editor's OK goes on to the list's owner; closing the list closes
    // its editor first.
    list->OnDetails();
    editor = list->GetNoteDlg();
    ASSERT_NE(editor, nullptr);
    Status(*editor)->setCurrentIndex(0);
    editor->OnOK();
    EXPECT_EQ(owner.told, std::vector<std::string>{"ok"});
    list->OnDetails();
    ASSERT_NE(list->GetNoteDlg(), nullptr);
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
    list->OnDetails();
    EXPECT_EQ(list->GetNoteDlg(), nullptr);
    EXPECT_FALSE(Enabled(*list, IDC_VIEWNOTES_DETAILS));
    list->OnCancel();
    EXPECT_EQ(owner.told, std::vector<std::string>{"list closed"});
}

}  // namespace
