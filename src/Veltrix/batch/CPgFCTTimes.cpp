/*
 * Keeps a table of times of day beside the list on screen and sends the server only the
 * differences between them and what was loaded. LoadPage fills list and table from the linked
 * objects; the list's callbacks and the delete path then record edits in m_table and set m_bDirty,
 * and SavePage works through the table's deletions, new entries and changed entries. Entries are
 * settled one by one as the server accepts them, so a save that was partly refused can be repeated
 * for the remainder. OnSend saves pending edits first, then calls the server method and reloads.
 */
#include "CPgFCTTimes.h"

#include <QPushButton>
#include <QTreeWidget>

#include "CMainFrame.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DateTimeField.h"
#include "DialogTemplate.h"
#include "FirstRefusal.h"
#include "KeptWrite.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLinkArgV.h"
#include "QELLinkV.h"
#include "QELVFieldV.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
using P = CPgFCTTimes;

void Build(DialogTemplate& t)
{
    t.Caption("FCT Times");
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "FCT Time Listing");
    t.ListView(P::IDC_LIST, DWORD(WS_TABSTOP) | LVS_LIST | LVS_SHOWSELALWAYS);
    t.End();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Modify Time(s)");
    t.Static(IDC_STATIC, "&Time");
    auto* time = new DateTimeField("HH:mm:ss");
    time->setAlignment(Qt::AlignRight);
    t.Control(time, P::IDC_TIME, WS_TABSTOP);
    t.Button(P::IDC_ADD, "A&dd");
    t.Button(P::IDC_DELETE, "De&lete");
    t.End();
    t.BeginGroup(IDC_STATIC, "Action(s)");
    t.Button(P::IDC_SEND, "&Send");
    t.End();
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(P::IDD, &Build);

QELLOBApp* Model() { return CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr; }

// Turns list text into the value written to RunTime: 06:30:15 becomes 1900-01-01 06:30:15.
// LoadPage reads back only hour, minute and second, so the date never reaches the list.
QELSystemTime RunTimeOf(const QELString& text)
{
    int h = 0, m = 0, s = 0;
    FCTTimeTable::ParseTimeText(text, h, m, s);
    // Times of day only: the date is a fixed one, never today's.
    return QELSystemTime(1900, 1, 1, h, m, s);
}

}  // namespace

IMPLEMENT_DYNCREATE(CPgFCTTimes, CQELPropertyPage)

CPgFCTTimes::CPgFCTTimes() : CQELPropertyPage(IDD, 0)
{
    CQELAttributePage::AttrId("RunTime");
    AddNotifyHandler(IDC_ADD, BN_CLICKED, [this] { OnAdd(); });
    AddNotifyHandler(IDC_DELETE, BN_CLICKED, [this] { DeleteSelectedTimes(); });
    AddNotifyHandler(IDC_SEND, BN_CLICKED, [this] { OnSend(); });
}

RPQELLOBObj CPgFCTTimes::TimesObj() const { return GetSheetTarget(); }

BOOL CPgFCTTimes::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.Attach();
    // The callbacks are positional: time added, time changed (new text first, then old), deletion
    // asked for. Through them edits made inside the list reach m_table.
    m_list.SetListener({[this](const QELString& t) { OnTimeAdded(t); },
                        [this](const QELString& n, const QELString& o) { OnTimeChanged(n, o); },
                        [this] { DeleteSelectedTimes(); }});
    // The list widget is also the context of the connection, so Qt drops the connection when the
    // widget is destroyed.
    if (QTreeWidget* list = m_list.GetListWidget())
        QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] { ShowSelectedTime(); });
    QELLOBApp* model = Model();
    // getAuthorization answers 0 for a granted right. Without a model nothing is granted, which
    // leaves the controls disabled and the list read-only.
    m_bGranted = model && model->getAuthorization("ftp_settings_modify") == 0;
    for (int id : {int(IDC_TIME), int(IDC_ADD), int(IDC_DELETE), int(IDC_SEND)})
        if (QWidget* c = GetDlgItem(id)) c->setEnabled(m_bGranted);
    m_list.SetReadOnly(!m_bGranted);
    // The time is read as it is typed, with its seconds.
    m_typing = dynamic_cast<DateTimeField*>(GetDlgItem(IDC_TIME));
    if (m_typing) m_typing->SetOnEntry([this] { UpdateAddButton(); });
    return TRUE;
}

