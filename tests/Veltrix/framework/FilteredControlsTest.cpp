/*
 * Types, clicks and paints against the real Qt widgets of one dialog to check its filtered edits,
 * links and group boxes. BuildFilters creates the widgets under their control ids, and
 * DoDataExchange binds the dialog's wrapper members to the same ids. A test then acts on the Qt
 * widget and reads the outcome from the widget, from the wrapper, or from the prompt recorder,
 * which collects beeps, message boxes and opened addresses. Each test gets a fresh dialog and
 * recorder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "CAlphaNumEditCtrl.h"
#include "CButton.h"
#include "CDataExchange.h"
#include "CHexEditCtrl.h"
#include "CMVSApplIDEditCtrl.h"
#include "CQELDialog.h"
#include "CQELGroupBox.h"
#include "CQELStaticLink.h"
#include "DialogTemplate.h"
#include "support/UiTestSupport.h"

namespace {

enum : int {
    IDD_FILTERS = 9800,
    IDC_ALNUM = 9801,
    IDC_APPLID = 9802,
    IDC_HEX = 9803,
    IDC_LINK = 9804,
    IDC_IMAGE = 9805,
    IDC_BOX = 9806,
    IDC_PLAIN_BOX = 9807,
};

void BuildFilters(DialogTemplate& t) {
    t.Caption("Upload");
    t.BeginForm();
    t.Static(IDC_STATIC, "Node:");
    t.Edit(IDC_ALNUM);
    t.Static(IDC_STATIC, "Application id:");
    t.Edit(IDC_APPLID);
    t.Static(IDC_STATIC, "Mask:");
    t.Edit(IDC_HEX);
    t.End();
    t.Static(IDC_LINK, "https://support.example.invalid/veltrix");
    // Bound to the same class as the text link above; the SS_BITMAP style is what sets it apart as
    // a picture.
    t.Static(IDC_IMAGE, "picture", SS_BITMAP);
    QGroupBox* box = t.BeginGroup(IDC_BOX, "Thresholds");
    // Checkable so that a click has a visible result: isChecked tells whether the mouse reached
    // Qt's own handling. The plain box is set up the same way to serve as the comparison.
    box->setCheckable(true);
    t.End();
    QGroupBox* plain = t.BeginGroup(IDC_PLAIN_BOX, "Plain");
    plain->setCheckable(true);
    t.End();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
}

const DialogTemplate::Registrar s_filters(IDD_FILTERS, &BuildFilters);

class FiltersDlg : public CQELDialog {
public:
    FiltersDlg() : CQELDialog(static_cast<UINT>(IDD_FILTERS), nullptr, nullptr, nullptr) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_ALNUM, m_alnum);
        DDX_Control(pDX, IDC_APPLID, m_applId);
        DDX_Control(pDX, IDC_HEX, m_hex);
        DDX_Control(pDX, IDC_LINK, m_link);
        DDX_Control(pDX, IDC_IMAGE, m_image);
        DDX_Control(pDX, IDC_BOX, m_box);
        DDX_Control(pDX, IDC_PLAIN_BOX, m_plainBox);
    }
    CAlphaNumEditCtrl m_alnum;
    CMVSApplIDEditCtrl m_applId;
    CHexEditCtrl m_hex;
    CQELStaticLink m_link;
    CQELStaticLink m_image;
    CQELGroupBox m_box;
    CButton m_plainBox;
};

// Types text one character at a time, as a keyboard would (also characters
// that have no key of their own).
void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // Qt key codes for ASCII letters are the upper-case characters, so 'a' is sent as 0x41.
        // The 'ü' of "Zürich" is 0xFC, beyond ASCII, and goes as Key_unknown with the character in
        // the event text only. The loop steps through UTF-16 units, so a character outside the
        // basic plane would arrive as two halves.
        int key = ch.unicode() < 0x80 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

class FilteredControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(IDD_FILTERS));
        uitest::ProcessEvents();
    }
    QLineEdit* Edit(int id) { return dlg.GetDlgItemAs<QLineEdit>(id); }
    // Declared before the dialog, so it is in place while the dialog is built and outlives it.
    uitest::PromptRecorder prompts;
    FiltersDlg dlg;
};

TEST_F(FilteredControlsTest, TypedCharactersAreFilteredWithABeep) {
    struct Case {
        int id;
        const char* typed;   // UTF-8
        const char* text;
        size_t beeps;
    };
    // One beep is expected for each rejected character: "a-b c" loses the hyphen and the space,
    // leaving "abc" and 2 beeps, and "gGz- 1" keeps only the digit after 5. Letters are not
    // limited to ASCII in the alphanumeric field, and the application id also takes #, $ and @.
    const Case cases[] = {
        {IDC_ALNUM, "abc123XYZ", "abc123XYZ", 0},
        {IDC_ALNUM, "a-b c", "abc", 2},
        {IDC_ALNUM, "#$@", "", 3},
        {IDC_ALNUM, "Zürich", "Zürich", 0},
        {IDC_APPLID, "SYS#$@12", "SYS#$@12", 0},
        {IDC_APPLID, "A-B C_", "ABC", 3},
        {IDC_HEX, "09afAF", "09afAF", 0},
        {IDC_HEX, "gGz- 1", "1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Edit(c.id)->clear();
        prompts.beeps.clear();
        Type(Edit(c.id), QString::fromUtf8(c.typed));
        EXPECT_EQ(Edit(c.id)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(prompts.beeps.size(), c.beeps);
        for (UINT b : prompts.beeps) EXPECT_EQ(b, static_cast<UINT>(MB_OK));
    }
}

TEST_F(FilteredControlsTest, BackspaceArrowsAndPasteAreNotFiltered) {
    for (int id : {IDC_ALNUM, IDC_APPLID, IDC_HEX}) {
        SCOPED_TRACE(id);
        prompts.beeps.clear();
        Edit(id)->setText("ab");
        // With the cursor at the end, Backspace removes the b; Home and Delete then remove the a,
        // leaving nothing. The paste that follows holds a hyphen and a space, which all three
        // fields would reject if typed.
        Edit(id)->end(false);
        QTest::keyClick(Edit(id), Qt::Key_Backspace);
        QTest::keyClick(Edit(id), Qt::Key_Home);
        QTest::keyClick(Edit(id), Qt::Key_Delete);
        EXPECT_EQ(Edit(id)->text(), "");
        QApplication::clipboard()->setText("x-y z");
        QTest::keyClick(Edit(id), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Edit(id)->text(), "x-y z");
        EXPECT_TRUE(prompts.beeps.empty());
    }
}

TEST_F(FilteredControlsTest, GroupBoxTakesTheMouseAndIgnoresClicks) {
    EXPECT_EQ(dlg.m_box.OnNcHitTest(QPoint(1, 1)), HTCLIENT);
    EXPECT_EQ(dlg.m_plainBox.OnNcHitTest(QPoint(1, 1)), HTTRANSPARENT);
    auto* box = dlg.GetDlgItemAs<QGroupBox>(IDC_BOX);
    auto* plain = dlg.GetDlgItemAs<QGroupBox>(IDC_PLAIN_BOX);
    dlg.GetWidget()->show();
    uitest::ProcessEvents();
    // Find where a click toggles a plain checkable group box (its title).
    QPoint title(-1, -1);
    // The title's place depends on the widget style, so it is searched in steps of 2 pixels until
    // a click changes the check state. The point found is then used on the other box. If none is
    // found, x stays -1 and the assertion below stops the test.
    for (int y = 0; y < 24 && title.x() < 0; y += 2) {
        for (int x = 0; x < 80 && title.x() < 0; x += 2) {
            bool was = plain->isChecked();
            QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(x, y));
            if (plain->isChecked() != was) title = QPoint(x, y);
        }
    }
    ASSERT_GE(title.x(), 0) << "no title found on the plain group box";
    bool was = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, {}, title);
    QTest::mouseDClick(box, Qt::LeftButton, {}, title);
    EXPECT_EQ(box->isChecked(), was);
}

TEST_F(FilteredControlsTest, LinkOpensAndTurnsPurpleOrBeepsShowsItsAddressAndStaysBlue) {
    auto* label = dlg.GetDlgItemAs<QLabel>(IDC_LINK);
    dlg.GetWidget()->show();
    dlg.GetWidget()->grab();  // paints: the link takes its colours
    EXPECT_TRUE(dlg.m_link.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label->font().underline());

    // The desktop cannot open it (no browser): a beep and the address in a
    // box, still blue.
    prompts.urlOpens = false;
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(prompts.urls.size(), 1u);
    EXPECT_EQ(prompts.urls[0], "https://support.example.invalid/veltrix");
    EXPECT_EQ(prompts.beeps, (std::vector<UINT>{MB_OK}));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("https://support.example.invalid/veltrix"), QELString::npos);
    EXPECT_FALSE(dlg.m_link.IsVisited());
    // Paints again because the link takes its colours while painting; without this the palette
    // would still be the one from before the click.
    dlg.GetWidget()->grab();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // It opens: purple.
    prompts.urlOpens = true;
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(dlg.m_link.IsVisited());
    dlg.GetWidget()->grab();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    // The recorder is not cleared between clicks, so a count still at 1 means that the successful
    // open added neither a beep nor a box.
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_EQ(prompts.boxes.size(), 1u);

    // A link text set by the owner wins over the window text.
    dlg.m_link.SetLink("file:///usr/share/doc");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(prompts.urls.back(), "file:///usr/share/doc");
}

TEST_F(FilteredControlsTest, ImageStaticKeepsDefaultColours) {
    auto* image = dlg.GetDlgItemAs<QLabel>(IDC_IMAGE);
    // Read before the first paint, since the default colour comes from the palette in use and
    // cannot be written as a constant.
    QColor before = image->palette().color(QPalette::WindowText);
    dlg.GetWidget()->show();
    dlg.GetWidget()->grab();
    EXPECT_TRUE(dlg.m_image.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(image->palette().color(QPalette::WindowText), before);
    EXPECT_FALSE(image->font().underline());
}

}  // namespace
