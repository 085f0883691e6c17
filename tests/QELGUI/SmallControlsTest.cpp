// The edit control's Delete key, the enumeration list, the date-time
// picker with and without a date and what is typed into it, the look of a
// locked time, the hosted date-time control and its
// properties, and the data exchange of both with a dialog's members.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "CDataExchange.h"
#include "CQELDateTimePicker.h"
#include "CQELEnumListCtrl.h"
#include "ControlHost.h"
#include "DateTimeExchange.h"
#include "DateTimePickerWidget.h"
#include "QELApp.h"
#include "QELEditCtrl.h"
#include "QELVariant.h"
#include "SGSDateTimeCtrl.h"
#include "SystemTimeConversion.h"
#include "WindowMessages.h"
#include "support/UiTestSupport.h"
#include "../fixtures/MetaTables.h"
#include "../fixtures/ZoneScope.h"

namespace {

constexpr int IDC_EDIT = 100, IDC_PICKER = 101, IDC_SGS = 102, IDC_ENUMS = 103, IDC_ABSENT = 199;

struct Dialog {
    Dialog()
    {
        uitest::EnsureApplication();
        wnd.Attach(new QWidget, true);
        edit = new QLineEdit(wnd.GetWidget());
        picker = new DateTimePickerWidget(wnd.GetWidget());
        sgs = static_cast<SGSDateTimeCtrl*>(ControlHost::Create(SGSDateTimeCtrl::kControlId, wnd.GetWidget()));
        wnd.AddControl(edit, IDC_EDIT, 0);
        wnd.AddControl(picker, IDC_PICKER, 0);
        wnd.AddControl(sgs, IDC_SGS, 0);
        enums = new QTreeWidget(wnd.GetWidget());
        enums->setColumnCount(0);  // as a dialog template makes a list view
        wnd.AddControl(enums, IDC_ENUMS, 0);
    }
    CWnd wnd;
    QLineEdit* edit;
    DateTimePickerWidget* picker;
    SGSDateTimeCtrl* sgs;
    QTreeWidget* enums;
};

// The process's application: its meta database holds the enumeration
// "JobState" (values 3 "Waiting", 5 "Running", 7 "Ended", in that order
// among the values of another enumeration) and "NoValues" without values.
void InstallEnumerations()
{
    static QELApp* app = [] {
        auto* a = new QELApp;
        using V = QELVariant;
        auto rows = metatables::Empty();
        rows[QELMetaDatabase::Enumeration] = {{V(1), V("JobState"), V(""), V(""), V(""), V(0)},
                                              {V(2), V("Colour"), V(""), V(""), V(""), V(0)},
                                              {V(3), V("NoValues"), V(""), V(""), V(""), V(0)}};
        auto value = [](int32_t e, const char* name, int32_t v, const char* label) {
            return std::vector<V>{V(e), V(name), V(v), V(""), V(v), V(label), V(""), V(""), V(0)};
        };
        rows[QELMetaDatabase::EnumValue] = {value(1, "WAIT", 3, "Waiting"), value(2, "RED", 1, "Red"),
                                            value(1, "RUN", 5, "Running"), value(1, "END", 7, "Ended")};
        EXPECT_TRUE(metatables::Load(a->metaDatabase(), rows));
        return a;
    }();
    g_theQELAbstractApp = app;
}

std::vector<std::string> Texts(const CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, 0));
    return texts;
}

QELSystemTime Time(int y, int mo, int d, int h, int mi, int s)
{
    QELSystemTime t;
    t.data().year = int16_t(y);
    t.data().month = int16_t(mo);
    t.data().day = int16_t(d);
    t.data().hour = int16_t(h);
    t.data().minute = int16_t(mi);
    t.data().second = int16_t(s);
    return t;
}

