/*
 * Lets the operator pick the OS object kept in a node's MonitoringOSID attribute. OnInitDialog
 * first gets the type value to ask for and the type codes that may hold such systems; LoadPage
 * depends on both. It reads the parent links, climbs to the nearest ancestor whose type is among
 * those codes, and has LoadManagedSystems fill the box from there. m_selectedOs carries the choice
 * from loading and the box's change handler to SavePage, which writes only when FLAG_MONITORING_OS
 * is set and the number differs from the stored one.
 */
#include "CPgSNNT.h"

#include <QComboBox>
#include <map>
#include <memory>

#include "CPgCICS.h"
#include "ParentLinks.h"
#include "DialogTemplate.h"
#include "ObjType.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {
enum : UINT {
    IDS_METHOD_NOT_DEFINED = 61489,
    IDS_MANAGED_FAILED = 61585,
    IDS_LINK_CHAIN_CAPTION = 61594,
    IDS_LINK_CHAIN_UNEXPECTED = 61595,
    IDS_LINK_CHAIN_FAILED = 61596,
    IDS_RESET = 61597,
    IDS_OS_META_MISSING = 61598,
    IDS_NO_PARENT = 61599,
};
const StringTable::Entries s_strings{
    {IDS_METHOD_NOT_DEFINED, "Error: the method '%1' is not defined.  Please contact your System Administrator."},
    {IDS_MANAGED_FAILED, "Error getting list of host operating systems\n%1!s!"},
    {IDS_LINK_CHAIN_CAPTION, "Error Querying Link Chain"},
    {IDS_LINK_CHAIN_UNEXPECTED,
     "Please report the following error to your system administrator:\nUnexpected results from QueryLinkChain(%1!s!)"},
    {IDS_LINK_CHAIN_FAILED, "Please report the following error to your system administrator:\n%1!s!(%2!s!) failed\n%3!s!"},
    {IDS_RESET, "<Reset>"},
    {IDS_OS_META_MISSING, "The model does not define %1!s!; the monitoring operating system cannot be chosen."},
    {IDS_NO_PARENT, "The object has no parent; no operating system can be offered."},
};

// Serves as the name of the enumeration value, as the class to look up and as the mark of a parent
// that is itself such a system. InvokeLinkChain spells the same code out in its WHERE clause, so
// the two must change together.
constexpr const char* kOsClass = "OS";
// How far up the page looks for a holder of operating systems.
constexpr int32_t kAncestorGenerations = 8;
// The link type of a line-of-business entry to the object it stands for.
constexpr const char* kEntryLinkType = "LOBL";
// The flag of a link by which its source holds its destination: the
// object's parent in the model.
constexpr uint32_t kContainmentFlag = 2;

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginColumn();
    t.Static(CPgSNNT::IDC_MONITORING_OS_LABEL, "Monitoring Operating System");
    t.Combo(CPgSNNT::IDC_MONITORING_OS);
    t.End();
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgSNNT::IDD, &Build);

QELString Joined(const QELException& e)
{
    QELString text;
    for (const QELException::Entry& m : e.messages()) text += (text.empty() ? "" : "\n") + m.text;
    return text;
}

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }
}  // namespace

IMPLEMENT_DYNCREATE(CPgSNNT, CPgJob)

ObjID CPgSNNT::OsBox::CurrentId() const
{
    // An entry's data is a pointer to an ObjID. No selection, zero data and kNoItem are sorted out
    // first because none of them may be dereferenced; the "<Reset>" entry gives number 0 with the
    // class it was added with.
    const int sel = GetCurSel();
    const std::uintptr_t data = sel < 0 ? 0 : GetItemData(sel);
    if (data == 0 || data == OwnerDrawBox::kNoItem) return ObjID();
    return *reinterpret_cast<const ObjID*>(data);
}

void CPgSNNT::OsBox::AddReset(uint16_t osClass)
{
    // The box keeps the id as a raw pointer, so it must stay allocated while the entry exists; it
    // is deleted here only when the entry was refused.
    auto* reset = new ObjID(0, osClass);
    if (AddItemData(reinterpret_cast<std::uintptr_t>(reset)) < 0) delete reset;
}

QELString CPgSNNT::OsBox::GetDrawText(std::uintptr_t data) const
{
    if (data != 0 && data != OwnerDrawBox::kNoItem && reinterpret_cast<const ObjID*>(data)->objNum() == 0)
        return LoadString(IDS_RESET);
    return BoundObjCB::GetDrawText(data);
}

