/*
 * Compares a cycle's running minutes with its estimate and carries the operator's overrides back
 * to the object. Build lays the controls out, LoadPage fills members and controls from the sheet's
 * object, and ShowCompletion derives the percentage, the bar and the remaining minutes from those
 * members. Each editable value has a loaded copy, taken in LoadPage and moved forward by SavePage
 * after a successful write, and the two are compared to decide what to write. The state and class
 * code must be loaded before ShowCompletion runs, because a completed cycle overrides the
 * arithmetic.
 */
#include "CPgBatchCycleStatistics.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>

#include "CDataExchange.h"
#include "CQELAttributePage.h"
#include "CQELDateTimePicker.h"
#include "CQELMethodView.h"
#include "CountedRef.h"
#include "CSpinButtonCtrl.h"
#include "DateTimeExchange.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "ObjID.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"

namespace {
using S = CPgBatchCycleStatistics;
// Null when the application object is absent or of another type, so LoadPage tests the result
// before looking up a class.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

// Hands back the edit so that callers can align it or set its width; ES_READONLY is added to
// whatever style they pass.
QLineEdit* ReadOnly(DialogTemplate& t, const char* label, int id, DWORD style = 0)
{
    t.Static(IDC_STATIC, label);
    return t.Edit(id, ES_READONLY | style);
}

// Minutes read as numbers: right-aligned.
void RightAligned(QLineEdit* edit)
{
    if (edit) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Offers a time of day without a date, which is why SavePage has to put the loaded date back. The
// picker starts with no time chosen, the state it keeps when the object has none.
void TimePicker(DialogTemplate& t, const char* label, int id)
{
    t.Static(IDC_STATIC, label);
    auto* picker = new DateTimePickerWidget;
    picker->SetFormat("HH:mm:ss");
    picker->SetNone();
    t.Control(picker, id, WS_TABSTOP);
}

// "Duration Minutes (est.):" with its edit and the up-down control beside it.
void MinutesWithSpin(DialogTemplate& t, int edit, int spin)
{
    t.Static(IDC_STATIC, "Duration Minutes (est.):");
    // The row holds the edit and its spin together, so that both take the one form field beside
    // the label; the End below closes this row only, not the form.
    t.BeginRow();
    RightAligned(t.Edit(edit, WS_TABSTOP | ES_NUMBER));
    t.Spin(spin, edit, UDS_WRAP);
    t.End();
}

// Room around the text of a list cell.
constexpr int kCellPadding = 16;

// The aggregates' columns: caption and width.
constexpr std::pair<const char*, int> kAggregateColumns[] = {
    {"Aggregate", 190}, {"Median", 85}, {"Minimum", 85}, {"Maximum", 85}};

// The width an edit needs to show the text whole.
int TextWidth(const QLineEdit& edit, const QString& text)
{
    // Measured with the edit's own font, so the result follows the user's font settings instead of
    // a fixed pixel count.
    const QMargins margins = edit.textMargins();
    // The frame and the inner margins of a line edit's style.
    constexpr int kFrameAndPadding = 12;
    return edit.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + kFrameAndPadding;
}

// The aggregates' columns, each wide enough for a time of day in the user's
// form, and room for every column and the three rows without scrolling.
void FitAggregates(QTreeWidget* list)
{
    if (!list) return;
    QStringList captions;
    for (const auto& [caption, width] : kAggregateColumns) captions << caption;
    // The labels create the columns, so they are set before any column is given a width.
    list->setHeaderLabels(captions);
    // The sample goes through FormatTime, as the cells do in LoadPage, so a longer regional form
    // widens the columns. If it needs 100 pixels with its padding, the three time columns grow
    // from 85 to 100, while the first column stays at 190.
    const int timeWidth =
        list->fontMetrics().horizontalAdvance(QString::fromStdString(CQELMethodView::FormatTime("2028-12-28 20:58:58"))) +
        kCellPadding;
    int column = 0, total = 0;
    for (const auto& [caption, width] : kAggregateColumns) {
        const int shown = column == 0 ? width : std::max(width, timeWidth);
        list->setColumnWidth(column++, shown);
        total += shown;
    }
    list->setRootIsDecorated(false);
    const int frame = 2 * list->frameWidth();
    // A row's height can only be measured while the list has one. The probe supplies it, and
    // deleting the item also takes it out of the list, which is left empty for LoadPage.
    auto* probe = new QTreeWidgetItem(list, QStringList{"Start Time"});
    const int row = list->sizeHintForRow(0);
    delete probe;
    list->setMinimumWidth(total + frame);
    list->setMinimumHeight(list->header()->sizeHint().height() + 3 * row + frame);
}

// The page takes its whole size as its template is built, so that a sheet
// measures it right before the page is made.
void Build(DialogTemplate& t)
{
    t.Caption("Statistics");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Current Statistics");
    t.BeginForm();
    ReadOnly(t, "Current State:", S::IDC_STATE);
    t.Static(S::IDC_COMPLETE_TEXT, "Estimated Complete: 100.00%");
    auto* progress = new QProgressBar;
    // Whole percents, the same range ProgressValue clamps to.
    progress->setRange(0, 100);
    t.Control(progress, S::IDC_PROGRESS);
    TimePicker(t, "Est. Start Time:", S::IDC_CURR_EST_START);
    ReadOnly(t, "Scheduled Start Time:", S::IDC_SCHEDTIME);
    // The times of day with their dates fit their fields.
    const QString longest = QString::fromStdString(CQELMethodView::FormatDateTime("2028-12-28 20:58:58"));
    for (auto [label, id] : {std::pair{"Start Time (actual):", S::IDC_START}, {"Stop Time (actual):", S::IDC_STOP},
                             {"Scheduled Stop Time (est):", S::IDC_CURR_EST_COMPLETE},
                             {"Predicted Stop Time (est):", S::IDC_INIT_EST_COMPLETE}}) {
        QLineEdit* edit = ReadOnly(t, label, id);
        // LoadPage writes these four fields through the same FormatDateTime, so the width measured
        // here matches the form shown later.
        edit->setMinimumWidth(TextWidth(*edit, longest));
    }
    ReadOnly(t, "Deviation (Sched. : Pred.):", S::IDC_DEVIATION);
    RightAligned(ReadOnly(t, "Running Minutes (actual):", S::IDC_RUNNING, ES_NUMBER));
    RightAligned(ReadOnly(t, "Remaining  Minutes (est.)", S::IDC_REMAINING, ES_NUMBER));
    MinutesWithSpin(t, S::IDC_CURR_EST_DURATION, S::IDC_CURR_EST_DURATION_SPIN);
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Daily Override Values");
    t.BeginForm();
    TimePicker(t, "Start Time (est.):", S::IDC_EST_START);
    MinutesWithSpin(t, S::IDC_EST_DURATION, S::IDC_EST_DURATION_SPIN);
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "His&torical Statistics");
    t.BeginForm();
    ReadOnly(t, "Uninterrupted Runs:", S::IDC_GOOD_RUNS, ES_NUMBER);
    ReadOnly(t, "Interrupted Runs:", S::IDC_BAD_RUNS, ES_NUMBER);
    ReadOnly(t, "Total Runs", S::IDC_TOTAL_RUNS, ES_NUMBER);
    // Ends the form but not the group: the caption and list that follow are still inside the
    // historical group, which is closed after them, and the column last.
    t.End();
    // The aggregates take the group's whole width.
    t.Static(IDC_STATIC, "Aggregates:");
    FitAggregates(t.ListView(S::IDC_AGGREGATES));
    t.End();
    t.End();
}
// Ties Build to IDD; the constructor passes the same id to the base class, so the two must stay
// equal.
const DialogTemplate::Registrar s_template(S::IDD, &Build);

// A field of the object, or null when it lacks it or holds none.
const QELVField* Present(QELLOBObj& obj, const char* name)
{
    const uint32_t id = Id(name);
    const QELVField* f = id ? obj.findAttribute(id) : nullptr;
    return f && !f->isNull() ? f : nullptr;
}

// The loaded date with the time of day the operator chose.
QELSystemTime WithTimeOf(const QELSystemTime& date, const QELSystemTime& time)
{
    if (date.isNull()) return time;
    QELSystemTime::Fields f = date.data();
    f.hour = time.data().hour;
    f.minute = time.data().minute;
    f.second = time.data().second;
    f.milliseconds = 0;
    return QELSystemTime(f);
}

bool SameTimeOfDay(const QELSystemTime& a, const QELSystemTime& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.hour() == b.hour() && a.minute() == b.minute() && a.second() == b.second();
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgBatchCycleStatistics, CQELPropertyPage)

CPgBatchCycleStatistics::CPgBatchCycleStatistics() : CQELPropertyPage(IDD, 0)
{
    // Changes that arrive while IsLoaded() is false do not come from the operator's editing and
    // must not mark the page modified.
    AddNotifyHandler(IDC_EST_DURATION, EN_CHANGE, [this] {
        if (IsLoaded()) SetPageModified(TRUE);
    });
    // The estimate is read from the edit as it stands, without the
    // exchange: a keystroke never raises the range message.
    AddNotifyHandler(IDC_CURR_EST_DURATION, EN_CHANGE, [this] {
        if (!IsLoaded()) return;
        if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_CURR_EST_DURATION)) {
            bool ok = false;
            // Empty or unreadable text counts as an estimate of 0, which shows 0 minutes
            // remaining. A number above 1440 is used as typed for the display; the limit is
            // applied only by the exchange.
            const unsigned value = edit->text().toUInt(&ok);
            m_nCurrEstDuration = ok ? value : 0;
        }
        ShowCompletion();
        SetPageModified(TRUE);
    });
}

