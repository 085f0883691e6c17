// The LOB tree's commands: the object commands it shares with the other
// object views (through the application), its font, printing, the status
// views of the current object, and their enabling rules. Commands whose windows this console does not have yet get
// no handler, so that their menu items stay disabled.
#include "CCmdUI.h"
#include "CSchedules.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "LobLog.h"
#include "PrintService.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ObjType.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

enum : UINT {
    ID_FILE_STATUS = 32845,
    ID_CICS_STATUS_SUMMARY = 32846,
    ID_BATCH_SUMMARY = 32874,
    ID_DATASET_STATUS = 32905,
    ID_LOGVOL_STATUS = 32906,
    ID_CICS_FILE_STATUS = 32907,
    ID_CICS_TRAN_STATUS = 32908,
    ID_CATALOG_STATUS = 32909,
    ID_DATASET_DEPENDENCIES = 32911,
    ID_TRANSACTION_STATUS = 32912,
    ID_EVENT_HISTORY = 32873,
    ID_SCHEDULED_RULE_CHECKS = 32913,
    ID_SCHEDULED_CHECKS = 32914,
    ID_FIRST_CHILD_TYPE = 41000,
    ID_LAST_CHILD_TYPE = 41500,
};

enum : UINT {
    IDS_CANNOT_CREATE_EVENT_HISTORY = 61485,
    IDS_CANNOT_CREATE_RULE_CHECKS = 61530,
    IDS_CANNOT_CREATE_SCHEDULED_CHECKS = 61532,
};

const StringTable::Entries s_strings{
    {IDS_CANNOT_CREATE_EVENT_HISTORY, "Cannot create the Event History view for %s: %s."},
    {IDS_CANNOT_CREATE_RULE_CHECKS, "Cannot create the Scheduled Checks Status view for %s: %s."},
    {IDS_CANNOT_CREATE_SCHEDULED_CHECKS, "Cannot create the Scheduled Checks Status view for %s: %s."},
};

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

bool Granted(const char* right)
{
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right) == 0;
}

}  // namespace

