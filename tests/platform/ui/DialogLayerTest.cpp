#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QTreeWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "CDataExchange.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "DateTimeField.h"
#include "DialogTemplate.h"
#include "StringTable.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

enum : int {
    IDD_SETTINGS = 9100,
    IDD_EMBEDDED = 9101,
    IDC_NAME = 9201,
    IDC_COUNT = 9202,
    IDC_ENABLED = 9203,
    IDC_MODE_A = 9204,
    IDC_MODE_B = 9205,
    IDC_MODE_C = 9206,
    IDC_KIND = 9207,
    IDC_INNER = 9208,
    IDC_GROUP = 9209,
    IDC_OTHER_RADIO = 9210,
    IDC_RATIO = 9211,
    IDD_LABELLED_ROW = 9102,
    IDD_LABEL_ROWS = 9103,
    IDC_ROWS = 9212,
    IDC_ROWS_SPIN = 9213,
    IDD_SPINS_AFTER = 9104,
    IDC_FIRST = 9214,
    IDC_FIRST_SPIN = 9215,
    IDC_SECOND = 9216,
    IDC_SECOND_SPIN = 9217,
    IDD_LIST_BOX = 9105,
    IDD_NOTE_BOX = 9106,
    IDD_GROUPED_TREE = 9107,
    IDD_HIDDEN_LIST = 9108,
    IDD_FILLED_COLUMN = 9109,
    IDC_GROWING = 9218,
};

// Controls in nested layouts and a group box, two radio groups.
void BuildSettings(DialogTemplate& t) {
    t.Caption("Settings");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Name:");
    t.Edit(IDC_NAME);
    t.Static(IDC_STATIC, "&Count:");
    t.Edit(IDC_COUNT);
    t.Static(IDC_STATIC, "&Ratio:");
    t.Edit(IDC_RATIO);
    t.End();
    t.BeginGroup(IDC_GROUP, "Mode ");  // a resource title may end in a blank
    t.BeginRow();
    t.Radio(IDC_MODE_A, "A", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    t.Radio(IDC_MODE_B, "B");
    t.Radio(IDC_MODE_C, "C");
    t.End();
    t.End();
    t.Radio(IDC_OTHER_RADIO, "Other group", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    t.Check(IDC_ENABLED, "&Enabled");
    QComboBox* kind = t.Combo(IDC_KIND);
    kind->addItems({"Host", "Region", "Dataset"});
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
}

void BuildEmbedded(DialogTemplate& t) {
    t.SetChild();
    t.Edit(IDC_INNER);
    t.Edit(IDC_NAME);  // same id as a control of the host: must not be found from it
}

// A form row of an edit and its up-down control under one label.
void BuildLabelledRow(DialogTemplate& t) {
    t.BeginForm();
    t.Static(IDC_STATIC, "&Rows:");
    t.BeginRow();
    t.Edit(IDC_ROWS);
    t.Spin(IDC_ROWS_SPIN, IDC_ROWS);
    t.End();
    t.End();
}

// Rows of a label and its field; each label first narrower than its text.
const char* const kRowLabels[] = {"A:", "&Much longer label:", "Mid label:"};
void BuildLabelRows(DialogTemplate& t) {
    t.BeginColumn();
    for (const char* text : kRowLabels) {
        t.BeginRow();
        t.Static(IDC_STATIC, text)->setMinimumWidth(3);
        t.Edit(IDC_STATIC);
        t.End();
    }
    t.End();
}

// Two numbers in a form, their up-down controls made after the form (as a
// page adds them to a form it shares with others).
void BuildSpinsAfter(DialogTemplate& t) {
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "Initiating Priority:");
    t.Edit(IDC_FIRST, WS_TABSTOP | ES_NUMBER);
    t.Static(IDC_STATIC, "Terminating Priority:");
    t.Edit(IDC_SECOND, WS_TABSTOP | ES_NUMBER);
    t.End();
    t.Spin(IDC_FIRST_SPIN, IDC_FIRST);
    t.Spin(IDC_SECOND_SPIN, IDC_SECOND);
    t.End();
}

// Templates with a control that takes the room it gets, and one whose only
// such control is hidden.
void BuildListBox(DialogTemplate& t) {
    t.Caption("Pick");
    t.ListBox(IDC_GROWING);
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
}
void BuildNoteBox(DialogTemplate& t) {
    t.Caption("Note");
    t.Edit(IDC_NAME);
    t.MultiLineEdit(IDC_GROWING);
}
void BuildGroupedTree(DialogTemplate& t) {
    t.Caption("Tree");
    t.BeginGroup(IDC_GROUP, "Objects");
    t.TreeView(IDC_GROWING);
    t.End();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
}
void BuildHiddenList(DialogTemplate& t) {
    t.Caption("Details");
    t.Edit(IDC_NAME);
    t.ListView(IDC_GROWING)->hide();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
}

const DialogTemplate::Registrar s_settings(IDD_SETTINGS, &BuildSettings, "SETTINGS");
const DialogTemplate::Registrar s_listBox(IDD_LIST_BOX, &BuildListBox);
const DialogTemplate::Registrar s_noteBox(IDD_NOTE_BOX, &BuildNoteBox);
const DialogTemplate::Registrar s_groupedTree(IDD_GROUPED_TREE, &BuildGroupedTree);
// A control of its own kind set to fill its column, as a hosted control is.
bool StretchInColumn(QLayout* layout, QWidget* widget) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            auto* box = qobject_cast<QBoxLayout*>(layout);
            if (box) box->setStretch(i, 1);
            return box != nullptr;
        }
        if (StretchInColumn(item->layout(), widget)) return true;
    }
    return false;
}
void BuildFilledColumn(DialogTemplate& t) {
    t.Caption("Hosted");
    t.BeginColumn();
    auto* hosted = new QLabel("hosted");
    t.Control(hosted, IDC_GROWING);
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
    StretchInColumn(hosted->parentWidget()->layout(), hosted);
}

