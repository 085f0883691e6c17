/*
 * Lets the operator pick object types and shows the states they share. The constructor looks up
 * the two attribute IDs, OnInitDialog fills the type list, and each change of selection rebuilds
 * the state list. For that, the states of each picked type are read, through an installed reader
 * or from the model, and reduced to those found in every type. The picked codes and names and the
 * common states stay in members for the caller to fetch.
 */
#include "CFilterDlg.h"

#include <QListWidget>

#include "DialogTemplate.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELAttributeContainer.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVLOBObjIterator.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "QELCountedSet.h"
#include "TabbedList.h"

namespace {

const StringTable::Entries s_strings{{IDS_NO_STATES_IN_COMMON, "<No States in Common>"}};

void BuildFilter(DialogTemplate& t)
{
    t.Caption("Filter");
    t.BeginRow();
    t.BeginColumn();
    t.Check(IDC_FILTER_PROBLEMS, "Display &Problems Only");
    t.Static(IDC_STATIC, "Object &Types:");
    t.ListBox(IDC_FILTER_TYPES);
    t.Static(IDC_STATIC, "Object &States:");
    t.ListBox(IDC_FILTER_STATES);
    t.End();
    OkCancelColumn(t);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_FILTER, &BuildFilter);

// A local static is built on first use, so a reader can be installed at any time, even during
// static initialization. It starts empty, which makes ReadStates go to the model.
CFilterDlg::StateReader& Reader()
{
    static CFilterDlg::StateReader reader;
    return reader;
}

// Resolved by the first dialog that finds both names, then kept.
uint32_t s_statesId = QELAttributeContainer::kNoID;
// Both IDs are set together or not at all, so testing one of them, as ReadStates does, is enough.
uint32_t s_stateId = QELAttributeContainer::kNoID;

void ResolveIds()
{
    if (s_statesId != QELAttributeContainer::kNoID && s_stateId != QELAttributeContainer::kNoID) return;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return;
    try {
        const uint32_t states = model->stringToId("States");
        const uint32_t state = model->stringToId("State");
        // Zero counts as not found, just like kNoID. If either name is missing or the lookup
        // throws, both IDs stay unset and the next dialog tries again.
        if (states && state && states != QELAttributeContainer::kNoID && state != QELAttributeContainer::kNoID) {
            s_statesId = states;
            s_stateId = state;
        }
    } catch (...) {
    }
}

}  // namespace

const tagHELPTOPIC_ENTRY CFilterDlg::m_HelpTopicEntries[] = {
    {IDC_FILTER_TYPES, 4660}, {IDC_FILTER_STATES, 4544}, {IDC_FILTER_PROBLEMS, 4545}, {0, 0}};
const tagHELPTOPIC_MAP CFilterDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CFilterDlg::m_HelpTopicEntries};

void CFilterDlg::SetStateReader(StateReader reader) { Reader() = std::move(reader); }

std::vector<QELString> CFilterDlg::ReadStates(ObjType& type)
{
    // An installed reader replaces the model completely; setting an empty function brings the
    // model back.
    if (Reader()) return Reader()(type);
    std::vector<QELString> states;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model || !model->clientApp() || s_statesId == QELAttributeContainer::kNoID || !type.findAttribute(s_statesId))
        return states;
    QELLinkVAttribute* links = model->clientApp()->objTypeLinkVAttribute(type, s_statesId);
    if (!links) return states;
    QELLinkVLOBObjIterator it(links->iterator(), QELLinkArg::DST);
    // The iterator ends with null. Objects of another class or without a State attribute are
    // passed over, so there can be fewer texts than links.
    while (QELObject* o = it())
        if (auto* obj = dynamic_cast<QELAbstractObj*>(o))
            if (const QELVField* f = obj->findAttribute(s_stateId)) states.push_back(f->asString());
    return states;
}

CFilterDlg::CFilterDlg(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_FILTER), pParent, nullptr, nullptr)
{
    ResolveIds();
}

BOOL CFilterDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    auto* types = GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES);
    if (types) {
        types->setSelectionMode(QAbstractItemView::ExtendedSelection);
        SetListTabStop(types, 200);
        FillBusinessTypeList(types, false);
        // Connected after the list is filled, so the filling itself does not run the handler. The
        // list widget is the context object, so the connection ends with it.
        QObject::connect(types, &QListWidget::itemSelectionChanged, types, [this] { OnSelChangeTypes(); });
    }
    return TRUE;
}

void CFilterDlg::OnSelChangeTypes()
{
    auto* states = GetDlgItemAs<QListWidget>(IDC_FILTER_STATES);
    if (!states) return;
    // Everything is reset before the selection is read; with nothing selected, the list and the
    // three member vectors stay empty.
    states->clear();
    states->setEnabled(true);
    m_commonStates.clear();
    m_selectedCodes.clear();
    m_selectedNames.clear();
    const std::vector<QELString> picked = SelectedEntries(GetDlgItemAs<QListWidget>(IDC_FILTER_TYPES));
    if (picked.empty()) return;
    CWaitCursor wait;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    try {
        std::vector<std::vector<QELString>> perType;
        for (const QELString& entry : picked) {
            // An entry holds the name, a tab and the code: Batch, a tab and BAT would give the
            // code BAT and the name Batch.
            const QELString code = TextAfterTab(entry);
            m_selectedCodes.push_back(code);
            m_selectedNames.push_back(TextBeforeTab(entry));
            ObjType* type = nullptr;
            if (model) {
                // The lock covers only the lookup of the type; it is released before the states
                // are read.
                QELLOBAppLock lock;
                type = model->findObjType(code.c_str());
            }
            // An unknown type adds an empty set, which leaves no common state. Held and Running
            // for one type with Running and Done for another give Running; an unknown third type
            // would remove that as well.
            perType.push_back(type ? ReadStates(*type) : std::vector<QELString>());
        }
        m_commonStates = TextsInEvery(perType);
    } catch (...) {
        // A model failure ends the filling quietly: nothing is listed.
        m_commonStates.clear();
        // Returns before the placeholder text is shown, so a failure leaves the list blank instead
        // of claiming that no states are shared.
        return;
    }
    ShowCommonEntries(states, m_commonStates, LoadString(IDS_NO_STATES_IN_COMMON));
}
