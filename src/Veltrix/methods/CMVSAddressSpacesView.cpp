// The MVS address spaces view: patterns, run, marks, reclassify, settings.
#include "CMVSAddressSpacesView.h"

#include <QTableView>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CMVSAddressSpacesReclassifyDlg.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DispatchGuard.h"
#include "IStorage.h"
#include "PromptService.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StatusTimeText.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewType.h"
#include "ViewWorkspace.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CMVSAddressSpacesView, CQELVMethodView)

namespace {
// Part of the stored format: under another name, patterns already kept in a workspace would no
// longer be found.
constexpr const char* kStreamName = "CMVSAddressSpacesView";
constexpr const char* kMethodName = "GetMVSAddressSpaces";

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Without a model the answer is kNoID, so the column table can be built and fields looked up
// without a test at each call.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// A missing row, a missing field and a null value all give an empty text, so callers have one case
// to test.
QELString FieldText(const QELAttributeContainer* c, const char* name)
{
    const QELVField* f = c ? c->findAttribute(AttrId(name)) : nullptr;
    return f && !f->value().isNull() ? f->value().asString() : QELString();
}

// What a reclassification acts on, taken before anything is asked.
struct Target {
    ObjID id;
    // Copies, not pointers into the row: the dialog and the server calls come between reading them
    // and naming them in a question.
    QELString smfid, resourceType, name;
};
}  // namespace

CMVSAddressSpacesView::CMVSAddressSpacesView()
    : CQELVMethodView(IDD_ADDRESS_SPACES, kRegKey, IDR_ADDRESS_SPACES_ROW, IDR_ADDRESS_SPACES_BACKGROUND,
                      IDR_ADDRESS_SPACES_MULTI),
      m_marks(m_list)
{
    AddressSpacesResourcesLinked();
    // The list and its marks are joined before the view is shown, and the marks add their own
    // commands to the view's.
    m_list.SetMarks(&m_marks);
    m_marks.AddCommands(*this);
    AddCommand(ID_RECLASSIFY, [this](UINT) { OnReclassify(); });
    // Reclassify changes every selected object: offered only where each may be changed.
    AddUpdateHandler(ID_RECLASSIFY, [this](CCmdUI* ui) { ui->Enable(m_marks.SelectionGranted("object_modify", true)); });
}

CMVSAddressSpacesView::~CMVSAddressSpacesView() = default;

BOOL CMVSAddressSpacesView::OpenFor(const RPQELLOBObj& obj)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(kViewMVSAddressSpaces, obj) : FALSE;
}