const DialogTemplate::Registrar s_hiddenList(IDD_HIDDEN_LIST, &BuildHiddenList);
const DialogTemplate::Registrar s_filledColumn(IDD_FILLED_COLUMN, &BuildFilledColumn);
const DialogTemplate::Registrar s_labelledRow(IDD_LABELLED_ROW, &BuildLabelledRow);
const DialogTemplate::Registrar s_embedded(IDD_EMBEDDED, &BuildEmbedded);
const DialogTemplate::Registrar s_labelRows(IDD_LABEL_ROWS, &BuildLabelRows);
const DialogTemplate::Registrar s_spinsAfter(IDD_SPINS_AFTER, &BuildSpinsAfter);

class SettingsDlg : public CDialog {
public:
    SettingsDlg() : CDialog(IDD_SETTINGS) {}
    QELString m_name = "host01";
    int m_count = 5;
    double m_ratio = 0.5;
    int m_enabled = 1;
    int m_mode = 1;
    int m_kind = 2;
    int m_init = 0;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Text(pDX, IDC_RATIO, m_ratio);
        DDV_MinMaxDouble(pDX, m_ratio, 0.0, 1.0);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        DDX_Radio(pDX, IDC_MODE_A, m_mode);
        DDX_CBIndex(pDX, IDC_KIND, m_kind);
    }
    BOOL OnInitDialog() override {
        ++m_init;
        return CDialog::OnInitDialog();
    }
};

class DialogLayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

QLineEdit* Edit(CWnd& w, int id) { return w.GetDlgItemAs<QLineEdit>(id); }

// Shown with SW_SHOW, SW_SHOWNORMAL or SW_RESTORE, a modeless window becomes
// the active one and takes the keyboard, also when it was shown already
// behind the window the user worked in; SW_HIDE leaves the activation alone.
TEST_F(DialogLayerTest, ShowingAWindowMakesItTheActiveOne) {
    QWidget other;
    other.setWindowTitle("Other");
    other.resize(200, 100);
    for (int show : {SW_SHOW, SW_SHOWNORMAL, SW_RESTORE}) {
        SCOPED_TRACE(show);
        SettingsDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
        dlg.ShowWindow(show);
        other.show();
        uitest::ProcessEvents();
        other.activateWindow();
        uitest::ProcessEvents();
        ASSERT_EQ(QApplication::activeWindow(), &other);
        dlg.ShowWindow(show);
        uitest::ProcessEvents();
        EXPECT_EQ(QApplication::activeWindow(), dlg.GetWidget());
        other.activateWindow();
        uitest::ProcessEvents();
        dlg.ShowWindow(SW_HIDE);
        uitest::ProcessEvents();
        EXPECT_EQ(QApplication::activeWindow(), &other);
        dlg.DestroyWindow();
    }
}

