/*
 * Builds a whole client and server system in the constructor and takes it apart in End. Two small
 * probe stores give the scale for the real store, which is filled and closed before the servers
 * start on it; the console then starts in this process, and Prompts answers its login while
 * ProcessUntil serves the event loop. An early return leaves ready false with the reason in why,
 * so callers must check ready first. Trees are opened afterwards by StormTree or OpenExpanded, on
 * the thread that made the world.
 */
#include "StormWorld.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "CDialog.h"
#include "CDocTemplate.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "WindowMessages.h"
#include "SampleModel.h"
#include "SqliteDb.h"

const ObjID StormWorld::kEnterprise(1, 13);

namespace {

// The objects the enterprise's tree can show: those below the business
// container by tree links (the attribute matrices hang by parent links only
// and are not counted).
long CountBelow(ReqSvrStore& s)
{
    // UNION rather than UNION ALL drops rows already found, so an object reached by two paths
    // counts once and a cycle of links still ends. The starting row is part of the result, so the
    // container itself is counted.
    auto st = s.db().prepare(
        "WITH RECURSIVE below(no, cls) AS (SELECT ?1, ?2"
        " UNION SELECT l.dst_no, l.dst_cls FROM links l JOIN below b ON l.src_no = b.no AND l.src_cls = b.cls"
        " WHERE (l.flags & 2) != 0)"
        " SELECT count(*) FROM below");
    st.bind(1, static_cast<int64_t>(StormWorld::kEnterprise.objNum()))
        .bind(2, static_cast<int64_t>(StormWorld::kEnterprise.classNum()));
    return st.step() ? static_cast<long>(st.int64(0)) : 0;
}

long CountAll(ReqSvrStore& s)
{
    auto st = s.db().prepare("SELECT count(*) FROM objects");
    return st.step() ? static_cast<long>(st.int64(0)) : 0;
}

// Expands the items of one level (children of `items`), answering the next level.
std::vector<HTREEITEM> ExpandLevel(CVeltrixView* v, const std::vector<HTREEITEM>& items, unsigned limit)
{
    CTreeCtrl& tree = v->GetTreeCtrl();
    std::vector<HTREEITEM> next;
    for (HTREEITEM item : items) {
        // Checked before each item, not each child, so the tree can pass the limit by what the
        // last expansion adds. With a limit of 100 and 98 items held, an item with 10 children
        // still takes it to 108.
        if (tree.GetCount() >= limit) break;
        tree.Expand(item, TVE_EXPAND);
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) next.push_back(c);
    }
    return next;
}

}  // namespace

bool ProcessUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QTimer tick;
    // WaitForMoreEvents blocks while the queue is empty; without this timer an idle application
    // would test neither done nor the time limit again.
    tick.start(1);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int StormWorld::Prompts::MessageBox(const QELString&, const QELString&, UINT) { return IDOK; }

void StormWorld::Prompts::DialogShown(CDialog& d)
{
    auto* user = d.GetDlgItemAs<QLineEdit>(IDC_USERNAME);
    auto* password = d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD);
    // A dialog without both fields is not the login, so it is cancelled rather than left waiting
    // for a user.
    if (!user || !password) {
        d.EndDialog(IDCANCEL);
        return;
    }
    // Name and password must match the operator that the constructor adds to the store, or the
    // console cannot log in.
    user->setText("operator");
    password->setText("operator-demo");
    d.GetDlgItemAs<QPushButton>(IDOK)->click();
}

