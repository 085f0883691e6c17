// The application's document templates, the hand-over of the next view's
// data, the operations that open views, and File New and File Open.
#include "CVeltrixApp.h"

#include <strings.h>

#include "QELCallResult.h"
#include "ReportedCall.h"
#include "CActiveXDialog.h"
#include "CActiveXView.h"
#include "CEditObjTypes.h"
#include "CPsObjTypeProperties.h"
#include "CChildFrame.h"
#include "CWebView.h"
#include "DemoViewControl.h"
#include "NoteDialogs.h"
#include "CPgOptionsAlerts.h"
#include "CPsObjProperties.h"
#include "CPsOptions.h"
#include "CEventHistoryView.h"
#include "CCatalogueDatasetsStatusView.h"
#include "CCatalogueStatusView.h"
#include "CCICSStatusView.h"
#include "CCICSTranStatusView.h"
#include "CDatasetDependenciesView.h"
#include "CFileStatusView.h"
#include "CHyperView.h"
#include "CHyperViewChildWnd.h"
// the graph view
#include "CGraphView.h"
#include "CGraphViewChildWnd.h"
#include "CLogVolDatasetsStatusView.h"
#include "CLogicalVolumeStatusView.h"
#include "CMVSAddressSpacesView.h"
#include "CTransactionStatusView.h"
#include "CAutomationResourceTypeMapView.h"
#include "CBatchCycleJobView.h"
#include "CBatchCycleSetView.h"
#include "CBatchCycleView.h"
#include "CBatchCycleHistView.h"
#include "CBatchCycleJobHistView.h"
#include "CScheduledChecksView.h"
#include "CScheduledRuleChecksView.h"
#include "CMainFrame.h"
#include "CCmdUI.h"
#include "CMultiDocTemplate.h"
#include "CMDIChildWnd.h"
#include "CNewLob.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "CView.h"
#include "HTREEITEM_DATA.h"
#include "COpenLob.h"
#include "CQELDocument.h"
#include "CQELMDIChildWnd.h"
#include "CMethodResultsFormView.h"
#include "CMethodResultsTextDoc.h"
#include "CMethodResultsTextView.h"
#include "CQELMethodView.h"
#include "CQELMultiDocTemplate.h"
#include "IStorage.h"
#include "MaintenanceNotifyData.h"
#include "ObjType.h"
#include "ObjectViewMenu.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELLinkV.h"
#include "QELLinkVIterator.h"
#include "QELLinkVLOBObjIterator.h"
#include "QELRegKey.h"
#include "QELVFieldV.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "subStream.h"