TEST_F(DialogLayerTest, ControlsAreFoundByIdAcrossLayoutsButNotInsideEmbeddedForms) {
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    for (int id : std::initializer_list<int>{IDC_NAME, IDC_COUNT, IDC_MODE_A, IDC_MODE_C, IDC_ENABLED, IDC_KIND, IDC_GROUP, IDOK, IDCANCEL}) {
        QWidget* w = dlg.GetDlgItem(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(CWnd::ControlId(w), id);
    }
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Settings");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_GROUP), "Mode");  // without the blank, which would only widen it
    EXPECT_EQ(dlg.GetDefID(), static_cast<UINT>(IDOK));
    EXPECT_EQ(dlg.m_init, 1);

    CDialog inner(IDD_EMBEDDED, &dlg);
    ASSERT_TRUE(inner.Create(IDD_EMBEDDED, &dlg));
    EXPECT_FALSE(inner.GetWidget()->isWindow());
    EXPECT_EQ(inner.GetWidget()->parentWidget(), dlg.GetWidget());
    EXPECT_EQ(dlg.GetDlgItem(IDC_INNER), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME), Edit(dlg, IDC_NAME));
    EXPECT_NE(inner.GetDlgItem(IDC_NAME), dlg.GetDlgItem(IDC_NAME));

    // Show and enable by id; a missing id is skipped.
    EXPECT_TRUE(dlg.ShowDlgItem(IDC_KIND, SW_HIDE));
    EXPECT_TRUE(dlg.GetDlgItem(IDC_KIND)->isHidden());
    EXPECT_TRUE(dlg.EnableDlgItem(IDC_COUNT, FALSE));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_COUNT)->isEnabled());
    EXPECT_FALSE(dlg.ShowDlgItem(4242, SW_HIDE));

    // A template name finds the same template.
    SettingsDlg byName;
    EXPECT_TRUE(byName.Create("settings"));
    // An unknown template makes no window.
    CDialog unknown;
    EXPECT_FALSE(unknown.Create(4243));
    EXPECT_EQ(unknown.DoModal(), -1);
}

// A read-only edit looks so: the window's grey as its ground, whether the
// style made it read-only or a later call did; editable again, its own ground.
TEST_F(DialogLayerTest, AReadOnlyEditHasTheWindowsGreyAsItsGround) {
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    auto grey = [](const QWidget* w) {
        return w->palette().color(QPalette::Base) == w->palette().color(QPalette::Window);
    };
    QLineEdit* name = Edit(dlg, IDC_NAME);
    ASSERT_NE(name, nullptr);
    const QColor editable = name->palette().color(QPalette::Base);
    ASSERT_FALSE(grey(name)) << "the style's ground of an edit differs from its window's";
    name->setReadOnly(true);
    EXPECT_TRUE(grey(name));
    name->setReadOnly(false);
    EXPECT_EQ(name->palette().color(QPalette::Base), editable);
    ASSERT_NE(Edit(dlg, IDC_COUNT), nullptr);
    EXPECT_FALSE(grey(Edit(dlg, IDC_COUNT)));

    auto* line = new QLineEdit(dlg.GetWidget());
    dlg.AddControl(line, 4301, WS_TABSTOP | ES_READONLY);
    EXPECT_TRUE(grey(line)) << "read-only by its style";
    CWnd::SetStyleOf(line, WS_TABSTOP);
    EXPECT_FALSE(grey(line));
    auto* text = new QPlainTextEdit(dlg.GetWidget());
    dlg.AddControl(text, 4302, WS_TABSTOP | ES_MULTILINE);
    EXPECT_FALSE(grey(text));
    text->setReadOnly(true);
    EXPECT_TRUE(grey(text));
}