TEST(QELEditCtrl, DeleteClearsTheSelectionAndNothingElse)
{
    Dialog dlg;
    QELEditCtrl ctrl;
    ASSERT_TRUE(ctrl.SubclassDlgItem(IDC_EDIT, &dlg.wnd));
    struct Case {
        const char* what;
        int selStart, selLength, cursor;
        const char* after;
    };
    const Case cases[] = {
        {"selection", 2, 3, -1, "abfgh"},
        {"caret inside, nothing selected", 0, 0, 3, "abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.edit->setText("abcdefgh");
        if (c.selLength) dlg.edit->setSelection(c.selStart, c.selLength);
        else dlg.edit->setCursorPosition(c.cursor);
        QTest::keyClick(dlg.edit, Qt::Key_Delete);
        PumpPostedMessages();
        EXPECT_EQ(dlg.edit->text().toStdString(), c.after);
    }
}

TEST(CQELEnumListCtrl, ListsTheValuesOfAnEnumerationNewestLoadFirst)
{
    InstallEnumerations();
    Dialog dlg;
    CQELEnumListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_ENUMS, &dlg.wnd));

    EXPECT_FALSE(list.Load("NoSuchEnumeration"));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 1);  // the column comes with the first call
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);

    ASSERT_TRUE(list.Load("JobState"));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Waiting", "Running", "Ended"}));
    const auto* row = reinterpret_cast<const EnumValueRow*>(list.GetItemData(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, "RUN");  // the meta database's own row

    ASSERT_TRUE(list.Load("NoValues"));
    ASSERT_TRUE(list.Load("Colour"));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Red", "Waiting", "Running", "Ended"}));
    EXPECT_EQ(list.GetColumnCount(), 1);
}

TEST(CQELEnumListCtrl, SelectedIdsAreTheValuesInItemOrder)
{
    InstallEnumerations();
    Dialog dlg;
    CQELEnumListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_ENUMS, &dlg.wnd));
    ASSERT_TRUE(list.Load("JobState"));
    ASSERT_TRUE(list.Load("JobState"));  // every value twice, the second load's first

    struct Case {
        std::vector<int> items;
        const char* ids;
    };
    const Case cases[] = {
        {{}, ""},
        {{2, 0}, "3,7"},
        {{1}, "5"},
        {{0, 3, 5}, "3,3,7"},
    };
    for (const Case& c : cases) {
        dlg.enums->clearSelection();
        for (int item : c.items) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_STREQ(list.SelectedIDList(), c.ids);
    }
    // The operator picks with the mouse: Ctrl-click adds to the selection.
    dlg.enums->clearSelection();
    dlg.wnd.GetWidget()->resize(300, 300);
    dlg.wnd.GetWidget()->show();
    auto click = [&](int item, Qt::KeyboardModifiers modifiers) {
        const QRect r = dlg.enums->visualItemRect(dlg.enums->topLevelItem(item));
        QTest::mouseClick(dlg.enums->viewport(), Qt::LeftButton, modifiers, r.center());
    };
    click(4, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    EXPECT_STREQ(list.SelectedIDList(), "5,5");
}