void CVeltrixView::AddViewCommands()
{
    auto app = [] { return CVeltrixApp::Instance(); };
    AddCommand(ID_OBJ_DELETE, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnDeleteObject();
    });
    AddCommand(ID_OBJ_RENAME, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnRenameObject();
    });
    AddCommand(ID_OBJ_PROPERTIES, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnProperties();
    });
    AddCommandRange(ID_FIRST_CHILD_TYPE, ID_LAST_CHILD_TYPE, [app](UINT id) {
        if (CVeltrixApp* a = app()) a->OnObjInsert(id);
    });
    AddCommand(ID_FONTS, [this](UINT) { OnFont(); });
    AddCommand(ID_SHARED_SCHEDULES, [](UINT) {
        CSchedules schedules;
        schedules.DoModal();
    });
    AddCommand(ID_FILE_PRINT, [this](UINT) { PrintService::PrintView(*this, false); });
    AddUpdateHandler(ID_FILE_PRINT, [](CCmdUI* ui) { ui->Enable(Granted("document_print")); });

    // Notes and ownership notes: the right, a class that takes notes, and
    // the note dialogs of the console.
    auto hasNotes = [this](QELLOBObj* obj) {
        QELLOBApp* model = Model();
        if (!obj || !model) return false;
        QELLOBAppLock lock;
        const ObjType* type = obj->objType();
        return type && model->objLink(nullptr, type->objTypeID().asString().c_str(), "NOTE") != nullptr;
    };
    AddCommand(ID_OBJ_NOTE, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnInsertNote();
    });
    AddUpdateHandler(ID_OBJ_NOTE, [this, hasNotes](CCmdUI* ui) {
        ui->Enable(CQELObjectView::HasNoteDialogMaker() && Granted("notes_create") && hasNotes(GetCurObj(nullptr, 0)));
    });
    AddCommand(ID_OBJ_NOTES, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnViewNotes();
    });
    AddUpdateHandler(ID_OBJ_NOTES, [this, hasNotes](CCmdUI* ui) {
        ui->Enable(CQELObjectView::HasNotesDialogMaker() && Granted("notes_view") && hasNotes(GetCurObj(nullptr, 0)));
    });
    AddCommand(ID_TAKE_OWNERSHIP, [app](UINT) {
        if (CVeltrixApp* a = app()) a->OnTakeOwnership();
    });
    AddUpdateHandler(ID_TAKE_OWNERSHIP, [this](CCmdUI* ui) {
        ui->Enable(CQELObjectView::HasNoteDialogMaker() && Granted("notes_create") &&
                   CanTakeOwnership(GetCurObj(nullptr, 0)));
    });

    AddStatusViewCommand(ID_FILE_STATUS, kViewFileStatus, 61477, "FindFiles");
    AddStatusViewCommand(ID_CICS_STATUS_SUMMARY, kViewCICSStatus, 61484, "CICSStatusSummary");
    AddStatusViewCommand(ID_EVENT_HISTORY, kViewEventHistory, IDS_CANNOT_CREATE_EVENT_HISTORY, "GetEventHistory");
    AddStatusViewCommand(ID_BATCH_SUMMARY, kViewBatchCycle, 61486, "GetBatchCycleSets");
    AddStatusViewCommand(ID_DATASET_STATUS, kViewDatasetStatus, 61500, "GetDatasets");
    AddStatusViewCommand(ID_LOGVOL_STATUS, kViewLogVolDatasets, 61501, "GetLogicalVolumes");
    AddStatusViewCommand(ID_CICS_FILE_STATUS, kViewCICSFileStatus, 61502, "CICSStatusSummary");
    AddStatusViewCommand(ID_CICS_TRAN_STATUS, kViewCICSTranStatus, 61503, "CICSTranSummary");
    AddStatusViewCommand(ID_CATALOG_STATUS, kViewCatalogDatasets, 61504, "GetMVSCatalogs");
    AddStatusViewCommand(ID_DATASET_DEPENDENCIES, kViewDatasetDependencies, 61508, "GetDatasetDependencies");
    AddStatusViewCommand(ID_TRANSACTION_STATUS, kViewTransactionStatus, 61509, "GetTransactions");
    AddStatusViewCommand(ID_SCHEDULED_RULE_CHECKS, kViewScheduledRuleChecks, IDS_CANNOT_CREATE_RULE_CHECKS,
                         "FindChildEvents");
    AddStatusViewCommand(ID_SCHEDULED_CHECKS, kViewScheduledChecks, IDS_CANNOT_CREATE_SCHEDULED_CHECKS,
                         "FindChildEvents");
}

void CVeltrixView::AddStatusViewCommand(UINT id, ViewType type, UINT failureId, const char* method)
{
    AddCommand(id, [this, type, failureId](UINT) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->OpenViewOfCurrentObject(type, failureId, this);
    });
    AddUpdateHandler(id, [this, type, method](CCmdUI* ui) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        QELLOBObj* obj = GetCurObj(nullptr, 0);
        ui->Enable(app && obj && app->GetViewTemplate(type) && app->ObjHasMethod(obj, method));
    });
}

void CVeltrixView::OnFont()
{
    if (!Granted("wkspcFont_modify")) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE, MB_OK);
        return;
    }
    QFont font = GetTreeCtrl().GetFont();
    COLORREF colour = m_textColor;
    if (!PromptService::ChooseFontAndColor(GetWidget(), font, colour)) return;
    m_textColor = colour;
    GetTreeCtrl().SetFont(font);
    Invalidate();
}

BOOL CVeltrixView::CanTakeOwnership(QELLOBObj* obj) const
{
    if (!obj) return FALSE;
    QELLOBAppLock lock;
    QELTreeObj* instance = obj->instance();
    const QELVField* owned = instance ? instance->findAttribute("HasOwnershipNote") : nullptr;
    const QELVField* state = instance ? instance->findAttribute("AlertState") : nullptr;
    if (!owned || owned->value().isNull() || !state || state->value().isNull()) return FALSE;
    const QELString text = state->value().asString();
    return text == "GENC/STCR-1/ALRS-3/T/Desc" || (text == "GENC/STCR-1/ALRS-2/T/Desc" && m_yellowOwnership);
}
