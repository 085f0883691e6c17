/*
 * Shows authorization rights as rows of Yes and No in a dialog whose layout is registered under
 * its id when the program starts. OnInitDialog takes one of two paths: the rights on the object
 * given to the constructor, or the general rights joined by opCode with those on the LOB class.
 * Both paths read their rows through RightsFor, which copies the model's descriptors into plain
 * values, and both end by widening the window to fit the columns.
 */
#include "CViewAuthorization.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <map>
#include <vector>

#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "QELAuthDescr.h"
#include "QELAuthorization.h"
#include "QELDialogUtil.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "ResourceIds.h"

namespace {

void BuildViewAuthorization(DialogTemplate& t)
{
    t.Caption("View Authorization");
    t.BeginGroup(IDC_STATIC, "&Authorization Listing");
    t.ListView(IDC_AUTHORIZATION_LIST);
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_VIEW_AUTHORIZATION, &BuildViewAuthorization);

struct Right {
    QELString opCode;
    QELString descr;
    bool granted;
};

// The model's rights for the ObjID (or the user's general rights for null).
std::vector<Right> RightsFor(const QELLOBApp& model, const ObjID* id)
{
    std::vector<Right> rights;
    QELAuthDescrIterator it = model.authorizationIterator(id);
    // Each descriptor the iterator yields is released once, after its fields have been copied, so
    // the returned rows do not depend on the model's objects.
    while (QELObject* o = it()) {
        auto* d = static_cast<QELAuthDescr*>(o);
        // Only QELAUTH_OK counts as granted; any other answer is shown as "No".
        rights.push_back({d->opCode(), d->descr(), d->authorization() == QELAUTH_OK});
        d->Release();
    }
    return rights;
}

const char* YesNo(bool granted) { return granted ? "Yes" : "No"; }

// Widens the window by what the list's columns lack to show side by side
// (room for a vertical scroll bar kept); the screen still bounds it when it
// shows.
void WidenToShowColumns(QWidget* window, CQELListCtrl& list)
{
    QTableView* v = list.GetView();
    if (!window || !v) return;
    const int needed =
        v->horizontalHeader()->length() + 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width();
    // Adds just the shortfall of the view to the window: with 567 needed, a view 500 wide and a
    // window 620 wide, the window becomes 687. It is never made narrower.
    if (needed > v->width()) window->resize(window->width() + needed - v->width(), window->height());
}

}  // namespace

CViewAuthorization::CViewAuthorization(CWnd* pParentWnd, QELLOBObj* pObj)
    : CQELDialog(IDD_VIEW_AUTHORIZATION, pParentWnd, pObj, nullptr), m_obj(pObj)
{
    // The reference is taken by hand, and only for a real object, since pObj may be null.
    if (pObj) pObj->AddRef();
}

BOOL CViewAuthorization::OnInitDialog()
{
    PlaceListCtrl(m_list, IDC_AUTHORIZATION_LIST);
    CQELDialog::OnInitDialog();
    const CVeltrixApp* app = CVeltrixApp::Instance();
    const QELLOBApp* model = app ? app->GetModel() : nullptr;
    // Without an application or a model the dialog still opens, but its list gets neither columns
    // nor rows.
    if (!model) return TRUE;

    constexpr unsigned long kText = CQELListCtrl::kNoAttr;
    // A typed null pointer, so that the end mark of the column lists is passed as a pointer and
    // not as an integer.
    const char* const kEnd = nullptr;
    if (!!m_obj) {
        QELDialogUtil::SetupListCtrl(m_list, "Description", 350, kText, 0, "Authorized", 200, kText, 0, kEnd);
        const ObjID id = m_obj->objID();
        for (const Right& r : RightsFor(*model, &id)) {
            // The count is read before the first cell is added, so both cells go to the same new
            // row at the end.
            const int row = m_list.GetItemCount();
            m_list.AddCell(row, 0, r.descr.c_str(), nullptr, -1, 0);
            m_list.AddCell(row, 1, YesNo(r.granted), nullptr, -1, 0);
        }
        WidenToShowColumns(GetWidget(), m_list);
        return TRUE;
    }

    const ObjClassRow* lobClass = model->objClass("LOB");
    if (lobClass)
        QELDialogUtil::SetupListCtrl(m_list, "Description", 300, kText, 0, "Physical", 75, kText, 0,
                                     "Line Of Business", 150, kText, 0, kEnd);
    else
        QELDialogUtil::SetupListCtrl(m_list, "Description", 300, kText, 0, "Physical", 75, kText, 0, kEnd);
    // Both queries use an ObjID whose first number is 0; the second is 0 for the general rights
    // and the class's cno for the LOB rights.
    const ObjID general(0, 0);
    // Keyed by opCode because the two lists are matched by right and not by position. If an opCode
    // came twice, the last answer would stand.
    std::map<QELString, bool> lobRights;
    if (lobClass) {
        const ObjID lob(0, lobClass->cno);
        for (const Right& r : RightsFor(*model, &lob)) lobRights[r.opCode] = r.granted;
    } else {
        CVeltrixApp::Log(2, __LINE__, "CViewAuthorization: the meta data has no class LOB; its column is left out");
    }
    for (const Right& r : RightsFor(*model, &general)) {
        const int row = m_list.GetItemCount();
        m_list.AddCell(row, 0, r.descr.c_str(), nullptr, -1, 0);
        m_list.AddCell(row, 1, YesNo(r.granted), nullptr, -1, 0);
        // A general right without a LOB counterpart keeps an empty third cell. When the class is
        // absent the map is empty, so the column that was not set up is never written.
        if (auto lob = lobRights.find(r.opCode); lob != lobRights.end())
            m_list.AddCell(row, 2, YesNo(lob->second), nullptr, -1, 0);
    }
    WidenToShowColumns(GetWidget(), m_list);
    return TRUE;
}
