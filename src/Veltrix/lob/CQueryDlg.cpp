/*
 * Collects one condition of a query: object types, an attribute they share, an operator and a
 * value. A change in the type list makes OnSelChangeTypes read the attributes of each picked type
 * from the model and show those in common. Changing the types or the attribute also resets
 * operator and value, so they never carry over from an earlier choice. DoDataExchange copies the
 * final state into the members.
 */
#include "CQueryDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELCountedSet.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELMetaRows.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "TabbedList.h"

namespace {

// Text handed to ShowCommonEntries for the case where the picked types share no attribute.
const StringTable::Entries s_strings{{IDS_NO_ATTRIBUTES_IN_COMMON, "<No Attributes in Common>"}};

void BuildQuery(DialogTemplate& t)
{
    t.Caption("Query");
    t.BeginRow();
    t.BeginColumn();
    t.Static(IDC_STATIC, "&Object Types:");
    t.ListBox(IDC_QUERY_TYPES);
    t.Static(IDC_STATIC, "&Attributes:");
    t.ListBox(IDC_QUERY_ATTRIBUTES);
    t.BeginForm();
    t.Static(IDC_STATIC, "O&perators:");
    QComboBox* ops = t.Combo(IDC_QUERY_OPERATORS);
    // The order matters: ResetOperatorAndValue goes back to index 0, which makes "=" the default.
    for (const char* op : {"=", "<", ">", "<=", ">=", "like", "in"}) ops->addItem(op);
    t.Static(IDC_STATIC, "&Value");
    t.Edit(IDC_QUERY_VALUE);
    t.End();
    t.End();
    OkCancelColumn(t);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_QUERY, &BuildQuery);

void PrepareList(QListWidget* list, bool multiple)
{
    if (!list) return;
    list->setSortingEnabled(true);
    list->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    SetListTabStop(list, 200);
}

}  // namespace

const tagHELPTOPIC_ENTRY CQueryDlg::m_HelpTopicEntries[] = {{IDC_QUERY_TYPES, 4543},
                                                             {IDC_QUERY_ATTRIBUTES, 4634},
                                                             {IDC_QUERY_OPERATORS, 4653},
                                                             {IDC_QUERY_VALUE, 4654},
                                                             {0, 0}};
const tagHELPTOPIC_MAP CQueryDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, CQueryDlg::m_HelpTopicEntries};

CQueryDlg::CQueryDlg(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_QUERY), pParent, nullptr, nullptr)
{
    AddNotifyHandler(IDC_QUERY_ATTRIBUTES, LBN_SELCHANGE, [this] { OnSelChangeAttributes(); });
}

void CQueryDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_QUERY_VALUE, m_value);
    // The value travels both ways, but operator and attribute are only read from the controls,
    // when saving. With no combo or no selected attribute the member becomes empty.
    if (pDX->m_bSaveAndValidate) {
        auto* ops = GetDlgItemAs<QComboBox>(IDC_QUERY_OPERATORS);
        m_operator = ops ? ops->currentText().toStdString() : QELString();
        // The attribute list allows a single selection, so the first entry is the one picked. It
        // is stored as SelectedEntries returns it, with no cut at the tab.
        const std::vector<QELString> attr = SelectedEntries(GetDlgItemAs<QListWidget>(IDC_QUERY_ATTRIBUTES));
        m_attribute = attr.empty() ? QELString() : attr.front();
    }
}

BOOL CQueryDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    auto* types = GetDlgItemAs<QListWidget>(IDC_QUERY_TYPES);
    PrepareList(types, true);
    PrepareList(GetDlgItemAs<QListWidget>(IDC_QUERY_ATTRIBUTES), false);
    FillBusinessTypeList(types, true);
    // Connected after the list is filled, so that filling it cannot start OnSelChangeTypes.
    if (types) QObject::connect(types, &QListWidget::itemSelectionChanged, types, [this] { OnSelChangeTypes(); });
    ResetOperatorAndValue();
    return TRUE;
}

void CQueryDlg::ResetOperatorAndValue()
{
    if (auto* ops = GetDlgItemAs<QComboBox>(IDC_QUERY_OPERATORS)) ops->setCurrentIndex(0);
    if (auto* value = GetDlgItemAs<QLineEdit>(IDC_QUERY_VALUE)) value->clear();
}

void CQueryDlg::OnSelChangeAttributes() { ResetOperatorAndValue(); }

void CQueryDlg::OnSelChangeTypes()
{
    ResetOperatorAndValue();
    auto* attrs = GetDlgItemAs<QListWidget>(IDC_QUERY_ATTRIBUTES);
    if (!attrs) return;
    attrs->clear();
    attrs->setEnabled(true);
    // Both lists are rebuilt from the selection and filled in pairs below, so the same index means
    // the same type.
    m_selectedCodes.clear();
    m_selectedNames.clear();
    const std::vector<QELString> picked = SelectedEntries(GetDlgItemAs<QListWidget>(IDC_QUERY_TYPES));
    if (picked.empty()) return;
    CWaitCursor wait;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    std::vector<QELString> common;
    try {
        std::vector<std::vector<QELString>> perType;
        // Declared inside the try block, so the lock is released before the attribute list is
        // filled, and also when an exception is thrown.
        QELLOBAppLock lock;
        for (const QELString& entry : picked) {
            const QELString code = TextAfterTab(entry);
            m_selectedCodes.push_back(code);
            m_selectedNames.push_back(TextBeforeTab(entry));
            // Added before the model is asked. A type the model does not know keeps an empty list
            // here and still takes part in TextsInEvery, instead of being left out of the
            // comparison.
            perType.emplace_back();
            if (!model || !model->findObjType(code.c_str())) continue;
            auto it = model->objAttrIterator(code.c_str());
            // Name and type number are joined into one text, and those texts are compared. An
            // attribute SIZE with type 1 in one object type and type 2 in another gives two
            // different texts, so it is not common to both.
            while (const ObjAttrRow* row = it())
                perType.back().push_back(QELString::format("%s\t%ld", row->name.c_str(), static_cast<long>(row->type)));
        }
        common = TextsInEvery(perType);
    } catch (...) {
        // The attribute list was cleared above and stays empty when reading the model throws.
        return;
    }
    ShowCommonEntries(attrs, common, LoadString(IDS_NO_ATTRIBUTES_IN_COMMON));
}