StormWorld::StormWorld(const Size& size) : items(size.items)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "storm-world-XXXXXX").string();
    // Replaces the X characters in place, so tmpl holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) {
        why = "no folder";
        return;
    }
    m_dir = tmpl;
    std::filesystem::create_directories(m_dir / "run");
    chmod((m_dir / "run").c_str(), 0700);
    // The environment is set before the servers' process is forked, so that process inherits the
    // same folders as the console.
    setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    setenv("VELTRIX_REGISTRY_DIR", m_dir.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QELLog::SetLevel(4);  // errors only: the tree's trace is not what is measured

    // The sample enterprise, as many times as the objects take (the
    // containers and the state vocabulary are there once).
    long once = 0, twice = 0;
    for (unsigned k : {1u, 2u}) {
        ReqSvrStore probe((m_dir / ("probe" + std::to_string(k) + ".db")).string(),
                          ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::populate(probe, SampleModel::defaultModelFile(), k);
        (k == 1 ? once : twice) = CountBelow(probe);
    }
    // The growth from one copy to two is the size of a copy; what remains of the first count is
    // the part present once. The lower bound keeps the division below from dividing by zero.
    const long copy = std::max(1L, twice - once);
    // Rounds up to whole copies. With counts of 130 and 230, a copy is 100 and the fixed part 30;
    // for 1000 objects (1000 - 30 + 99) / 100 gives 10 copies, hence 1030 objects, where 9 would
    // give only 930.
    const unsigned scale = static_cast<unsigned>(std::max(1L, (size.objects - (once - copy) + copy - 1) / copy));
    const std::string model = (m_dir / "model.db").string();
    {
        // Closed (its threads ended) before the servers' process is forked
        // from this one, which has no other thread yet.
        ReqSvrStore store(model, ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::populate(store, SampleModel::defaultModelFile(), std::max(1u, scale));
        SampleModel::addUsers(store, {{"operator", 1, "operator-demo"}, {"admin", 2, "admin-demo"}}, 1000);
        objects = CountBelow(store);
        storeObjects = CountAll(store);
    }
    BenchServers::Options o;
    o.store = model;
    o.folder = m_dir.string();
    o.localEndpoint = "veltrix-reqsvr";
    o.maxCalls = size.maxCalls;
    if (!servers.Start(o, why)) return;

    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "Veltrix";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) m_qapp = new QApplication(argc, argv);
    // Must be in place before InitInstance, whose login dialog would otherwise find nobody to
    // answer it.
    PromptService::SetAnswerer(&m_prompts);
    QELRegKey settings(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey, 1);
    settings.SetValue("RPCMaxRetries", 1UL);
    settings.SetValue("RPCWaitTime", 3000UL);

    static char appName[] = "Veltrix";
    static char n[] = "-n";
    static char s[] = "S";
    static char* appArgv[] = {appName, n, s, nullptr};
    app = std::make_unique<CVeltrixApp>(3, appArgv);
    // Set ahead of the steps that can fail, so both returns below leave a reason; cleared once the
    // login is confirmed.
    why = "the console did not start";
    if (!app->InitInstance()) return;
    CMainFrame* frame = app->GetMainFrame();
    if (!ProcessUntil([&] { return frame->IsStartupComplete(); }, std::chrono::minutes(2)) || !app->IsLoggedIn())
        return;
    why.clear();
    frame->GetWidget()->resize(1200, 900);
    ready = true;
}

StormWorld::~StormWorld()
{
    std::string ignored;
    End(ignored);
}

CVeltrixView* StormWorld::OpenExpanded()
{
    QELLOBObj* root = nullptr;
    {
        QELLOBAppLock lock;
        root = dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(kEnterprise));
    }
    if (!root || !app->OpenLOBView(root)) return nullptr;
    QCoreApplication::processEvents();
    // The view just opened is taken to be in the template's last document.
    auto* doc = app->GetViewTemplate(kViewLOBTree)->GetDocuments().back();
    auto* opened = dynamic_cast<CVeltrixView*>(doc->GetViews().front());
    if (!opened) return nullptr;
    std::vector<HTREEITEM> level{opened->GetTreeCtrl().GetRootItem()};
    while (!level.empty() && opened->GetTreeCtrl().GetCount() < items) level = ExpandLevel(opened, level, items);
    QCoreApplication::processEvents();
    return opened;
}

CVeltrixView* StormWorld::StormTree()
{
    // Only a view opened here is remembered: a direct call of OpenExpanded leaves view unchanged,
    // and a failed opening is tried again at the next call.
    if (!view && ready) view = OpenExpanded();
    return view;
}

bool StormWorld::End(std::string& whyNot)
{
    if (m_ended) return true;
    // Set before the work, so a later call, the destructor's included, returns true at once
    // whatever the first call found.
    m_ended = true;
    bool clean = true;
    auto failed = [&](const std::string& what) {
        // Keeps the first failure as the reason, since later ones may only follow from it.
        if (clean) whyNot = what;
        clean = false;
    };
    // The change driver's sessions, while the servers still serve their logout.
    if (servers.Started()) {
        // The answer of a storm that was still running may come first.
        servers.Send("close");
        std::string answer;
        // Reads at most three answers: a late storm result followed by "closed" takes two.
        for (int i = 0; i < 3 && answer != "closed"; ++i) answer = servers.Answer();
        if (answer != "closed") failed("the change driver did not end: " + answer);
    }
    // The console: its windows and documents, then its session and threads.
    if (app) {
        if (CMainFrame* frame = app->GetMainFrame(); frame && IsWindow(app->GetMainWnd())) frame->OnClose();
        QCoreApplication::processEvents();
        app->ExitInstance();
        // The console must be gone before m_qapp is deleted below, because widgets need a living
        // QApplication.
        app.reset();
        view = nullptr;
        QCoreApplication::processEvents();
    }
    // m_prompts is a member of this object, so the service must not keep a pointer to it.
    PromptService::SetAnswerer(nullptr);
    // The servers, and their process.
    if (servers.Started() && !servers.End()) failed("the servers' process did not end cleanly");
    if (!m_dir.empty()) {
        std::error_code ec;
        // Comes after the servers' end because their store lies in this folder. The error code
        // keeps a failed removal from throwing, and such a failure does not change the result.
        std::filesystem::remove_all(m_dir, ec);
    }
    delete m_qapp;
    m_qapp = nullptr;
    return clean;
}