// The order matters: the columns must exist before rows arrive, and the kept patterns and the
// view's object must be in place before the refresh at the end, so that the first run already uses
// them.
void CMVSAddressSpacesView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_ADDRESS_SPACE_LIST);
    using Formatter = CQELListCtrl::Formatter;
    const auto dates = static_cast<Formatter>(&CMVSAddressSpacesView::FormatDiscoveryDate);
    // Positions count from 0 and are relied on elsewhere: FormatDiscoveryDate takes 6 for the
    // initial date, and printing takes the mark column by its position. The last four columns are
    // hidden; OnReclassify reads "parent_id" and "parent_cid" from the row to find the host. The
    // entry with a null caption ends the table.
    m_list.InitEx(~0ul, {{"", 14, AttrId("checked"), 0, QELV_BYTE, 0, nullptr, nullptr},
                         {"Reporting System", 300, AttrId("ReportingSystem"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Name", 70, AttrId("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"SMFID", 40, AttrId("SMFID"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Resource Type", 85, AttrId("ResourceType"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"State", 75, AttrId("State"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Initial Discovery Date", 120, AttrId("FirstDiscoveryDate"), 0, QELV_QELSystemTime, 0, dates, this},
                         {"Latest Discovery Date", 120, AttrId("LatestDiscoveryDate"), 0, QELV_QELSystemTime, 0, dates, this},
                         {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {"cid", 50, AttrId("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {"parent_id", 50, AttrId("parent_id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                         {"parent_cid", 50, AttrId("parent_cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    CQELVMethodView::OnInitialUpdate();
    if (QTableView* table = m_list.GetView())
        QObject::connect(table, &QTableView::clicked, table, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] { m_marks.OnClick(i.row(), i.column()); });
        });
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // Settings kept with the document come first; the registry is read only when the document
        // has no storage for this view.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    UpdateData(FALSE);
    OnRefresh();
}

void CMVSAddressSpacesView::DoDataExchange(CDataExchange* pDX)
{
    // The same calls serve both directions: UpdateData(TRUE) copies the boxes into the members,
    // UpdateData(FALSE) the members into the boxes. Code that changes a pattern or the count has
    // to call the latter for it to show.
    CQELVMethodView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AS_NAME_PATTERN, m_strNamePattern);
    DDX_Text(pDX, IDC_AS_RESOURCE_TYPE_PATTERN, m_strResourceTypePattern);
    DDX_Text(pDX, IDC_AS_SMFID_PATTERN, m_strSMFIDPattern);
    DDX_Text(pDX, IDC_AS_STATE_PATTERN, m_strStatePattern);
    DDX_Text(pDX, IDC_FILE_ITEM_COUNT, m_dwItemCount);
}

std::vector<std::pair<QELString, QELString>> CMVSAddressSpacesView::BuildParameters() const
{
    std::vector<std::pair<QELString, QELString>> params;
    const std::pair<const char*, const QELString*> patterns[] = {{"NamePattern", &m_strNamePattern},
                                                                 {"ResourceTypePattern", &m_strResourceTypePattern},
                                                                 {"SMFIDPattern", &m_strSMFIDPattern},
                                                                 {"StatePattern", &m_strStatePattern}};
    for (const auto& [name, pattern] : patterns) {
        // An empty pattern sends no parameter and so does not filter; LIKE '' would match empty
        // values only.
        if (pattern->empty()) continue;
        QELString quoted;
        // A quote inside the pattern is doubled so that it does not end the SQL literal: O'B%
        // becomes LIKE 'O''B%'.
        for (char c : *pattern) quoted += c == '\'' ? QELString("''") : QELString(1, c);
        params.emplace_back(name, "LIKE '" + quoted + "'");
    }
    return params;
}

BOOL CMVSAddressSpacesView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    // The object is taken from the document anew at each run, and the id passed in is not used.
    // Without an object there is nothing to run on, and FALSE is returned.
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!StatusMethodCall::Run(*obj, kMethodName, BuildParameters(), methodId, result)) return FALSE;
    // A call can succeed without a result; the list then keeps its rows, and the run still counts
    // as done.
    if (result) SetMethodResult(methodId, result);
    return TRUE;
}

void CMVSAddressSpacesView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    // Counted before the base class is handed the result, while it can surely still be read. The
    // UpdateData below shows the number.
    m_dwItemCount = QELMethodParam(result, 0).entries();
    CQELVMethodView::SetMethodResult(methodId, result);
    UpdateData(FALSE);
}

void CMVSAddressSpacesView::OnLoadRowObject(int, RPQELLOBObj& obj)
{
    // Passes the loaded object to the marks under its own id, so marks go by object and not by row
    // position. Rows without an object are skipped.
    if (obj) m_marks.PutChecked(*obj, obj->objID());
}

void CMVSAddressSpacesView::FormatDiscoveryDate(int, int col, QELString& text, const QELAttributeContainer* c,
                                                const QELVField*)
{
    // Set first, so that a missing row, a missing field and a time that cannot be turned into text
    // all show "-".
    text = "-";
    if (!c) return;
    try {
        // One formatter serves both date columns, told apart by position: 6 is the first
        // discovery, the other one the latest.
        const QELVField* f = c->findAttribute(AttrId(col == 6 ? "FirstDiscoveryDate" : "LatestDiscoveryDate"));
        if (f) text = StatusTimeText(f->value());
    } catch (...) {
    }
}

void CMVSAddressSpacesView::PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow,
                                         int nCol, BOOL bMeasure)
{
    // The mark is drawn on screen and has no text to print, so an "X" stands in for it on paper. A
    // negative row number gives an empty text.
    if (nCol == StatusRowMarks::kMarkColumn) text = nRow >= 0 && m_marks.IsRowMarked(nRow) ? "X" : "";
    CQELVMethodView::PrintSubItem(pDC, cell, text, nPage, nRow, nCol, bMeasure);
}

