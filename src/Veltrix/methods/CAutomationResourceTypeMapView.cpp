// The automation resource type map view: run, marks, formatters and the
// mapping dialog.
#include "CAutomationResourceTypeMapView.h"

#include <QTableView>
#include <QWidget>

#include "CCmdUI.h"
#include "CCreateAutomationResourceTypeMappingDlg.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "DispatchGuard.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StatusViewIds.h"
#include "ViewType.h"

// Lets the framework create the view from its run-time class with the default constructor. The
// view therefore starts without an object and takes it from the document later.
IMPLEMENT_DYNCREATE(CAutomationResourceTypeMapView, CQELVMethodView)

namespace {
constexpr const char* kMethodName = "GetAutoResTypeMap";

// Null when there is no application object or it is of another type; each caller checks for that.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Attribute names become ids through the application object. The list's columns look theirs up
// once, in OnInitialUpdate, so the application must exist by then or they get kNoID.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// A missing container, a missing attribute and a null value all give an empty text, so callers
// cannot tell them apart.
QELString FieldText(const QELAttributeContainer* c, const char* name)
{
    const QELVField* f = c ? c->findAttribute(AttrId(name)) : nullptr;
    return f && !f->value().isNull() ? f->value().asString() : QELString();
}

// getAuthorization answers 0 for a granted right. Without a model the right counts as refused.
bool Granted(const char* right, const ObjID* id = nullptr)
{
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right, nullptr, id) == 0;
}
}  // namespace

// m_marks is built on m_list, which works because the header declares m_list first; members are
// constructed in declaration order, not in the order written here.
CAutomationResourceTypeMapView::CAutomationResourceTypeMapView()
    : CQELVMethodView(IDD_AUTO_RES_TYPE_MAP, kRegKey, IDR_AUTO_RES_TYPE_MAP_ROW, IDR_AUTO_RES_TYPE_MAP_BACKGROUND,
                      IDR_AUTO_RES_TYPE_MAP_MULTI),
      m_marks(m_list)
{
    AutoResTypeMapResourcesLinked();
    m_list.SetMarks(&m_marks);
    m_marks.AddCommands(*this);
    AddCommand(ID_INSERT_MAPPING, [this](UINT) { OpenMappingDialog(); });
    AddCommand(ID_OBJ_PROPERTIES, [this](UINT) { OpenMappingDialog(); });
    // A new mapping needs the right to create one; the dialog on a mapping
    // shows it, and saves only with the right to change it.
    AddUpdateHandler(ID_INSERT_MAPPING, [](CCmdUI* ui) { ui->Enable(Granted("object_create")); });
    // The pointer is cleared before the refresh, so that a command arriving from then on opens a
    // new dialog and does not try to raise the closed one. The refresh brings in what the dialog
    // changed.
    AddMessageHandler(WM_QEL_CREATEAutomationResourceTypeMappingDLGCLOSED, [this](WPARAM, LPARAM) {
        m_pMappingDlg = nullptr;
        OnRefresh();
        return LRESULT(0);
    });
}

CAutomationResourceTypeMapView::~CAutomationResourceTypeMapView() = default;

BOOL CAutomationResourceTypeMapView::OpenFor(const RPQELLOBObj& obj)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(kViewAutomationResourceTypeMap, obj) : FALSE;
}

