/*
 * Tests the layout checker by spoiling a small window in one way at a time and expecting one
 * offence or none, then tests the column widths and dialog placement that should keep real windows
 * free of such offences. The table's cases are functions that change a shown window; the loop
 * builds that window anew, runs the change, lets events settle and reads what CheckLayout reports.
 * The later tests create lists and dialogs from templates registered by static objects here. Sizes
 * come from the font and the screen where possible, so the results do not hang on one desktop.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "CDialog.h"
#include "CListCtrl.h"
#include "CSpinButtonCtrl.h"
#include "ImageResources.h"
#include "DialogTemplate.h"
#include "LayoutMetrics.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

// The available geometry leaves out space the desktop keeps for itself, such as a task bar.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A small window with a label, a list of two columns and a button, shown
// at its natural size; each case spoils one thing.
struct Case {
    const char* name;
    // Called once the window is shown and sized, so it can rely on real geometry. What it adds
    // later must be laid out or shown explicitly.
    std::function<void(QWidget& window, QLabel& label, QTreeWidget& list)> spoil;
    const char* control;  // the offender's control (or what is wrong) contains this ("" the window; nullptr none)
};

// A picture of a class of the model: two tiles of 16 x 16.
constexpr UINT kClassPicture = 9423;
// White dots fall on each third column, so the tiles differ: the first has them at x = 0, 3, 6 and
// on, the second at 2, 5, 8 and on. The picture is drawn when it is asked for, not when it is
// registered.
const ImageResources::Entries s_classPicture{{kClassPicture, [] {
    QImage tile(32, 16, QImage::Format_RGB32);
    tile.fill(QColor(30, 120, 140));
    for (int x = 0; x < 32; x += 3) tile.setPixelColor(x, x % 16, Qt::white);
    return tile;
}}};

// Twenty rows in a list only four rows tall.
void ShowFourOfTwentyRows(QTreeWidget& t)
{
    // The tree owns the items. They are added before the height is set, since sizeHintForRow(0)
    // needs a row to measure.
    for (int i = 0; i < 20; ++i) t.addTopLevelItem(new QTreeWidgetItem({QString("SMS ID %1").arg(i), "x"}));
    // Room for the header, four rows, the frame above and below, and two pixels to spare.
    t.setFixedHeight(t.header()->sizeHint().height() + 4 * t.sizeHintForRow(0) + 2 * t.frameWidth() + 2);
}

// A pane 150 px wide scrolling a form whose controls need formWidth.
void AddFormPane(QWidget& window, int formWidth)
{
    auto* pane = new QScrollArea;
    // The form grows with its pane but never below its minimum width. With 400 in a pane of 150 it
    // must scroll sideways; with 100 it fits.
    pane->setWidgetResizable(true);
    pane->setFixedWidth(150);
    auto* form = new QWidget;
    form->setMinimumWidth(formWidth);
    pane->setWidget(form);
    window.layout()->addWidget(pane);
}

TEST(LayoutCheck, NamesTheControlThatCutsItsText)
{
    uitest::EnsureApplication();
    // Names the pictures whose pieces do not belong on a toolbar; the two toolbar cases below
    // depend on it.
    uitest::SetForeignPictures({kClassPicture});
    const Case cases[] = {
        {"a good window", [](QWidget&, QLabel&, QTreeWidget&) {}, nullptr},
        {"a clipped label", [](QWidget&, QLabel& l, QTreeWidget&) { l.setFixedWidth(20); }, "QLabel \"Install Directory:\""},
        {"a form wider than its pane", [](QWidget& w, QLabel&, QTreeWidget&) { AddFormPane(w, 400); }, "QScrollArea"},
        {"a form that fits its pane", [](QWidget& w, QLabel&, QTreeWidget&) { AddFormPane(w, 100); }, nullptr},
        {"a narrow column", [](QWidget&, QLabel&, QTreeWidget& t) { t.header()->resizeSection(0, 30); }, "QTreeWidget"},
        {"a window off the screen",
         [](QWidget& w, QLabel&, QTreeWidget&) { w.move(Screen().right() - 40, Screen().bottom() - 40); }, ""},
        {"a window whose title bar takes it past the screen's bottom",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             // The window's content fits with ten pixels to spare, but not once its title bar and
             // frame are counted.
             w.resize(w.width(), Screen().height() - 10);
         }, "with its frame"},
        {"a maximised window", [](QWidget& w, QLabel&, QTreeWidget&) { w.showMaximized(); }, nullptr},
        {"a title wider than its title bar",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             w.setWindowTitle("Demo Views for the Operations of the Whole Site: Control of SYSA");
             w.setFixedWidth(320);
         },
         "its title"},
        {"a cell cut at first show",
         [](QWidget&, QLabel&, QTreeWidget& t) {
             // The column is 200 pixels wide and could still grow to show this text, so cutting it
             // is an offence.
             t.addTopLevelItem(new QTreeWidgetItem({"Registered in the enterprise directory of the whole site", "x"}));
         },
         "QTreeWidget"},
        {"a cell longer than a fitted column may grow",
         [](QWidget&, QLabel&, QTreeWidget& t) {
             // The column already has the greatest width that fitting would give it, so a longer
             // text may be cut without an offence.
             t.header()->resizeSection(0, LayoutMetrics::MaxFittedColumnWidth(t.font()));
             t.addTopLevelItem(new QTreeWidgetItem({QString("Registered and renewed ").repeated(20), "x"}));
         },
         nullptr},
        {"a button over a label",
         [](QWidget& w, QLabel& l, QTreeWidget&) {
             auto* b = new QPushButton("Shrink <<", &w);
             // Placed by hand and outside the layout, the button starts 20 pixels into the label
             // at the same height, so it covers the text.
             b->setGeometry(l.geometry().left() + 20, l.geometry().top(), 90, l.height());
             // A child made after its parent was shown stays hidden until show() is called;
             // without this the case would equal the hidden one below.
             b->show();
         },
         "Shrink <<"},
        {"a hidden button over a label",
         [](QWidget& w, QLabel& l, QTreeWidget&) {
             auto* b = new QPushButton("Shrink <<", &w);
             b->setGeometry(l.geometry().left() + 20, l.geometry().top(), 90, l.height());
             b->hide();
         },
         nullptr},
        {"a check box shorter than its text",
         [](QWidget& w, QLabel&, QTreeWidget&) { w.findChild<QCheckBox*>()->setFixedHeight(6); }, "QCheckBox \"Keep\""},
        {"a button over a text in a scroll area",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* area = new QScrollArea;
             auto* inside = new QLabel("Refresh every 30 seconds");
             area->setWidget(inside);
             area->setMinimumSize(240, 60);
             w.layout()->addWidget(area);
             // The window grows to hold the area and events are run, so the label has its final
             // place before mapTo is asked for it.
             w.resize(w.sizeHint().expandedTo(w.size()));
             uitest::ProcessEvents();
             // The button's parent is the scroll area while the label sits deeper, in its
             // viewport, so the overlap is between widgets with different parents.
             auto* shrink = new QPushButton("Shrink <<", area);
             shrink->setGeometry(inside->mapTo(area, QPoint(0, 0)).x(), inside->mapTo(area, QPoint(0, 0)).y(),
                                 shrink->sizeHint().width(), inside->height());
             shrink->show();
         },
         "Shrink <<"},
        {"a value cut in an edit",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* edit = new QLineEdit("C.SCHEDULE.DAILY");
             edit->setFixedWidth(50);
             w.layout()->addWidget(edit);
         },
         "QLineEdit"},
        {"a value cut in a combo box",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* combo = new QComboBox;
             combo->addItems({"Minute(s)", "Hour(s)"});
             combo->setFixedWidth(50);
             w.layout()->addWidget(combo);
         },
         "QComboBox"},
        {"a list with room for fewer than three of its rows",
         [](QWidget&, QLabel&, QTreeWidget& t) {
             // Four rows exist and the height below leaves room for one, so the list cannot be
             // excused as having few rows.
             for (const char* name : {"a", "b", "c", "d"}) t.addTopLevelItem(new QTreeWidgetItem({name, "x"}));
             t.setFixedHeight(t.header()->sizeHint().height() + t.sizeHintForRow(0) + 2 * t.frameWidth() + 2);
         },
         "QTreeWidget"},
        {"a button cut by its window's edge",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* recycle = new QPushButton("Recycle", &w);
             // The top edge is six pixels above the window's bottom, so most of the button is cut
             // off.
             recycle->setGeometry(20, w.height() - 6, recycle->sizeHint().width(), recycle->sizeHint().height());
             recycle->show();
         },
         "Recycle"},
        {"a spin button apart from its edit",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* row = new QWidget;
             auto* line = new QHBoxLayout(row);
             auto* edit = new QLineEdit;
             auto* spin = new SpinButtonWidget;
             // The buddy link tells the checker which edit the spin button belongs to. The stretch
             // between them and the row's width of 260 pull the two apart.
             spin->setBuddy(edit);
             line->addWidget(edit);
             line->addStretch(1);
             line->addWidget(spin);
             row->setMinimumWidth(260);
             w.layout()->addWidget(row);
         },
         "not beside its edit"},
        {"a toolbar with pieces of a class picture",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* bar = new QToolBar;
             const QPixmap strip = ImageResources::LoadBitmap(kClassPicture);
             bar->setIconSize(QSize(16, 16));
             // The icon is the second tile alone, so the checker must recognise a piece of the
             // picture and not just the whole of it.
             bar->addAction(QIcon(strip.copy(16, 0, 16, 16)), "");
             w.layout()->addWidget(bar);
         },
         "QToolBar"},
        {"a toolbar with its own buttons",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* bar = new QToolBar;
             QPixmap own(16, 16);
             own.fill(Qt::darkGreen);
             bar->setIconSize(QSize(16, 16));
             bar->addAction(QIcon(own), "");
             w.layout()->addWidget(bar);
         },
         nullptr},
        {"a list showing four of its twenty rows, the window with room to grow",
         [](QWidget&, QLabel&, QTreeWidget& t) {
             ShowFourOfTwentyRows(t);
         },
         "of its 20 rows"},
        {"a list showing four of its twenty rows, the window as tall as its screen",
         [](QWidget& w, QLabel&, QTreeWidget& t) {
             ShowFourOfTwentyRows(t);
             // With the assumed frame added, the window is exactly as tall as the screen. It
             // cannot grow to show more rows, so the short list is accepted.
             w.resize(w.width(), Screen().height() - uitest::kAssumedFrame.top() - uitest::kAssumedFrame.bottom());
         },
         nullptr},
        {"a method's output showing three of its twelve lines",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* output = new QPlainTextEdit;
             output->setReadOnly(true);
             for (int i = 0; i < 12; ++i) output->appendPlainText(QString("ASID\t%1\tJES2").arg(i));
             // Three lines of text, the frame on both sides and eight pixels for margins, against
             // twelve lines of output.
             output->setFixedHeight(3 * output->fontMetrics().lineSpacing() + 2 * output->frameWidth() + 8);
             w.layout()->addWidget(output);
         },
         "of its 12 lines"},
        {"a picture smaller than its image",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* picture = new QLabel;
             QPixmap image(48, 48);
             image.fill(Qt::darkBlue);
             picture->setPixmap(image);
             picture->setFixedSize(32, 32);
             w.layout()->addWidget(picture);
         },
         "its picture needs 48x48"},
        {"windows of a workspace over each other",
         [](QWidget& w, QLabel&, QTreeWidget&) {
             auto* area = new QMdiArea;
             w.layout()->addWidget(area);
             // The second window is shifted by 10 pixels and overlaps most of the first. Workspace
             // windows may do that, unlike controls in a form.
             for (int i = 0; i < 2; ++i) area->addSubWindow(new QWidget)->setGeometry(10 * i, 10 * i, 120, 80);
             area->setMinimumSize(200, 150);
             w.resize(w.sizeHint().expandedTo(w.size()));
             area->show();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so one case's damage never reaches the next; its children
        // are destroyed with it.
        QWidget window;
        window.setWindowTitle("About");
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel("Install Directory:");
        auto* list = new QTreeWidget;
        list->setHeaderLabels({"Registration Status", "Name"});
        list->header()->resizeSection(0, 200);
        layout->addWidget(label);
        layout->addWidget(list);
        auto* group = new QGroupBox("Options");  // a control inside a group lies over nothing
        (new QVBoxLayout(group))->addWidget(new QCheckBox("Keep"));
        layout->addWidget(group);
        layout->addWidget(new QPushButton("Cancel"));
        window.move(Screen().topLeft());
        window.show();
        // The size is at least 300 by 200, and larger where the contents ask for it, so the
        // unspoiled window has no offence of its own.
        window.resize(window.sizeHint().expandedTo(QSize(300, 200)));
        c.spoil(window, *label, *list);
        uitest::ProcessEvents();
        const auto offences = uitest::CheckLayout(&window);
        if (!c.control) {
            EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
            continue;
        }
        // Exactly one: a spoiled control must not draw further offences from its neighbours.
        // ASSERT also guards the indexing below.
        ASSERT_EQ(offences.size(), 1u) << uitest::Describe(offences).toStdString();
        // The case with the long title renames the window, so there the offence is known by its
        // wording instead.
        EXPECT_TRUE(offences[0].window == "About" || offences[0].what.startsWith("its title"));
        // Of two controls over each other, one is the offender, the other named in what is wrong.
        EXPECT_TRUE(offences[0].control.contains(c.control) || offences[0].what.contains(c.control))
            << uitest::Describe(offences).toStdString();
        // A list can also offend by its rows, and those messages need not name a column; hence the
        // test on the wording.
        if (QString(c.control) == "QTreeWidget" && offences[0].what.startsWith("column")) {
            EXPECT_TRUE(offences[0].what.contains("Registration Status")) << offences[0].what.toStdString();
        }
    }
}

// A width in the classic font's pixels is a minimum: it grows with a wider
// font, and a column never starts narrower than its caption; a width set
// afterwards (the user's saved one) stands as it is.
TEST(LayoutMetrics, ColumnWidthIsAMinimumAndHoldsItsCaption)
{
    uitest::EnsureApplication();
    QFont font = QGuiApplication::font();
    EXPECT_GE(LayoutMetrics::ScaledWidth(100, font), 100);
    QFont wide = font;
    wide.setPointSizeF(font.pointSizeF() * 3);
    // With three times the point size the scaled width must grow. The first check makes 100 the
    // floor, and a width of 0 stays 0 in the wide font too.
    EXPECT_GT(LayoutMetrics::ScaledWidth(100, wide), LayoutMetrics::ScaledWidth(100, font));
    EXPECT_EQ(LayoutMetrics::ScaledWidth(0, wide), 0);

    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT, nullptr, 1));
    list.InsertColumn(0, "Registration Status", LVCFMT_LEFT, 10);  // far too narrow for its caption
    list.InsertColumn(1, "Id", LVCFMT_LEFT, 400);
    QHeaderView* header = list.GetListWidget()->header();
    // The requested 10 pixels give way to the caption's width, while the 400 of the second column
    // is already enough and is kept as a minimum.
    EXPECT_GE(header->sectionSize(0), header->fontMetrics().horizontalAdvance("Registration Status"));
    EXPECT_GE(header->sectionSize(1), 400);
    EXPECT_EQ(LayoutMetrics::ColumnWidth(header, "Hidden", 0), 0);  // a hidden column stays hidden
    list.GetListWidget()->resize(700, 200);
    list.GetListWidget()->show();
    // The list is laid out by pending events, so they run before the check looks at it.
    uitest::ProcessEvents();
    EXPECT_TRUE(uitest::CheckLayout(list.GetListWidget()).empty())
        << uitest::Describe(uitest::CheckLayout(list.GetListWidget())).toStdString();
    header->resizeSection(0, 30);  // what a user chose
    EXPECT_EQ(header->sectionSize(0), 30);
}

// Ids used by the two templates below, which are registered under them and found by them in
// Create.
enum : UINT { IDD_TALL = 9180, IDD_MNEMONIC = 9181, IDC_TALL_LIST = 9280, IDC_PLAIN = 9281, IDC_FIELD = 9282 };

void BuildTall(DialogTemplate& t)
{
    t.Caption("Tall");
    // Asks for 4000 pixels, more than an ordinary screen has, so the dialog must be shrunk to open
    // on it.
    t.Frame(IDC_TALL_LIST, QSize(300, 4000));
    t.Button(IDOK, "OK", BS_DEFPUSHBUTTON);
}
// Registered while static objects are initialised, so the template is known before the first test
// runs.
const DialogTemplate::Registrar s_tall(IDD_TALL, &BuildTall);

// A label with a mnemonic and no control to go to, and one with its field.
void BuildMnemonic(DialogTemplate& t)
{
    t.Caption("Mnemonics");
    t.BeginRow();
    // A single & marks the next letter as the mnemonic and && stands for one real ampersand.
    t.Static(IDC_PLAIN, "Mi&nimum && more:");
    t.End();
    t.BeginForm();
    // In a form the label and the edit after it make a pair, which gives the mnemonic a control to
    // go to.
    t.Static(IDC_STATIC, "&Name:");
    t.Edit(IDC_FIELD);
    t.End();
}
const DialogTemplate::Registrar s_mnemonic(IDD_MNEMONIC, &BuildMnemonic);

// A dialog taller than the screen opens shrunk to it and wholly inside it.
TEST(LayoutMetrics, ADialogOpensWhollyOnItsScreen)
{
    uitest::EnsureApplication();
    CDialog dialog(IDD_TALL, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_TALL, nullptr));
    uitest::ProcessEvents();
    QWidget* w = dialog.GetWidget();
    // The outer geometry includes the title bar and frame; the content alone could fit while the
    // title bar lay off the screen.
    EXPECT_TRUE(Screen().contains(uitest::OuterGeometry(w)))
        << uitest::OuterGeometry(w).height() << " tall with its frame on a screen " << Screen().height() << " tall";
    const auto offences = uitest::CheckLayout(w);
    // An offence without a control concerns the window itself, and none of those is allowed.
    // Controls may still be reported, since this dialog is squeezed far below the size it asked
    // for.
    for (const auto& o : offences) EXPECT_FALSE(o.control.isEmpty()) << o.what.toStdString();
    // Moved off the screen, it comes back when shown again.
    w->hide();
    // Moved while hidden, with its corner ten pixels from the screen's far edges, so showing it
    // has to bring it back.
    w->move(Screen().right() - 10, Screen().bottom() - 10);
    w->show();
    uitest::ProcessEvents();
    EXPECT_TRUE(Screen().contains(uitest::OuterGeometry(w)));
    dialog.DestroyWindow();
}

TEST(DialogTemplateLabels, AMnemonicWithoutItsControlShowsNoMark)
{
    uitest::EnsureApplication();
    CDialog dialog(IDD_MNEMONIC, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_MNEMONIC, nullptr));
    // QLabel treats & as a mnemonic mark only when it has a buddy and would otherwise draw the
    // ampersands as they stand. The template therefore has to drop the mark and turn && into one
    // &.
    EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(IDC_PLAIN)->text(), "Minimum & more:");
    QLabel* named = nullptr;
    // The label was made with IDC_STATIC, which does not identify one control, so it is found
    // through the edit that is its buddy.
    for (QLabel* l : dialog.GetWidget()->findChildren<QLabel*>())
        if (l->buddy() == dialog.GetDlgItem(IDC_FIELD)) named = l;
    ASSERT_NE(named, nullptr);
    // The mark stays in the text here, since the buddy makes QLabel show it as an underlined
    // letter.
    EXPECT_EQ(named->text(), "&Name:");
    dialog.DestroyWindow();
}

}  // namespace
