// The CICS region status view: run, change bookkeeping, totals, row fields,
// commands and settings.
#include "CCICSStatusView.h"

#include <utility>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "ViewType.h"
#include "ViewWorkspace.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CCICSStatusView, CQELVMethodView)

namespace {
constexpr const char* kStreamName = "CCICSStatusView";
constexpr const char* kMethodName = "CICSStatusSummary";
// State columns of the result and the list's own text fields they become.
constexpr std::pair<const char*, const char*> kStateColumnNames[] = {
    {"CurrentState", "currentState"}, {"DesiredState", "desiredState"}, {"AlertState", "alertState"}};

// Without an application object no name can be resolved, so the answer is kNoID.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// Reads one cell for the totals. A missing column (negative index), a null cell and a value that
// cannot be read as a number all count as 0, so one bad cell does not stop the sums.
long LongCell(const QELMethodParam& rows, uint32_t row, int col)
{
    if (col < 0) return 0;
    try {
        const QELVariant v = rows.cell(row, static_cast<uint32_t>(col));
        return v.isNull() ? 0 : v.asLong();
    } catch (...) {
        return 0;
    }
}
}  // namespace

CCICSStatusView::CCICSStatusView()
    : CQELVMethodView(IDD_CICS_STATUS, kRegKey, IDR_CICS_STATUS_ROW, IDR_STATE_BACKGROUND, 0)
{
    CICSStatusResourcesLinked();
    AddHandlers();
}

CCICSStatusView::~CCICSStatusView() = default;

BOOL CCICSStatusView::OpenFor(const RPQELLOBObj& obj)
{
    // Without an application or with an empty object nothing is opened and the answer is FALSE.
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(kViewCICSStatus, obj) : FALSE;
}

void CCICSStatusView::AddHandlers()
{
    AddCommand(ID_VIEW_FILE_STATUS, [this](UINT) { OpenViewOnSelectedObj(kViewFileStatus, IDS_CANNOT_OPEN_FILE_STATUS); });
    // Offered only when the class of the selected row has "FindFiles" in the metadata. With no
    // row, no application or an unknown method the command stays disabled. The lock is held while
    // the metadata and the row's type are read.
    AddUpdateHandler(ID_VIEW_FILE_STATUS, [this](CCmdUI* ui) {
        QELLOBObj* row = GetRowObj(-1);
        bool has = false;
        if (row && g_theQELAbstractApp) {
            QELLOBAppLock lock;
            const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
            const MethodRow* m = meta.method("FindFiles");
            const ObjType* type = row->objType();
            has = m && type && meta.objMethod(type->asString().c_str(), m->id) != nullptr;
        }
        ui->Enable(has);
    });
    // The alert state of a row is a name: offered for a red or yellow row
    // whose ownership the user may take, with a note editor to take it in,
    // and never otherwise.
    AddUpdateHandler(ID_TAKE_OWNERSHIP, [this](CCmdUI* ui) {
        QELLOBObj* row = GetRowObj(-1);
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        bool enable = false;
        // getAuthorization answers 0 for a granted right. It is asked for this very row, and
        // before the lock below is taken.
        if (row && model && HasNoteEditor() && model->getAuthorization("ownershipNotes_create", nullptr, &row->objID()) == 0) {
            QELLOBAppLock lock;
            const QELVField* alert = row->findAttribute(AttrId("alertState"));
            const QELString text = alert && !alert->value().isNull() ? alert->value().asString() : QELString();
            enable = text == "Red" || text == "Yellow";
        }
        ui->Enable(enable);
    });
}

void CCICSStatusView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_CICS_REGION_LIST);
    using Formatter = CQELListCtrl::Formatter;
    // The order of these rows fixes the column numbers used elsewhere: the list's kAlertColumn is
    // 0 and kRegionColumn 1, this view's kChangeColumn is 5. Moving a row means changing those
    // too. "Change" has no attribute behind it (kNoID); its text comes from FormatChange. The
    // entry with the null title ends the table.
    m_list.InitEx(~0ul, {{"AlertState", 21, AttrId("alertState"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Region", 235, AttrId("region"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"CurrentState", 110, AttrId("currentState"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"DesiredState", 110, AttrId("desiredState"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Unavailable Files", 100, AttrId("UnavailableFiles"), 0, QELV_LONG, 1, nullptr, nullptr},
                         {"Change", 60, QELAttributeContainer::kNoID, 0, QELV_LONG, 1,
                          static_cast<Formatter>(&CCICSStatusView::FormatChange), this},
                         {"Registered Files", 100, AttrId("RegisteredFiles"), 0, QELV_LONG, 1, nullptr, nullptr},
                         {"Unregistered Files", 100, AttrId("UnregisteredFiles"), 0, QELV_LONG, 1, nullptr, nullptr},
                         {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    // The list has its place and its columns before the base class does its own first update.
    CQELVMethodView::OnInitialUpdate();
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) {
        // Settings stored with the document win; the registry is read only when the document has
        // no storage for this view and the key is valid.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    // Puts the totals held so far into the fields before the first run replaces them.
    UpdateData(FALSE);
    OnRefresh();
}

void CCICSStatusView::DoDataExchange(CDataExchange* pDX)
{
    CQELVMethodView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CICS_TOTAL_REGISTERED, m_lRegistered);
    DDX_Text(pDX, IDC_CICS_TOTAL_UNREGISTERED, m_lUnregistered);
    DDX_Text(pDX, IDC_CICS_REGION_COUNT, m_lRegions);
    DDX_Text(pDX, IDC_CICS_UNAVAILABLE, m_lUnavailable);
    DDX_Text(pDX, IDC_CICS_CHANGE, m_lChange);
}

// The target passed in is not used: the object is the document's one for this view, or, if it has
// none, the one already set. When there is no object or the call fails, SetMethodResult is not
// reached, so the rows, totals and changes of the last good run stay.
BOOL CCICSStatusView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!obj || !StatusMethodCall::Run(*obj, kMethodName, {}, methodId, result)) {
        UpdateData(FALSE);
        return FALSE;
    }
    SetMethodResult(methodId, result);
    return TRUE;
}