TEST(CQELDateTimePicker, ExchangesSystemTimesAndNoDate)
{
    Dialog dlg;
    CQELDateTimePicker picker;
    ASSERT_TRUE(picker.SubclassDlgItem(IDC_PICKER, &dlg.wnd));

    EXPECT_TRUE(picker.SetSystemTime(Time(2026, 12, 14, 9, 30, 5), GDT_VALID));
    QELSystemTime read;
    EXPECT_EQ(picker.GetSystemTime(read), GDT_VALID);
    EXPECT_EQ(read.asString(), "12/14/2026 09:30:05");

    dlg.picker->CheckBox()->setChecked(false);  // the operator clears the date
    read = Time(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(picker.GetSystemTime(read), GDT_NONE);
    EXPECT_TRUE(read.isNull());

    EXPECT_TRUE(picker.SetSystemTime(Time(2026, 1, 2, 3, 4, 5), GDT_VALID));
    EXPECT_TRUE(dlg.picker->HasValue());
    EXPECT_TRUE(picker.SetSystemTime(QELSystemTime(), GDT_VALID));  // a null time shows no date
    EXPECT_FALSE(dlg.picker->HasValue());
    SYSTEMTIME bad;
    bad.wYear = 2026, bad.wMonth = 13, bad.wDay = 1;
    EXPECT_FALSE(picker.SetSystemTime(GDT_VALID, &bad));

    picker.SetFormat("dd.MM.yyyy hh:mm tt");
    EXPECT_EQ(dlg.picker->Edit()->displayFormat(), "dd.MM.yyyy hh:mm AP");
}

// The operator's locale and a zone with a clock change, for the time of a
// test: a day-first reader; 02:00 to 03:00 on 29 March 2026 does not exist.
struct DayFirstBerlin {
    DayFirstBerlin() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~DayFirstBerlin() { QLocale::setDefault(QLocale::system()); }
    ZoneScope zone{"Europe/Berlin"};
};

// A time the local clocks skip is a time like any other: shown, and read
// back with its fields.
TEST(CQELDateTimePicker, KeepsATimeOfTheClockChangesGap)
{
    DayFirstBerlin zone;
    Dialog dlg;
    CQELDateTimePicker picker;
    ASSERT_TRUE(picker.SubclassDlgItem(IDC_PICKER, &dlg.wnd));
    const QELSystemTime gap = Time(2026, 3, 29, 2, 30, 0);
    EXPECT_TRUE(picker.SetSystemTime(gap, GDT_VALID));
    QELSystemTime read;
    EXPECT_EQ(picker.GetSystemTime(read), GDT_VALID);
    EXPECT_EQ(read.asString(), "03/29/2026 02:30:00");
}

// A picker that shows hours and minutes only holds a naive time: set to
// 00:00 it shows 00:00 in every zone, whatever the zone's offset was in the
// earliest years the picker allows.
TEST(DateTimePickerWidget, AnHoursAndMinutesPickerShowsTheTimeItWasGivenInEveryZone)
{
    for (const char* zoneName : {"UTC", "America/New_York", "Asia/Kolkata", "Europe/Berlin"}) {
        SCOPED_TRACE(zoneName);
        ZoneScope zone{zoneName};
        Dialog dlg;
        dlg.picker->SetFormat("HH:mm");
        for (QTime t : {QTime(0, 0), QTime(4, 30), QTime(23, 59)}) {
            dlg.picker->SetValue(QDateTime(QDate(2000, 1, 1), t, Qt::UTC));
            EXPECT_EQ(dlg.picker->Edit()->time(), t);
            EXPECT_EQ(dlg.picker->Edit()->text(), t.toString("HH:mm"));
        }
    }
}

TEST(SGSDateTimeCtrl, IsMadeByTheControlHostWithItsProperties)
{
    DayFirstBerlin zone;
    Dialog dlg;
    ASSERT_NE(dlg.sgs, nullptr);
    EXPECT_EQ(ControlHost::Create("No.Such.Control.1", nullptr), nullptr);
    EXPECT_TRUE(ControlHost::IsRegistered("sgsdatetime.sgsdatetimectrl.1"));

    EXPECT_FALSE(dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime().isValid());  // no date at first
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(), "");
    const QDateTime when(QDate(2026, 12, 14), QTime(8, 0, 0), Qt::UTC);
    EXPECT_TRUE(dlg.sgs->SetProperty(SGSDateTimeCtrl::Value, when));
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime(), when);
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(), "14/12/2026 08:00:00");
    EXPECT_TRUE(dlg.sgs->SetProperty(SGSDateTimeCtrl::Locked, true));
    EXPECT_TRUE(dlg.sgs->GetProperty(SGSDateTimeCtrl::Locked).toBool());
    EXPECT_TRUE(dlg.sgs->SetProperty(SGSDateTimeCtrl::Enabled, false));
    EXPECT_FALSE(dlg.sgs->isEnabled());
    EXPECT_FALSE(dlg.sgs->SetProperty(SGSDateTimeCtrl::DisplayString, "x"));  // read only
    EXPECT_FALSE(dlg.sgs->GetProperty(77).isValid());
}

// A time attribute shown in the control: what is locked, what can be read,
// and values that are not times leave the control alone.
TEST(SGSDateTimeCtrl, ATimeAttributeIsShownLockedWhenNullOrReadOnly)
{
    DayFirstBerlin zone;
    Dialog dlg;
    ASSERT_NE(dlg.sgs, nullptr);
    auto colour = [](QPalette::ColorRole role) {
        const QColor c = QApplication::palette().color(QPalette::Active, role);
        return static_cast<uint>(RGB(c.red(), c.green(), c.blue()));
    };
    const uint text = colour(QPalette::WindowText), face = colour(QPalette::Button), window = colour(QPalette::Base);
    const QELSystemTime when(2026, 12, 14, 8, 30, 5, 250);
    const QDateTime whenShown(QDate(2026, 12, 14), QTime(8, 30, 5, 250), Qt::UTC);  // as written, no zone
    struct Case {
        const char* what;
        QELVariant value;
        bool readOnly;
        bool locked;
        uint fore, back;  // fore 0: not set
        QString shown;
    } cases[] = {
        {"read-only time", QELVariant(when), true, true, text, face, "14/12/2026 08:30:05"},
        {"editable time", QELVariant(when), false, false, 0, window, "14/12/2026 08:30:05"},
        {"null time", QELVariant(QELSystemTime()), false, true, face, face, ""},
        {"null read-only time", QELVariant(QELSystemTime()), true, true, face, face, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.sgs->SetProperty(SGSDateTimeCtrl::ForeColor, 0u);
        dlg.sgs->SetProperty(SGSDateTimeCtrl::Locked, !c.locked);
        QDateTime out(QDate(2000, 1, 1), QTime(0, 0));
        ASSERT_TRUE(ShowSystemTimeValue(c.value, *dlg.sgs, out, c.readOnly));
        EXPECT_EQ(out, c.shown.isEmpty() ? QDateTime() : whenShown);
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::Locked).toBool(), c.locked);
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::ForeColor).toUInt(), c.fore);
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::BackColor).toUInt(), c.back);
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(), c.shown);
    }

    // Not a time: false, and neither the control nor the output changes.
    const QDateTime before = dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime();
    QDateTime out(QDate(2000, 1, 1), QTime(0, 0));
    for (const QELVariant& v : {QELVariant(42), QELVariant("12/14/2026 08:30:05")}) {
        EXPECT_FALSE(ShowSystemTimeValue(v, *dlg.sgs, out, true));
        EXPECT_EQ(out, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime(), before);
    }
}