void CPgFCTTimes::SetDirty(bool dirty)
{
    m_bDirty = dirty;
    SetPageModified(dirty ? TRUE : FALSE);
}

void CPgFCTTimes::OnTimeAdded(const QELString& text)
{
    SetDirty(true);
    m_table.Add(text, nullptr);
}

void CPgFCTTimes::OnTimeChanged(const QELString& newText, const QELString& oldText)
{
    SetDirty(true);
    m_table.Change(newText, oldText);
}

void CPgFCTTimes::UpdateAddButton()
{
    if (QWidget* add = GetDlgItem(IDC_ADD)) add->setEnabled(m_bGranted && (!m_typing || m_typing->IsValid()));
}

// The Add button is worked out again here, because the field's validity may have changed without
// anybody typing.
void CPgFCTTimes::SetTime(const QTime& time)
{
    if (m_typing) {
        m_typing->Reset();
        m_typing->setTime(time);
    }
    UpdateAddButton();
}

void CPgFCTTimes::OnAdd()
{
    // A typed entry that no time holds is never added as some other time.
    if (!m_typing || !DateTimeField::EntriesHeld(m_typing)) return;
    SetDirty(true);
    const QTime t = m_typing->time();
    // The precision pads with zeros, so 8:5:9 gives "08:05:09", eight characters and the
    // terminator. OnAdd does not touch m_table itself; the table's entry is made in OnTimeAdded.
    char text[16];
    std::snprintf(text, sizeof text, "%2.2u:%2.2u:%2.2u", unsigned(t.hour()), unsigned(t.minute()),
                  unsigned(t.second()));
    m_list.AddTime(text);
    if (QWidget* list = m_list.GetWidget()) list->setFocus();
}

void CPgFCTTimes::DeleteSelectedTimes()
{
    bool any = false;
    // Deleting a row shifts the ones below it, so the search starts from the top each time: with
    // rows 1 and 3 selected, deleting row 1 turns row 3 into row 2. The text identifies the
    // table's entry and must be read before its row goes.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(-1, LVNI_SELECTED)) {
        m_table.Remove(m_list.GetItemText(row, 0));
        m_list.DeleteItem(row);
        any = true;
    }
    // With nothing selected the page stays as clean as it was and the time field keeps its value.
    if (!any) return;
    SetDirty(true);
    SetTime(QTime(0, 0));
}

// Copies the selected time into the time field only when exactly one row is selected; none or
// several give 00:00:00.
void CPgFCTTimes::ShowSelectedTime()
{
    QTime t(0, 0);
    if (m_list.GetSelectedCount() == 1) {
        int h = 0, m = 0, s = 0;
        FCTTimeTable::ParseTimeText(m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 0), h, m, s);
        t = QTime(h, m, s);
    }
    SetTime(t);
}

BOOL CPgFCTTimes::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    m_list.DeleteAllItems();
    const RPQELLOBObj obj = TimesObj();
    QELLOBApp* model = Model();
    if (!obj || !model) return FALSE;
    return Guarded([&]() -> BOOL {
        QELLinkV links;
        QELCallResult::Clear();
        bool found = false;
        {
            // The lock covers just the link search and is released before a failure is reported
            // below.
            QELLOBAppLock lock;
            found = model->findLinks("ATRC", obj->objID().asString().c_str(), nullptr, links);
        }
        // The list stays empty, and the operator is told why.
        if (!found) return ReportNotDone("read the FCT times of " + obj->name());
        m_table.Clear();
        const ObjClassRow* fsrq = model->objClass("FSRQ");
        const uint32_t runTime = CQELAttributePage::AttrId("RunTime");
        for (const auto& link : links) {
            // Other classes may hang on the same link type and are passed over. If the model has
            // no FSRQ class, all links are skipped and the load succeeds with an empty list.
            if (!fsrq || link.dst().classNum() != fsrq->cno) continue;
            RPQELLOBObj time = HeldObj(*model, link.dst());
            QELLOBAppLock lock;
            // f points at a field of the object, so the lock taken above stays held while the
            // field is read. Objects that are gone, or have no RunTime value, get no row.
            const QELVField* f = time && runTime ? time->findAttribute(runTime) : nullptr;
            if (!f || f->isNull()) continue;
            const QELSystemTime st = f->asQELSystemTime();
            const QELString text = FCTTimeTable::TimeText(st.hour(), st.minute(), st.second());
            const ObjID id = time->objID();
            // A row appears only for a text the table accepts, which keeps list and table in step.
            // The id ties the entry to its server object; OnTimeAdded passes null because a time
            // just entered has none yet.
            if (m_table.Add(text, &id)) m_list.InsertSorted(text);
        }
        SetDirty(false);
        return TRUE;
    });
}

