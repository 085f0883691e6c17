/*
 * Exercises the string table, bitmap lookup, dialog bitmap buttons, and table-built menus and
 * toolbars against resources declared here. The namespace-scope const objects supply strings,
 * pictures and a dialog layout under test ids, and the tests then look them up by id or name. The
 * data is shared: strings 9401 and 9402 are also command ids that give menu text and tooltips, and
 * strip 9501 serves both the bitmap test and the toolbar. Changing an entry can therefore break a
 * test further down.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "CBitmapButton.h"
#include "CCmdTarget.h"
#include "CDialog.h"
#include "DialogTemplate.h"
#include "CCmdUI.h"
#include "ImageResources.h"
#include "MenuTables.h"
#include "StringTable.h"
#include "support/UiTestSupport.h"

namespace {

// The application is set up once per suite, before the first test, because pixmaps and widgets
// need a running Qt application object.
class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
};

// Strings 9401 and 9402 hold two texts split by '\n': the menu test expects the part before it,
// the toolbar test the part after it as tooltip. 9303 uses printf-style fields, the others
// numbered inserts.
const StringTable::Entries s_strings{
    {9301, "Object %1!s! was moved to %2."},
    {9302, "%1 of %2 rows (%3%%)"},
    {9303, "Host %s has %d regions"},
    {9401, "Opens a workspace\nOpen"},
    {9402, "Saves the workspace\nSave"},
};

TEST_F(ResourcesTest, StringTableAndInserts) {
    EXPECT_EQ(LoadString(9301), "Object %1!s! was moved to %2.");
    EXPECT_EQ(LoadString(9999), "");
    QELString text;
    EXPECT_FALSE(LoadString(text, 9999));
    EXPECT_EQ(FormatString(9301, {"CICSPRD1", "Production"}), "Object CICSPRD1 was moved to Production.");
    // With two arguments for "%1 of %2 rows (%3%%)", %3 vanishes and %% becomes a single percent
    // sign, leaving "(%)".
    EXPECT_EQ(AfxFormatString2(9302, "5", "20"), "5 of 20 rows (%)");  // a missing argument stays empty
    EXPECT_EQ(FormatStringV(9303, "mvs01", 4), "Host mvs01 has 4 regions");

    struct Case {
        const char* format;
        std::vector<QELString> args;
        const char* expected;
    };
    // Inserts count from 1 and may repeat or come in any order. "%10" is the tenth argument, not
    // the first followed by a zero; "%0" ends the text, "%n" breaks the line, and a lone trailing
    // percent sign stays.
    const Case cases[] = {
        {"%1 and %1", {"x"}, "x and x"},
        {"%2%1", {"a", "b"}, "ba"},
        {"100%% sure", {}, "100% sure"},
        {"line%nnext", {}, "line\nnext"},
        {"cut%0 here", {}, "cut"},
        {"%10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"%1!d! items", {"3"}, "3 items"},
        {"%3", {"a"}, ""},
        {"ends with %", {}, "ends with %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMessageText(c.format, c.args), c.expected) << c.format;
}

QImage TwoFrameStrip() {
    // Two 16x16 frames: a red square and a green one, on magenta.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.fillRect(2, 2, 12, 12, Qt::red);
    // The green square starts at 16 + 2, so pixel (5, 5) of the second frame is (21, 5) in the
    // strip.
    p.fillRect(18, 2, 12, 12, Qt::green);
    return image;
}

const ImageResources::Entries s_images{{9501, &TwoFrameStrip}};

TEST_F(ResourcesTest, BitmapsByIdWithMagentaTransparent) {
    // LoadBitmapImage hands back the picture with its magenta intact, while LoadBitmap turns that
    // key colour into alpha 0.
    QImage raw = ImageResources::LoadBitmapImage(9501);
    ASSERT_FALSE(raw.isNull());
    EXPECT_EQ(raw.pixel(0, 0), qRgb(255, 0, 255));
    QImage shown = ImageResources::LoadBitmap(9501).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));
    // A colour close to the key is not the key.
    QImage nearKey(1, 1, QImage::Format_RGB32);
    nearKey.fill(QColor(254, 0, 255));
    EXPECT_EQ(qAlpha(ImageResources::MakeTransparent(nearKey).pixel(0, 0)), 255);
    EXPECT_TRUE(ImageResources::LoadBitmap(9999).isNull());
    EXPECT_TRUE(ImageResources::LoadIcon(9999).isNull());
    auto frames = ImageResources::SplitStrip(ImageResources::LoadBitmap(9501), 16);
    // A 32-pixel strip cut at 16 gives two frames; the assertion stops the test before frames[1]
    // could index past the end.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].toImage().pixel(5, 5), qRgb(0, 255, 0));
}

// Pictures of one colour each, 10 x 8, on the key colour at the left edge.
QImage Plain(QColor colour) {
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(colour);
    // Only column 0 is magenta, so transparency can be checked at (0, 0) while IconPixel samples
    // solid colour at (5, 4).
    for (int y = 0; y < 8; ++y) image.setPixel(0, y, qRgb(255, 0, 255));
    return image;
}
// The last letter picks the state: U up, D pressed, X disabled. ARROW has the three of them, SHAPE
// only the up picture, and the mixed case of "ArrowD" checks that lookup ignores case.
const ImageResources::NamedEntries s_named{{"ARROWU", [] { return Plain(Qt::green); }},
                                           {"ArrowD", [] { return Plain(Qt::blue); }},
                                           {"ARROWX", [] { return Plain(QColor(128, 128, 128)); }},
                                           {"SHAPEU", [] { return Plain(Qt::red); }}};

enum : int { IDD_BUTTONS = 9610, IDC_ARROW = 9611, IDC_SHAPE = 9612, IDC_NONE = 9613 };
// The button texts double as picture base names: "Shape" must find SHAPEU, and "NOPICTURE" has no
// match.
const DialogTemplate::Registrar s_buttons(IDD_BUTTONS, [](DialogTemplate& t) {
    t.BeginRow();
    t.Button(IDC_ARROW, "ARROW");
    t.Button(IDC_SHAPE, "Shape");
    t.Button(IDC_NONE, "NOPICTURE");
    t.End();
});

QRgb IconPixel(const QPushButton& b, QIcon::Mode mode) {
    // Asking for the pixmap at the icon's own size avoids sampling a scaled picture.
    return b.icon().pixmap(b.iconSize(), mode).toImage().pixel(5, 4);
}

// A bitmap button shows the pictures named after its text, which becomes
// its tooltip; without an up picture it stays a button with its text.
TEST_F(ResourcesTest, BitmapButtonsShowTheirNamedPicturesInPlaceOfTheirText) {
    EXPECT_TRUE(ImageResources::LoadNamedBitmap("NOPICTUREU").isNull());
    EXPECT_EQ(qAlpha(ImageResources::LoadNamedBitmap("arrowu").toImage().pixel(0, 0)), 0) << "magenta is transparent";
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    CBitmapButton arrow, shape, none;
    ASSERT_TRUE(arrow.AutoLoad(IDC_ARROW, &dlg));
    ASSERT_TRUE(shape.AutoLoad(IDC_SHAPE, &dlg)) << "names ignore case";
    EXPECT_FALSE(none.AutoLoad(IDC_NONE, &dlg));

    auto* b = dlg.GetDlgItemAs<QPushButton>(IDC_ARROW);
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_EQ(b->toolTip(), "ARROW");
    EXPECT_EQ(b->iconSize(), QSize(10, 8));
    EXPECT_EQ(IconPixel(*b, QIcon::Normal), qRgb(0, 255, 0));
    EXPECT_EQ(IconPixel(*b, QIcon::Disabled), qRgb(128, 128, 128)) << "the X picture";
    // Pressed, the D picture; released, the U picture again.
    b->setDown(true);
    // setDown changes the state without emitting a signal, so pressed is emitted by hand. No
    // setDown(false) follows, so the released signal alone must bring the up picture back.
    emit b->pressed();
    EXPECT_EQ(IconPixel(*b, QIcon::Normal), qRgb(0, 0, 255));
    emit b->released();
    EXPECT_EQ(IconPixel(*b, QIcon::Normal), qRgb(0, 255, 0));

    auto* s = dlg.GetDlgItemAs<QPushButton>(IDC_SHAPE);
    EXPECT_EQ(IconPixel(*s, QIcon::Normal), qRgb(255, 0, 0));
    emit s->pressed();
    EXPECT_EQ(IconPixel(*s, QIcon::Normal), qRgb(255, 0, 0)) << "no down picture: the up picture stays";
    EXPECT_EQ(dlg.GetDlgItemAs<QPushButton>(IDC_NONE)->text(), "NOPICTURE");
    EXPECT_TRUE(dlg.GetDlgItemAs<QPushButton>(IDC_NONE)->icon().isNull());
    dlg.DestroyWindow();
}

enum : UINT { ID_OPEN = 9401, ID_SAVE = 9402, ID_CLOSE = 9403, ID_RECENT = 9404, ID_ABOUT = 9405 };

// A flat list describes the nesting: Popup opens a level, EndPopup closes it, and End finishes the
// table. Recent lies inside File, so the bar gets two entries. Save has null text and takes it
// from string 9402.
const MenuEntry kMenu[] = {
    {MenuEntry::Popup, 0, "&File"},
    {MenuEntry::Item, ID_OPEN, "&Open...\tCtrl+O"},
    {MenuEntry::Item, ID_SAVE, nullptr},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Popup, 0, "&Recent"},
    {MenuEntry::Item, ID_RECENT, "1 demo.wsp"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Item, ID_CLOSE, "&Close"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Help"},
    {MenuEntry::Item, ID_ABOUT, "&About"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr},
};

QAction* FindAction(QWidget* w, UINT id) {
    // The search is recursive, so starting from File also reaches items inside Recent. The first
    // match wins, and an unknown id gives nullptr.
    for (QAction* a : w->findChildren<QAction*>())
        if (MenuTables::CommandId(a) == id) return a;
    return nullptr;
}

TEST_F(ResourcesTest, MenusRouteCommandsAndRunUpdateHandlers) {
    CCmdTarget app, frame, view;
    // Commands travel view, frame, app. Both view and app handle Open, and the view must win.
    view.SetNextCommandTarget(&frame);
    frame.SetNextCommandTarget(&app);
    std::vector<std::string> ran;
    view.AddCommand(ID_OPEN, [&](UINT) { ran.push_back("view open"); });
    app.AddCommand(ID_OPEN, [&](UINT) { ran.push_back("app open"); });
    frame.AddCommand(ID_SAVE, [&](UINT) { ran.push_back("frame save"); });
    app.AddCommand(ID_ABOUT, [&](UINT) { ran.push_back("app about"); });
    bool saveAllowed = false;
    // saveAllowed is captured by reference, so changing it later shows up at the next update.
    frame.AddUpdateHandler(ID_SAVE, [&](CCmdUI* ui) { ui->Enable(saveAllowed); });
    view.AddUpdateHandlerRange(ID_RECENT, ID_RECENT, [](CCmdUI* ui) { ui->SetCheck(1); });

    QMenuBar bar;
    MenuTables::BuildMenuBar(&bar, kMenu, &view);
    ASSERT_EQ(bar.actions().size(), 2);
    QMenu* file = bar.actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&File");
    QAction* save = FindAction(file, ID_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Saves the workspace");  // the string up to its '\n'

    // Emitting aboutToShow runs the update handlers without opening the menu. Open has no update
    // handler but is enabled because a command handler exists.
    emit file->aboutToShow();
    EXPECT_TRUE(FindAction(file, ID_OPEN)->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(FindAction(file, ID_CLOSE)->isEnabled()) << "nobody handles Close";
    saveAllowed = true;
    emit file->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    auto* recent = qobject_cast<QMenu*>(FindAction(file, ID_RECENT)->parent());
    ASSERT_NE(recent, nullptr);
    // The nested menu gets its own aboutToShow before its check mark is read.
    emit recent->aboutToShow();
    EXPECT_TRUE(FindAction(file, ID_RECENT)->isChecked());

    FindAction(file, ID_OPEN)->trigger();
    save->trigger();
    FindAction(bar.actions()[1]->menu(), ID_ABOUT)->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"view open", "frame save", "app about"}));
}

TEST_F(ResourcesTest, ToolBarFromTable) {
    CCmdTarget target;
    int opened = 0;
    target.AddCommand(ID_OPEN, [&](UINT) { ++opened; });
    // Each pair is a command id and a frame index in strip 9501; {0, -1} makes a separator, and
    // Save takes the second frame.
    const ToolBarButton buttons[] = {{ID_OPEN, 0}, {0, -1}, {ID_SAVE, 1}};
    QToolBar bar;
    MenuTables::BuildToolBar(&bar, 9501, buttons, 3, &target);
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_TRUE(bar.actions()[1]->isSeparator());
    EXPECT_EQ(bar.actions()[0]->toolTip(), "Open");
    EXPECT_FALSE(bar.actions()[2]->icon().isNull());
    MenuTables::UpdateToolBar(&bar, &target);
    EXPECT_TRUE(bar.actions()[0]->isEnabled());
    // The target has no handler for Save, so the update disables it.
    EXPECT_FALSE(bar.actions()[2]->isEnabled());
    bar.actions()[0]->trigger();
    EXPECT_EQ(opened, 1);
}

}  // namespace
