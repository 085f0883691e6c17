#include "COpenLob.h"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>

#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELTreeObjV.h"
#include "ResourceIds.h"

namespace {

void BuildOpenLob(DialogTemplate& t)
{
    t.Caption("Open LOB View");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "View &Name:");
    t.Edit(IDC_OPENLOB_VIEWNAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Static(IDC_STATIC, "&Views:");
    t.ListBox(IDC_OPENLOB_VIEWS);
    t.BeginForm();
    t.Static(IDC_STATIC, "Open As:");
    t.Combo(IDC_OPENLOB_OPENAS);
    t.End();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_OPEN_LOB, &BuildOpenLob);

}  // namespace

const tagHELPTOPIC_ENTRY COpenLob::m_HelpTopicEntries[] = {{IDC_OPENLOB_VIEWS, 4548}, {IDC_OPENLOB_VIEWNAME, 4546},
                                                           {0, 0}};
const tagHELPTOPIC_MAP COpenLob::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, COpenLob::m_HelpTopicEntries};

COpenLob::COpenLob(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_OPEN_LOB), pParent, nullptr, nullptr)
{
    AddNotifyHandler(IDC_OPENLOB_VIEWS, LBN_SELCHANGE, [this] { OnSelectView(); });
    AddNotifyHandler(IDC_OPENLOB_OPENAS, CBN_SELCHANGE, [this] {
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_OPENLOB_OPENAS)) m_nOpenAs = combo->currentIndex();
    });
}

BOOL COpenLob::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_OPENLOB_OPENAS)) {
        combo->addItems({"Tree View", "Hyper View"});
        combo->setCurrentIndex(m_nOpenAs);
    }
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS))
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { OnOK(); });
    FillViews();
    return TRUE;
}

void COpenLob::FillViews()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    CVeltrixApp* app = CVeltrixApp::Instance();
    QELLOBObj* container = app ? app->GetRootLOBContainer() : nullptr;
    if (!list || !container) return;
    {
        QELLOBAppLock lock;
        QELTreeObjV* children = nullptr;
        if (container->getChildList(children) && children) {
            for (QELTreeObj* child : *children) {
                auto* obj = dynamic_cast<QELLOBObj*>(child);
                if (!obj) continue;
                obj->AddRef();
                m_views.emplace_back(obj);
            }
        }
    }
    // Sorted by name, as the operator looks for them.
    std::stable_sort(m_views.begin(), m_views.end(),
                     [](const RPQELLOBObj& a, const RPQELLOBObj& b) { return a->name() < b->name(); });
    for (const RPQELLOBObj& obj : m_views) list->addItem(QString::fromStdString(obj->name()));
}

void COpenLob::OnSelectView()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    const int row = list ? list->currentRow() : -1;
    m_pChosen = row >= 0 && static_cast<size_t>(row) < m_views.size() ? m_views[static_cast<size_t>(row)].get() : nullptr;
    SetDlgItemText(IDC_OPENLOB_VIEWNAME, m_pChosen ? m_pChosen->name() : QELString());
}

void COpenLob::OnOK()
{
    OnSelectView();
    EndDialog(IDOK);
}
