// Printing a view: the page loop over the view's range on the printer the
// answerer chose (a PDF file read back), the default orientation, the end of
// a job that failed half way, and the device measures of a printer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <stdexcept>

#include "CDC.h"
#include "CPrintInfo.h"
#include "CView.h"
#include "DispatchGuard.h"
#include "PrintService.h"
#include "support/UiTestSupport.h"

namespace {

// Records the print callbacks it receives, so a test can compare the pages drawn and the begin and
// end calls with what the job should have done.
class PagesView : public CView {
public:
    UINT pages = 3;
    // Pages count from 1, so 0 matches no page and nothing fails.
    int failOnPage = 0;
    std::vector<UINT> printed;
    int begun = 0, ended = 0;
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // Throws before the page is recorded: with failOnPage at 2, printed ends as {1}.
        if (static_cast<int>(info->m_nCurPage) == failOnPage) throw std::runtime_error("page failed");
        printed.push_back(info->m_nCurPage);
        CFont font;
        // Turns 12 points into device units, as a point is 1/72 inch: at 600 dpi, 600 * 12 / 72
        // gives 100. The minus sign asks for character height rather than cell height.
        font.CreateFont(-(dc->GetDeviceCaps(LOGPIXELSY) * 12 / 72), 0, FW_NORMAL, "Courier New");
        CFont* old = dc->SelectObject(&font);
        dc->TextOut(0, 0, "Sheet " + std::to_string(info->m_nCurPage) + (info->m_bPreview ? " preview" : ""));
        dc->SelectObject(old);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
};

class PrintServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override
    {
        // Takes the place of the printer dialog: notes whether a preview was asked for, sends the
        // output to the test's own PDF, and returns false to cancel.
        PrintService::SetAnswerer([this](QPrinter& printer, bool preview) {
            asked.push_back(preview);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            return answer;
        });
    }
    void TearDown() override
    {
        // The answerer captures this fixture, so it must be cleared before the fixture goes; the
        // orientation is put back too, since the service's settings outlast a test.
        PrintService::SetAnswerer(nullptr);
        PrintService::SetDefaultOrientation(QPageLayout::Portrait);
        PrintService::ApplyDefaultOrientation();
    }
    QString pdf() const { return dir.filePath("out.pdf"); }

    QTemporaryDir dir;
    bool answer = true;
    std::vector<bool> asked;
};

TEST_F(PrintServiceTest, EveryPageOfTheRangeIsPrintedOnThePrinterChosen)
{
    PagesView view;
    view.OnFilePrint();
    EXPECT_EQ(view.printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(uitest::PdfPageCount(pdf()), 3);
    EXPECT_TRUE(uitest::PdfText(pdf(), 2).contains("Sheet 2"));
    // Page 2 holding its own text but not the third's shows that each sheet began a new page.
    EXPECT_FALSE(uitest::PdfText(pdf(), 2).contains("Sheet 3"));
    // Preview runs the same pages and tells the view so.
    view.printed.clear();
    view.OnFilePrintPreview();
    EXPECT_EQ(view.printed.size(), 3u);
    EXPECT_TRUE(uitest::PdfText(pdf(), 1).contains("Sheet 1 preview"));
    // One question per job: false for the print, then true for the preview.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST_F(PrintServiceTest, CancellingTheChoiceOfPrinterPrintsNothing)
{
    answer = false;
    PagesView view;
    view.OnFilePrint();
    EXPECT_TRUE(view.printed.empty());
    EXPECT_EQ(view.begun, 0);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintServiceTest, AFailingPageStopsTheJobButTheViewsEndStillRuns)
{
    // The count is shared by the whole process, so only its growth is checked.
    unsigned before = DispatchGuard::ReportedCount();
    PagesView view;
    view.failOnPage = 2;
    view.OnFilePrint();
    EXPECT_EQ(view.printed, (std::vector<UINT>{1}));
    EXPECT_EQ(view.begun, 1);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(DispatchGuard::ReportedCount(), before + 1);
}

TEST_F(PrintServiceTest, TheDefaultOrientationIsAppliedToTheNextJob)
{
    PrintService::SetDefaultOrientation(QPageLayout::Landscape);
    PrintService::ApplyDefaultOrientation();
    PagesView view;
    view.pages = 1;
    QSize printable;
    int dpi = 0, offsetX = -1;
    view.OnFilePrint();
    QPrinter& printer = PrintService::Printer();
    printable = QSize(printer.width(), printer.height());
    dpi = printer.logicalDpiY();
    QPainter painter(&printer);
    CDC dc(painter, &printer, true);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printable.width());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), dpi);
    offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
    EXPECT_GE(offsetX, 0);
    // The printable width with the offset on both sides must fit the paper, with one unit allowed
    // for rounding: 1000 + 2 * 100 needs a physical width of at least 1199.
    EXPECT_LE(dc.GetDeviceCaps(HORZRES) + 2 * offsetX, dc.GetDeviceCaps(PHYSICALWIDTH) + 1);
    painter.end();
    // Wider than high means the landscape setting reached the printer.
    EXPECT_GT(printable.width(), printable.height());
}

}  // namespace
