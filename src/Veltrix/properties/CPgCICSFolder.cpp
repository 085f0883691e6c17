/*
 * Shows, tracks and writes the aggregation settings of a CICS folder on top of the attribute page
 * that CPgJob supplies. LoadPage copies the stored values into the controls, and SavePage writes
 * back the two patterns and the type mask, each only if its dirty flag is set. The constructor and
 * OnInitDialog hook the controls so that an edit sets the flag of its field. Filling the controls
 * can raise the same notices as an edit, so OnInitDialog and LoadPage clear the three flags at
 * their end, and m_loading keeps the selection handler quiet meanwhile.
 */
#include "CPgCICSFolder.h"

#include <QTreeWidget>

#include "DialogTemplate.h"
#include "ListCellText.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELSystemTime.h"
#include "StringTable.h"

namespace {
enum : UINT { IDS_NEVER = 61543 };
const StringTable::Entries s_strings{{IDS_NEVER, "Never"}};

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Aggregation");
    t.BeginForm();
    t.Static(IDC_STATIC, "Name Pattern:");
    t.Edit(CPgCICSFolder::IDC_NAME_PATTERN);
    t.Static(IDC_STATIC, "Desc. Pattern:");
    t.Edit(CPgCICSFolder::IDC_DESC_PATTERN);
    t.Static(IDC_STATIC, "MAS Type(s):");
    t.ListView(CPgCICSFolder::IDC_MAS_TYPES, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SHOWSELALWAYS);
    // Shown only: the page has nothing to do with them.
    t.Static(IDC_STATIC, "Aggr. Priority:");
    t.Edit(CPgCICSFolder::IDC_AGGR_PRIORITY, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Last Reorg.:");
    t.Edit(CPgCICSFolder::IDC_LAST_REORG, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Button(CPgCICSFolder::IDC_REORGANIZE, "&Reorganize Now", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgCICSFolder::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgCICSFolder, CPgJob)

CPgCICSFolder::CPgCICSFolder() : CPgJob(IDD)
{
    for (const char* name :
         {"CurrentState", "NamePattern", "DescPattern", "TypeMask", "AggrPriority", "LastReorgTime"})
        AttrId(name);
    // The init-capture copies flag because a lambda in C++17 cannot capture a structured binding
    // by name.
    for (auto [id, flag] : {std::pair{IDC_NAME_PATTERN, FLAG_NAME_PATTERN}, {IDC_DESC_PATTERN, FLAG_DESC_PATTERN}})
        AddNotifyHandler(id, EN_CHANGE, [this, flag = flag] { DirtyFlags().GetFlag(flag)->Set(); });
}

BOOL CPgCICSFolder::OnInitDialog()
{
    CPgJob::OnInitDialog();
    if (m_masTypes.SubclassDlgItem(IDC_MAS_TYPES, this)) {
        // Holds the id of the TypeMask attribute, not a set of type bits. With id 0 the list stays
        // empty and is disabled further down.
        const uint32_t mask = AttrId("TypeMask");
        if (g_theQELAbstractApp && mask) {
            // Held until the walk over the meta data rows has ended.
            QELLOBAppLock lock;
            const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
            auto ranges = meta.objAttrRangeIterator("CICF", static_cast<int32_t>(mask));
            while (const ObjAttrRangeRow* range = ranges())
                if (const EnumerationRow* e = meta.enumeration(range->enumID)) m_masTypes.Load(e->name.c_str());
        }
        if (QTreeWidget* list = m_masTypes.GetListWidget()) {
            list->setHeaderHidden(true);
            list->setColumnWidth(0, list->viewport()->width());
            // The list itself is the context object, so the connection ends with the list.
            QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] {
                if (!m_loading) DirtyFlags().GetFlag(FLAG_MAS_TYPES)->Set();
            });
        }
    }
    if (!GetSheetObj() || !AttrId("TypeMask")) EnableDlgItem(IDC_MAS_TYPES, FALSE);
    for (int flag : {FLAG_NAME_PATTERN, FLAG_DESC_PATTERN, FLAG_MAS_TYPES}) DirtyFlags().GetFlag(flag)->Clear();
    return TRUE;
}

uint32_t CPgCICSFolder::ChosenMask() const
{
    // The walk starts at -1 so that row 0 counts too. Chosen rows with the values 1 and 4 give 1 |
    // 4 = 5; a row without item data adds nothing.
    uint32_t mask = 0;
    for (int item = m_masTypes.GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = m_masTypes.GetNextItem(item, LVNI_SELECTED))
        if (const auto* value = reinterpret_cast<const EnumValueRow*>(m_masTypes.GetItemData(item)))
            mask |= static_cast<uint32_t>(value->value);
    return mask;
}

BOOL CPgCICSFolder::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    // Set before any row changes its selection and dropped after Guarded has returned, so the
    // handler from OnInitDialog ignores the selections made here.
    m_loading = true;
    const BOOL result = Guarded([&]() -> BOOL {
        auto field = [&](const char* name) -> const QELVField* {
            // An attribute without an id, or one the object does not carry, gives null, and its
            // control keeps what it showed.
            const uint32_t id = AttrId(name);
            return id ? obj->findAttribute(id) : nullptr;
        };
        if (const QELVField* f = field("NamePattern")) SetDlgItemText(IDC_NAME_PATTERN, f->asString());
        if (const QELVField* f = field("DescPattern")) SetDlgItemText(IDC_DESC_PATTERN, f->asString());
        // Exactly the types that share a bit with the mask: a choice left from before goes.
        if (const QELVField* f = field("TypeMask")) {
            // A mask of 5 selects the types with the values 1 and 4 but not 2. One shared bit is
            // enough: a mask of 4 also selects a type of value 6, and a save after a change of the
            // selection would then write all bits of that 6.
            const uint32_t mask = f->asULong();
            for (int item = 0; item < m_masTypes.GetItemCount(); ++item) {
                const auto* value = reinterpret_cast<const EnumValueRow*>(m_masTypes.GetItemData(item));
                const bool chosen = value && (static_cast<uint32_t>(value->value) & mask) != 0;
                m_masTypes.SetItemState(item, chosen ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
            }
        }
        if (const QELVField* f = field("AggrPriority")) SetDlgItemText(IDC_AGGR_PRIORITY, std::to_string(f->asULong()));
        // A folder never reorganised has no time, or one of year 0.
        if (AttrId("LastReorgTime")) {
            // The null test comes first because both later tests, and FieldText below, dereference
            // f.
            const QELVField* f = field("LastReorgTime");
            const bool never = !f || f->isNull() || f->asQELSystemTime().year() == 0;
            SetDlgItemText(IDC_LAST_REORG, never ? LoadString(IDS_NEVER) : ListCellText::FieldText(*f, QELV_NONE));
        }
        return TRUE;
    });
    m_loading = false;
    // What the page just showed is no change of the operator's.
    for (int flag : {FLAG_NAME_PATTERN, FLAG_DESC_PATTERN, FLAG_MAS_TYPES}) DirtyFlags().GetFlag(flag)->Clear();
    return result;
}

BOOL CPgCICSFolder::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    // Without a target object nothing is written and the flags stay set.
    if (!obj) return TRUE;
    const std::tuple<int, int, const char*, const char*> patterns[] = {
        {FLAG_NAME_PATTERN, IDC_NAME_PATTERN, "NamePattern", "the name pattern"},
        {FLAG_DESC_PATTERN, IDC_DESC_PATTERN, "DescPattern", "the description pattern"}};
    for (const auto& [flag, control, attr, what] : patterns) {
        DirtyFlagEntry* dirty = DirtyFlags().GetFlag(flag);
        // Each flag is cleared right after its own write. If the name pattern is written and the
        // description pattern is refused, the page returns with only the later flags still set,
        // and the next save goes on from there.
        if (!dirty->IsSet()) continue;
        if (!WriteText(AttrId(attr), GetDlgItemText(control))) return ReportRefused(what);
        dirty->Clear();
    }
    DirtyFlagEntry* types = DirtyFlags().GetFlag(FLAG_MAS_TYPES);
    if (types->IsSet()) {
        // With no type chosen the stored mask stays.
        if (const uint32_t mask = ChosenMask())
            if (!WriteKept(*obj, AttrId("TypeMask"), QELVariant(mask))) return ReportRefused("the MAS types");
        // Cleared also when no type was chosen, so the empty choice is not taken up again by the
        // next save.
        types->Clear();
    }
    return TRUE;
}