// A wall-clock time that the local clocks skip (02:30 on 29 March 2026 in
// Central Europe) is shown as given, not an hour later, in the operator's
// form (day first here), and read back as the same time, not as no date.
TEST(SGSDateTimeCtrl, ATimeInTheGapOfTheClocksIsShownAsGiven)
{
    DayFirstBerlin zone;
    Dialog dlg;
    ASSERT_TRUE(dlg.sgs->SetProperty(SGSDateTimeCtrl::Value, QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0), Qt::UTC)));
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(), "29/03/2026 02:30:00");
    const QDateTime back = dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime();
    ASSERT_TRUE(back.isValid()) << "a time of the gap came back as no date";
    EXPECT_EQ(QDateTimeToSystemTime(back), Time(2026, 3, 29, 2, 30, 0));
    // Either side of the gap, a local time goes in and its fields come out the same.
    for (const QTime t : {QTime(1, 59, 59), QTime(3, 0, 0)}) {
        const QDateTime local(QDate(2026, 3, 29), t);
        ASSERT_TRUE(dlg.sgs->SetProperty(SGSDateTimeCtrl::Value, local));
        const QDateTime got = dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime();
        EXPECT_EQ(got.date(), local.date());
        EXPECT_EQ(got.time(), local.time());
        EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(),
                  "29/03/2026 " + t.toString("HH:mm:ss"));
    }
    // A time attribute in the gap is shown, and handed out, as the model has it.
    QDateTime out;
    ASSERT_TRUE(ShowSystemTimeValue(QELVariant(QELSystemTime(2026, 3, 29, 2, 30, 0, 500)), *dlg.sgs, out, true));
    ASSERT_TRUE(out.isValid());
    EXPECT_EQ(out.time(), QTime(2, 30, 0, 500));
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::DisplayString).toString(), "29/03/2026 02:30:00");
}

TEST(DateTimeExchange, LoadsAndSavesBothControls)
{
    Dialog dlg;
    QELSystemTime member = Time(2025, 6, 30, 23, 59, 58);
    QDateTime sgsMember(QDate(2024, 2, 29), QTime(12, 0, 0));

    CDataExchange load(&dlg.wnd, FALSE);
    DDX_QELDateTimePicker(&load, IDC_PICKER, member);
    DDX_SGSDateTime(&load, IDC_SGS, sgsMember);
    EXPECT_EQ(dlg.picker->Value(), QDateTime(QDate(2025, 6, 30), QTime(23, 59, 58)));
    EXPECT_EQ(dlg.sgs->GetProperty(SGSDateTimeCtrl::Value).toDateTime(), sgsMember);

    dlg.picker->SetNone();
    dlg.sgs->SetProperty(SGSDateTimeCtrl::Value, QDateTime());
    CDataExchange save(&dlg.wnd, TRUE);
    DDX_QELDateTimePicker(&save, IDC_PICKER, member);
    DDX_SGSDateTime(&save, IDC_SGS, sgsMember);
    EXPECT_TRUE(member.isNull());
    EXPECT_FALSE(sgsMember.isValid());

    // A control the dialog does not have: nothing happens.
    QELSystemTime untouched = Time(2001, 1, 1, 0, 0, 0);
    DDX_QELDateTimePicker(&save, IDC_ABSENT, untouched);
    EXPECT_FALSE(untouched.isNull());
}

}  // namespace