TEST_F(DialogLayerTest, ALabelBeforeARowOfControlsLabelsTheRowAndItsFirstField) {
    CDialog dlg(IDD_LABELLED_ROW);
    ASSERT_TRUE(dlg.Create(IDD_LABELLED_ROW));
    QLabel* label = nullptr;
    for (QLabel* l : dlg.GetWidget()->findChildren<QLabel*>())
        if (l->text() == "&Rows:") label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), dlg.GetWidget());
    EXPECT_EQ(label->buddy(), dlg.GetDlgItem(IDC_ROWS));
}

// Up-down controls sit right beside their edits wherever they were made,
// in a row of their own or after the form that holds their edits.
TEST_F(DialogLayerTest, AnUpDownControlSitsBesideItsEdit) {
    for (UINT id : {UINT(IDD_LABELLED_ROW), UINT(IDD_SPINS_AFTER)}) {
        SCOPED_TRACE(id);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.Create(id));
        dlg.GetWidget()->show();
        uitest::ProcessEvents();
        const auto offences = uitest::CheckLayout(dlg.GetWidget());
        EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
        if (id == IDD_SPINS_AFTER) {
            QWidget* spin = dlg.GetDlgItem(IDC_SECOND_SPIN);
            QWidget* edit = dlg.GetDlgItem(IDC_SECOND);
            ASSERT_TRUE(spin && edit);
            EXPECT_EQ(spin->mapTo(dlg.GetWidget(), QPoint(0, 0)).x(),
                      edit->mapTo(dlg.GetWidget(), QPoint(edit->width(), 0)).x());
        }
        dlg.DestroyWindow();
    }
}

// Labels lined up: one width, whole texts, and at least the width asked for
// (in the classic font's pixels, so never less than that many pixels).
TEST_F(DialogLayerTest, AlignedLabelsShareOneWidthThatShowsEachText) {
    struct Case {
        const char* what;
        int width;
        bool fixedBefore;
    } cases[] = {
        {"the widest text sets the width", 0, false},
        {"a small width gives way to the texts", 10, false},
        {"a fixed width from before is replaced", 10, true},
        {"a width wider than every text", 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDialog dlg(IDD_LABEL_ROWS);
        ASSERT_TRUE(dlg.Create(IDD_LABEL_ROWS));
        const QList<QLabel*> labels = dlg.GetWidget()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 3);
        if (c.fixedBefore)
            for (QLabel* l : labels) l->setFixedWidth(3);
        DialogTemplate::AlignLabelWidths({labels[0], labels[1], nullptr, labels[2]}, c.width);
        dlg.GetWidget()->show();
        uitest::ProcessEvents();
        const int width = labels[0]->width();
        EXPECT_GE(width, c.width);
        for (QLabel* l : labels) {
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_EQ(l->width(), width);
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text().remove('&')));
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
        // The fields after them start at one place.
        const QList<QLineEdit*> fields = dlg.GetWidget()->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 3);
        for (QLineEdit* f : fields) EXPECT_EQ(f->x(), fields[0]->x());
    }
}