namespace {

// The longest document type identifier read from a workspace.
constexpr uint32_t kMaxDocTypeLength = 1024;

// Texts by number. A document string splits at its line breaks into seven parts: in entry 328 the
// first, the window title, is empty, the second is "FileStatus" and the sixth,
// "QELFileStatus.Document", is the type identifier that OpenViewOfType compares with a saved
// DocType. After a change to a sixth part, workspaces saved with the old text find no template.
// The numbers must agree with titleFormat and resource in kTemplates, and 129 with
// kLOBTreeResource.
const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_OBJECT, "Operation Failed: Cannot create the object <%s>."},
    {IDS_CANNOT_FIND_OBJTYPE, "Operation Failed: Cannot Find the object type <%s>."},
    // Title formats of the documents: object class name, object name.
    {61511, "File Status for %s: %s"},
    {61513, "CICS / File Status for %s: %s"},
    {61515, "Batch Management Summary for %s: %s"},
    {61516, "Batch Schedule History for %s: %s"},
    {61517, "Batch Job History for %s: %s"},
    {61518, "CICS Status Summary for %s: %s"},
    {61519, "Event History for %s: %s"},
    {61520, "Dataset Status for %s: %s"},
    {61521, "Logical Volume / Dataset Status for %s: %s"},
    {61522, "Catalog / Dataset Status for %s: %s"},
    {61523, "CICS / Transaction Status for %s: %s"},
    {61524, "Transaction Status for %s: %s"},
    {61525, "Dataset Dependencies for %s: %s"},
    {61529, "Scheduled Checks Status for %s: %s"},
    {61531, "Scheduled Checks Status for %s: %s"},
    {61535, "%s: %s"},
    {61574, "Uncategorized MVS Resources for %s: %s"},
    {61581, "Automation Resource Type Map for %s: %s"},
    // Document strings: window title, document name, new-file name, filter
    // name, filter extension, type identifier, type name.
    {129, "\nCorvane\nCorvane\n\n\nQELCorvane.Document\nQuillon Document"},
    {328, "\nFileStatus\nFileStatus\n\n\nQELFileStatus.Document\nFileStatus Document"},
    {345, "\nCICSStatus\nCICSStatus\n\n\nQELCICSStatus.Document\nCICSStatus Document"},
    {352, "\nEventHistory\nEventHistory\n\n\nQELEventHistory.Document\nEventHistory Document"},
    {353, "\nBatchSchedule\nBatchSchedule\n\n\nQELBatchCycle.Document\nBatch Schedule Document"},
    {361, "\nBatchScheduleHistory\nBatchScheduleHistory\n\n\nQELBatchCycleHist.Document\nBatch Schedule History Document"},
    {363, "\nBatchScheduleJobHistory\nBatchScheduleJobHistory\n\n\nQELBatchCycleJobHist.Document\n"
          "Batch Schedule History Job Document"},
    {430, "\nDataset\nDataset\n\n\nQELDataset.Document\nDataset Document"},
    {431, "\nLogVolDS\nLogVolDS\n\n\nQELLogVolDS.Document\nLogVolDS Document"},
    {432, "\nCICSTran\nCICSTran\n\n\nQELCICSTran.Document\nCICSTran Document"},
    {433, "\nCatalog\nCatalog\n\n\nQELCatalog.Document\nCatalog Document"},
    {437, "\nDatasetDependencies\nDatasetDependencies \n\n\nQELDatasetDependencies.Document\n"
          "Dataset Dependencies Document"},
    {438, "\nTransaction\nTransaction\n\n\nQELTransaction.Document\nTransaction Document"},
    {455, "\nScheduledRuleChecks\nScheduledRuleChecks \n\n\nQELScheduledRuleChecks.Document\n"
          "Scheduled Rule Checks Document"},
    {456, "\nScheduledChecks\nScheduledChecks \n\n\nQELScheduledChecks.Document\nScheduled Checks Document"},
    {462, "\nCICSFileStatus\nCICSFileStatus\n\n\nQELCICSFileStatus.Document\nCICSFileStatus Document"},
    {491, "\nActiveX\nActiveX\n\n\nActiveX.Document\nActiveX Document"},
    {492, "\nWeb\nWeb\n\n\nWeb.Document\nWeb Document"},
    {493, "\nMethod\nMethod\n\n\nMethod.Document\nMethod Document"},
    {494, "\nHyper\nHyper\n\n\nHyper.Document\nHyper Document"},
    {495, "\nGraph\nGraph\n\n\nGraph.Document\nGraph Document"},
    {496, "\nMethodText\nMethodText\n\n\nMethodText.Document\nMethod Text Document"},
    {625, "\nMVSAddressSpaces\nMVSAddressSpaces\n\n\nQELMVSAddressSpaces.Document\nMVSAddressSpaces Document"},
    {638, "\nAutomationResourceTypeMap\nAutomationResourceTypeMap\n\n\nAutomationResourceTypeMap.Document\n"
          "AutomationResourceTypeMap Document"},
    {640, "\nBatchSchedules\nBatchSchedules\n\n\nQELBatchCycles.Document\nBatch Schedules Document"},
};

// One object-view template: view type, title format, resource, document,
// frame and view classes by name (classes not in this program cannot be
// made, and their views do not open).
struct TemplateRow {
    // Key of m_viewTemplates. A second row with the same type would take the first one's place in
    // the map, though both would be registered.
    ViewType viewType;
    // Number of a format in s_strings that takes the class name and then the object name: for X
    // and Y, 61511 gives "File Status for X: Y". Rows may share one, as those with 61535 do.
    UINT titleFormat;
    // Finds the document strings in s_strings and is also the number under which the menu and
    // accelerators are registered, so each row needs its own.
    UINT resource;
    const char* doc;
    const char* frame;
    // One to three names, turned into classes in this order and handed to the template as a list.
    std::initializer_list<const char*> views;
};