QELString CPgBatchCycleStatistics::DeviationText(const QELSystemTime& predicted, const QELSystemTime& scheduled)
{
    if (predicted.isNull() || scheduled.isNull()) return "N/A";
    // The difference is in units of which 10,000,000 make a second. The sign is set aside before
    // dividing and put back when printing: 150 seconds early gives 2 and then "-2 minutes", while
    // 59 seconds either way gives "0 minutes", without the sign that %+lld would add.
    const int64_t diff = predicted.asLongLong() - scheduled.asLongLong();
    const int64_t minutes = (diff < 0 ? -diff : diff) / 10000000 / 60;
    if (minutes == 0) return "0 minutes";
    char text[40];
    std::snprintf(text, sizeof text, "%+lld minutes", static_cast<long long>(diff < 0 ? -minutes : minutes));
    return text;
}

unsigned CPgBatchCycleStatistics::RemainingMinutes(bool completed, unsigned estimated, unsigned running)
{
    // The comparison comes before the subtraction because both are unsigned: 75 minutes run
    // against an estimate of 60 would wrap to a huge number instead of giving 0.
    return completed || running > estimated ? 0u : estimated - running;
}

float CPgBatchCycleStatistics::CompletionPercent(bool completed, unsigned estimated, unsigned running)
{
    // Running 45 of 60 gives 75, and 90 of 60 gives 150. Completion raises the 75 to 100 but
    // leaves the 150 alone; a completed cycle with no estimate also gets 100, and the zero test
    // avoids the division.
    float percent = estimated ? static_cast<float>(running) / static_cast<float>(estimated) * 100.0f : 0.0f;
    if (percent < 100.0f && completed) percent = 100.0f;
    return percent;
}

