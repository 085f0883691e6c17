/*
 * Shows the result of a server method in a list, narrowed by combo boxes, a text pattern and,
 * where wanted, a time range. The control ids, parameter names and storage names come from the
 * Setup given to the constructor, so one class can serve several views. OnInitialUpdate fills the
 * boxes, restores saved settings and then refreshes; RunMethod turns the current control contents
 * into parameters and hands the result to the base. Box i always belongs to filter i of the Setup.
 */
#include "CScheduledCheckListView.h"

#include <QComboBox>

#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELMethodListCtrl.h"
#include "DateTimePickerWidget.h"
#include "HistoryBoundField.h"
#include "IStorage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNAMIC(CScheduledCheckListView, CQELVMethodView)

CScheduledCheckListView::CScheduledCheckListView(UINT nIDTemplate, const char* pszRegKey, Setup setup)
    : CQELVMethodView(nIDTemplate, pszRegKey, IDR_EVENT_HISTORY_ROW, IDR_EVENT_HISTORY_BACKGROUND, 0),
      m_setup(std::move(setup))
{
    // Reads m_setup because the parameter has already been moved from. One box is made per filter,
    // and the loops below rely on the two lists having the same length.
    for (size_t i = 0; i < m_setup.filters.size(); ++i) m_boxes.push_back(std::make_unique<CQELMetaDataCB>());
}

void CScheduledCheckListView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    // The list is put in place and given its columns before the base class does its own initial
    // update.
    if (CQELMethodListCtrl* list = GetListCtrl()) PlaceListCtrl(*list, static_cast<int>(m_setup.listControl));
    InitColumns();
    CQELVMethodView::OnInitialUpdate();
    if (g_theQELAbstractApp) {
        QELLOBAppLock lock;
        const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            CQELMetaDataCB& box = *m_boxes[i];
            // A filter whose control is not in the template is skipped. Its box stays without a
            // widget, which is why later code tests GetWidget first.
            if (!box.SubclassDlgItem(static_cast<int>(m_setup.filters[i].control), this)) continue;
            if (box.Combo()) box.Combo()->setModel(&box.Model());
            // The "all" enumeration is loaded ahead of the filter's own values, and the first
            // entry is then selected as the default. Restoring has to come after this loop, since
            // it needs entries to choose from.
            box.LoadEnumValues(meta.enumeration("MethodParamAllValue"), TRUE);
            box.LoadEnumValues(meta.enumeration(m_setup.filters[i].enumeration), FALSE);
            box.SetCurSel(0);
        }
    }
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // Settings stored with the document win; the registry is consulted only when the document
        // has no storage for this view. With neither, the defaults set above remain.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    UpdateData(FALSE);
    if (QWidget* refresh = GetDlgItem(ID_REFRESH)) refresh->setFocus();
    // Comes last, so that the first query already uses the restored filters and the view's object.
    OnRefresh();
}

void CScheduledCheckListView::DoDataExchange(CDataExchange* pDX)
{
    CQELVMethodView::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(m_setup.patternControl), m_strPattern);
}

// Searches by value because an entry's position is not its code. The first match wins; with an
// index out of range or a code not listed, the selection stays as it was and the result is false.
bool CScheduledCheckListView::SelectCode(size_t i, long code)
{
    if (i >= m_boxes.size()) return false;
    CQELMetaDataCB& box = *m_boxes[i];
    for (int at = 0; at < box.GetCount(); ++at) {
        const EnumValueRow* row = nullptr;
        if (box.GetItem(at, row) && row && row->value == code) return box.SetCurSel(at) >= 0;
    }
    return false;
}

DateTimePickerWidget* CScheduledCheckListView::DatePicker(bool maximum) const
{
    // Null when the control is missing or is of another class.
    return dynamic_cast<DateTimePickerWidget*>(GetDlgItem(maximum ? IDC_MAX_DATE : IDC_MIN_DATE));
}

DateTimePickerWidget* CScheduledCheckListView::TimePicker(bool maximum) const
{
    return dynamic_cast<DateTimePickerWidget*>(GetDlgItem(maximum ? IDC_MAX_TIME : IDC_MIN_TIME));
}

