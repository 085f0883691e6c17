// Writes pictures of console dialogs under <build>/screenshots/ for a person
// to look at: the rename dialog, a dialog that switches forms through the
// page manager, the object pictures with their state overlays, and the main
// frame with an object view open.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QLineEdit>
#include <QRadioButton>

#include <QMdiSubWindow>
#include <QTreeWidget>

#include "CDataExchange.h"
#include "CQELDocument.h"
#include "CQELFormView.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "StringTable.h"
#include "ViewTestSupport.h"
#include "app/AppTestSupport.h"
#include "CQELDialog.h"
#include "CQELDlgPage.h"
#include "CQELDlgPageMgr.h"
#include "CRenameObjDlg.h"
#include "DialogTemplate.h"
#include "ObjectImages.h"
#include "QELGUIImage.h"
#include "support/UiTestSupport.h"

namespace {

// IDC_TIME is the one id here that two templates place, the one-time and the daily form. Each form
// is a page of its own and exchanges only its own controls.
enum : int {
    IDD_SCHEDULE = 9900,
    IDD_FREQ_ONDEMAND = 9901,
    IDD_FREQ_ONETIME = 9902,
    IDD_FREQ_DAILY = 9903,
    IDC_FREQ_ONDEMAND = 9910,
    IDC_FREQ_ONETIME = 9911,
    IDC_FREQ_DAILY = 9912,
    IDC_FREQ_REGION = 9913,
    IDC_TASK_NAME = 9914,
    IDC_DATE = 9920,
    IDC_TIME = 9921,
    IDC_EVERY = 9922,
};

// Begin calls nest and End closes the innermost one: the form is closed before the row, and the
// group before the frame, so that the group and the frame stand side by side in one row. A dropped
// End would leave the following controls inside the container still open.
void BuildSchedule(DialogTemplate& t) {
    t.Caption("Scheduled Task");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Task:");
    t.Edit(IDC_TASK_NAME);
    t.End();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Frequency");
    t.Radio(IDC_FREQ_ONDEMAND, "On &demand", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    t.Radio(IDC_FREQ_ONETIME, "&One time");
    t.Radio(IDC_FREQ_DAILY, "D&aily");
    t.Stretch();
    t.End();
    // Reserves the space for the pages. OnInitDialog finds the frame by this id and places each
    // page 6 pixels inside it.
    t.Frame(IDC_FREQ_REGION, QSize(280, 130));
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Button(IDHELP, "&Help");
    t.End();
}

void BuildOnDemand(DialogTemplate& t) {
    t.SetChild();
    t.Static(IDC_STATIC, "The task runs only when an operator starts it.");
    t.Stretch();
}

void BuildOneTime(DialogTemplate& t) {
    t.SetChild();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Date (YYYYMMDD):");
    t.Edit(IDC_DATE);
    t.Static(IDC_STATIC, "T&ime (HHMMSS):");
    t.Edit(IDC_TIME);
    t.End();
    t.Stretch();
}

void BuildDaily(DialogTemplate& t) {
    t.SetChild();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Every (days):");
    t.Edit(IDC_EVERY);
    t.Static(IDC_STATIC, "&At (HHMMSS):");
    t.Edit(IDC_TIME);
    t.End();
    t.Stretch();
}

// Each registrar ties a builder to its id while statics are initialised, before any test runs.
// Nothing refers to these objects by name afterwards; the dialog and its pages name only the ids.
const DialogTemplate::Registrar s_schedule(IDD_SCHEDULE, &BuildSchedule);
const DialogTemplate::Registrar s_ondemand(IDD_FREQ_ONDEMAND, &BuildOnDemand);
const DialogTemplate::Registrar s_onetime(IDD_FREQ_ONETIME, &BuildOneTime);
const DialogTemplate::Registrar s_daily(IDD_FREQ_DAILY, &BuildDaily);

// A frequency form that keeps its date and time as packed numbers.
class TimePage : public CQELDlgPage {
public:
    // The flag has to agree with the template id: IDC_EVERY is only on the daily form and IDC_DATE
    // only on the one-time form, and DoDataExchange picks between them by the flag alone.
    TimePage(UINT id, CWnd* parent, bool daily) : CQELDlgPage(id, parent), m_daily(daily) {}
    void DoDataExchange(CDataExchange* pDX) override {
        if (m_daily) {
            DDX_Text(pDX, IDC_EVERY, m_every);
            // The range check follows the exchange of the same control, so it tests the value just
            // read from it; 1 and 365 themselves pass.
            DDV_MinMaxInt(pDX, m_every, 1, 365);
        } else {
            DDX_Text(pDX, IDC_DATE, m_date);
        }
        DDX_Text(pDX, IDC_TIME, m_time);
    }
    bool m_daily;
    int m_every = 1;
    // Packed as year * 10000 + month * 100 + day.
    int m_date = 20261214;
    // Packed as hours * 10000 + minutes * 100 + seconds, so 83000 is 08:30:00. An int keeps no
    // leading zero.
    int m_time = 83000;
};

class ScheduleDlg : public CQELDialog {
public:
    ScheduleDlg() : CQELDialog(static_cast<UINT>(IDD_SCHEDULE), nullptr, nullptr, nullptr) {
        // The numbers are page indexes, given by the order of the AddPage calls in OnInitDialog.
        // Reordering those calls without changing these would show the wrong form for a radio
        // button.
        AddCommand(IDC_FREQ_ONDEMAND, [this](UINT) { m_pages.ShowPage(0); });
        AddCommand(IDC_FREQ_ONETIME, [this](UINT) { m_pages.ShowPage(1); });
        AddCommand(IDC_FREQ_DAILY, [this](UINT) { m_pages.ShowPage(2); });
    }
    BOOL OnInitDialog() override {
        CQELDialog::OnInitDialog();
        SetDlgItemText(IDC_TASK_NAME, "Nightly catalogue backup");
        QWidget* w = GetWidget();
        QWidget* region = GetDlgItem(IDC_FREQ_REGION);
        // AddPage is given a position in the dialog, so the point inside the frame is mapped up to
        // the dialog's widget: with the frame at (120, 50), the pages go to (126, 56). The dialog
        // has to be an ancestor of the frame for mapTo to work.
        QPoint at = region->mapTo(w, QPoint(6, 6));
        m_pages.AddPage(new CQELDlgPage(IDD_FREQ_ONDEMAND, this), region, at.x(), at.y());
        m_pages.AddPage(new TimePage(IDD_FREQ_ONETIME, this, false), region, at.x(), at.y());
        m_pages.AddPage(new TimePage(IDD_FREQ_DAILY, this, true), region, at.x(), at.y());
        // The radio mark and the visible page are set separately and must agree: Daily goes with
        // page 2.
        CheckDlgButton(IDC_FREQ_DAILY, BST_CHECKED);
        m_pages.ShowPage(2);
        return TRUE;
    }
    CQELDlgPageMgr m_pages;
};

class ScreenshotTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and this runs before any
    // fixture object or dialog of the suite exists.
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

// A picture that is more than an empty rectangle.
void ExpectDrawn(const QString& path) {
    // A path that no driver filled in, or a file that was not written, loads as a null image and
    // fails here. The assertion leaves only this helper, not the calling test.
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_GT(image.width(), 150);
    EXPECT_GT(image.height(), 60);
    // Samples every third pixel both ways and counts those unlike the top-left corner. The
    // smallest size that passes above, 151 by 61, gives 51 * 21 = 1071 samples, of which more than
    // 50 must differ; a single flat colour gives 0.
    QRgb first = image.pixel(0, 0);
    int differing = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) differing += image.pixel(x, y) != first;
    EXPECT_GT(differing, 50) << "the picture looks empty";
}

TEST_F(ScreenshotTest, RenameDialog) {
    CRenameObjDlg dlg;
    dlg.m_strOldName = "CICS Region PRD1";
    QString path;
    // The driver is queued before DoModal, since it runs while the dialog is up. It fills path
    // through the reference and ends the dialog, so path is ready once DoModal returns. Cancel
    // closes the dialog without accepting the new name.
    prompts.dialogDrivers.push_back([&path](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(1920)->setText("CICS Region PRD1 (Payroll)");
        path = uitest::SaveScreenshot(d.GetWidget(), "rename-dialog");
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    ExpectDrawn(path);
}

TEST_F(ScreenshotTest, PageManagerDialog) {
    ScheduleDlg dlg;
    QString path;
    prompts.dialogDrivers.push_back([&path, &dlg](CDialog& d) {
        // The pages swap with the radio buttons; the picture shows the daily form.
        d.GetDlgItemAs<QRadioButton>(IDC_FREQ_ONETIME)->click();
        // GetPage(-1) stands for the page now showing. The dialog opens on Daily, so going to One
        // time and back makes both clicks real switches.
        EXPECT_EQ(dlg.m_pages.GetPage(-1), dlg.m_pages.GetPage(1));
        d.GetDlgItemAs<QRadioButton>(IDC_FREQ_DAILY)->click();
        EXPECT_EQ(dlg.m_pages.GetPage(-1), dlg.m_pages.GetPage(2));
        path = uitest::SaveScreenshot(d.GetWidget(), "page-manager-dialog");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ExpectDrawn(path);
}

TEST_F(ScreenshotTest, ObjectPicturesWithStateOverlays) {
    apptest::UseTestRegistry();  // the overlay setting is read (and made) there
    InstallObjectImages();
    // The default object image plainly, then with each state the console
    // shows, as the views prepare them (key replaced by white), twice the size.
    const std::pair<unsigned long, bool> states[] = {{0, false}, {1, true}, {2, false}, {3, false}, {2, true}, {3, true}};
    // Six pictures in steps of 100 with a margin of 10 make 610 pixels: they start at 10, 110 and
    // so on to 510, and the last ends at 600.
    QImage sheet(6 * 100 + 10, 110, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    int x = 10;
    for (const auto& [state, owned] : states) {
        QImage* image = nullptr;
        ASSERT_EQ(LoadImageA(311, image, kQELImageSize), 1);
        // Takes ownership of the loaded image, which is then freed at the end of each pass and
        // also when the next assertion leaves the test early.
        std::unique_ptr<QImage> held(image);
        ASSERT_TRUE(CvtBitmapToDisplayFormat(image, state, owned, kQELColourKey, 0xFFFFFF, true, 45, 45));
        p.drawImage(QRect(x, 10, 90, 90), *image);
        x += 100;
    }
    // Painting has to be finished before the sheet is copied into the label's pixmap.
    p.end();
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sheet));
    // The label is in no layout, so it is given the sheet's size for the picture to show all of
    // it.
    label.resize(sheet.size());
    ExpectDrawn(uitest::SaveScreenshot(&label, "object-pictures"));
}

// An object view of the test: the object's name and class above the list
// of its children.
enum : UINT { IDD_SHOT_VIEW = 9930, IDC_SHOT_NAME = 9931, IDC_SHOT_CLASS = 9932, IDC_SHOT_CHILDREN = 9933,
              IDR_SHOT_DOC = 9934, IDS_SHOT_TITLE = 9935 };

void BuildShotView(DialogTemplate& t) {
    t.SetChild();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Object:");
    t.Edit(IDC_SHOT_NAME, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Class:");
    t.Edit(IDC_SHOT_CLASS, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Static(IDC_STATIC, "C&hildren:");
    t.ListView(IDC_SHOT_CHILDREN);
}
const DialogTemplate::Registrar s_shotView(IDD_SHOT_VIEW, &BuildShotView);

// The template creates this view from its runtime class, which is why it needs the DYNCREATE
// macros and a constructor without arguments.
class CShotView : public CQELFormView {
    DECLARE_DYNCREATE(CShotView)
public:
    CShotView() : CQELFormView(IDD_SHOT_VIEW) {}
    void OnInitialUpdate() override {
        CQELFormView::OnInitialUpdate();
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        // The document tells which object this view was opened on, so the view works only under a
        // CQELDocument that has an object for it. Only the name comes from that object; the class
        // text and the rows below are fixed sample data.
        RPQELLOBObj obj = doc->GetViewObj(this);
        SetDlgItemText(IDC_SHOT_NAME, obj->name());
        SetDlgItemText(IDC_SHOT_CLASS, "MVS System");
        auto* list = GetDlgItemAs<QTreeWidget>(IDC_SHOT_CHILDREN);
        list->setHeaderLabels({"Name", "Class", "State"});
        for (const char* child : {"CICSPRD1", "CICSPRD2", "CICSTST1"})
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{child, "CICS Region", "Active"}));
    }
};
IMPLEMENT_DYNCREATE(CShotView, CQELFormView)

class ObjectViewScreenshotTest : public viewtest::ConsoleFixture {};

TEST_F(ObjectViewScreenshotTest, MainFrameWithAnObjectView) {
    // Seven parts separated by newlines, in the order MFC gives a document template's string. The
    // window title and the two file filter parts are left empty.
    StringTable::Add(IDR_SHOT_DOC, "\nShot\nShot\n\n\nQELShot.Document\nShot Document");
    StringTable::Add(IDS_SHOT_TITLE, "Status for %s: %s");
    viewtest::ConsoleModel model(*app->GetModel());
    ASSERT_TRUE(model.ready());
    QELLOBObj* sysa = model.Make("MVSS", 7, "SYSA");
    auto* t = new CQELMultiDocTemplate(IDS_SHOT_TITLE, IDR_SHOT_DOC, RUNTIME_CLASS(CQELDocument),
                                       RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CShotView)});
    app->AddDocTemplate(t);
    sysa->AddRef();
    // The object is handed over before the document is opened, because the view asks for it in
    // OnInitialUpdate. The document checked below comes from the template's own call.
    app->OpenViewOfObject(-1, RPQELLOBObj(sysa));
    CDocument* doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    doc->GetViews().front()->GetParentFrame()->MoveWindow(30, 20, 560, 360);
    // Lets the move and the repainting happen before the main frame is captured.
    uitest::ProcessEvents();
    ExpectDrawn(uitest::SaveScreenshot(frame.GetWidget(), "object-view"));
}

}  // namespace