// In registration order: the order of the workspace and of matching type identifiers.
const TemplateRow kTemplates[] = {
    {kViewFileStatus, 61511, 328, "CQELDocument", "CQELMDIChildWnd", {"CFileStatusView"}},
    {kViewMVSAddressSpaces, 61574, 625, "CQELDocument", "CQELMDIChildWnd", {"CMVSAddressSpacesView"}},
    {kViewAutomationResourceTypeMap, 61581, 638, "CQELDocument", "CQELMDIChildWnd", {"CAutomationResourceTypeMapView"}},
    {kViewCICSStatus, 61518, 345, "CQELDocument", "CQELMDIChildWnd", {"CCICSStatusView"}},
    {kViewBatchCycleSet, 61515, 640, "CQELDocument", "CQELMDIChildWnd",
     {"CBatchCycleSetView", "CBatchCycleView", "CBatchCycleJobView"}},
    {kViewBatchCycle, 61515, 353, "CQELDocument", "CQELMDIChildWnd", {"CBatchCycleView", "CBatchCycleJobView"}},
    {kViewBatchCycleHistory, 61516, 361, "CQELDocument", "CQELMDIChildWnd", {"CBatchCycleHistView"}},
    {kViewBatchJobHistory, 61517, 363, "CQELDocument", "CQELMDIChildWnd", {"CBatchCycleJobHistView"}},
    {kViewEventHistory, 61519, 352, "CQELDocument", "CQELMDIChildWnd", {"CEventHistoryView"}},
    {kViewDatasetStatus, 61520, 430, "CQELDocument", "CQELMDIChildWnd", {"CDatasetStatusView"}},
    {kViewLogVolDatasets, 61521, 431, "CQELDocument", "CQELMDIChildWnd",
     {"CLogicalVolumeStatusView", "CLogVolDatasetsStatusView"}},
    {kViewCatalogDatasets, 61522, 433, "CQELDocument", "CQELMDIChildWnd",
     {"CCatalogueStatusView", "CCatalogueDatasetsStatusView"}},
    {kViewCICSTranStatus, 61523, 432, "CQELDocument", "CQELMDIChildWnd", {"CCICSTranStatusView", "CTransactionStatusView"}},
    {kViewTransactionStatus, 61524, 438, "CQELDocument", "CQELMDIChildWnd", {"CTransactionStatusView"}},
    {kViewCICSFileStatus, 61513, 462, "CQELDocument", "CQELMDIChildWnd", {"CCICSStatusView", "CFileStatusView"}},
    {kViewDatasetDependencies, 61525, 437, "CQELDocument", "CQELMDIChildWnd", {"CDatasetDependenciesView"}},
    {kViewScheduledRuleChecks, 61529, 455, "CQELDocument", "CQELMDIChildWnd", {"CScheduledRuleChecksView"}},
    {kViewScheduledChecks, 61531, 456, "CQELDocument", "CQELMDIChildWnd", {"CScheduledChecksView"}},
    {kViewActiveX, 61535, 491, "CQELDocument", "CQELMDIChildWnd", {"CActiveXView"}},
    {kViewWeb, 61535, 492, "CQELDocument", "CQELMDIChildWnd", {"CWebView"}},
    {kViewMethodResultsForm, 61535, 493, "CQELDocument", "CQELMDIChildWnd", {"CMethodResultsFormView"}},
    {kViewHyper, 61535, 494, "CQELDocument", "CHyperViewChildWnd", {"CHyperView"}},
    {kViewGraph, 61535, 495, "CQELDocument", "CGraphViewChildWnd", {"CGraphView"}},
    {kViewMethodResultsText, 61535, 496, "CMethodResultsTextDoc", "CQELMDIChildWnd", {"CMethodResultsTextView"}},
};

// The LOB tree: a plain template.
constexpr UINT kLOBTreeResource = 129;