// Computes the totals and each region's change, then hands the result to the base class. The order
// matters: m_change must hold this run's values when the list asks FormatChange for its texts. A
// result without columns is released here and goes no further, leaving the totals at 0.
void CCICSStatusView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    // The totals are those of the rows shown: a failed refresh keeps both.
    m_lRegistered = m_lUnregistered = m_lRegions = m_lUnavailable = m_lChange = 0;
    const QELMethodParam rows(result, 0);
    if (!result || !rows.columnDescriptions() || rows.columns() == 0) {
        XCMETHOD_PARAMS::release(result);
        UpdateData(FALSE);
        return;
    }
    // The states arrive as names under their link attributes' names: the
    // list shows them as its own text fields.
    tagQELCOLUMNDESCV* descs = const_cast<tagQELCOLUMNDESCV*>(rows.columnDescriptions());
    for (uint32_t i = 0; i < descs->count; ++i) {
        for (const auto& [from, to] : kStateColumnNames)
            if (RenameColumn(&descs->descs[i].name, from, to, result->arena)) break;
    }
    // A column the result lacks gives a negative index, which LongCell reads as 0 in every row.
    const int idCol = rows.columnDescriptionIndex("id");
    const int unavailableCol = rows.columnDescriptionIndex("UnavailableFiles");
    const int registeredCol = rows.columnDescriptionIndex("RegisteredFiles");
    const int unregisteredCol = rows.columnDescriptionIndex("UnregisteredFiles");
    m_lRegions = static_cast<long>(rows.entries());
    for (uint32_t r = 0; r < rows.entries(); ++r) {
        const long unavailable = LongCell(rows, r, unavailableCol);
        const auto region = static_cast<unsigned long>(LongCell(rows, r, idCol));
        auto previous = m_previousUnavailable.find(region);
        // A region seen before gives the difference: 3 unavailable files, then 5, is a change of
        // 2; then 1 is a change of -4. A region without an earlier count gives 0, not its full
        // count.
        const long change = previous == m_previousUnavailable.end() ? 0 : unavailable - previous->second;
        // Stored only after the change is computed, else the difference would be 0 each time.
        // Entries are not removed, so a region that is missing from one run is later compared with
        // the last run that listed it: 4, absent, 6 gives 2.
        m_previousUnavailable[region] = unavailable;
        m_change[region] = change;
        m_lRegistered += LongCell(rows, r, registeredCol);
        m_lUnregistered += LongCell(rows, r, unregisteredCol);
        m_lUnavailable += unavailable;
        // The total is the sum of the row changes, so a region listed for the first time adds to
        // the unavailable total but not to this one.
        m_lChange += change;
    }
    CQELVMethodView::SetMethodResult(methodId, result);
    UpdateData(FALSE);
}

long CCICSStatusView::ChangeOf(unsigned long region) const
{
    auto it = m_change.find(region);
    return it == m_change.end() ? 0 : it->second;
}

// Text of the "Change" column. The region is found by the row's id attribute and not by the row
// number, so sorting the list does not mix up the changes. A row without a readable id shows 0.
void CCICSStatusView::FormatChange(int, int, QELString& text, const QELAttributeContainer* c, const QELVField*)
{
    long change = 0;
    try {
        const QELVField* id = c ? c->findAttribute(AttrId("id")) : nullptr;
        if (id && !id->value().isNull()) change = ChangeOf(static_cast<unsigned long>(id->value().asLong()));
    } catch (...) {
        change = 0;
    }
    text = std::to_string(change);
}

void CCICSStatusView::OnLoadRowFields(int, QELVFieldV& fields)
{
    StatusMethodCall::PrepareRowFields(fields, "CICS", "region");
}

// ---------------------------------------------------------------- settings

BOOL CCICSStatusView::StoreWorkspace(IStorage* pStorage)
{
    CQELVMethodView::StoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    // One number is all this view adds to what the base class stores.
    writeStreamUInt32(stream, 1);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CCICSStatusView::RestoreWorkspace(IStorage* pStorage)
{
    CQELVMethodView::RestoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    // Comes before the stream is checked, so the fields are refreshed whether or not the stream
    // exists.
    UpdateData(FALSE);
    if (!stream) return FALSE;
    // Nothing is read from the stream: TRUE says only that it could be opened.
    ViewWorkspace::Release(stream);
    return TRUE;
}
