/*
 * Turns the raw fields of a scheduled check into what its row shows: enumeration labels, a
 * sentence, colour blocks and a grey background when the evaluation is near. The Format methods
 * produce cell text, while the paint overrides set the background and draw the alert-state cells
 * before handing over to the base list. Fields are looked up by attribute name in the row's
 * container, so a sentence can draw on several fields of the row. The current time comes from one
 * clock that all lists of this class share, and the labels come from the application's meta
 * database, read under its lock.
 */
#include "CSchedChecksListCtrl.h"

#include <QDateTime>
#include <QPainter>

#include <cstdlib>

#include "MethodResultRowSorter.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLightweightLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"
#include "SystemTimeConversion.h"

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files are initialised. The reference lets SetClock replace the very object that Now
// reads.
CSchedChecksListCtrl::Clock& TheClock()
{
    static CSchedChecksListCtrl::Clock clock;
    return clock;
}

// The seconds of a naive time on the calendar alone (no zone, no clock changes).
long long NaiveSeconds(const QELSystemTime& t)
{
    return SystemTimeToQDateTime(t, Qt::UTC).toSecsSinceEpoch();
}

// Null when there is no container, no application or no such attribute; callers have to check.
const QELVField* Field(const QELAttributeContainer* c, const char* name)
{
    return c && g_theQELAbstractApp ? c->findAttribute(g_theQELAbstractApp->stringToId(name)) : nullptr;
}

// An absent, null or unconvertible field reads as 0, just like a stored 0. BuildRuleSentence and
// the alert-state cells take 0 as "none", so such a field leads to "nothing" and not to an error.
long Number(const QELAttributeContainer* c, const char* name)
{
    const QELVField* f = Field(c, name);
    try {
        return f && !f->value().isNull() ? f->value().asLong() : 0;
    } catch (...) {
        return 0;
    }
}

// The fail and pass columns share their enumerations. Null marks a column without one, which
// EnumText turns into empty text.
const char* EnumerationOfColumn(int col)
{
    switch (col) {
    case CSchedChecksListCtrl::kThresholdType: return "XXXXTypes";
    case CSchedChecksListCtrl::kComparison: return "XXXXComparisons";
    case CSchedChecksListCtrl::kFailAlertState:
    case CSchedChecksListCtrl::kPassAlertState: return "XXXXAlertStates";
    case CSchedChecksListCtrl::kFailPriority:
    case CSchedChecksListCtrl::kPassPriority: return "XXXXPriorities";
    case CSchedChecksListCtrl::kLastStatus: return "XXXXRunStatus";
    default: return nullptr;
    }
}
}  // namespace

CSchedChecksListCtrl::CSchedChecksListCtrl()
{
    // A row's object is its own: the check's computed times stay in the row.
    SetListRowObjectMaker([](QELVFieldV& fields) -> QELAttributeContainer* { return new QELLightweightLOBObj(fields); });
}

CSchedChecksListCtrl::~CSchedChecksListCtrl() = default;

void CSchedChecksListCtrl::SetClock(Clock clock) { TheClock() = std::move(clock); }

QELSystemTime CSchedChecksListCtrl::Now()
{
    if (TheClock()) return TheClock()();
    QELSystemTime now = QDateTimeToSystemTime(QDateTime::currentDateTime());
    // IsDueSoon compares whole seconds, so the fraction is dropped here.
    now.data().milliseconds = 0;
    return now;
}

bool CSchedChecksListCtrl::IsDueSoon(const QELSystemTime& next, const QELSystemTime& now)
{
    if (next.isNull() || now.isNull()) return false;
    // The distance counts in both directions. With now at 12:00:00, the times from 11:52:30 to
    // 12:07:30 are due; 12:07:31 is 451 seconds away and is not.
    return std::llabs(NaiveSeconds(next) - NaiveSeconds(now)) <= kDueSeconds;
}

// Walks the enumeration's values and returns the label of the first match, or its name when the
// label is empty. A missing enumeration or an unlisted value gives empty text.
QELString CSchedChecksListCtrl::EnumText(const char* enumeration, long value)
{
    if (!enumeration || !g_theQELAbstractApp) return QELString();
    // Held until the return, since the rows below are pointers into the meta database; the
    // returned string is built before the lock is released.
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* e = meta.enumeration(enumeration);
    if (!e) return QELString();
    auto it = meta.enumValueTableIterator(e->id);
    while (const EnumValueRow* v = it())
        if (v->value == value) return v->label.empty() ? v->name : v->label;
    return QELString();
}