// ---------------------------------------------------------------- reclassify

INT_PTR CMVSAddressSpacesView::RunReclassifyDialog(CMVSAddressSpacesReclassifyDlg& dlg) { return dlg.DoModal(); }

// Works in stages: collect the selected objects, check the privilege, ask for class and host, then
// send one "SetObjectClass" per object. Nothing is sent until all checks have passed, and from
// then on the list is refreshed however the calls end.
void CMVSAddressSpacesView::OnReclassify()
{
    CQELBusyCursor busy(*this);
    auto* model = Model();
    if (!model) return;
    // The objects, and what the questions about them name, are taken now.
    std::vector<Target> targets;
    bool refused = false;
    for (const ObjID& id : m_marks.SelectedIds()) {
        const QELAttributeContainer* row = m_list.AttributeContainer(m_list.FindItem(id));
        targets.push_back({id, FieldText(row, "SMFID"), FieldText(row, "ResourceType"), FieldText(row, "name")});
        // An answer other than 0 means the privilege is missing. One such object refuses the whole
        // command before the dialog opens, so a selection is not changed in part for lack of
        // privilege.
        refused = refused || model->getAuthorization("object_modify", nullptr, &id) != 0;
    }
    if (refused) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE);
        return;
    }
    if (targets.empty()) return;
    CMVSAddressSpacesReclassifyDlg dlg(this);
    // The host offered first is the parent of the focused row, even when the selected objects run
    // on different hosts. If that parent cannot be made out, the dialog opens without a host.
    if (QELAttributeContainer* focused = GetRowObj(-1)) {
        const QELString cid = FieldText(focused, "parent_cid"), no = FieldText(focused, "parent_id");
        const ObjClassRow* cls = cid.empty() ? nullptr : model->objClass(cid.c_str());
        // Digits only and at most nine of them: std::stoul then cannot throw, and the largest
        // value, 999999999, fits into 32 bits.
        if (cls && !no.empty() && no.find_first_not_of("0123456789") == QELString::npos && no.size() < 10)
            dlg.SetHostSystem(ObjID(static_cast<uint32_t>(std::stoul(no)), cls->cno));
    }
    if (RunReclassifyDialog(dlg) != IDOK) return;
    const MethodRow* method = nullptr;
    {
        QELLOBAppLock lock;
        method = model->metaDatabase().method("SetObjectClass");
    }
    if (!method) {
        AfxMessageBox(AfxFormatString1(IDS_METHOD_NOT_DEFINED, "SetObjectClass"), MB_OK);
        return;
    }
    const ObjClassRow* objectClass = dlg.GetObjectClass();
    if (!objectClass) {
        OnRefresh();
        return;
    }
    // Without a host system there is nowhere to put the objects.
    const ObjID host = dlg.GetHostSystem();
    if (host.isNull()) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_NO_HOST_CHOSEN, MB_OK | MB_ICONWARNING);
        return;
    }
    // The server takes the new parent as a class name and an object number, so the host's class
    // number has to be turned into its class row first.
    const ObjClassRow* hostClass = model->objClass(host.classNum());
    if (!hostClass) {
        AfxMessageBox(FormatString(IDS_INVALID_CLASS_NUMBER, {std::to_string(host.classNum())}), MB_OK);
        return;
    }
    for (const Target& t : targets) {
        // Looked up again because the object may have left the model while the dialog was open.
        // That case goes through the same question as a failed call.
        const RPQELLOBObj obj = HeldObj(*model, t.id);
        QELString error;
        if (!obj) {
            error = "The object is gone.";
        } else {
            QELMethodParamV in;
            in.append(static_cast<uint16_t>(model->methodAndParamNameToID("SetObjectClass", "ObjectClassID")),
                      QELVariant(objectClass->cid.c_str()));
            in.append(static_cast<uint16_t>(model->methodAndParamNameToID("SetObjectClass", "AltParentClassID")),
                      QELVariant(hostClass->cid.c_str()));
            in.append(static_cast<uint16_t>(model->methodAndParamNameToID("SetObjectClass", "AltParentInstanceID")),
                      QELVariant(static_cast<int32_t>(host.objNum())));
            tagMETHOD_PARAMS* sent = in.toXmit();
            tagMETHOD_PARAMS* out = nullptr;
            // Failure is told by the exception; what the server answers is not read, only released
            // below.
            try {
                obj->invokeMethod(static_cast<uint32_t>(method->id), sent, &out);
            } catch (const QELException& e) {
                for (const QELException::Entry& m : e.messages()) error += (error.empty() ? "" : "\n") + m.text;
                // Keeps a failure without texts from passing for success in the test below.
                if (error.empty()) error = "-";
            }
            XCMETHOD_PARAMS::release(sent);
            XCMETHOD_PARAMS::release(out);
        }
        if (error.empty()) continue;
        const QELString question =
            FormatString(IDS_RECLASSIFY_FAILED, {t.smfid, t.resourceType, t.name, error});
        // Yes goes on with the next object, No leaves the rest untouched. Objects already
        // reclassified stay so, which is why the refresh follows in both cases.
        if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) == IDNO) break;
    }
    OnRefresh();
}