namespace {

// A picker in a window of its own, behind an edit, as the pages have it.
struct PickerWindow {
    PickerWindow()
    {
        uitest::EnsureApplication();
        window.resize(400, 80);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(picker);
    }
    ~PickerWindow() { QLocale::setDefault(QLocale::system()); }
    QWidget window;
    QLineEdit* before = new QLineEdit;
    DateTimePickerWidget* picker = new DateTimePickerWidget;
};

}  // namespace

// What an operator types into the picker is what it holds, whether the
// field was entered by Tab or by a click, in every form the console shows:
// hours and minutes, with seconds, twelve hours, dates, dates with times.
// What no clock or calendar holds is refused with a beep and stays as typed.
TEST(DateTimePickerWidget, HoldsWhatIsTypedAsTyped)
{
    using uitest::Entered;
    struct Case {
        QLocale locale;
        const char* format;  // empty: the locale's date and time
        QDateTime start;
        Entered entered;
        const char* keys;
        QDateTime held;  // invalid: refused or not complete
        const char* shown;
        bool beep;
    };
    const QLocale c = QLocale::c(), us(QLocale::English, QLocale::UnitedStates), gb(QLocale::English, QLocale::UnitedKingdom);
    auto at = [](int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); };
    const QDateTime quarterPast = at(2026, 1, 6, 0, 15), six = at(2026, 1, 6, 6, 0);
    const Case cases[] = {
        {c, "HH:mm:ss", quarterPast, Entered::ByTab, "01:30:00", at(2026, 1, 6, 1, 30), "01:30:00", false},
        {c, "HH:mm:ss", quarterPast, Entered::ByClick, "01:30:00", at(2026, 1, 6, 1, 30), "01:30:00", false},
        {c, "HH:mm:ss", six, Entered::ByTab, "07:45:00", at(2026, 1, 6, 7, 45), "07:45:00", false},
        {c, "HH:mm:ss", six, Entered::ByClick, "07:45:00", at(2026, 1, 6, 7, 45), "07:45:00", false},
        {c, "HH:mm:ss", quarterPast, Entered::ByClick, "013000", at(2026, 1, 6, 1, 30), "01:30:00", false},
        {c, "HH:mm:ss", quarterPast, Entered::ByTab, "9:5", at(2026, 1, 6, 9, 5), "09:05:00", false},
        {c, "HH:mm:ss", quarterPast, Entered::ByTab, "23:59:59", at(2026, 1, 6, 23, 59, 59), "23:59:59", false},
        {c, "HH:mm:ss", quarterPast, Entered::ByTab, "24:00:00", QDateTime(), "24:00:00", true},
        {c, "HH:mm:ss", quarterPast, Entered::ByClick, "08:60", QDateTime(), "08:60", true},
        {c, "HH:mm:ss", quarterPast, Entered::ByTab, "1:2:3:4", QDateTime(), "1:2:3:4", true},
        {c, "HH:mm", quarterPast, Entered::ByClick, "0130", at(2026, 1, 6, 1, 30), "01:30", false},
        {c, "HH:mm", quarterPast, Entered::ByTab, "2459", QDateTime(), "2459", true},
        {us, "h:mm:ss AP", six, Entered::ByTab, "1:30 pm", at(2026, 1, 6, 13, 30), "1:30:00 PM", false},
        {us, "h:mm:ss AP", six, Entered::ByClick, "12:05 a", at(2026, 1, 6, 0, 5), "12:05:00 AM", false},
        {us, "h:mm:ss AP", six, Entered::ByTab, "13:00", QDateTime(), "13:00", true},
        // A date alone keeps the time; a time typed with a date starts from
        // the hour typed.
        {gb, "dd/MM/yyyy", at(2026, 12, 14, 12, 0), Entered::ByTab, "25/12/2027", at(2027, 12, 25, 12, 0), "25/12/2027", false},
        {gb, "dd/MM/yyyy", at(2026, 12, 14, 12, 0), Entered::ByClick, "31/02/2027", QDateTime(), "31/02/2027", true},
        {gb, "dd/MM/yyyy", at(2026, 12, 14, 12, 0), Entered::ByTab, "0", QDateTime(), "0", false},  // not complete
        {us, "M/d/yy", at(2026, 12, 14, 12, 0), Entered::ByClick, "2/29/24", at(2024, 2, 29, 12, 0), "2/29/24", false},
        {us, "M/d/yy", at(2026, 12, 14, 12, 0), Entered::ByTab, "2/29/25", QDateTime(), "2/29/25", true},
        {c, "", at(2026, 12, 14, 8, 0), Entered::ByTab, "25 dec 2026 13:45", at(2026, 12, 25, 13, 45), "25 Dec 2026 13:45:00", false},
        {c, "", at(2026, 12, 14, 8, 0), Entered::ByClick, "3 feb", at(2026, 2, 3, 8, 0), "3 Feb 2026 08:00:00", false},
        {c, "", at(2026, 12, 14, 8, 0), Entered::ByTab, "3 xy", QDateTime(), "3 xy", true},
    };
    uitest::PromptRecorder prompts;
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.format) + " " + t.keys + (t.entered == Entered::ByTab ? " by Tab" : " by a click"));
        QLocale::setDefault(t.locale);
        PickerWindow w;
        w.picker->SetFormat(*t.format ? QString(t.format) : LocaleDateTimeFormat());
        w.picker->SetValue(t.start);
        prompts.beeps.clear();
        ASSERT_TRUE(uitest::TypeInto(w.picker->Edit(), t.entered, t.keys));
        EXPECT_EQ(w.picker->Edit()->text().toStdString(), t.shown);
        EXPECT_EQ(w.picker->Edit()->IsValid(), t.held.isValid());
        if (t.held.isValid()) {
            EXPECT_EQ(w.picker->Value(), t.held);
        }
        EXPECT_EQ(!prompts.beeps.empty(), t.beep);
        // Leaving the field keeps what it shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.picker->Edit()->text().toStdString(), t.shown);
        if (t.held.isValid()) {
            EXPECT_EQ(w.picker->Value(), t.held);
        }
    }
}