// The class of a name; the console's own classes by their run-time class, so
// that they are part of the program.
CRuntimeClass* ClassNamed(const char* name)
{
    // string_view compares the characters; comparing two const char* would compare addresses.
    if (std::string_view(name) == "CQELMDIChildWnd") return RUNTIME_CLASS(CQELMDIChildWnd);
    if (std::string_view(name) == "CQELDocument") return RUNTIME_CLASS(CQELDocument);
    // status views
    static const std::pair<const char*, CRuntimeClass*> kStatusViews[] = {
        {"CFileStatusView", RUNTIME_CLASS(CFileStatusView)},
        {"CDatasetStatusView", RUNTIME_CLASS(CDatasetStatusView)},
        {"CCatalogueStatusView", RUNTIME_CLASS(CCatalogueStatusView)},
        {"CCatalogueDatasetsStatusView", RUNTIME_CLASS(CCatalogueDatasetsStatusView)},
        {"CLogicalVolumeStatusView", RUNTIME_CLASS(CLogicalVolumeStatusView)},
        {"CLogVolDatasetsStatusView", RUNTIME_CLASS(CLogVolDatasetsStatusView)},
        {"CDatasetDependenciesView", RUNTIME_CLASS(CDatasetDependenciesView)},
        {"CMVSAddressSpacesView", RUNTIME_CLASS(CMVSAddressSpacesView)},
        {"CTransactionStatusView", RUNTIME_CLASS(CTransactionStatusView)},
        {"CCICSStatusView", RUNTIME_CLASS(CCICSStatusView)},
        {"CCICSTranStatusView", RUNTIME_CLASS(CCICSTranStatusView)},
        {"CAutomationResourceTypeMapView", RUNTIME_CLASS(CAutomationResourceTypeMapView)},
        // batch workload views
        {"CBatchCycleSetView", RUNTIME_CLASS(CBatchCycleSetView)},
        {"CBatchCycleView", RUNTIME_CLASS(CBatchCycleView)},
        {"CBatchCycleJobView", RUNTIME_CLASS(CBatchCycleJobView)},
        // batch histories and scheduled checks
        {"CBatchCycleHistView", RUNTIME_CLASS(CBatchCycleHistView)},
        {"CBatchCycleJobHistView", RUNTIME_CLASS(CBatchCycleJobHistView)},
        {"CScheduledChecksView", RUNTIME_CLASS(CScheduledChecksView)},
        {"CScheduledRuleChecksView", RUNTIME_CLASS(CScheduledRuleChecksView)}};
    // A linear search is enough, as it runs only while RegisterDocTemplates builds the templates.
    for (const auto& [viewName, cls] : kStatusViews)
        if (std::string_view(name) == viewName) return cls;
    // the method views
    if (std::string_view(name) == "CEventHistoryView") return RUNTIME_CLASS(CEventHistoryView);
    if (std::string_view(name) == "CMethodResultsFormView") return RUNTIME_CLASS(CMethodResultsFormView);
    if (std::string_view(name) == "CMethodResultsTextDoc") return RUNTIME_CLASS(CMethodResultsTextDoc);
    if (std::string_view(name) == "CMethodResultsTextView") return RUNTIME_CLASS(CMethodResultsTextView);
    // the ActiveX and web views
    if (std::string_view(name) == "CActiveXView") return RUNTIME_CLASS(CActiveXView);
    if (std::string_view(name) == "CWebView") return RUNTIME_CLASS(CWebView);
    // the hyper view
    if (std::string_view(name) == "CHyperView") return RUNTIME_CLASS(CHyperView);
    if (std::string_view(name) == "CHyperViewChildWnd") return RUNTIME_CLASS(CHyperViewChildWnd);
    // the graph view
    if (std::string_view(name) == "CGraphView") return RUNTIME_CLASS(CGraphView);
    if (std::string_view(name) == "CGraphViewChildWnd") return RUNTIME_CLASS(CGraphViewChildWnd);
    // Names not listed above are looked up among the registered run-time classes. Every name in
    // kTemplates is answered before this line; a new row whose class is not added above depends on
    // something else linking that class in.
    return CRuntimeClass::FromName(name);
}

// The object-types dialog and its types' sheets, and the dialogs of the
// server menus' hosted-control items.
void InstallObjectViewDialogs()
{
    CQELObjectView::SetObjTypesDialogMaker([](CWnd* parent) -> CWnd* {
        auto* dlg = new CEditObjTypes(parent);
        // On success the dialog stays open after this returns and the pointer goes to the caller;
        // when Create fails, the object is deleted here and the caller gets null.
        if (dlg->Create()) return dlg;
        delete dlg;
        return nullptr;
    });
    CEditObjTypes::SetTypeSheetOpener([](const ObjType& type, const QELString& caption, CWnd* parent) {
        // The sheet takes a mutable ObjType, while the opener is given a const one. DoModal
        // returns only when the sheet is closed, so the reference to the type has to hold just
        // that long.
        CPsObjTypeProperties sheet(const_cast<ObjType*>(&type), caption, parent, 0);
        sheet.DoModal();
    });
    CQELObjectView::SetActiveXDialogMaker(&CActiveXDialog::MakeModeless);
}

// A counted reference to a borrowed object.
RPQELLOBObj Hold(QELLOBObj* obj)
{
    // AddRef gives the new reference a count of its own, so dropping it later leaves the owner's
    // count as it was. Null gives an empty reference.
    RPQELLOBObj held(obj);
    if (obj) obj->AddRef();
    return held;
}

}  // namespace

