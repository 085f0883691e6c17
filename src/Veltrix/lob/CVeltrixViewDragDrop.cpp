// The LOB tree as a drag source and a drop target of model objects, and
// the SMS job that a package dropped on an SMS target makes.
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "CImageList.h"
#include "COleDataSource.h"
#include "CQELDragDropTarget.h"
#include "CTreeCtrl.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "LobDragDrop.h"
#include "LobLog.h"
#include "ObjClipData.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "WindowMessages.h"

// Carries a tree object through a drag as a clip record and turns it back into an object at the
// drop. OnBeginDrag fills the OLE source; OnDragOver and OnDrop look up both objects through
// GetDropObjects and judge the pair with PartiesOf and Effect. A package dropped on an SMS target
// goes to CreateSmsJob, which starts a program and a thread that waits for it; the outcome returns
// to the view as the message registered here. InstallDragDrop has to run before the first drag
// event, as the handlers use m_dropTarget without a test.
const UINT QELM_SMSJOBDONE = RegisterWindowMessage("QELM_SMSJOBDONE");

namespace {

using namespace LobDragDrop;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The outcome of an SMS job, posted to the view when its tool ended.
struct SmsJobDone {
    QELString text;
};

// The class's display name, else the type's description.
QELString TypeDisplayName(QELLOBApp& model, const ObjType* type)
{
    if (!type) return QELString();
    const ObjClassRow* cls = model.objClass(type->asString().c_str());
    return cls && !cls->label.empty() ? cls->label : type->descr();
}

// A missing attribute, a null one and one that does not convert all come out empty, so the caller
// has a single case to test.
QELString TextAttribute(QELLOBObj* obj, const char* name)
{
    const QELVField* f = obj ? obj->findAttribute(name) : nullptr;
    if (!f || f->isNull()) return QELString();
    try {
        return f->asString();
    } catch (...) {
        return QELString();
    }
}

// Waits for the tool (at most the time-out) without the GUI, posts the
// outcome, and reaps a tool that outlived the wait when it ends.
void WaitForTool(HWND view, pid_t pid, QELString description, QELString command)
{
    ToolOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + SmsJobTimeout();
    int status = 0;
    bool ended = false;
    for (;;) {
        // WNOHANG returns 0 while the tool still runs, which lets the loop look at the deadline
        // about every 20 milliseconds.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            ended = true;
            if (WIFEXITED(status)) {
                outcome.kind = ToolOutcome::Exited;
                outcome.exitCode = WEXITSTATUS(status);
            } else {
                outcome.kind = ToolOutcome::NoExitCode;
            }
            break;
        }
        // An interrupted call is tried again on the next round. After any other error ended is set
        // too, so the loop at the end does not wait.
        if (r < 0 && errno != EINTR) {
            outcome.kind = ToolOutcome::TimedOut;  // the wait failed: what happened is not known
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.kind = ToolOutcome::TimedOut;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto done = std::make_unique<SmsJobDone>();
    done->text = SmsJobOutcomeText(outcome, description, command);
    CVeltrixApp::Log(1, __LINE__, "SMS job: " + done->text);
    // Posted before the wait below, so that after a time-out the operator hears at once and not
    // when the tool ends.
    PostOwnedMessage(view, QELM_SMSJOBDONE, std::move(done));
    // Runs only after a time-out, when ended is still false. It blocks this thread until the tool
    // ends, since a child nobody waits for would stay as a zombie; only an interrupted call is
    // repeated.
    while (!ended && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void CVeltrixView::InstallDragDrop()
{
    m_dropTarget = std::make_unique<CQELDragDropTarget>();
    AddMessageHandler(QELM_SMSJOBDONE, [this](WPARAM w, LPARAM) -> LRESULT {
        // The message carries a bare pointer, and this takes ownership so that the outcome is
        // freed when the handler ends. The count goes down before the message box, which blocks
        // until it is closed.
        std::unique_ptr<SmsJobDone> done(reinterpret_cast<SmsJobDone*>(w));
        if (m_smsJobsRunning > 0) --m_smsJobsRunning;
        if (done) MessageBox(done->text, QELString(), MB_OK);
        return 0;
    });
}

// ------------------------------------------------------------ the drag source

QByteArray CVeltrixView::CreateDragData(HTREEITEM item)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    QELLOBObj* obj = item ? ObjectOfItem(item) : nullptr;
    // A result for which isNull() holds is how OnBeginDrag learns that the item cannot be dragged.
    if (!app || !obj) return QByteArray();
    {
        QELLOBAppLock lock;
        const ObjType* type = obj->objType();
        const QELString code = type ? type->asString() : QELString();
        if (code == "LOBC" || code == "BUSC") return QByteArray();
    }
    return app->CreateObjectClipData(obj);
}

void CVeltrixView::OnBeginDrag(NMHDR* hdr)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!nm || !app) return;
    const QByteArray record = CreateDragData(nm->itemNew.hItem);
    if (record.isNull()) return;
    COleDataSource source;
    source.CacheGlobalData(app->GetObjectClipFormat(), record);
    source.DoDragDrop(GetWidget(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

// ------------------------------------------------------------ the drop target

BOOL CVeltrixView::GetDropObjects(const ObjClipData& record, HTREEITEM item, RPQELLOBObj& source, RPQELLOBObj& target)
{
    QELLOBApp* model = Model();
    if (!model || !item) return FALSE;
    // One lock spans lookup and AddRef, so that the objects do not go away in between. References
    // are taken only once both are found, so a FALSE return leaves the counts and the out
    // parameters untouched.
    QELLOBAppLock lock;
    auto* s = dynamic_cast<QELLOBObj*>(model->findObj(record.GetObjID()));
    QELLOBObj* t = ObjectOfItem(item);
    if (!s || !t) return FALSE;
    s->AddRef();
    t->AddRef();
    source = RPQELLOBObj(s);
    target = RPQELLOBObj(t);
    return TRUE;
}

void CVeltrixView::SetDropHighlight(HTREEITEM item)
{
    // OnDragOver may call this on each move, so the tree is touched only when the item changes;
    // null clears the highlight.
    if (item == m_dropHighlight) return;
    GetTreeCtrl().SelectDropTarget(item);
    m_dropHighlight = item;
    if (QWidget* w = GetWidget()) w->update();
}

DROPEFFECT CVeltrixView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    m_dropHighlight = nullptr;
    m_dropTarget->BeginDragFeedback(this, pDataObject, dwKeyState, point);
    return DROPEFFECT_NONE;  // the effect comes with the first move
}

DROPEFFECT CVeltrixView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    std::unique_ptr<ObjClipData> record = app ? app->GetObjectClipData(pDataObject) : nullptr;
    if (!record) return DROPEFFECT_NONE;
    const DROPEFFECT keys = EffectOfKeys(dwKeyState);
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(point, &flags);
    // Moved before the tests below so that the picture follows the pointer over places that refuse
    // the drop as well.
    if (m_dropTarget->GetDragImage()) CImageList::DragMove(point);
    RPQELLOBObj source, target;
    if (!item || !GetDropObjects(*record, item, source, target)) return DROPEFFECT_NONE;
    // Beside the item, or with keys that give no effect, the old highlight is taken away; where no
    // item or object is found it stays.
    if (!(flags & TVHT_ONITEM) || keys == DROPEFFECT_NONE) {
        SetDropHighlight(nullptr);
        return DROPEFFECT_NONE;
    }
    const std::optional<Parties> parties = PartiesOf(source, target);
    if (!parties || !parties->mayCreate) return DROPEFFECT_NONE;  // the highlight stays where it was
    const DROPEFFECT effect = Effect(*parties, keys);
    SetDropHighlight(effect == DROPEFFECT_NONE ? nullptr : item);
    return effect;
}

void CVeltrixView::OnDragLeave()
{
    m_dropTarget->EndDragFeedback(this);
    m_dropHighlight = nullptr;
}

BOOL CVeltrixView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    std::unique_ptr<ObjClipData> record = app ? app->GetObjectClipData(pDataObject) : nullptr;
    if (!record) return FALSE;
    m_dropTarget->EndDragFeedback(this);
    m_dropHighlight = nullptr;
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(point, &flags);
    if (!item || !(flags & TVHT_ONITEM)) return FALSE;
    // Comes before the rules are checked, so the item becomes selected even when the drop is then
    // refused.
    SelectTreeItem(item);
    RPQELLOBObj source, target;
    if (!GetDropObjects(*record, item, source, target)) return FALSE;
    return LobGuarded("CVeltrixView::OnDrop", [&]() -> LRESULT {
        // The right and the rules once more: what hovering allowed may have
        // changed, and a drop is acted on only when they still allow it.
        const std::optional<Parties> parties = PartiesOf(source, target);
        const DROPEFFECT effect = parties ? Effect(*parties, dropEffect) : DROPEFFECT_NONE;
        if (effect == DROPEFFECT_NONE) return FALSE;
        // This pair is picked out first: it starts a job and moves nothing, while any other
        // allowed pair goes to OnDropLOBObj, after which the target's label is asked for anew.
        if (IsPackage(parties->sourceType) && IsSmsTarget(parties->targetType)) return CreateSmsJob(source, target);
        if (!OnDropLOBObj(source, target)) return FALSE;
        GetTreeCtrl().SetItemText(item, LPSTR_TEXTCALLBACK);
        return TRUE;
    });
}

// ------------------------------------------------------------ the SMS job

BOOL CVeltrixView::CreateSmsJob(QELLOBObj* package, QELLOBObj* target)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    QELLOBApp* model = Model();
    if (!app || !model || !package || !target) return FALSE;
    auto refuse = [this](const QELString& text) {
        CVeltrixApp::Log(2, __LINE__, "SMS job: " + text);
        MessageBox(text, QELString(), MB_OK);
        return FALSE;
    };
    QELString tmpl;
    QELRegKey* modelKey = SettingsKey();
    if (modelKey && modelKey->isValid()) {
        QELRegKey tools(*modelKey, "Tools\\ManageSMS", 1);
        if (tools.isValid()) tools.GetValue("CreateJobFromPackage", tmpl);
    }
    if (tmpl.empty())
        return refuse("Could not create SMS Job from because CreateJobFromPackage value missing in Registry.");