int CPgBatchCycleStatistics::ProgressValue(float percent)
{
    // Clamped before the cast, which drops the fraction: 99.9 stands at 99 and 150 at 100.
    return static_cast<int>(std::clamp(percent, 0.0f, 100.0f));
}

bool CPgBatchCycleStatistics::IsCompletedState(const QELString& state, const QELString& classCode)
{
    QString type = QString::fromStdString(state);
    const QString prefix = QString::fromStdString(classCode) + "_";
    // The prefix is removed once and only at the start. An empty class code is skipped, since its
    // prefix would be a bare underscore and "_COMPLETED" would then match.
    if (!classCode.empty() && type.startsWith(prefix, Qt::CaseInsensitive)) type.remove(0, prefix.size());
    return type.compare("COMPLETED", Qt::CaseInsensitive) == 0;
}

bool CPgBatchCycleStatistics::Completed() const { return IsCompletedState(m_state, m_classCode); }

void CPgBatchCycleStatistics::Show(int id, unsigned value) { SetDlgItemText(id, std::to_string(value)); }

// Works from the members alone, so the caller updates them first. With 90 minutes run of an
// estimated 120 it shows 75.00%, the bar at 75 and 30 minutes remaining. The text may pass 100% on
// an overrun, while the bar stops there.
void CPgBatchCycleStatistics::ShowCompletion()
{
    const float percent = CompletionPercent(Completed(), m_nCurrEstDuration, m_nRunning);
    char text[64];
    std::snprintf(text, sizeof text, "Estimated Complete: %.2f%%", static_cast<double>(percent));
    SetDlgItemText(IDC_COMPLETE_TEXT, text);
    if (auto* bar = GetDlgItemAs<QProgressBar>(IDC_PROGRESS)) bar->setValue(ProgressValue(percent));
    Show(IDC_REMAINING, RemainingMinutes(Completed(), m_nCurrEstDuration, m_nRunning));
}

