/*
 * OnInitDialog builds a two-column list and fills the page from the sheet's object. Fill walks the
 * attributes the meta data names for the object's class and adds a name and value row for each,
 * then sets the description, priority and state fields from the object's instance. Problems while
 * reading are caught here, so the dialog still opens with the rows gathered so far.
 */
#include "CPgSMSConfiguration.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <iostream>

#include "AttributeListing.h"
#include "ListRoom.h"
#include "CPgGenericAttribs.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "PromptService.h"
#include "QELClientApp.h"
#include "QELDialogUtil.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"

namespace {
constexpr const char* kPriorityPath = "GENC/STCR-1/OPRI";
// Rows of the object's own name, class and number rather than attributes.
constexpr int32_t kObjectField = 2048;
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }
}  // namespace

IMPLEMENT_DYNCREATE(CPgSMSConfiguration, CQELPropertyPage)

CPgSMSConfiguration::CPgSMSConfiguration() : CQELPropertyPage(IDD, 0)
{
    for (const char* name : {"Desc", "Priority", "CurrentState", "DesiredState"}) Id(name);
}

BOOL CPgSMSConfiguration::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    m_priority.Bind(CQELAttributePage::IDC_PRIORITY, this);
    try {
        // Loaded before Fill runs, because SelectPriority there picks from this combo.
        m_priority.Load(kPriorityPath, Id("Desc"));
    } catch (...) {
        // no priorities to show
    }
    if (auto* group = GetDlgItemAs<QGroupBox>(AttributeListing::IDC_LISTING_GROUP);
        group && m_list.Create(LVS_REPORT | LVS_SINGLESEL, this, AttributeListing::IDC_LIST)) {
        // A Qt widget holds one layout at a time, so one the template already gave the group is
        // reused. The group owns a newly made layout.
        if (!group->layout()) new QVBoxLayout(group);
        group->layout()->addWidget(m_list.GetWidget());
        m_list.Init(0, {{"Name", 180, CQELListCtrl::kNoAttr, 0}, {"Data", 180, CQELListCtrl::kNoAttr, 0}});
        ListRoom::KeepRows(m_list.GetView());
    }
    // Shown, never written: nothing here may be changed.
    if (auto* desc = GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)) {
        desc->setMaxLength(CQELAttributePage::kMaxDescription);
        desc->setReadOnly(true);
    }
    // The description may be a single-line or a plain text edit. The cast that doesn't fit gives
    // null, so whichever widget is there becomes read-only.
    if (auto* desc = GetDlgItemAs<QPlainTextEdit>(CQELAttributePage::IDC_DESCRIPTION)) desc->setReadOnly(true);
    EnableDlgItem(CQELAttributePage::IDC_PRIORITY, FALSE);

    const RPQELLOBObj obj = GetSheetTarget();
    // Without an object the page stays empty and still reports TRUE; an object whose class isn't
    // found shows its name only and gives FALSE.
    if (!obj) return TRUE;
    SetDlgItemText(CQELAttributePage::IDC_NAME, obj->name());
    const ObjClassRow* cls = AttributeListing::ClassOf(*obj);
    if (!cls) return FALSE;
    Fill(*obj, *cls);
    return TRUE;
}

void CPgSMSConfiguration::Fill(QELLOBObj& obj, const ObjClassRow& cls)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model || !model->clientApp()) return;
    try {
        // Counts the rows added, not the attributes visited, so a skipped attribute leaves no gap
        // in the list.
        int index = 0;
        auto it = model->clientApp()->metaDatabase().objAttrIterator(cls.cid.c_str());
        while (const ObjAttrRow* row = it()) {
            // A flagged row that the object lacks is passed over, while for the others a missing
            // attribute throws. That leaves the loop for the handlers below, and the fields after
            // the loop aren't filled either.
            if (row->flags & kObjectField) {
                if (!obj.findAttribute(row->name.c_str())) continue;
            } else {
                static_cast<void>(obj[row->name.c_str()]);  // an attribute the object lacks ends the listing
            }
            m_list.AddCell(index, 0, row->name.c_str(), nullptr, -1, 0);
            m_list.AddCell(index, 1, AttributeListing::ValueText(obj, *row).c_str(), nullptr, -1, 0);
            ++index;
            QELLOBAppLock lock;
            CVeltrixApp::Log(0, __LINE__, "PgSMSConfiguration: " + row->name);
        }
        // The fields below read from the instance, not from the object used for the list. Without
        // one, the finished list stands alone.
        QELTreeObj* instance = obj.instance();
        if (!instance) return;
        const auto field = [&](const char* name) -> QELVField* {
            const uint32_t id = Id(name);
            return id ? instance->findAttribute(id) : nullptr;
        };
        if (QELVField* f = field("Desc")) SetDlgItemText(CQELAttributePage::IDC_DESCRIPTION, f->asString());
        if (QELVField* f = field("Priority")) CQELAttributePage::SelectPriority(m_priority, f->asString());
        for (auto [name, control] : {std::pair{"CurrentState", int(CQELAttributePage::IDC_CURRENT_STATE)},
                                     {"DesiredState", int(CQELAttributePage::IDC_DESIRED_STATE)}})
            if (QELVField* f = field(name)) SetDlgItemText(control, QELDialogUtil().linkAttrAttrRef(*f));
    } catch (const QELException& e) {
        Trace(e);
    } catch (...) {
        // the rows already shown stay
    }
}

// Writes one line to standard output for each message the exception carries, with its source
// position, class and function; nothing is shown to the user.
void CPgSMSConfiguration::Trace(const QELException& e)
{
    for (const auto& m : e.messages())
        std::cout << m.file << "," << m.line << ": In " << m.className << "::" << m.function << ", msg[" << m.text
                  << "]" << std::endl;
}