// The date decides whether there is a bound: without one the result is null, whatever the time
// field holds. A date without a time means midnight at the start of that day, for the maximum as
// well as the minimum: the 5th with no time gives the 5th at 00:00:00.
QELSystemTime CScheduledCheckListView::Bound(bool maximum) const
{
    const QELSystemTime day = HistoryBoundField::Read(DatePicker(maximum));
    if (day.isNull()) return day;
    const QELSystemTime clock = HistoryBoundField::Read(TimePicker(maximum));
    return QELSystemTime(day.year(), day.month(), day.day(), clock.isNull() ? 0 : clock.hour(),
                         clock.isNull() ? 0 : clock.minute(), clock.isNull() ? 0 : clock.second());
}

CScheduledCheckListView::Parameters CScheduledCheckListView::BuildParameters()
{
    Parameters params;
    auto add = [&](const char* name, const QELString& value) {
        // An empty value is left out altogether, so an unused filter sends no parameter.
        if (!value.empty()) params.emplace_back(name, value);
    };
    // The Setup decides whether the pattern stands before or after the filters; the time bounds,
    // if used, come last.
    if (m_setup.patternFirst) add(m_setup.patternParam, m_strPattern);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        QELString expr;
        if (m_boxes[i]->GetWidget()) AppendComboFilter(*m_boxes[i], expr);
        add(m_setup.filters[i].param, expr);
    }
    if (!m_setup.patternFirst) add(m_setup.patternParam, m_strPattern);
    if (m_setup.bounds) {
        add("minTime", HistoryBoundField::ServerText(Bound(false)));
        add("maxTime", HistoryBoundField::ServerText(Bound(true)));
    }
    return params;
}

BOOL CScheduledCheckListView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    // Brings the typed pattern into m_strPattern before BuildParameters reads it.
    UpdateData(TRUE);
    // The object is fetched again on every run, so a change in the document is picked up; if the
    // document has none, the earlier object stays in use.
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    // On failure SetMethodResult is not called.
    if (!obj || !StatusMethodCall::Run(*obj, m_setup.method, BuildParameters(), methodId, result)) return FALSE;
    SetMethodResult(methodId, result);
    return TRUE;
}

// ---------------------------------------------------------------- settings

BOOL CScheduledCheckListView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::StoreWorkspace(pStorage);
    UpdateData(TRUE);
    // Opened before anything of this class is written, so a failure here stores neither the boxes
    // nor the pattern. The boxes are saved in the storage under their own names; the stream
    // receives the pattern.
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, m_setup.streamName);
    if (!stream) return FALSE;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->GetWidget()) StoreComboSelection(*m_boxes[i], pStorage, m_setup.filters[i].savedAs);
    writeStreamText(stream, m_strPattern);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CScheduledCheckListView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::RestoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, m_setup.streamName);
    // Without the stream the boxes and the pattern keep their present values, which are still
    // shown in the controls.
    if (!stream) {
        UpdateData(FALSE);
        return FALSE;
    }
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->GetWidget()) RestoreComboSelection(*m_boxes[i], pStorage, m_setup.filters[i].savedAs);
    std::string pattern;
    // Read into a temporary, so a failed read leaves the present pattern untouched.
    if (readStreamText(stream, pattern, kMaxPattern)) m_strPattern = pattern;
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CScheduledCheckListView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    QELRegKey filter(key, "Filter", 0);
    // A missing "Filter" key is no error: the defaults stay and the result is still TRUE.
    if (filter.isValid()) {
        for (size_t i = 0; i < m_boxes.size(); ++i)
            if (m_boxes[i]->GetWidget())
                RestoreComboSelectionFromRegistry(*m_boxes[i], filter, m_setup.filters[i].savedAs);
        QELString pattern;
        // A pattern of kMaxPattern characters or more is ignored, not cut short.
        if (filter.GetValue(m_setup.patternSavedAs, pattern) && pattern.size() < kMaxPattern) m_strPattern = pattern;
    }
    UpdateData(FALSE);
    return TRUE;
}