CPgSNNT::CPgSNNT() : CPgJob(IDD)
{
    AttrId("MonitoringOSID");
    AttrId("Location");
    AddNotifyHandler(IDC_MONITORING_OS, CBN_SELCHANGE, [this] {
        m_selectedOs = m_cbOs.CurrentId();
        DirtyFlags().GetFlag(FLAG_MONITORING_OS)->Set();
    });
}

void CPgSNNT::Warn(const QELString& text, const QELString& caption) const
{
    PromptService::MessageBox(nullptr, text, caption, MB_ICONWARNING);
}

// A missing model, enumeration or value ends in 0, which OnInitDialog takes as missing meta data;
// a value defined as 0 would count as missing too.
uint32_t CPgSNNT::OsTypeBit() const
{
    QELLOBApp* model = Model();
    const EnumerationRow* types = model ? model->metaDatabase().enumeration("ManagedObjectTypes") : nullptr;
    if (!types) return 0;
    QELMetaRowIterator<EnumValueRow> values = model->metaDatabase().enumValueTableIterator(types->id);
    while (const EnumValueRow* v = values())
        if (v->name == kOsClass) return static_cast<uint32_t>(v->value);
    return 0;
}

BOOL CPgSNNT::OnInitDialog()
{
    CPgJob::OnInitDialog();
    m_cbOs.Bind(IDC_MONITORING_OS, this);
    DirtyFlags().GetFlag(FLAG_MONITORING_OS)->Clear();
    QELLOBApp* model = Model();
    if (const ObjAttrRow* row = model ? model->metaDatabase().objAttr("SNNT", "MonitoringOSID") : nullptr)
        if (QComboBox* box = GetDlgItemAs<QComboBox>(IDC_MONITORING_OS)) box->setToolTip(QString::fromStdString(row->descr));
    // With 0 the chain is not queried and LoadPage returns before it fills the box, so the
    // disabled box stays empty.
    m_osTypeBit = OsTypeBit();
    if (!m_osTypeBit) {
        EnableDlgItem(IDC_MONITORING_OS, FALSE);
        Warn(AfxFormatString1(IDS_OS_META_MISSING, "the operating-system value of \"ManagedObjectTypes\""));
        return TRUE;
    }
    QueryLinkChain();
    return TRUE;
}

void CPgSNNT::QueryLinkChain()
{
    QELLOBApp* model = Model();
    QELTreeObj* root = model ? model->rootObj() : nullptr;
    if (!root) return;
    const QELString rootText = root->objID().asString();
    const QELString caption = LoadString(IDS_LINK_CHAIN_CAPTION);
    // Emptied before the call, so a failed query leaves no types; LoadPage then finds no ancestor
    // to ask, and the box stays empty unless the parent itself is a system.
    m_chainTypes.clear();
    tagMETHOD_PARAMS* result = nullptr;
    // Set up while result is still null, so that the early returns and the exceptions below are
    // covered as well.
    const ReleasedOnExit freeResult{result};
    try {
        try {
            unsigned long status = 0;
            QELString message;
            InvokeLinkChain(*root, result, status, message);
            // The status is unsigned, so a failure shows only after the cast to a signed 32-bit
            // value: 0x80000001 turns negative and is reported, 0 and 1 pass.
            if (static_cast<int32_t>(status) < 0) {
                Warn(FormatString(IDS_LINK_CHAIN_FAILED, {"QueryLinkChain", rootText, message}), caption);
                return;
            }
        } catch (const QELException& e) {
            Warn(FormatString(IDS_LINK_CHAIN_FAILED,
                              {"QueryLinkChain", rootText, e.entries() ? e.messages()[0].text : QELString()}),
                 caption);
            return;
        }
        if (!result || result->count == 0) return;
        const QELMethodParam rows(result, 0);
        if (!rows.isTable()) {
            Warn(AfxFormatString1(IDS_LINK_CHAIN_UNEXPECTED, rootText), caption);
            return;
        }
        for (uint32_t r = 0; r < rows.entries(); ++r) m_chainTypes.insert(rows.cell(r, 2).asString());
    } catch (const QELException& e) {
        Warn(Joined(e), caption);
    } catch (...) {
        Warn("Unknown error", caption);
    }
}