BOOL CPgFCTTimes::SavePage()
{
    CWaitCursor wait;
    const BOOL base = CQELPropertyPage::SavePage();
    const RPQELLOBObj obj = TimesObj();
    QELLOBApp* model = Model();
    if (!base || !obj || !model || !m_bDirty) return base;
    const uint32_t runTime = CQELAttributePage::AttrId("RunTime");
    // The first refusal is the one told; the rest of the changes are still tried.
    FirstRefusal refused;
    // A call that raised was told by the guard; what it left undone stays pending.
    const BOOL ran = Guarded([&]() -> BOOL {
        std::vector<ObjID> kept;
        // An object that no longer exists counts as deleted. Only refused ids are kept: if the
        // second of three deletions is refused, the next save tries that one alone.
        for (const ObjID& id : m_table.Deleted()) {
            RPQELLOBObj time = HeldObj(*model, id);
            QELCallResult::Clear();
            if (time && !time->deleteObj()) kept.push_back(id), refused.Refused();
        }
        m_table.Deleted() = kept;
        ObjType* type = model->findObjType("FSRQ");
        for (auto& [text, entry] : m_table.Entries()) {
            if (entry->state == FCTTimeEntry::New) {
                QELCallResult::Clear();
                // Without the type no object can be created, so new entries count as refused and
                // stay New, while deletions and changes still go through.
                if (!type) {
                    refused.Refused();
                    continue;
                }
                QELVFieldV fields;
                fields.push_back(QELVField(runTime, QELVariant(RunTimeOf(entry->stored))));
                QELLinkArgV links;
                // The object is created together with its ATRC link, the link type LoadPage
                // searches by.
                links.insert(QELLinkArg("ATRC", QELLinkArg::DST, obj->objID(), 1));
                RPQELLOBObj made = Counted(dynamic_cast<QELLOBObj*>(model->createObj("", *type, fields, links)));
                if (!made) {
                    refused.Refused();
                    continue;
                }
                // The entry takes its id and leaves the New state only after the creation
                // succeeded, so a repeated save does not create it twice and a refused one is
                // tried again.
                entry->id = made->objID();
                entry->current = entry->stored;
                entry->state = FCTTimeEntry::Unchanged;
            } else if (entry->state == FCTTimeEntry::Changed) {
                RPQELLOBObj time = HeldObj(*model, entry->id);
                if (!time) continue;  // gone meanwhile
                // The write's own answer decides, never the field read back.
                if (!WriteKept(*time, runTime, QELVariant(RunTimeOf(entry->current)))) {
                    refused.Refused();
                    continue;
                }
                // The accepted text becomes the new baseline. After a refusal stored and current
                // still differ and the state stays Changed for the next save.
                entry->stored = entry->current;
                entry->state = FCTTimeEntry::Unchanged;
            }
        }
        return TRUE;
    });
    // Both failure exits leave m_bDirty set, so the next save goes through the table again instead
    // of returning early.
    if (!ran) return FALSE;
    if (refused.Any()) return refused.Report("save the FCT times");
    SetDirty(false);
    return base;
}

bool CPgFCTTimes::OnSend()
{
    // Pending changes go through the page's save, which a failed load refuses.
    if (m_bDirty && !RunSave()) return false;
    const RPQELLOBObj obj = TimesObj();
    if (!obj) return false;
    tagMETHOD_PARAMS* result = nullptr;
    const bool ran = StatusMethodCall::Run(*obj, "SendMVSFileStatusReq", std::vector<QELVariant>{}, result);
    // The result is released before the outcome is tested, so a failed call gives it back too.
    XCMETHOD_PARAMS::release(result);
    if (!ran) return false;
    if (CVeltrixApp* app = CVeltrixApp::Instance())
        if (CMainFrame* frame = app->GetMainFrame())
            frame->SetStatusText("Method 'File Status Request' executed successfully.");
    // Edits were saved above, so reloading discards none of them.
    RunLoad();
    return true;
}