void CVeltrixApp::AddViewCommands()
{
    // The lambdas hold the application by pointer, so they must not be called after it is gone.
    AddCommand(ID_FILE_NEW, [this](UINT) { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this](UINT) { OnFileOpen(); });
    // Same ids as above: these handlers set the enabled state through OnUpdateRight, the commands
    // do the work.
    AddUpdateHandler(ID_FILE_NEW, [this](CCmdUI* ui) { OnUpdateFileNew(ui); });
    AddUpdateHandler(ID_FILE_OPEN, [this](CCmdUI* ui) { OnUpdateFileOpen(ui); });
}

void CVeltrixApp::RegisterDocTemplates()
{
    // A filled map means the work is done. A second pass would add every template again, and the
    // application's list would hold each document type twice.
    if (!m_viewTemplates.empty()) return;
    // The dialog makers are installed before the first template exists, so that any view opened
    // later finds them.
    InstallNoteDialogs();
    InstallObjectViewDialogs();
    DemoViewControl::Register();
    CPsOptions::SetAlertsPageMaker(&CPgOptionsAlerts::Make);
    CQELPropertySheet::SetObjectSheetMaker(&CPsObjProperties::Make);
    m_viewTemplates.reserve(64);
    // Enters one template wherever it is looked up: menu and accelerators by resource number, the
    // map by view type, and the application's list by order.
    auto add = [this](ViewType viewType, CDocTemplate* tmpl) {
        // A class that ClassNamed could not find is null, hence the test before IsDerivedFrom.
        // Views derived from CQELMethodView get the method menu, the others the common object-view
        // menu.
        const bool printsRows = tmpl->GetViewClass() && tmpl->GetViewClass()->IsDerivedFrom(RUNTIME_CLASS(CQELMethodView));
        MenuTables::RegisterMenu(tmpl->GetResourceID(), printsRows ? MethodViewMenu() : kObjectViewMenu);
        AcceleratorTables::RegisterTable(tmpl->GetResourceID(), kObjectViewAccelerators);
        m_viewTemplates[viewType] = tmpl;
        AddDocTemplate(tmpl);
    };
    // Added first, so LOB tree documents come before those of kTemplates in registration order.
    // Its classes are fixed here and it has no title format.
    add(kViewLOBTree, new CMultiDocTemplate(kLOBTreeResource, RUNTIME_CLASS(CVeltrixDoc), RUNTIME_CLASS(CChildFrame),
                                            RUNTIME_CLASS(CVeltrixView)));
    for (const TemplateRow& row : kTemplates) {
        std::vector<CRuntimeClass*> views;
        for (const char* v : row.views) views.push_back(ClassNamed(v));
        add(row.viewType, new CQELMultiDocTemplate(row.titleFormat, row.resource, ClassNamed(row.doc),
                                                   ClassNamed(row.frame), std::move(views)));
    }
    // the graph view: the object views' menu with its "&Graph" popup
    MenuTables::RegisterMenu(m_viewTemplates[kViewGraph]->GetResourceID(), CGraphView::ViewMenu());
}

CDocTemplate* CVeltrixApp::GetViewTemplate(ViewType viewType) const
{
    // find leaves the map alone, where operator[] would add a null entry and could not be used in
    // a const method. An unknown type gives null, which OpenDocument answers with FALSE.
    auto it = m_viewTemplates.find(viewType);
    return it == m_viewTemplates.end() ? nullptr : it->second;
}

// ------------------------------------------------------------ opening views

BOOL CVeltrixApp::OpenDocument(CDocTemplate* tmpl)
{
    if (!tmpl) return FALSE;
    // A null path asks for a new document instead of a file. What it is to show was put into the
    // m_pending members beforehand, and the TakePending methods hand it over.
    return tmpl->OpenDocumentFile(nullptr, TRUE) ? TRUE : FALSE;
}

BOOL CVeltrixApp::OpenObjectView(QELLOBObj* obj, ViewType viewType)
{
    CWaitCursor wait;
    // Set before the template runs, since the view is made inside OpenDocument. The counted
    // reference keeps the object alive until TakePendingObj gives it away. m_pendingObjID is left
    // as it is; OpenViewOfObject sets both.
    m_pendingObj = Hold(obj);
    return OpenDocument(GetViewTemplate(viewType));
}

BOOL CVeltrixApp::OpenLOBView(QELLOBObj* obj) { return OpenObjectView(obj, kViewLOBTree); }

BOOL CVeltrixApp::OpenLOBView(QELLOBObj* obj, const ObjID& lobViewID)
{
    CWaitCursor wait;
    // Has to be in place before the next call, because the view has already been made when
    // OpenObjectView returns.
    m_pendingLOBViewID = lobViewID;
    return OpenObjectView(obj, kViewLOBTree);
}