void CPgSNNT::InvokeLinkChain(QELTreeObj& root, tagMETHOD_PARAMS*& result, unsigned long& status, QELString& message)
{
    const QELVariant clause("WHERE cid = 'OS'");
    const auto param = static_cast<unsigned>(Model()->methodAndParamNameToID("QueryLinkChain", "WhereClause"));
    root.invokeMethod("QueryLinkChain", &result, &status, &message, param, &clause, 0u);
}

BOOL CPgSNNT::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    // On an entry's sheet, the node the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    QELLOBApp* model = Model();
    // The box, the choice and the flag are reset before the early returns below, so nothing of an
    // object shown earlier stays behind.
    m_cbOs.ResetContent();
    m_selectedOs = ObjID();
    DirtyFlags().GetFlag(FLAG_MONITORING_OS)->Clear();
    if (!obj || !model || !m_osTypeBit) return TRUE;
    const ObjClassRow* osClass = model->objClass(kOsClass);
    if (!osClass) {
        EnableDlgItem(IDC_MONITORING_OS, FALSE);
        Warn(AfxFormatString1(IDS_OS_META_MISSING, "the class \"OS\""));
        return TRUE;
    }
    const uint16_t osCno = static_cast<uint16_t>(osClass->cno);
    const BOOL result = Guarded([&]() -> BOOL {
        const uint32_t id = AttrId("MonitoringOSID");
        // Read before the box is filled, because LoadManagedSystems selects the entry whose id
        // equals m_selectedOs.
        if (const QELVField* f = id ? obj->findAttribute(id) : nullptr) m_selectedOs = ObjID(f->asULong(), osCno);
        // Each object's parent from the server: the link that holds it (a
        // line-of-business entry's link, or a link that only relates another
        // object to it, makes no parent).
        struct Parent {
            QELString cid;
            ObjID id;
        };
        std::map<ObjID, Parent> parents;
        // Columns 5 and 6 are the class and number of the held object, 1 to 3 the code, class and
        // number of its holder, 0 the link type and 4 the flags. With flags 3 the test 3 & 2 gives
        // 2 and the row counts; with flags 1 it gives 0 and the row is skipped. try_emplace keeps
        // the first parent found for an object and ignores later ones.
        ReadParentLinks(
            *obj,
            [&](const QELMethodParam& rows) {
                for (uint32_t r = 0; r < rows.entries(); ++r)
                    if (rows.cell(r, 0).asString() != kEntryLinkType && (rows.cell(r, 4).asULong() & kContainmentFlag))
                        parents.try_emplace(
                            ObjID(rows.cell(r, 6).asULong(), static_cast<uint16_t>(rows.cell(r, 5).asULong())),
                            Parent{rows.cell(r, 1).asString(),
                                   ObjID(rows.cell(r, 3).asULong(), static_cast<uint16_t>(rows.cell(r, 2).asULong()))});
            },
            kAncestorGenerations);
        auto parentOf = [&](const ObjID& id) { auto it = parents.find(id); return it == parents.end() ? nullptr : &it->second; };
        const Parent* parent = parentOf(obj->objID());
        if (!parent) {
            Warn(LoadString(IDS_NO_PARENT));
            return TRUE;
        }
        // A node held directly by a system gets that system as its one choice beside "<Reset>". It
        // replaces the stored id in m_selectedOs, but the flag is cleared after the load, so it is
        // not written unless the operator makes a choice.
        if (parent->cid == kOsClass) {
            QELAbstractObj* os = model->findObj(parent->id);
            if (!os) return TRUE;
            m_cbOs.SetQELID(0xFFFFFFFFul);
            m_cbOs.AddReset(osCno);
            m_cbOs.AddItem(*os);
            m_cbOs.SelectItem(*os);
            m_selectedOs = parent->id;
            return TRUE;
        }
        // Climbs one parent at a time: if the parent's type is not in the chain set but the
        // grandparent's is, the grandparent becomes the anchor. When the map knows no further
        // parent, anchor ends null and the box is left empty without a message.
        const Parent* anchor = parent;
        while (anchor && !m_chainTypes.count(anchor->cid)) anchor = parentOf(anchor->id);
        if (auto* lob = anchor ? dynamic_cast<QELLOBObj*>(model->findObj(anchor->id)) : nullptr)
            LoadManagedSystems(*lob, osCno);
        return TRUE;
    });
    // What the page just showed is no choice of the operator's.
    DirtyFlags().GetFlag(FLAG_MONITORING_OS)->Clear();
    return result;
}