// The order matters: the list gets its place and columns, the base class sets itself up, the saved
// layout is restored, the object is taken from the document, and only then does the first run fill
// the list.
void CAutomationResourceTypeMapView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_MAP_LIST);
    using Formatter = CQELListCtrl::Formatter;
    // The formatters are stored as pointers to base class members, so the object given beside them
    // in the table must be a view of this class; hence "this" in the same entries.
    auto own = [this](auto member) { return static_cast<Formatter>(member); };
    // Column positions count from 0 and are relied on elsewhere: "Enabled" is the sixth entry,
    // position 5, and must match kEnabledColumn of the list control, which paints that column as a
    // box. Inserting a column before it means changing that constant too. The entry with a null
    // name ends the table.
    m_list.InitEx(~0ul,
                  {{"", 14, AttrId("checked"), 0, QELV_BYTE, 0, nullptr, nullptr},
                   {"SMFID Pattern", 125, AttrId("SMFID_PAT"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Resource Type Pattern", 175, AttrId("RESOURCE_TYPE_PAT"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Object Name Pattern", 175, AttrId("OBJECT_NAME_PAT"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Priority", 40, AttrId("priority"), 0, QELV_ULONG, 1, nullptr, nullptr},
                   {"Enabled", 50, AttrId("enabled"), 0, QELV_BYTE, 1, own(&CAutomationResourceTypeMapView::FormatEnabled), this},
                   {"Target Class", 100, AttrId("target_cid"), 0, QELV_QELString, 0,
                    own(&CAutomationResourceTypeMapView::FormatTargetClass), this},
                   {"Parent Key", 75, AttrId("parent_id"), 0, QELV_ULONG, 0,
                    own(&CAutomationResourceTypeMapView::FormatParentKey), this},
                   {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {"cid", 50, AttrId("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {"parent_cid", 50, AttrId("parent_cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    CQELVMethodView::OnInitialUpdate();
    // The table is the connection's context object, so the connection ends when the table is
    // destroyed.
    if (QTableView* table = m_list.GetView())
        QObject::connect(table, &QTableView::clicked, table, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] { m_marks.OnClick(i.row(), i.column()); });
        });
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) {
        // A layout stored with the document wins; the registry is read only when the document has
        // none for this view and the key is valid.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    UpdateData(FALSE);
    OnRefresh();
}

void CAutomationResourceTypeMapView::OnDestroy()
{
    // A dialog still open goes with the view, without telling it.
    if (m_pMappingDlg) {
        // ForgetOwner has to come before DestroyWindow: the closing message would otherwise make
        // the view refresh its list while it is being torn down.
        m_pMappingDlg->ForgetOwner();
        m_pMappingDlg->DestroyWindow();
        m_pMappingDlg = nullptr;
    }
    CQELVMethodView::OnDestroy();
}

void CAutomationResourceTypeMapView::DoDataExchange(CDataExchange* pDX)
{
    // The form has no refresh interval: only the count.
    DDX_Text(pDX, IDC_MAP_ITEM_COUNT, m_dwItemCount);
}

// Runs the listing method on the view's object; the id passed in is not used. The object is
// fetched from the document again on each run, so a change there is followed. The answer is FALSE
// without an object or when the call fails.
BOOL CAutomationResourceTypeMapView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!StatusMethodCall::Run(*obj, kMethodName, {}, methodId, result)) return FALSE;
    // A call that succeeds without a result still answers TRUE and leaves the earlier rows and
    // count in place.
    if (result) SetMethodResult(methodId, result);
    return TRUE;
}

void CAutomationResourceTypeMapView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    // The count is read before the base class gets the result, so it does not depend on what the
    // base class does with it.
    m_dwItemCount = QELMethodParam(result, 0).entries();
    CQELVMethodView::SetMethodResult(methodId, result);
    UpdateData(FALSE);
}

void CAutomationResourceTypeMapView::OnLoadRowObject(int, RPQELLOBObj& obj)
{
    // The mark is looked up by object id and not by row number, since a mapping may stand in
    // another row after a refresh.
    if (obj) m_marks.PutChecked(*obj, obj->objID());
}

void CAutomationResourceTypeMapView::OnListDblClk(int row)
{
    if (row >= 0) OpenMappingDialog();
}

// An open dialog is raised and nothing else happens. Otherwise one selected row opens its mapping,
// while none or several open the dialog to create one.
void CAutomationResourceTypeMapView::OpenMappingDialog()
{
    if (m_pMappingDlg) {
        if (QWidget* w = m_pMappingDlg->GetWidget()) {
            w->show();
            w->raise();
            w->activateWindow();
        }
        return;
    }
    int selected = 0, row = -1;
    // The search starts before the first row and ends at a negative answer. With rows 2 and 5
    // selected, selected is 2 and row is 5; row is then ignored, because it is used only when
    // exactly one row is selected.
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
        ++selected;
        row = i;
    }
    // The one selected row, whichever row has the focus.
    RPQELLOBObj mapping;
    if (selected == 1) {
        mapping = HoldObj(GetRowObj(row));
        // A selected row without an object opens nothing; going on would offer to create a mapping
        // when the operator asked for an existing one.
        if (!mapping) return;
    }
    auto* dlg = new CCreateAutomationResourceTypeMappingDlg(this);
    dlg->SetParentObj(HoldObj(GetViewObject()));
    if (mapping) dlg->SetMapping(mapping);
    // The parent and mapping are set before the window is created, and the pointer is kept before
    // Create so that a command handled meanwhile finds this dialog. Only a failed Create deletes
    // it here; after success the view just holds the pointer until the closing message or
    // OnDestroy clears it.
    m_pMappingDlg = dlg;
    if (!dlg->Create()) {
        m_pMappingDlg = nullptr;
        delete dlg;
    }
}

// ---------------------------------------------------------------- formatters

void CAutomationResourceTypeMapView::FormatTargetClass(int, int, QELString& text, const QELAttributeContainer* c,
                                                       const QELVField* f)
{
    if (!c || !f) return;
    QELLOBApp* model = Model();
    const ObjClassRow* cls = model && !f->value().isNull() ? model->objClass(f->value().asString().c_str()) : nullptr;
    // The class's display name replaces the raw class id; an unknown class leaves the cell blank
    // instead of showing the id.
    text = cls ? cls->label : QELString();
}

// The key is put together from two attributes of the row: parent_cid leads through the model to
// the class number, and parent_id gives the object's number. A parent_id of 12 in a class numbered
// 7 shows as the text of ObjID(12, 7). If either part is missing the cell is blank.
void CAutomationResourceTypeMapView::FormatParentKey(int, int, QELString& text, const QELAttributeContainer* c,
                                                     const QELVField*)
{
    if (!c) return;
    QELLOBApp* model = Model();
    const QELString cid = FieldText(c, "parent_cid");
    const ObjClassRow* cls = model && !cid.empty() ? model->objClass(cid.c_str()) : nullptr;
    const QELVField* id = c->findAttribute(AttrId("parent_id"));
    if (!cls || !id || id->value().isNull()) {
        text.clear();
        return;
    }
    text = ObjID(static_cast<uint32_t>(id->value().asLong()), static_cast<uint16_t>(cls->cno)).asString();
}

void CAutomationResourceTypeMapView::FormatEnabled(int, int, QELString& text, const QELAttributeContainer*,
                                                   const QELVField* f)
{
    if (!f || f->value().isNull()) return;
    // The list paints this column as a box, so the words serve the printed list. Any value but 0
    // is "Yes"; a null value leaves the text as it came.
    text = f->value().asLong() != 0 ? "Yes" : "No";
}

void CAutomationResourceTypeMapView::PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow,
                                                  int nCol, BOOL bMeasure)
{
    // The marks are kept apart from the row's text, so on paper an X stands for them. The row is
    // tested first because it can be negative.
    if (nCol == StatusRowMarks::kMarkColumn) text = nRow >= 0 && m_marks.IsRowMarked(nRow) ? "X" : "";
    CQELVMethodView::PrintSubItem(pDC, cell, text, nPage, nRow, nCol, bMeasure);
}