void CPgBatchCycleStatistics::DoDataExchange(CDataExchange* pDX)
{
    CQELPropertyPage::DoDataExchange(pDX);
    // Each range check follows the exchange of its own field, so that a failure points at the
    // right control. The upper limit of 1440 minutes is one day.
    DDX_Text(pDX, IDC_CURR_EST_DURATION, m_nCurrEstDuration);
    DDV_MinMaxUInt(pDX, m_nCurrEstDuration, 0, 1440);
    DDX_Text(pDX, IDC_EST_DURATION, m_nEstDuration);
    DDV_MinMaxUInt(pDX, m_nEstDuration, 0, 1440);
    DDX_QELDateTimePicker(pDX, IDC_CURR_EST_START, m_currEstStart);
    DDX_QELDateTimePicker(pDX, IDC_EST_START, m_estStart);
}

BOOL CPgBatchCycleStatistics::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    // Same limits as in DoDataExchange; change both together, or the arrows could reach values the
    // exchange refuses.
    for (int id : {IDC_CURR_EST_DURATION_SPIN, IDC_EST_DURATION_SPIN})
        if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(id))) spin->setRange(0, 1440);
    for (int id : {IDC_CURR_EST_START, IDC_EST_START})
        if (auto* picker = dynamic_cast<DateTimePickerWidget*>(GetDlgItem(id))) {
            auto modified = [this] {
                if (IsLoaded()) SetPageModified(TRUE);
            };
            // Editing the time and ticking the box are separate signals, so both are connected.
            // The picker is the context object, which ends the connections when it is destroyed.
            QObject::connect(picker->Edit(), &QDateTimeEdit::dateTimeChanged, picker, modified);
            QObject::connect(picker->CheckBox(), &QCheckBox::toggled, picker, modified);
        }
    SetDlgItemText(IDC_DEVIATION, "0");
    return TRUE;
}

BOOL CPgBatchCycleStatistics::LoadPage()
{
    CQELPropertyPage::LoadPage();
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        m_state.clear();
        m_classCode.clear();
        // IsCompletedState needs this code to strip the class prefix from the state name.
        if (const ObjType* type = GetSheetObjType()) m_classCode = type->asString();
        QELLOBApp* model = Model();
        const ObjClassRow* sttp = model ? model->objClass("STTP") : nullptr;
        // The numeric id is tried first and resolved to a state object of class STTP. Once this
        // branch is taken the link below is not tried, so a state object that cannot be found
        // leaves the state empty.
        if (const QELVField* f = Present(*obj, "CurrentStateID"); f && sttp && Id("State")) {
            RPQELLOBObj state = Counted(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(f->asULong(), sttp->cno))));
            if (const QELVField* s = state ? Present(*state, "State") : nullptr) m_state = s->asString();
        } else if (const uint32_t id = Id("CurrentState")) {
            // A cycle names its state by a link to the state object.
            QELVField* link = obj->findAttribute(id);
            // Values of other types are not passed on to the link lookup and leave the state
            // empty.
            if (link && !link->isNull() && (link->type() == QELV_QELString || link->type() == QELV_QELLinkAttribute))
                m_state = linkAttrAttrRef(*link);
        }
        SetDlgItemText(IDC_STATE, m_state);

        // Reset first, so that a missing attribute shows as no time and not as the one from an
        // earlier load.
        m_currEstStart = m_estStart = QELSystemTime();
        if (const QELVField* f = Present(*obj, "CurrEstStart")) m_currEstStart = f->asQELSystemTime();
        if (const QELVField* f = Present(*obj, "EstStartTime")) m_estStart = f->asQELSystemTime();
        m_loadedCurrEstStart = m_currEstStart;
        m_loadedEstStart = m_estStart;

        for (auto [name, id] : {std::pair{"StartTime", IDC_START}, {"StopTime", IDC_STOP},
                                {"CurrEstComplete", IDC_CURR_EST_COMPLETE}, {"InitEstComplete", IDC_INIT_EST_COMPLETE}})
            if (const QELVField* f = Present(*obj, name); f && !f->asQELSystemTime().isNull())
                SetDlgItemText(id, CQELMethodView::FormatDateTime(f->asString()));
        if (const QELVField* f = Present(*obj, "schedtime")) SetDlgItemText(IDC_SCHEDTIME, f->asString());

        const QELVField* predicted = Present(*obj, "InitEstComplete");
        const QELVField* scheduled = Present(*obj, "CurrEstComplete");
        // A missing value is passed as a null time, which DeviationText turns into "N/A".
        // Predicted 10:30 against scheduled 10:00 reads "+30 minutes".
        SetDlgItemText(IDC_DEVIATION, DeviationText(predicted ? predicted->asQELSystemTime() : QELSystemTime(),
                                                    scheduled ? scheduled->asQELSystemTime() : QELSystemTime()));

        unsigned good = 0, total = 0;
        if (const QELVField* f = Present(*obj, "GoodRuns")) good = static_cast<unsigned>(f->asULong());
        if (const QELVField* f = Present(*obj, "TotalRuns")) total = static_cast<unsigned>(f->asULong());
        Show(IDC_GOOD_RUNS, good);
        Show(IDC_TOTAL_RUNS, total);
        // Guarded against unsigned wrap: 7 good runs out of a total of 5 show 0 interrupted runs.
        Show(IDC_BAD_RUNS, total > good ? total - good : 0);

        // The pairs hold pointers to the members, so the loop fills the members themselves; the
        // loaded copies are taken only afterwards.
        for (auto [name, value] : {std::pair{"CurrEstDuration", &m_nCurrEstDuration},
                                   {"EstDuration", &m_nEstDuration}, {"Duration", &m_nRunning}})
            if (const QELVField* f = Present(*obj, name)) *value = static_cast<unsigned>(f->asULong());
        m_nLoadedCurrEstDuration = m_nCurrEstDuration;
        m_nLoadedEstDuration = m_nEstDuration;
        Show(IDC_RUNNING, m_nRunning);

        if (auto* list = GetDlgItemAs<QTreeWidget>(IDC_AGGREGATES)) {
            // Emptied first, or loading again would add the three rows a second time.
            list->clear();
            auto time = [&](const char* name) {
                const QELVField* f = Present(*obj, name);
                return f && !f->asQELSystemTime().isNull()
                           ? QString::fromStdString(CQELMethodView::FormatTime(f->asQELSystemTime().asString()))
                           : QString();
            };
            auto number = [&](const char* name) {
                const QELVField* f = Present(*obj, name);
                return f ? QString::fromStdString(f->asString()) : QString("0");
            };
            list->addTopLevelItem(new QTreeWidgetItem(
                {"Start Time", time("MedianStartTime"), time("EarliestStartTime"), time("LatestStartTime")}));
            list->addTopLevelItem(new QTreeWidgetItem(
                {"Stop Time", time("MedianStopTime"), time("EarliestStopTime"), time("LatestStopTime")}));
            list->addTopLevelItem(new QTreeWidgetItem(
                {"Duration", number("MedianDuration"), number("ShortestDuration"), number("LongestDuration")}));
        }
        return TRUE;
    });
    // Runs even when the reading above failed, so the controls match whatever the members hold.
    // The derived figures come last, once estimate, running minutes and state are settled.
    UpdateData(FALSE);
    ShowCompletion();
    return result;
}