// A picker's entry that no time holds is not exchanged as the time held
// before it: the exchange stops with a beep and the member keeps its value.
TEST(CQELDateTimePicker, AnEntryNoTimeHoldsStopsTheExchange)
{
    Dialog dlg;
    dlg.picker->SetFormat("HH:mm:ss");
    dlg.picker->SetValue(QDateTime(QDate(2026, 1, 6), QTime(0, 15), Qt::UTC));
    uitest::PromptRecorder prompts;
    QTest::keyClicks(dlg.picker->Edit(), "25");
    QELSystemTime value = Time(2000, 1, 1, 0, 0, 0);
    EXPECT_FALSE(CDataExchange::Run(&dlg.wnd, TRUE, [](CDataExchange* pDX) {
        QELSystemTime read;
        DDX_QELDateTimePicker(pDX, IDC_PICKER, read);
    }));
    EXPECT_FALSE(prompts.beeps.empty());
    QTest::keyClick(dlg.picker->Edit(), Qt::Key_Backspace);
    EXPECT_TRUE(CDataExchange::Run(&dlg.wnd, TRUE, [&](CDataExchange* pDX) { DDX_QELDateTimePicker(pDX, IDC_PICKER, value); }));
    EXPECT_EQ(value, Time(2026, 1, 6, 2, 0, 0));
}

// A time the operator may not change looks it: on the window's grey,
// without spin buttons or the calendar's arrow, however it was locked; open
// again, it has its own ground and buttons back.
TEST(DateTimeField, ALockedTimeIsDrawnGreyWithoutButtons)
{
    Dialog dlg;
    dlg.picker->SetFormat("HH:mm:ss");
    struct Case {
        const char* what;
        QDateTimeEdit* field;
        std::function<void(bool)> lock;
    };
    auto* sgsField = dlg.sgs->findChild<QDateTimeEdit*>();
    const Case cases[] = {
        {"the hosted control's Locked", sgsField, [&](bool on) { dlg.sgs->SetProperty(SGSDateTimeCtrl::Locked, on); }},
        {"a read-only picker", dlg.picker->Edit(), [&](bool on) { dlg.picker->Edit()->setReadOnly(on); }},
        {"a locked page's picker", dlg.picker->Edit(), [&](bool on) { dlg.picker->Edit()->setProperty("readOnly", on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.field, nullptr);
        const QColor own = c.field->palette().color(QPalette::Base);
        const bool popup = c.field->calendarPopup();
        c.lock(true);
        EXPECT_TRUE(c.field->isReadOnly());
        EXPECT_EQ(c.field->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_FALSE(c.field->calendarPopup());
        EXPECT_EQ(c.field->palette().color(QPalette::Base), c.field->palette().color(QPalette::Window));
        c.lock(false);
        EXPECT_EQ(c.field->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
        EXPECT_EQ(c.field->calendarPopup(), popup);
        EXPECT_EQ(c.field->palette().color(QPalette::Base), own);
    }
}
