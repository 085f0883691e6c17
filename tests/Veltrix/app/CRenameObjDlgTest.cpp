/*
 * Exercises the rename dialog through its real widgets. Each test queues a driver in
 * prompts.dialogDrivers before it calls DoModal; the driver then types and clicks inside the open
 * dialog and ends it. The expectations after DoModal look at the return code, at m_strNewName and
 * at the message boxes the recorder collected. The order matters: without a queued driver nobody
 * would press a button in the modal dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CRenameObjDlg.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"

namespace {

class CRenameObjDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

QLineEdit* To(CDialog& d) { return d.GetDlgItemAs<QLineEdit>(IDC_RENAME_TO); }
QLineEdit* From(CDialog& d) { return d.GetDlgItemAs<QLineEdit>(IDC_RENAME_FROM); }

TEST_F(CRenameObjDlgTest, ShowsTheOldNameWithToSelected) {
    CRenameObjDlg dlg;
    dlg.m_strOldName = "CICS Region PRD1";
    prompts.dialogDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetWidget()->windowTitle(), "Rename");
        EXPECT_EQ(From(d)->text(), "CICS Region PRD1");
        EXPECT_EQ(To(d)->text(), "CICS Region PRD1");
        EXPECT_EQ(To(d)->selectedText(), "CICS Region PRD1");
        EXPECT_EQ(QApplication::focusWidget(), To(d));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    // OK without changes gives the old name back.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strNewName, "CICS Region PRD1");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CRenameObjDlgTest, NewNameKeepsLeadingBlanksAndLosesTrailingOnes) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"PRD2", "PRD2"},
        {"  New Name  ", "  New Name"},
        {"Payroll\t \t", "Payroll"},
        {" x", " x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CRenameObjDlg dlg;
        dlg.m_strOldName = "PRD1";
        // Capturing c by reference is enough, because the driver runs inside the DoModal call
        // below, while this pass of the loop still holds c.
        prompts.dialogDrivers.push_back([&c](CDialog& d) {
            To(d)->setText(c.typed);
            QTest::keyClick(To(d), Qt::Key_Return);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strNewName, c.name);
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CRenameObjDlgTest, BlankNameIsRefusedAndTheDialogStaysOpen) {
    for (const char* blank : {"", "   ", " \t "}) {
        SCOPED_TRACE(std::string("'") + blank + "'");
        // The recorder lives for the whole test, so its boxes are emptied for each blank;
        // otherwise the count of exactly one would fail from the second blank on.
        prompts.boxes.clear();
        CRenameObjDlg dlg;
        dlg.m_strOldName = "PRD1";
        prompts.dialogDrivers.push_back([blank](CDialog& d) {
            To(d)->setText(blank);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
            EXPECT_FALSE(d.GetWidget()->isHidden());
            EXPECT_EQ(QApplication::focusWidget(), To(d)) << "the focus returns to the new name";
            // The operator gives up.
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // After the cancel neither the refused text nor the old name PRD1 is in m_strNewName.
        EXPECT_EQ(dlg.m_strNewName, "");
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Object name cannot be empty.  Please enter an object name.");
        // The wording is checked twice, as a literal and through the string table, so that a
        // changed resource shows up.
        EXPECT_EQ(prompts.boxes[0].text, LoadString(IDS_OBJNAME_EMPTY));
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_OK));
    }

    // Refused, corrected, accepted.
    CRenameObjDlg dlg;
    dlg.m_strOldName = "PRD1";
    prompts.dialogDrivers.push_back([](CDialog& d) {
        To(d)->clear();
        QTest::keyClick(To(d), Qt::Key_Return);
        // The refusal left the field empty and focused, so these keys make up the whole name; the
        // trailing blank is dropped and PRD9 remains.
        QTest::keyClicks(To(d), "PRD9 ");
        QTest::keyClick(To(d), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strNewName, "PRD9");
}

}  // namespace