BOOL CVeltrixApp::OpenViewByObjID(ViewType viewType, const ObjID& id)
{
    CWaitCursor wait;
    RPQELLOBObj obj;
    if (m_pModel) {
        // The lock covers the lookup and the taking of the count together, so the object cannot go
        // away between the two. The view is opened after the lock is released, with obj keeping
        // the object alive.
        QELLOBAppLock lock;
        obj = Hold(dynamic_cast<QELLOBObj*>(m_pModel->findObj(id)));
    }
    if (!obj) return FALSE;
    return OpenViewOfObject(viewType, obj);
}

BOOL CVeltrixApp::OpenViewOfObject(ViewType viewType, const RPQELLOBObj& obj)
{
    CWaitCursor wait;
    // An empty reference is allowed: the id is then OBJID_ROOT, the same value TakePendingObjID
    // leaves behind when nothing is pending.
    m_pendingObjID = obj ? obj->objID() : OBJID_ROOT;
    m_pendingObj = obj;
    return OpenDocument(GetViewTemplate(viewType));
}

BOOL CVeltrixApp::OpenViewOfType(const QELString& docType)
{
    // Templates are tried in the list's order and the first match decides: when its document
    // cannot be made, the answer is FALSE without a try at later ones. Case is ignored, so
    // "web.document" finds "Web.Document".
    for (CDocTemplate* tmpl : GetDocTemplates()) {
        QELString id;
        if (!tmpl->GetDocString(id, CDocTemplate::regFileTypeId) || strcasecmp(id.c_str(), docType.c_str()) != 0)
            continue;
        CDocument* doc = tmpl->OpenDocumentFile(nullptr, TRUE);
        // The views have restored themselves; the workspace's storage is let go after this.
        if (auto* objectDoc = dynamic_cast<CQELDocument*>(doc)) objectDoc->EndWorkspaceRestore();
        return doc ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CVeltrixApp::OpenViewFromStorage(IStorage* storage)
{
    CWaitCursor wait;
    if (!storage) return FALSE;
    // Set before the type is read, so that the view opened by OpenViewOfType can take the storage
    // and read its settings. Only the pointer is kept, with no AddRef here, so the caller must
    // keep the storage open until the view has restored itself.
    m_pPendingStorage = storage;
    std::string docType;
    // Stays false both without a DocType stream and with one that cannot be read; the operator
    // gets the same message for the two.
    bool read = false;
    if (IStream* stream = subStream(storage, "DocType", 0)) {
        read = readStreamText(stream, docType, kMaxDocTypeLength);
        stream->Release();
    }
    if (!read) {
        PromptService::MessageBox(nullptr, "Could not find stream for DocType in OnFileOpen.", QELString(), MB_OK);
        return FALSE;
    }
    return OpenViewOfType(docType);
}

BOOL CVeltrixApp::OpenViewFromRegistry(const QELRegKey& key)
{
    CWaitCursor wait;
    // A copy, since the caller's key may end before the view has read its values;
    // TakePendingRegKey passes the copy on. A missing DocType gives FALSE without a message,
    // unlike the storage case.
    m_pPendingRegKey = std::make_unique<QELRegKey>(key);
    QELString docType;
    if (!m_pPendingRegKey->isValid() || !m_pPendingRegKey->GetValue("DocType", docType)) return FALSE;
    return OpenViewOfType(docType);
}

CQELObjectView* CVeltrixApp::GetActiveObjectView() const
{
    // Any missing link in the chain (no MDI main window, no active child, no view) gives null.
    auto* main = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    // The view is asked by message and its answer carries a pointer as a number; 0 becomes null.
    // The cast back does no adjustment, so a handler must return exactly a CQELObjectView pointer,
    // not one to another base of the view.
    return view ? reinterpret_cast<CQELObjectView*>(view->SendMessage(QELM_SETCURRENTVIEW, 0, 0)) : nullptr;
}

QELLOBObj* CVeltrixApp::LPARAMToQELLOBObj(LPARAM lParam) const
{
    Log(0, __LINE__, "CVeltrixApp::LPARAMToQELLOBObj: begin");
    // Only the object id is used from the tree data. The object is looked up in the model on each
    // call, so an item whose object is gone gives null instead of a stale pointer.
    const auto* data = reinterpret_cast<const HTREEITEM_DATA*>(lParam);
    if (!data) {
        Log(2, __LINE__, "CVeltrixApp::LPARAMToQELLOBObj: FAILED lParam=0" + std::to_string(lParam));
        return nullptr;
    }
    QELLOBObj* obj = nullptr;
    QELString name;
    if (m_pModel) {
        QELLOBAppLock lock;
        obj = dynamic_cast<QELLOBObj*>(m_pModel->findObj(data->objID));
        // Copied under the lock for the log line below, which is written after the lock is
        // released.
        if (obj) name = obj->name();
    }
    if (!obj) {
        Log(2, __LINE__, "CVeltrixApp::LPARAMToQELLOBObj: FAILED. objID=" + data->objID.asString());
        return nullptr;
    }
    Log(0, __LINE__, "CVeltrixApp::LPARAMToQELLOBObj: return=" + data->objID.asString() + ", " + name);
    return obj;
}

// ------------------------------------------------------------ the hand-over

RPQELLOBObj CVeltrixApp::TakePendingObj()
{
    // Copy, then clear: the reference is handed out once, and a view opened later without an
    // object gets an empty one instead of its predecessor's.
    RPQELLOBObj obj = m_pendingObj;
    m_pendingObj = RPQELLOBObj();
    return obj;
}

// OBJID_ROOT is the resting value, so a second call answers with the root and not with the former
// id.
ObjID CVeltrixApp::TakePendingObjID() { return std::exchange(m_pendingObjID, OBJID_ROOT); }

ObjID CVeltrixApp::TakePendingLOBViewID() { return std::exchange(m_pendingLOBViewID, ObjID()); }

QELString CVeltrixApp::TakePendingAdditionalInfo() { return std::exchange(m_pendingAdditionalInfo, QELString()); }

QELString CVeltrixApp::TakePendingViewSource(bool* builtFromObject)
{
    // The flag belongs to the source text, so both are reset in one call, even when the caller
    // does not ask for the flag.
    if (builtFromObject) *builtFromObject = m_pendingViewSourceBuilt;
    m_pendingViewSourceBuilt = false;
    return std::exchange(m_pendingViewSource, QELString());
}

// Passes the pointer on as it was stored, without adding a count.
IStorage* CVeltrixApp::TakePendingStorage() { return std::exchange(m_pPendingStorage, nullptr); }

// The caller becomes the owner and has to delete the key.
QELRegKey* CVeltrixApp::TakePendingRegKey() { return m_pPendingRegKey.release(); }

// ------------------------------------------------------------ the LOB container

RPQELLOBObj CVeltrixApp::GetRootLOBContainer()
{
    {
        // The mutex guards only the cached reference. It is let go before the model is searched,
        // so this method never holds it together with the model lock and sets no order between the
        // two.
        std::lock_guard<std::mutex> lock(m_rootContainerMutex);
        if (m_rootLOBContainer) return m_rootLOBContainer;
    }
    if (!m_pModel) return RPQELLOBObj();
    QELLinkV links;
    links.reserve(64);
    RPQELLOBObj found;
    {
        QELLOBAppLock lock;
        if (!m_pModel->findLinks("LOBC", "ROOT", "LOBC", links)) return RPQELLOBObj();
        QELLinkVIterator li(links, ".*");
        QELLinkVLOBObjIterator objects(li, QELLinkArg::DST);
        int count = 0;
        while (auto* obj = dynamic_cast<QELLOBObj*>(objects())) {
            if (++count == 1) found = Hold(obj);
        }
        // Exactly one container is accepted. None and several both give an empty reference, and
        // nothing is cached, so the next call searches again.
        if (count != 1) return RPQELLOBObj();
        // The application's address travels as the callback's context and comes back in
        // OnRootContainerMaintenance, which drops the cached reference when the container is
        // deleted.
        found->addCallback(QELAbstractObj::maintenanceNotify, &CVeltrixApp::OnRootContainerMaintenance,
                           reinterpret_cast<unsigned long>(this));
    }
    std::lock_guard<std::mutex> lock(m_rootContainerMutex);
    m_rootLOBContainer = found;
    return m_rootLOBContainer;
}

void CVeltrixApp::OnRootContainerMaintenance(unsigned long context, void* data, QELCallbackObj*)
{
    Log(0, __LINE__, "Veltrix::MaintenanceCallback: begin.");
    auto* app = reinterpret_cast<CVeltrixApp*>(context);
    if (!app) {
        Log(2, __LINE__, "VeltrixView::MaintenanceCallback: ERORR hContext. return.");
        return;
    }
    const auto* record = static_cast<const MaintenanceNotifyData*>(data);
    if (record && record->action == OBJA_DELETE) {
        Log(0, __LINE__, "Veltrix::OnMaintenanceCallback: begin. OBJA_DELETE.");
        // Declared outside the locked block: if this was the last reference, the object is
        // destroyed after the mutex is free, not under it.
        RPQELLOBObj gone;
        {
            std::lock_guard<std::mutex> lock(app->m_rootContainerMutex);
            // Only the deletion of the cached container counts. After it, the next
            // GetRootLOBContainer searches the model again.
            if (app->m_rootLOBContainer && app->m_rootLOBContainer->objID() == record->obj)
                gone = std::exchange(app->m_rootLOBContainer, RPQELLOBObj());
        }
        Log(0, __LINE__, "Veltrix::OnMaintenanceCallback: end. OBJA_DELETE.");
    }
    Log(0, __LINE__, "Veltrix::MaintenanceCallback: return.");
}

// ------------------------------------------------------------ File New and File Open

void CVeltrixApp::OnFileNew()
{
    CWaitCursor wait;
    CNewLob dlg(m_pMainFrame);
    RPQELLOBObj made;
    // Called with the name to create. It writes to the local made, which outlives DoModal, and the
    // bool tells the dialog whether there is an object.
    dlg.m_create = [this, &made](const QELString& name) {
        made = CreateLOBView(name);
        return !!made;
    };
    // OK alone is not enough: without an object there is nothing to open.
    if (dlg.DoModal() != IDOK || !made) return;
    m_pendingObj = made;
    OpenDocument(GetViewTemplate(kViewLOBTree));
}

RPQELLOBObj CVeltrixApp::CreateLOBView(const QELString& name)
{
    const RPQELLOBObj container = GetRootLOBContainer();
    const ObjType* lobType = m_pModel ? m_pModel->findObjType("LOB") : nullptr;
    // A missing container ends here with the same message as a missing type.
    if (!container || !lobType) {
        PromptService::MessageBox(nullptr, FormatStringV(IDS_CANNOT_FIND_OBJTYPE, "LOB"), QELString(), MB_ICONERROR);
        return RPQELLOBObj();
    }
    RPQELLOBObj made;
    try {
        QELVFieldV fields;
        QELLinkArgV links;
        ObjID containerID;
        {
            // The id is read under the lock in a block of its own, so the lock is gone before
            // createObj.
            QELLOBAppLock lock;
            containerID = container->objID();
        }
        // The link to the container is passed along with the creation, not added by a second call.
        links.push_back(QELLinkArg("LOBC", QELLinkArg::DST, containerID, 3));
        // Drops what an earlier call left, so that WithServerReason below speaks of this creation.
        QELCallResult::Clear();
        // The server is asked without the model lock: notices keep coming meanwhile.
        QELLOBObj* created = dynamic_cast<QELLOBObj*>(m_pModel->createObj(name.c_str(), *lobType, fields, links));
        // Taken only now, for Hold: the count is raised while the model is locked.
        QELLOBAppLock lock;
        made = Hold(created);
    } catch (...) {
        // An exception ends like a null answer from createObj: one message and an empty reference.
        made = RPQELLOBObj();
    }
    if (!made)
        PromptService::MessageBox(nullptr, WithServerReason(FormatStringV(IDS_CANNOT_CREATE_OBJECT, name.c_str())),
                                  QELString(), MB_ICONERROR);
    return made;
}

void CVeltrixApp::OnFileOpen()
{
    CWaitCursor wait;
    COpenLob dlg(m_pMainFrame);
    if (dlg.DoModal() != IDOK) return;
    // A plain pointer from the dialog; dlg is still in scope when OpenObjectView takes a count of
    // its own.
    QELLOBObj* chosen = dlg.GetSelectedContainer();
    if (!chosen) return;
    // Index 1 opens the hyper view, any other index the tree.
    OpenObjectView(chosen, dlg.GetOpenAsIndex() == 1 ? kViewHyper : kViewLOBTree);
}

void CVeltrixApp::OnUpdateRight(CCmdUI* pCmdUI, const char* right) const
{
    // Before login the command keeps the state it has.
    if (!IsLoggedIn()) return;
    // GetAuthorization answers 0 when the right is given.
    pCmdUI->Enable(GetAuthorization(right) == 0);
}

void CVeltrixApp::OnUpdateFileNew(CCmdUI* pCmdUI) { OnUpdateRight(pCmdUI, "document_new"); }

void CVeltrixApp::OnUpdateFileOpen(CCmdUI* pCmdUI) { OnUpdateRight(pCmdUI, "document_open"); }