// ---------------------------------------------------------------- settings

BOOL CMVSAddressSpacesView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::StoreWorkspace(pStorage);
    // Takes in what stands in the boxes now, so a pattern typed but not yet run is kept as well.
    UpdateData(TRUE);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    // The texts are written without names, so their order is the format: RestoreWorkspace reads
    // them back in the same one. Each is cut to kMaxPattern - 1 characters to stay within the
    // limit used when reading.
    for (const QELString* p : {&m_strNamePattern, &m_strResourceTypePattern, &m_strSMFIDPattern, &m_strStatePattern})
        writeStreamText(stream, p->substr(0, kMaxPattern - 1));
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CMVSAddressSpacesView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::RestoreWorkspace(pStorage);
    // Read only: restoring never writes into the workspace.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) {
        // Without a stream the patterns stay as they are, and the boxes are still brought into
        // line with them.
        UpdateData(FALSE);
        return FALSE;
    }
    // Each text at most kMaxPattern bytes; one that cannot be read ends the
    // stream, and it and the texts after it stay as they are.
    for (QELString* p : {&m_strNamePattern, &m_strResourceTypePattern, &m_strSMFIDPattern, &m_strStatePattern}) {
        // Read into a local first, so a text that breaks off does not overwrite the member.
        std::string text;
        if (!readStreamText(stream, text, kMaxPattern)) break;
        *p = text;
    }
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CMVSAddressSpacesView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    // The patterns lie in a subkey of the view's key. If it is missing, they keep their values and
    // the result is still TRUE.
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        const std::pair<const char*, QELString*> values[] = {{"NamePattern", &m_strNamePattern},
                                                            {"ResourceTypePattern", &m_strResourceTypePattern},
                                                            {"SMFIDPattern", &m_strSMFIDPattern},
                                                            {"StatePattern", &m_strStatePattern}};
        for (const auto& [name, member] : values) {
            QELString v;
            // A value of kMaxPattern characters or more is ignored, not cut: a shortened pattern
            // would select other rows than the one stored.
            if (filter.GetValue(name, v) && v.size() < kMaxPattern) *member = v;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}