// Joins fixed phrases by code. A comparison other than 1 reads "has not" and a threshold type
// other than 1 reads "completed", unknown codes included. An exception clause needs both its alert
// state and its priority to be non-zero: alert 2 with priority 0 still reads "nothing".
QELString CSchedChecksListCtrl::BuildRuleSentence(const QELString& name, long comparison, long thresholdType,
                                                  long failAlert, long failPriority, long passAlert, long passPriority)
{
    auto pair = [](long alert, long priority) {
        return EnumText("XXXXAlertStates", alert) + "/" + EnumText("XXXXPriorities", priority);
    };
    QELString s = "IF " + name + (comparison == 1 ? " has " : " has not ") +
                  (thresholdType == 1 ? " started " : " completed ") + "THEN";
    s += failAlert && failPriority ? " generate " + pair(failAlert, failPriority) + " exception " : " nothing ";
    s += "ELSE";
    s += passAlert && passPriority ? " clear all " + pair(passAlert, passPriority) + " and lower exceptions."
                                   : " do nothing.";
    return s;
}

// The text is emptied first, so a null field, a value that is no number or a column without an
// enumeration leaves the cell blank and not with earlier text.
void CSchedChecksListCtrl::FormatCheckEnum(int, int col, QELString& text, const QELAttributeContainer*,
                                           const QELVField* f)
{
    text.clear();
    if (!f || f->value().isNull()) return;
    try {
        text = EnumText(EnumerationOfColumn(col), f->value().asLong());
    } catch (...) {
        text.clear();
    }
}

// Ignores the cell's own field and builds the sentence from other attributes of the row. A missing
// one counts as 0, so a row without "Comparison" reads "has not".
void CSchedChecksListCtrl::FormatRuleSentence(int, int, QELString& text, const QELAttributeContainer* c,
                                              const QELVField*)
{
    const QELVField* name = Field(c, "name");
    text = BuildRuleSentence(name ? name->asString() : QELString(), Number(c, "Comparison"), Number(c, "ThresholdType"),
                             Number(c, "FailAlertState"), Number(c, "FailPriority"), Number(c, "PassAlertState"),
                             Number(c, "PassPriority"));
}

void CSchedChecksListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                          RowStyle& style)
{
    // The type is checked before the value is read as a time, and the background is set before the
    // base call so that the base already receives the grey.
    const QELVField* next = Field(AttributeContainer(static_cast<int>(item)), "NextEvalTime");
    try {
        if (next && !next->value().isNull() && next->type() == QELV_QELSystemTime &&
            IsDueSoon(next->asQELSystemTime(), Now()))
            style.background = kDueBackground;
    } catch (...) {
        // a time that cannot be read is not due
    }
    CQELVMethodListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
}

void CSchedChecksListCtrl::OnItemPostPaint(QPainter& dc, const QRect& rect, unsigned item, const RowStyle& style)
{
    CQELVMethodListCtrl::OnItemPostPaint(dc, rect, item, style);
    RestoreFont(dc);
}

void CSchedChecksListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                               const QELAttributeContainer* container)
{
    if (column == kFailAlertState || column == kPassAlertState) {
        const QELVField* f = Field(container, column == kFailAlertState ? "FailAlertState" : "PassAlertState");
        // No state means no text either: the cell is filled with the background and the base is
        // not called. An unreadable state ends up here too, because Number gives 0 for it.
        if (!f || Number(container, column == kFailAlertState ? "FailAlertState" : "PassAlertState") == 0) {
            dc.fillRect(rect, dc.background());
            return;
        }
        // The colour drawing gets a copy of the rectangle that it may change; the base then draws
        // the text in what the copy holds.
        QRect rest = rect;
        DrawSubItem_AlertStateColor(dc, rest, *f);
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
        return;
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
}

// Columns are recognised by their name in the shown table and not by the Column numbers, because
// the key holds a result-set index. Priorities sort in reverse, "TargetCID" by its label, and the
// rest as the base does.
int CSchedChecksListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const QELMethodParam& table = ShownTable();
    const int col = static_cast<int>(key.resultSetCol);
    if (col == table.columnDescriptionIndex("FailPriority") || col == table.columnDescriptionIndex("PassPriority"))
        return MethodResultRowSorter::StandardReverseSort(a, b, key);
    if (col == table.columnDescriptionIndex("TargetCID")) return MethodResultRowSorter::CIDLabelSort(a, b, key);
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}
