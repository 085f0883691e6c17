/*
 * Shows the parent system of a CMAS, its APPLID and job name, and a grid of its CICSPlexes.
 * LoadPage finds the system among the parent links and keeps its id in m_system for the GOTO
 * button, then LoadCICSPlexes fills the grid from the links that end at the CMAS. The button and
 * the grid's own request both end in RequestObjChange.
 */
#include "CPgCMAS.h"

#include <memory>

#include "CPgCICS.h"
#include "ParentLinks.h"
#include "DialogTemplate.h"
#include "GotoButtons.h"
#include "QELAbstractApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "RPQELLOBObj.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
// Windows gives the same number for the same text, so sender and receiver agree on the message by
// its name alone.
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "System Name:");
    t.BeginRow();
    t.Edit(CPgCMAS::IDC_SYSTEM_NAME, WS_TABSTOP | ES_READONLY);
    t.Button(CPgCMAS::IDC_GOTO, "GOTO", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
    t.End();
    t.Static(IDC_STATIC, "APPLID:");
    t.Edit(CPgCMAS::IDC_APPLID, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Job Name:");
    t.Edit(CPgCMAS::IDC_JOB_NAME, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "CICSPlexes:");
    // the place of the CICSPlex grid
    t.ListBox(CPgCMAS::IDC_CICSPLEXES);
    t.End();
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgCMAS::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgCMAS, CPgJob)

CPgCMAS::CPgCMAS() : CPgJob(IDD)
{
    for (const char* name : {"CurrentState", "SystemName", "APPLID", "JOBNAME"}) AttrId(name);
    // m_system is read at the click, so the button goes to the system of the latest load.
    AddNotifyHandler(IDC_GOTO, BN_CLICKED, [this] {
        if (!m_system.isNull()) RequestObjChange(m_system);
    });
    // The grid's Go To comes here and goes on to the sheet.
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM) -> LRESULT {
        // The handler takes over the ObjID behind the WPARAM and deletes it, so a sender must
        // allocate it with new and not use it afterwards.
        std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
        if (id) RequestObjChange(*id);
        return 0;
    });
}

BOOL CPgCMAS::OnInitDialog()
{
    const BOOL result = CPgJob::OnInitDialog();
    LoadGotoButton(m_goto, IDC_GOTO, this);
    m_grid.InitFromDlgItem(IDC_CICSPLEXES, this);
    // Hidden until LoadPage has an object to show; a load that fails before that leaves it hidden.
    m_grid.ShowWindow(SW_HIDE);
    return result;
}

BOOL CPgCMAS::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    // On an entry's sheet, the region the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    // The system is the first physical parent of the CMAS itself (not one of its parents' parents).
    m_system = ObjID();
    QELString systemName;
    ReadParentLinks(*obj, [&](const QELMethodParam& rows) {
        // Cells 6 and 5 hold the id and class number of the link's child end, which must be the
        // CMAS itself. Cells 3 and 2 hold those of the parent, and cell 7 its name. The first
        // match ends the search.
        for (uint32_t r = 0; r < rows.entries(); ++r)
            if (rows.cell(r, 0).asString() == "PHYC" &&
                ObjID(rows.cell(r, 6).asULong(), static_cast<uint16_t>(rows.cell(r, 5).asULong())) == obj->objID()) {
                systemName = rows.cell(r, 7).asString();
                m_system = ObjID(rows.cell(r, 3).asULong(), static_cast<uint16_t>(rows.cell(r, 2).asULong()));
                return;
            }
    }, 2);
    SetDlgItemText(IDC_SYSTEM_NAME, systemName);
    // With no matching link the name is empty and the button stays grey.
    EnableDlgItem(IDC_GOTO, m_system.isNull() ? FALSE : TRUE);
    const BOOL result = Guarded([&]() -> BOOL {
        for (auto [name, control] : {std::pair{"APPLID", IDC_APPLID}, {"JOBNAME", IDC_JOB_NAME}}) {
            const uint32_t id = AttrId(name);
            if (const QELVField* f = id ? obj->findAttribute(id) : nullptr) SetDlgItemText(control, f->asString());
        }
        return TRUE;
    });
    m_grid.ShowWindow(SW_SHOW);
    // Runs outside the result: trouble with the CICSPlex list does not make the page load fail.
    LoadCICSPlexes(*obj);
    return result;
}

void CPgCMAS::LoadCICSPlexes(QELLOBObj& obj)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!m_grid.View() || !model) return;
    // GetLinks is given the source class as an ObjID with id 0 and this class number, so without
    // the class row there is nothing to ask for.
    const ObjClassRow* plexClass = model->metaDatabase().objClass("CIPX");
    if (!plexClass) return;
    tagMETHOD_PARAMS* result = nullptr;
    // The CICSPlexes are the sources of the "USEC" links that end at the CMAS;
    // one listed already (a reload) is not listed again.
    if (!StatusMethodCall::Run(obj, "GetLinks",
                               {QELVariant("USEC"), QELVariant(ObjID(0, plexClass->cno).asString().c_str()),
                                QELVariant(obj.objID().asString().c_str())},
                               result))
        return;
    Guarded([&]() -> BOOL {
        const QELMethodParam rows(result, 0);
        // A result that is not a table yields no rows.
        for (uint32_t r = 0; rows.isTable() && r < rows.entries(); ++r) {
            const ObjClassRow* cls = model->metaDatabase().objClass(rows.cell(r, 1).asString().c_str());
            auto* plex = cls ? dynamic_cast<QELLOBObj*>(model->findObj(ObjID(rows.cell(r, 0).asULong(), cls->cno)))
                             : nullptr;
            // Links whose source is not found in the model are passed over.
            if (!plex) continue;
            plex->AddRef();
            m_grid.AddCICSPlex(RPQELLOBObj(plex));
        }
        return TRUE;
    });
    // Reached also after an exception that Guarded caught. The rows object built on the result is
    // gone by then, as it lives inside the lambda.
    XCMETHOD_PARAMS::release(result);
}

std::vector<ObjID> CPgCMAS::CICSPlexes() const
{
    std::vector<ObjID> ids;
    // Grid rows count from 1: with a count of 2, rows 1 and 2 are asked for. A row without an
    // object is left out, so the result can be shorter than the grid.
    for (int row = 1; row <= m_grid.GetCount(); ++row)
        if (RPQELLOBObj obj = m_grid.GetRowObj(row)) ids.push_back(obj->objID());
    return ids;
}

// Takes a row counted from 0 and passes it on counted from 1, so 0 goes to the first CICSPlex.
void CPgCMAS::GoToCICSPlex(int row) { m_grid.OnGoTo(row + 1); }
