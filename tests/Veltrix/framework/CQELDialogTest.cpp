/*
 * Checks how CQELDialog treats the controls of a template: close-only mode, the object picture,
 * tooltips, help requests and reports of changed column widths. Small templates are registered
 * under ids during static initialisation. A test constructs a dialog with such an id, calls Create
 * with the same id, and only then looks up controls and drives them through messages or Qt events.
 * Most cases need nothing but an application and a recorder that captures help requests, while the
 * picture cases run on a console fixture with a model of real objects and types.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "CDataExchange.h"
#include "CQELDialog.h"
#include "CQELMethodListCtrl.h"
#include "DialogTemplate.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "QELGUIImage.h"
#include "QELVField.h"
#include "support/UiTestSupport.h"
#include "../ViewTestSupport.h"

namespace {

enum : int {
    IDD_ALL_BUTTONS = 9600,
    IDD_CANCEL_HELP = 9601,
    IDD_OK_ONLY = 9602,
    IDD_NO_BUTTONS = 9603,
    IDD_WITH_LIST = 9604,
    IDC_DESCRIPTION = 9611,
    IDC_NO_TIP = 9612,
    IDC_OPTION = 9613,
    IDC_LIST = 9620,
};

// Both labels share IDC_STATIC, so a test can't address them singly. IDC_NO_TIP has no entry in
// s_strings, and the tooltip test depends on that.
void Fields(DialogTemplate& t) {
    t.Picture(IDC_OBJ_PICTURE);
    t.BeginForm();
    t.Static(IDC_STATIC, "&Description:");
    t.Edit(IDC_DESCRIPTION);
    t.Static(IDC_STATIC, "&Other:");
    t.Edit(IDC_NO_TIP);
    t.End();
    t.Check(IDC_OPTION, "&Option");
}

// A button that isn't asked for is not created at all, so looking it up gives null rather than a
// hidden widget. OK comes first, which makes Cancel's move into OK's place a measurable change of
// position.
void ButtonColumn(DialogTemplate& t, bool ok, bool cancel, bool help) {
    t.BeginColumn();
    if (ok) t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    if (cancel) t.Button(IDCANCEL, "Cancel");
    if (help) t.Button(IDHELP, "&Help");
    t.Stretch();
    t.End();
}

// The button choice is made by template arguments because the registrar is given the address of a
// builder that takes only the DialogTemplate. Each combination thus becomes a function of its own.
template <bool Ok, bool Cancel, bool Help>
void Build(DialogTemplate& t) {
    t.Caption("Properties");
    t.BeginRow();
    t.BeginColumn();
    Fields(t);
    t.End();
    ButtonColumn(t, Ok, Cancel, Help);
    t.End();
}

// Three columns give the header test a section 1 to resize.
void BuildWithList(DialogTemplate& t) {
    auto* table = new QTableWidget(2, 3);
    t.Control(table, IDC_LIST, WS_TABSTOP);
    ButtonColumn(t, true, true, false);
}

// These objects register by being constructed, before any test runs. A template used in a test
// needs its registrar here, or Create has nothing to find under that id.
const DialogTemplate::Registrar s_all(IDD_ALL_BUTTONS, &Build<true, true, true>);
const DialogTemplate::Registrar s_cancelHelp(IDD_CANCEL_HELP, &Build<false, true, true>);
const DialogTemplate::Registrar s_okOnly(IDD_OK_ONLY, &Build<true, false, false>);
const DialogTemplate::Registrar s_none(IDD_NO_BUTTONS, &Build<false, false, false>);
const DialogTemplate::Registrar s_list(IDD_WITH_LIST, &BuildWithList);

const StringTable::Entries s_strings{{IDC_DESCRIPTION, "The text shown under the object's name"}};

// The application has to exist before the first widget, so it is ensured once for the suite. The
// recorder is new for each test, but not for each case looped over inside a test.
class CQELDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

struct Shown {
    bool exists, visible, enabled;
};

// isHidden() tells whether the widget itself was hidden, so a button counts as visible even if its
// dialog was never shown; isVisible() would also require shown parents. A missing control yields
// false in all three fields.
Shown StateOf(CWnd& d, int id) {
    QWidget* w = d.GetDlgItem(id);
    return {w != nullptr, w && !w->isHidden(), w && w->isEnabled()};
}

TEST_F(CQELDialogTest, CloseOnlyOverTemplatesWithAndWithoutButtons) {
    struct Case {
        int templ;
        bool ok, cancel, help;
    };
    const Case cases[] = {
        {IDD_ALL_BUTTONS, true, true, true},
        {IDD_CANCEL_HELP, false, true, true},
        {IDD_OK_ONLY, true, false, false},
        {IDD_NO_BUTTONS, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        CQELDialog dlg(static_cast<UINT>(c.templ), nullptr, nullptr, nullptr);
        ASSERT_TRUE(dlg.Create(static_cast<UINT>(c.templ)));
        uitest::ProcessEvents();
        // The places are taken before SetCloseOnly, since the call may move Cancel. Absent buttons
        // are never dereferenced.
        QPoint okPlace = c.ok ? dlg.GetDlgItem(IDOK)->pos() : QPoint();
        QPoint cancelPlace = c.cancel ? dlg.GetDlgItem(IDCANCEL)->pos() : QPoint();

        EXPECT_TRUE(dlg.SetCloseOnly(TRUE));
        EXPECT_TRUE(dlg.IsCloseOnly());
        // Forces the pending layout to be carried out, so that pos() below is the final place and
        // not a stale one.
        dlg.GetWidget()->layout()->activate();
        uitest::ProcessEvents();
        if (c.ok) {
            EXPECT_FALSE(StateOf(dlg, IDOK).visible);
            EXPECT_FALSE(StateOf(dlg, IDOK).enabled);
        }
        if (c.cancel) {
            auto* cancel = dlg.GetDlgItemAs<QPushButton>(IDCANCEL);
            EXPECT_TRUE(StateOf(dlg, IDCANCEL).visible);
            EXPECT_TRUE(StateOf(dlg, IDCANCEL).enabled);
            EXPECT_EQ(cancel->text(), "&Close");
            EXPECT_TRUE(cancel->isDefault());
            EXPECT_EQ(dlg.GetDefID(), static_cast<UINT>(IDCANCEL));
            // Moved to OK's place when there is an OK button, else left where it was.
            EXPECT_EQ(cancel->pos(), c.ok ? okPlace : cancelPlace);
        } else {
            // Without a Cancel button the default id stays IDOK, even on IDD_NO_BUTTONS, where no
            // such button exists.
            EXPECT_EQ(dlg.GetDefID(), static_cast<UINT>(IDOK));
        }
        if (c.help) {
            EXPECT_TRUE(StateOf(dlg, IDHELP).visible && StateOf(dlg, IDHELP).enabled);
        }
        // Enter now closes the dialog through Cancel when there is one.
        if (c.cancel) {
            // GetDefID() is IDCANCEL at this point, so the message carries Cancel's id in the low
            // word and BN_CLICKED in the high word, as a click on the button would.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(dlg.GetDefID(), BN_CLICKED), 0);
            EXPECT_EQ(dlg.GetModalResult(), IDCANCEL);
        }

        // FALSE shows and enables the three buttons, also those hidden before.
        for (int id : {IDOK, IDCANCEL, IDHELP}) {
            // Runs for ids the template lacks as well, so hiding or disabling a missing control
            // has to be harmless. Help is hidden here although close-only mode left it visible,
            // which shows that FALSE does not merely undo what TRUE did.
            dlg.ShowDlgItem(id, SW_HIDE);
            dlg.EnableDlgItem(id, FALSE);
        }
        EXPECT_TRUE(dlg.SetCloseOnly(FALSE));
        EXPECT_FALSE(dlg.IsCloseOnly());
        for (int id : {IDOK, IDCANCEL, IDHELP}) {
            Shown s = StateOf(dlg, id);
            if (!s.exists) continue;
            EXPECT_TRUE(s.visible) << id;
            EXPECT_TRUE(s.enabled) << id;
        }
    }
}

// With neither object nor type the dialog still has to be created, and loading and saving its data
// must succeed with nothing to transfer.
TEST_F(CQELDialogTest, DialogWithoutObjectInitialisesWithEmptyPicture) {
    CQELDialog dlg(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, nullptr, nullptr);
    EXPECT_EQ(dlg.GetObj(), nullptr);
    EXPECT_EQ(dlg.GetObjType(), nullptr);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
    auto* picture = dlg.GetDlgItemAs<QLabel>(IDC_OBJ_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_FALSE(dlg.IsModified());
    EXPECT_TRUE(dlg.LoadDialogData());
    EXPECT_TRUE(dlg.SaveDialogData());
}

// Dialogs about an object or an object type of a model.
class CQELDialogPictureTest : public viewtest::ConsoleFixture {
protected:
    // The base goes first because it provides the app whose model is wrapped here. A failed
    // assertion in SetUp keeps the test body from running.
    void SetUp() override {
        ConsoleFixture::SetUp();
        model = std::make_unique<viewtest::ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
    }
    void TearDown() override {
        // The base is torn down while the model wrapper still exists; the wrapper is released
        // last.
        ConsoleFixture::TearDown();
        model.reset();
    }
    // The picture of a dialog on the template with the picture control.
    static QImage PictureOf(CQELDialog& dlg) {
        // EXPECT is used because ASSERT returns without a value, which a function returning an
        // image can't do.
        EXPECT_TRUE(dlg.Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
        auto* picture = dlg.GetDlgItemAs<QLabel>(IDC_OBJ_PICTURE);
        // Both helpers convert to the same format, since images of different formats don't compare
        // equal. An empty pixmap stays a null image through the conversion.
        return picture ? picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // What the picture control shows for a bitmap resource.
    static QImage ResourcePicture(int id) {
        // A dialog without an object starts with an empty picture, so what is read back comes from
        // the bitmap placed here. Going through the same control makes the result comparable with
        // PictureOf.
        CQELDialog dlg(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, nullptr, nullptr);
        EXPECT_TRUE(dlg.Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
        PlaceTransparentBitmap(id, &dlg, IDC_OBJ_PICTURE, 0);
        return dlg.GetDlgItemAs<QLabel>(IDC_OBJ_PICTURE)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<viewtest::ConsoleModel> model;
};

TEST_F(CQELDialogPictureTest, ThePictureIsTheObjectsElseItsTypes) {
    using M = viewtest::ConsoleModel;
    ObjType* mvs = app->GetModel()->findObjType("MVSS");
    ObjType* cics = app->GetModel()->findObjType("CICS");
    ASSERT_TRUE(mvs && cics);
    // The attribute is set on the type, so it reaches every MVSS object that has no icon of its
    // own. The number after # is the bitmap's resource id: "#129" must show what
    // ResourcePicture(129) shows.
    mvs->insertAttribute(new QELVField(M::kLargeIcon, QELVariant("#129")));
    QELLOBObj* plain = model->Make("MVSS", 7, "SYSA");
    QELLOBObj* own = model->Make("MVSS", 8, "SYSB");
    // Made with plain as its last argument, yet expected to show nothing: plain's picture must not
    // be taken over.
    QELLOBObj* bare = model->Make("CICS", 9, "CICSA1", plain);
    ASSERT_TRUE(plain && own && bare);
    own->insertAttribute(new QELVField(M::kLargeIcon, QELVariant("#311")));
    const QImage typePicture = ResourcePicture(129), ownPicture = ResourcePicture(311);
    ASSERT_FALSE(typePicture.isNull());
    // If the two pictures were equal, the cases below could not tell an object's own picture from
    // its type's.
    ASSERT_NE(typePicture, ownPicture);

    struct Case {
        const char* what;
        QELLOBObj* obj;
        ObjType* type;
        QImage shown;  // null: the control stays empty
    };
    const Case cases[] = {
        {"an object without a picture of its own: its type's", plain, nullptr, typePicture},
        {"an object with its own picture", own, nullptr, ownPicture},
        {"an object type", nullptr, mvs, typePicture},
        {"neither the object nor its type names a picture", bare, nullptr, QImage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQELDialog dlg(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, c.obj, c.type);
        // An object decides the type by itself; the type argument counts only when there is no
        // object.
        EXPECT_EQ(dlg.GetObjType(), c.obj ? c.obj->objType() : c.type);
        const QImage shown = PictureOf(dlg);
        EXPECT_EQ(shown.isNull(), c.shown.isNull());
        if (!c.shown.isNull()) {
            EXPECT_EQ(shown, c.shown);
        }
    }
}

TEST_F(CQELDialogTest, TooltipIsTheStringOfTheControlId) {
    CQELDialog dlg(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, nullptr, nullptr);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
    QELString text;
    EXPECT_TRUE(dlg.OnToolTipText(IDC_DESCRIPTION, text));
    EXPECT_EQ(text, "The text shown under the object's name");
    // Id 0 has no string, so the call reports that there is no text.
    EXPECT_FALSE(dlg.OnToolTipText(0, text));

    // The same through real tooltip requests over the controls: first one
    // whose id has no string (no tooltip), then one that has.
    QWidget* w = dlg.GetWidget();
    w->show();
    uitest::ProcessEvents();
    auto ask = [](QWidget* control) {
        QPoint at = control->rect().center();
        QHelpEvent request(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &request);
    };
    // The order matters because QToolTip::text() is global: after the successful request it would
    // still hold that text, and the check for an empty one would fail.
    ask(dlg.GetDlgItem(IDC_NO_TIP));
    EXPECT_TRUE(QToolTip::text().isEmpty());
    ask(dlg.GetDlgItem(IDC_DESCRIPTION));
    EXPECT_EQ(QToolTip::text(), "The text shown under the object's name");
}

// A library's strings are numbered in its own range, which may meet the
// ids of common controls: the list's sort message is string 1, as OK is
// control 1. The message still finds its text; OK gets no tooltip from it.
TEST_F(CQELDialogTest, ALibraryStringOfTheSameNumberIsNoControlsTooltip) {
    ASSERT_EQ(LoadString(CQELMethodListCtrl::IDS_SORTLIMIT), "Cannot sort more than 99 columns");
    ASSERT_EQ(static_cast<UINT>(IDOK), CQELMethodListCtrl::IDS_SORTLIMIT);
    CQELDialog dlg(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, nullptr, nullptr);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
    // Starts with a value other than the expected one, so the check proves that the call
    // overwrites it.
    QELString text = "unset";
    dlg.OnToolTipText(IDOK, text);
    EXPECT_EQ(text, "");
    QWidget* ok = dlg.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    dlg.GetWidget()->show();
    uitest::ProcessEvents();
    QPoint at = ok->rect().center();
    QHelpEvent request(QEvent::ToolTip, at, ok->mapToGlobal(at));
    QApplication::sendEvent(ok, &request);
    EXPECT_TRUE(QToolTip::text().isEmpty()) << QToolTip::text().toStdString();
}

// A dialog class with its own help topics.
class HelpedDlg : public CQELDialog {
public:
    HelpedDlg() : CQELDialog(static_cast<UINT>(IDD_ALL_BUTTONS), nullptr, nullptr, nullptr) {}
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &s_map; }
    static const tagHELPTOPIC_ENTRY s_entries[];
    static const tagHELPTOPIC_MAP s_map;
};
// Pairs of control id and help topic, closed by a zero pair.
const tagHELPTOPIC_ENTRY HelpedDlg::s_entries[] = {{IDC_DESCRIPTION, 4552}, {IDC_OPTION, 4553}, {0, 0}};
// Links to the base class's map, followed by this class's own entries.
const tagHELPTOPIC_MAP HelpedDlg::s_map = {&CQELDialog::m_HelpTopicMap, HelpedDlg::s_entries};

TEST_F(CQELDialogTest, F1AndRightClickAskForHelpFromTheClassMap) {
    struct Case {
        bool ownMap;
        DWORD f1Topic, menuTopic;
    };
    // Without an own map both requests still arrive, but with topic 0. With it, F1 on the
    // description gives 4552 and the right click on the option gives 4553.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 4552, 4553}}) {
        SCOPED_TRACE(c.ownMap);
        // The recorder outlives the loop's rounds; without clearing, the second round would find
        // more than its two requests.
        prompts.helps.clear();
        std::unique_ptr<CQELDialog> dlg = c.ownMap ? std::make_unique<HelpedDlg>()
                                                   : std::make_unique<CQELDialog>(static_cast<UINT>(IDD_ALL_BUTTONS),
                                                                                  nullptr, nullptr, nullptr);
        ASSERT_TRUE(dlg->Create(static_cast<UINT>(IDD_ALL_BUTTONS)));
        QWidget* w = dlg->GetWidget();
        w->show();
        QApplication::setActiveWindow(w);
        QWidget* edit = dlg->GetDlgItem(IDC_DESCRIPTION);
        edit->setFocus();
        uitest::ProcessEvents();
        QTest::keyClick(edit, Qt::Key_F1);

        QWidget* option = dlg->GetDlgItem(IDC_OPTION);
        QPoint at = option->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, option->mapToGlobal(at));
        QApplication::sendEvent(option, &menu);

        // Stops the test before indexing if a request is missing. The F1 request is at 0 and the
        // menu's at 1, in the order they were triggered.
        ASSERT_EQ(prompts.helps.size(), 2u);
        EXPECT_EQ(prompts.helps[0].helpFile, "veltrix.hlp");
        EXPECT_EQ(prompts.helps[0].command, static_cast<UINT>(HELP_WM_HELP));
        EXPECT_EQ(prompts.helps[0].ctrlId, IDC_DESCRIPTION);
        EXPECT_EQ(prompts.helps[0].topic, c.f1Topic);
        EXPECT_EQ(prompts.helps[1].command, static_cast<UINT>(HELP_CONTEXTMENU));
        EXPECT_EQ(prompts.helps[1].ctrlId, IDC_OPTION);
        EXPECT_EQ(prompts.helps[1].topic, c.menuTopic);

        // F1 is always reported as handled.
        HELPINFO info;
        info.hItemHandle = option;
        info.iCtrlId = IDC_OPTION;
        // Sent after the recorded requests were counted, so anything it adds can't disturb those
        // checks.
        EXPECT_EQ(dlg->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    }
}

// A list control: stores the widths its dialog reports.
struct ListCtrl : CWnd {
    std::vector<std::pair<WPARAM, LPARAM>> reports;
    ListCtrl() {
        // The first parameter carries the header's address and the second the column index; both
        // are kept as raw values for the test to compare.
        AddMessageHandler(QEL_LCN_UPDATEDHEADERWIDTH, [this](WPARAM w, LPARAM l) {
            reports.emplace_back(w, l);
            return LRESULT(0);
        });
    }
};

TEST_F(CQELDialogTest, HeaderDragIsReportedToTheList) {
    ListCtrl list;
    class ListDlg : public CQELDialog {
    public:
        explicit ListDlg(ListCtrl& l) : CQELDialog(static_cast<UINT>(IDD_WITH_LIST), nullptr, nullptr, nullptr), m_list(l) {}
        // Ties the list object to the template's table. The check after Create relies on this
        // exchange having run by then.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, m_list); }
        ListCtrl& m_list;
    } dlg(list);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(IDD_WITH_LIST)));
    auto* table = dlg.GetDlgItemAs<QTableWidget>(IDC_LIST);
    ASSERT_EQ(list.GetWidget(), table);
    // Stands in for a drag with the mouse: the header signals a resize only if the width really
    // changes.
    table->horizontalHeader()->resizeSection(1, 140);
    EXPECT_TRUE(list.reports.empty()) << "posted, not sent";
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !list.reports.empty(); }));
    EXPECT_EQ(list.reports.back().first, reinterpret_cast<WPARAM>(table->horizontalHeader()));
    // The report names the column, 1, and not its new width of 140.
    EXPECT_EQ(list.reports.back().second, 1);
    // The registered names are the shared vocabulary.
    EXPECT_EQ(QEL_LCN_UPDATEDHEADERWIDTH, RegisterWindowMessage("QEL_LCN_UPDATEDHEADERWIDTH"));
    EXPECT_NE(QELM_LC_NEXTROW, QELM_LC_PREVROW);
}

}  // namespace