    QELString sourceFolder, targetFolder, description;
    std::optional<unsigned> folderType;
    {
        // Held only while the attributes are read: the message boxes and the program start come
        // after it is released.
        QELLOBAppLock lock;
        sourceFolder = TextAttribute(package, "FolderID");
        targetFolder = TextAttribute(target, "FolderID");
        if (auto* type = const_cast<ObjType*>(target->objType())) {
            const uint32_t id = model->stringToId("FolderType");
            const QELVField* f = id ? type->findAttribute(id) : nullptr;
            if (f && !f->isNull()) {
                try {
                    // Only the low byte counts: 258 (0x102) gives 2 and -1 gives 255. A value that
                    // does not convert leaves folderType unset, which is refused below, whereas a
                    // type of 0 passes.
                    folderType = static_cast<unsigned>(f->asLong()) & 0xFFu;
                } catch (...) {
                }
            }
        }
        description = TypeDisplayName(*model, package->objType()) + " <" + sourceFolder + "> on " +
                      TypeDisplayName(*model, target->objType()) + " <" + targetFolder + ">";
    }
    if (sourceFolder.empty() || targetFolder.empty() || !folderType)
        return refuse("Could not create SMS Job from " + description +
                      " because _SMSID's or _FolderType attributes are missing in the DB on source or target object.");
    const auto argv = SmsJobArguments(tmpl, sourceFolder, targetFolder, *folderType);
    if (!argv)
        return refuse("Could not create SMS Job from " + description +
                      " because the CreateJobFromPackage value is not a command with the package's folder id "
                      "(%s), the target's folder id (%s) and the folder type (%d).");
    // For messages and the log only; the program is started from argv itself.
    const QELString command = ShownCommand(*argv);
    if (!IsAllowedProgram((*argv)[0]))
        return refuse("Could not create SMS Job from " + description + " because <" + (*argv)[0] +
                      "> is not an allowed program.");
    pid_t pid = 0;
    if (!CVeltrixApp::StartProgram(*argv, &pid))
        return refuse("Could not create SMS Job from " + description + " because <" + command + "> FAILED.");
    CVeltrixApp::Log(1, __LINE__, "SMS job: started <" + command + ">.");
    ++m_smsJobsRunning;
    // The detached thread may outlive this call, so it gets copies of the handle, the pid and the
    // texts and no pointer to the view. The job is counted first, and the QELM_SMSJOBDONE handler
    // takes it off; TRUE means started, not succeeded.
    std::thread(WaitForTool, GetSafeHwnd(), pid, description, command).detach();
    return TRUE;
}