BOOL CPgBatchCycleStatistics::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    // With no object there is nothing to write, and the save counts as done.
    if (!obj) return TRUE;
    // A refused value is reported with the server's reason and stops the
    // save: the page stays open with the operator's values.
    return Guarded([&]() -> BOOL {
        // The loaded copy moves forward after each successful write. If the first estimate is kept
        // and the second refused, the next save sends only the second.
        for (auto [name, value, loaded] :
             {std::tuple{"CurrEstDuration", m_nCurrEstDuration, &m_nLoadedCurrEstDuration},
              {"EstDuration", m_nEstDuration, &m_nLoadedEstDuration}}) {
            const uint32_t id = Id(name);
            if (value == *loaded || !id || !obj->findAttribute(id)) continue;
            if (!WriteKeptOrSay(*obj, id, "the estimates", QELVariant(static_cast<uint32_t>(value)))) return FALSE;
            *loaded = value;
        }
        // A start time the operator cleared or left alone is not written;
        // a changed one keeps the date it had.
        for (auto [name, value, loaded] : {std::tuple{"CurrEstStart", &m_currEstStart, &m_loadedCurrEstStart},
                                           {"EstStartTime", &m_estStart, &m_loadedEstStart}}) {
            const uint32_t id = Id(name);
            if (value->isNull() || SameTimeOfDay(*value, *loaded) || !id || !obj->findAttribute(id)) continue;
            // The comparison above uses the time of day only, so the loaded date is joined on just
            // before writing, and the joined value becomes the new loaded copy.
            const QELSystemTime wanted = WithTimeOf(*loaded, *value);
            if (!WriteKeptOrSay(*obj, id, "the estimates", QELVariant(wanted))) return FALSE;
            *loaded = wanted;
        }
        return TRUE;
    });
}