TEST_F(DialogLayerTest, DataExchangeRoundTrip) {
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    // Loaded by OnInitDialog.
    EXPECT_EQ(Edit(dlg, IDC_NAME)->text(), "host01");
    EXPECT_EQ(Edit(dlg, IDC_COUNT)->text(), "5");
    EXPECT_EQ(Edit(dlg, IDC_RATIO)->text(), "0.5");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), BST_CHECKED);
    EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_B)->isChecked());
    EXPECT_FALSE(dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_A)->isChecked());
    EXPECT_EQ(dlg.GetDlgItemAs<QComboBox>(IDC_KIND)->currentIndex(), 2);

    Edit(dlg, IDC_NAME)->setText("region7");
    Edit(dlg, IDC_COUNT)->setText(" 77 ");
    Edit(dlg, IDC_RATIO)->setText("0.25");
    dlg.CheckDlgButton(IDC_ENABLED, BST_UNCHECKED);
    dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_C)->setChecked(true);
    dlg.GetDlgItemAs<QComboBox>(IDC_KIND)->setCurrentIndex(0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, "region7");
    EXPECT_EQ(dlg.m_count, 77);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 0.25);
    EXPECT_EQ(dlg.m_enabled, 0);
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_kind, 0);
    // Checking C unchecked B (same group) but not the radio of the next group.
    EXPECT_FALSE(dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_B)->isChecked());
    dlg.GetDlgItemAs<QRadioButton>(IDC_OTHER_RADIO)->setChecked(true);
    EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_C)->isChecked());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DialogLayerTest, RefusedValuesPromptAndKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
        const char* prompt;
        bool parses;   // a text that does not convert leaves the members as they were
    };
    const Case cases[] = {
        {IDC_COUNT, "250", "Please enter an integer between 1 and 100.", true},
        {IDC_COUNT, "0", "Please enter an integer between 1 and 100.", true},
        {IDC_COUNT, "12abc", "Please enter an integer.", false},
        {IDC_COUNT, "", "Please enter an integer.", false},
        {IDC_COUNT, "99999999999999999999", "Please enter an integer.", false},
        {IDC_RATIO, "1.5", "Please enter a number between 0 and 1.", true},
        {IDC_RATIO, "half", "Please enter a number.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
        prompts.boxes.clear();
        Edit(dlg, c.id)->setText(c.text);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.prompt);
        EXPECT_EQ(prompts.boxes[0].caption, "Veltrix");
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        if (!c.parses) {
            EXPECT_EQ(dlg.m_count, 5);
            EXPECT_DOUBLE_EQ(dlg.m_ratio, 0.5);
        }
        // OK on a refused value leaves the dialog open.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_NE(dlg.GetModalResult(), IDOK);
        EXPECT_EQ(prompts.boxes.size(), 2u);
    }
    // The length limit goes into the field itself.
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    EXPECT_EQ(Edit(dlg, IDC_NAME)->maxLength(), 8);
}

