#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <vector>

#include "CDialog.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "DialogTemplate.h"
#include "LayoutMetrics.h"
#include "ListRoom.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace list_room_test {

enum : int { IDD_LISTING = 9500, IDD_LISTING_PAGE = 9501, IDD_PLAIN_PAGE = 9502, IDC_LISTING = 9510, IDC_PLAIN = 9511 };

void BuildListing(DialogTemplate& t)
{
    t.Caption("Listing");
    t.BeginColumn();
    t.ListView(IDC_LISTING, LVS_REPORT);
    t.End();
}
// Room for the narrow columns, not for the wide one.
void BuildPlainPage(DialogTemplate& t)
{
    t.Caption("General");
    t.BeginColumn();
    t.Edit(IDC_PLAIN)->setMinimumWidth(500);
    t.End();
}
const DialogTemplate::Registrar s_listing(IDD_LISTING, &BuildListing);
const DialogTemplate::Registrar s_listingPage(IDD_LISTING_PAGE, &BuildListing);
const DialogTemplate::Registrar s_plainPage(IDD_PLAIN_PAGE, &BuildPlainPage);

// Columns of the given widths, with a row whose texts take them whole (or
// take the text widths given); the last one stretches no further than its
// width, as a report list's.
void FillColumns(QTreeWidget* list, const std::vector<int>& widths, const std::vector<int>& textWidths = {})
{
    QStringList captions, texts;
    const QFontMetrics metrics(list->font());
    for (size_t c = 0; c < widths.size(); ++c) {
        captions << QString("Col%1").arg(c);
        const int textWidth = c < textWidths.size() ? textWidths[c] : widths[c];
        QString text;
        while (metrics.horizontalAdvance(text) + 12 < textWidth) text += 'x';
        texts << text;
    }
    list->setRootIsDecorated(false);
    list->setHeaderLabels(captions);
    list->header()->setStretchLastSection(false);
    for (size_t c = 0; c < widths.size(); ++c) list->setColumnWidth(int(c), widths[c]);
    new QTreeWidgetItem(list, texts);
}

// A dialog or page whose list takes its columns as the window is made.
template <class Base>
class Listing : public Base {
public:
    Listing(UINT id, std::vector<int> widths, std::vector<int> texts = {})
        : Base(id), m_widths(std::move(widths)), m_texts(std::move(texts))
    {
    }
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        FillColumns(List(), m_widths, m_texts);
        return TRUE;
    }
    QTreeWidget* List() const { return this->template GetDlgItemAs<QTreeWidget>(IDC_LISTING); }

private:
    std::vector<int> m_widths;
    std::vector<int> m_texts;
};

// The columns other than `except` that show less than their caption and
// their texts (-1: any column).
QStringList CutOthers(QTreeWidget* list, int except)
{
    QStringList cut;
    for (int c = 0; c < list->header()->count(); ++c) {
        const QString caption = list->headerItem()->text(c);
        const int whole = std::max(LayoutMetrics::HeaderTextWidth(list->header(), caption), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c));
        if (c != except && list->columnWidth(c) < whole) cut << QString("%1 (%2 of %3)").arg(caption).arg(list->columnWidth(c)).arg(whole);
    }
    return cut;
}

class ListRoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