void CPgSNNT::LoadManagedSystems(QELLOBObj& anchor, uint16_t osCno)
{
    QELLOBApp* model = Model();
    m_cbOs.SetQELID(AttrId("Location"));
    m_cbOs.AddReset(osCno);
    tagMETHOD_PARAMS* result = nullptr;
    const ReleasedOnExit freeResult{result};
    try {
        if (!InvokeManagedObjects(anchor, result)) {
            PromptService::MessageBox(nullptr, AfxFormatString1(IDS_METHOD_NOT_DEFINED, "GetManagedObjects"), QELString(),
                                      MB_OK);
            return;
        }
        const QELMethodParam rows(result, 0);
        const int cidCol = rows.columnDescriptionIndex("cid"), idCol = rows.columnDescriptionIndex("id"),
                  locationCol = rows.columnDescriptionIndex("Location");
        const uint32_t locationId = AttrId("Location");
        // Without a table, or without the "cid" and "id" columns, no row is read; "Location" may
        // be missing. Rows of an unknown class, or whose object cannot be found, are passed over.
        for (uint32_t r = 0; rows.isTable() && cidCol >= 0 && idCol >= 0 && r < rows.entries(); ++r) {
            const ObjClassRow* cls = model->objClass(rows.cell(r, static_cast<uint32_t>(cidCol)).asString().c_str());
            if (!cls) continue;
            auto* os = dynamic_cast<QELLOBObj*>(model->findObj(
                ObjID(rows.cell(r, static_cast<uint32_t>(idCol)).asULong(), static_cast<uint16_t>(cls->cno))));
            if (!os) continue;
            if (locationCol >= 0 && locationId) {
                // Shown by its location: kept in the object in memory, never written.
                auto field = std::make_unique<QELVField>(locationId, rows.cell(r, static_cast<uint32_t>(locationCol)));
                field->setName("Location");
                // The object takes ownership only if it accepts the field; otherwise the
                // unique_ptr frees it.
                if (os->insertAttribute(field.get())) field.release();
            }
            m_cbOs.AddItem(*os);
            if (os->objID() == m_selectedOs) m_cbOs.SelectItem(*os);
        }
    } catch (const QELException& e) {
        Warn(AfxFormatString1(IDS_MANAGED_FAILED, Joined(e)));
    } catch (...) {
        Warn(AfxFormatString1(IDS_MANAGED_FAILED, QELString()));
    }
}

// False means only that the meta data lacks the method; an exception from the call passes on to
// LoadManagedSystems, which reports it. The caller releases result, while the sent parameters are
// released here.
bool CPgSNNT::InvokeManagedObjects(QELLOBObj& anchor, tagMETHOD_PARAMS*& result)
{
    QELLOBApp* model = Model();
    const MethodRow* method = model->metaDatabase().method("GetManagedObjects");
    if (!method) return false;
    QELMethodParamV in;
    in.append(static_cast<uint16_t>(model->methodAndParamNameToID("GetManagedObjects", "ObjectType")),
              QELVariant(static_cast<int32_t>(m_osTypeBit)));
    tagMETHOD_PARAMS* sent = in.toXmit();
    const ReleasedOnExit freeSent{sent};
    anchor.invokeMethod(static_cast<uint32_t>(method->id), sent, &result);
    return true;
}

BOOL CPgSNNT::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return TRUE;
    DirtyFlagEntry* flag = DirtyFlags().GetFlag(FLAG_MONITORING_OS);
    if (!flag->IsSet()) return TRUE;
    const uint32_t id = AttrId("MonitoringOSID");
    const QELVField* held = id ? obj->findAttribute(id) : nullptr;
    // Held 12 and chosen 12 writes nothing; choosing "<Reset>" over 12 writes 0; a node without
    // the attribute gets it written even for 0. A refused write returns before the flag is
    // cleared, so the next save tries again.
    if (!held || held->asULong() != m_selectedOs.objNum()) {
        if (!WriteKept(*obj, id, QELVariant(m_selectedOs.objNum()))) return ReportRefused("the monitoring operating system");
    }
    flag->Clear();
    return TRUE;
}