// A dialog of fields, buttons and labels has one size (minimum = maximum,
// the size its content asks for), so that no window manager offers to
// resize or maximise it; one with a list, tree or text box can be resized.
// A fixed dialog whose content grows takes the new size.
TEST_F(DialogLayerTest, ADialogWhoseTemplateDoesNotGrowHasOneSize) {
    const struct {
        UINT id;
        bool grows;
    } cases[] = {
        {IDD_SETTINGS, false}, {IDD_HIDDEN_LIST, false}, {IDD_LIST_BOX, true},
        {IDD_NOTE_BOX, true},  {IDD_GROUPED_TREE, true}, {IDD_FILLED_COLUMN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CDialog dlg(c.id);
        ASSERT_TRUE(dlg.Create(c.id));
        QWidget* w = dlg.GetWidget();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(CDialog::TemplateGrows(w), c.grows);
        if (c.grows) {
            EXPECT_NE(w->minimumSize(), w->maximumSize());
            continue;
        }
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->size(), w->minimumSize());
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_GE(w->height(), w->sizeHint().height());
    }
    // The content grows: the fixed size follows it.
    CDialog dlg(IDD_SETTINGS);
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    QWidget* w = dlg.GetWidget();
    const QSize before = w->size();
    auto* label = new QLabel("A line that is far wider than any field of the settings dialog, and then some more", w);
    w->layout()->addWidget(label);
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(w->width(), before.width());
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST_F(DialogLayerTest, ModalDialogDrivenThroughTheAnswerer) {
    SettingsDlg dlg;
    // First run: the operator types a count out of range, reads the prompt,
    // fixes it and presses OK.
    prompts.dialogDrivers.push_back([](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_COUNT)->setText("1000");
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
        EXPECT_FALSE(d.GetWidget()->isHidden()) << "the refused OK must keep the dialog open";
        d.GetDlgItemAs<QLineEdit>(IDC_COUNT)->setText("12");
        QTest::keyClick(d.GetWidget(), Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 12);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Please enter an integer between 1 and 100.");
    EXPECT_EQ(dlg.GetWidget(), nullptr) << "the window ends with the modal loop";

    // Second run on the same object: Esc cancels and keeps the members.
    prompts.dialogDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(IDC_COUNT)->text(), "12");
        d.GetDlgItemAs<QLineEdit>(IDC_COUNT)->setText("50");
        QTest::keyClick(d.GetWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(dlg.m_init, 2);

    // Closing the window counts as Cancel.
    prompts.dialogDrivers.push_back([](CDialog& d) { d.GetWidget()->close(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogLayerTest, ButtonsAndNotificationsReachHandlers) {
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    std::vector<std::string> seen;
    dlg.AddNotifyHandler(IDC_NAME, EN_CHANGE, [&] { seen.push_back("name changed"); });
    dlg.AddCommand(IDC_ENABLED, [&](UINT) { seen.push_back("enabled clicked"); });
    dlg.AddNotifyHandler(IDC_KIND, CBN_SELCHANGE, [&] { seen.push_back("kind selected"); });
    QTest::keyClicks(Edit(dlg, IDC_NAME), "x");
    dlg.GetDlgItemAs<QCheckBox>(IDC_ENABLED)->click();
    emit dlg.GetDlgItemAs<QComboBox>(IDC_KIND)->activated(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"name changed", "enabled clicked", "kind selected"}));
}

TEST_F(DialogLayerTest, BoundControlGetsTypedCharacters) {
    struct Upper : CEdit {
        std::vector<UINT> chars;
        void OnChar(UINT c, UINT r, UINT f) override {
            chars.push_back(c);
            if (c != 'x') CEdit::OnChar(c, r, f);  // 'x' is dropped
        }
    };
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    Upper edit;
    CDataExchange dx(&dlg, FALSE);
    DDX_Control(&dx, IDC_NAME, edit);
    ASSERT_EQ(edit.GetWidget(), dlg.GetDlgItem(IDC_NAME));
    Edit(dlg, IDC_NAME)->clear();
    QTest::keyClicks(Edit(dlg, IDC_NAME), "axb");
    QTest::keyClick(Edit(dlg, IDC_NAME), Qt::Key_Left);  // no character: not filtered
    QTest::keyClick(Edit(dlg, IDC_NAME), Qt::Key_Backspace);
    EXPECT_EQ(edit.chars, (std::vector<UINT>{'a', 'x', 'b', 8}));
    EXPECT_EQ(Edit(dlg, IDC_NAME)->text(), "b");
}

// A time field's entry that no clock holds, or one not complete, stops the
// OK of a dialog and the Apply and OK of a property sheet in the layer's
// exchange, whatever the window reads: a beep, the focus back on the field
// with the entry as typed, nothing read and nothing written, the window
// open. A time it holds goes through.
enum : int { IDD_TIMED = 9120, IDD_TIMED_PAGE = 9121, IDC_TIMED_NOTE = 9290, IDC_TIMED_AT = 9291 };

void BuildTimedFields(DialogTemplate& t) {
    t.BeginColumn();
    t.Edit(IDC_TIMED_NOTE);
    t.Control(new DateTimeField("HH:mm:ss"), IDC_TIMED_AT, WS_TABSTOP);
}
void BuildTimed(DialogTemplate& t) {
    t.Caption("Timed");
    BuildTimedFields(t);
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
}
void BuildTimedPage(DialogTemplate& t) {
    t.Caption("Times");
    BuildTimedFields(t);
    t.End();
}
const DialogTemplate::Registrar s_timed(IDD_TIMED, &BuildTimed);
const DialogTemplate::Registrar s_timedPage(IDD_TIMED_PAGE, &BuildTimedPage);

// What the exchange of either window reads, and how often; the page writes
// on Apply.
struct TimedData {
    QELString note = "before";
    QTime at{0, 15};
    int reads = 0, writes = 0;
    void Exchange(CWnd& w, CDataExchange* pDX) {
        DDX_Text(pDX, IDC_TIMED_NOTE, note);
        auto* field = w.GetDlgItemAs<QDateTimeEdit>(IDC_TIMED_AT);
        if (!pDX->m_bSaveAndValidate) {
            field->setTime(at);
            return;
        }
        at = field->time();
        ++reads;
    }
};
class TimedDlg : public CDialog {
public:
    TimedDlg() : CDialog(IDD_TIMED) {}
    void DoDataExchange(CDataExchange* pDX) override { data.Exchange(*this, pDX); }
    TimedData data;
};
class TimedPage : public CPropertyPage {
public:
    TimedPage() : CPropertyPage(IDD_TIMED_PAGE) {}
    void DoDataExchange(CDataExchange* pDX) override { data.Exchange(*this, pDX); }
    BOOL OnApply() override {
        ++data.writes;
        return TRUE;
    }
    TimedData data;
};

TEST_F(DialogLayerTest, ATimeEntryNoClockHoldsStopsOkAndApply) {
    enum class Press { DialogOk, SheetApply, SheetOk };
    struct Case {
        Press press;
        const char* keys;
        QTime held;  // invalid: refused or not complete
    };
    const Case cases[] = {
        {Press::DialogOk, "24:00:00", QTime()},
        {Press::DialogOk, "08:60", QTime()},
        {Press::DialogOk, "01:30:00", QTime(1, 30)},
        {Press::SheetApply, "24:00:00", QTime()},
        {Press::SheetApply, "013000", QTime(1, 30)},
        {Press::SheetOk, "1:2:3:4", QTime()},
        {Press::SheetOk, "07:45:00", QTime(7, 45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press == Press::DialogOk ? "dialog OK " : c.press == Press::SheetApply ? "Apply " : "sheet OK ") + c.keys);
        TimedDlg dlg;
        TimedPage page;
        CPropertySheet sheet("Timed");
        CWnd* window = &dlg;
        TimedData* data = &dlg.data;
        QPushButton* button = nullptr;
        if (c.press == Press::DialogOk) {
            ASSERT_TRUE(dlg.Create(IDD_TIMED));
            button = dlg.GetDlgItemAs<QPushButton>(IDOK);
        } else {
            sheet.AddPage(&page);
            ASSERT_TRUE(sheet.Create());
            window = &page;
            data = &page.data;
            page.SetModified();
            button = sheet.GetDlgItemAs<QPushButton>(c.press == Press::SheetApply ? int(CPropertySheet::ID_APPLY_NOW) : IDOK);
        }
        ASSERT_NE(button, nullptr);
        auto* field = dynamic_cast<DateTimeField*>(window->GetDlgItem(IDC_TIMED_AT));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(uitest::TypeInto(field, uitest::Entered::ByClick, c.keys));
        Edit(*window, IDC_TIMED_NOTE)->setText("after");
        prompts.beeps.clear();
        QTest::mouseClick(button, Qt::LeftButton);  // the button takes the focus
        uitest::ProcessEvents();
        if (!c.held.isValid()) {
            EXPECT_FALSE(prompts.beeps.empty());
            EXPECT_EQ(data->reads, 0);
            EXPECT_EQ(data->writes, 0);
            EXPECT_EQ(data->note, "before");
            EXPECT_EQ(data->at, QTime(0, 15));
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == field || field->isAncestorOf(focus));
            EXPECT_EQ(field->text().toStdString(), c.keys);
            const bool open = c.press == Press::DialogOk ? dlg.GetModalResult() != IDOK : sheet.GetWidget() != nullptr;
            EXPECT_TRUE(open);
            EXPECT_TRUE(page.IsPageModified() || c.press == Press::DialogOk);
        } else {
            EXPECT_TRUE(prompts.beeps.empty());
            EXPECT_EQ(data->note, "after");
            EXPECT_EQ(data->at, c.held);
            EXPECT_EQ(data->writes, c.press == Press::DialogOk ? 0 : 1);
            EXPECT_EQ(dlg.GetModalResult() == IDOK, c.press == Press::DialogOk);
            EXPECT_EQ(sheet.GetWidget() == nullptr, c.press != Press::SheetApply);
            EXPECT_FALSE(page.IsPageModified());
        }
        if (sheet.GetWidget()) sheet.DestroyWindow();
    }
}

}  // namespace