// A dialog opens with its list's columns whole: as wide as they take where
// its screen has the room; where it has not, the window stays on its screen
// and a column wider than its texts gives back what it has beyond them. No
// text is cut for it: a list whose texts are wider than the screen scrolls.
TEST_F(ListRoomTest, ADialogOpensWithItsListsColumnsWhole)
{
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    struct Case {
        const char* name;
        std::vector<int> widths;
        std::vector<int> texts;
        bool whole;
    };
    const Case cases[] = {
        {"wider than the template", {80, 120, 420, 100}, {}, true},
        {"wider than the screen, not its texts", {80, 120, screen + 400, 100}, {80, 120, 200, 100}, true},
        {"texts wider than the screen", {80, 120, screen + 400, 100}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listing<CDialog> dlg(IDD_LISTING, c.widths, c.texts);
        ASSERT_TRUE(dlg.Create(IDD_LISTING));
        ASSERT_TRUE(uitest::ProcessUntil([&] { return dlg.GetWidget()->windowHandle()->isVisible(); }));
        uitest::ProcessEvents();
        QTreeWidget* list = dlg.List();
        EXPECT_LE(dlg.GetWidget()->frameGeometry().width(), screen);
        EXPECT_EQ(uitest::ColumnsCutByEdge(list).isEmpty(), c.whole) << uitest::ColumnsCutByEdge(list).join(", ").toStdString();
        EXPECT_TRUE(CutOthers(list, -1).isEmpty()) << "no text cut: " << CutOthers(list, -1).join(", ").toStdString();
        if (c.whole) {
            for (const int column : {0, 1, 3})
                EXPECT_EQ(list->columnWidth(column), c.widths[size_t(column)]) << "a narrow column as it was given";
        }
        if (c.widths[2] < screen) {
            EXPECT_EQ(list->columnWidth(2), c.widths[2]);
        }
        dlg.DestroyWindow();
    }
}

// A page made when its tab is first opened never grows the sheet: its list
// shares the room the sheet has, takes it again as the sheet widens, and
// leaves the widths the user drags as they are.
TEST_F(ListRoomTest, APageMadeLaterSharesTheSheetsRoomAndKeepsItsSize)
{
    CPropertyPage plain(IDD_PLAIN_PAGE);
    Listing<CPropertyPage> listing(IDD_LISTING_PAGE, {80, 120, 900, 100}, {80, 120, 200, 100});
    CPropertySheet sheet("Props");
    sheet.AddPage(&plain);
    sheet.AddPage(&listing);
    ASSERT_TRUE(sheet.Create());
    uitest::ProcessEvents();
    QWidget* w = sheet.GetWidget();
    const QRect opened = w->geometry();
    sheet.GetTabControl()->setCurrentIndex(1);
    uitest::ProcessEvents();
    QTreeWidget* list = listing.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(w->geometry(), opened) << "the sheet keeps its size across its tabs";
    EXPECT_TRUE(uitest::ColumnsCutByEdge(list).isEmpty()) << uitest::ColumnsCutByEdge(list).join(", ").toStdString();
    EXPECT_TRUE(CutOthers(list, -1).isEmpty()) << CutOthers(list, -1).join(", ").toStdString();
    const int shared = list->columnWidth(2);
    EXPECT_LT(shared, 900);

    w->resize(w->width() + 200, w->height());
    uitest::ProcessEvents();
    EXPECT_GT(list->columnWidth(2), shared) << "the list widened: the column takes its room again";
    EXPECT_LE(list->columnWidth(2), 900);
    EXPECT_TRUE(uitest::ColumnsCutByEdge(list).isEmpty());

    // The user drags a column: the list no longer shares.
    QTest::mousePress(list->header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    list->header()->resizeSection(2, 900);
    QTest::mouseRelease(list->header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    uitest::ProcessEvents();
    EXPECT_EQ(list->columnWidth(2), 900);
    sheet.DestroyWindow();
}

// A list alone in a window that is not a dialog (a view's), shown.
QTreeWidget* ShownInAView(QWidget& window, const std::vector<int>& widths, int width)
{
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QTreeWidget;
    layout->addWidget(list);
    FillColumns(list, widths);
    window.resize(width, 300);
    window.show();
    uitest::ProcessEvents();
    return list;
}

// A list in a window that is not a dialog (a view's) keeps its columns and
// scrolls; the column that fills a list takes the room the others leave
// there too, and gives it back first, never narrower than its caption.
TEST_F(ListRoomTest, AViewsListScrollsAndAFillingColumnTakesTheRoomLeft)
{
    QWidget window;
    QTreeWidget* list = ShownInAView(window, {80, 120, 600, 100}, 400);
    EXPECT_EQ(list->columnWidth(2), 600) << "a view's list scrolls";
    EXPECT_FALSE(uitest::ColumnsCutByEdge(list).isEmpty());

    ListRoom::FillColumn(list, 1);
    uitest::ProcessEvents();
    EXPECT_EQ(list->columnWidth(1), 120) << "too narrow for every column: the text stays whole, the list scrolls";
    const int others = 80 + 600 + 100;
    const int least = LayoutMetrics::HeaderTextWidth(list->header(), "Col1");
    for (const int room : {others + least + 10, others + 600, others + 900}) {
        SCOPED_TRACE(room);
        window.resize(window.width() + room - list->viewport()->width(), 300);
        uitest::ProcessEvents();
        ASSERT_EQ(list->viewport()->width(), room);
        EXPECT_EQ(list->header()->length(), room) << "the filling column gives and takes the room";
        EXPECT_GE(list->columnWidth(1), least);
        EXPECT_TRUE(CutOthers(list, 1).isEmpty()) << CutOthers(list, 1).join(", ").toStdString();
    }
}

// A click on a caption (a sort) leaves the list sharing its room: the
// filling column still takes what the others leave; a drag of a divider
// hands the widths to the user.
TEST_F(ListRoomTest, ASortClickKeepsTheFillingColumnAndADragKeepsTheUsersWidth)
{
    QWidget window;
    QTreeWidget* list = ShownInAView(window, {80, 120, 60, 100}, 700);
    ListRoom::FillColumn(list, 1);
    uitest::ProcessEvents();
    QHeaderView* header = list->header();
    const QPoint caption(header->sectionViewportPosition(0) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    uitest::ProcessEvents();
    window.resize(window.width() + 150, 300);
    uitest::ProcessEvents();
    EXPECT_EQ(header->length(), list->viewport()->width()) << "after a sort the filling column takes the room";

    // The user drags the filling column's divider: its width is the user's.
    const int divider = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(header->viewport(), QPoint(divider - 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider - 60, y));
    uitest::ProcessEvents();
    const int dragged = header->sectionSize(1);
    window.resize(window.width() + 100, 300);
    uitest::ProcessEvents();
    EXPECT_EQ(header->sectionSize(1), dragged) << "a width the user dragged stays";
}

}  // namespace list_room_test
