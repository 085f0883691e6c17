// The main frame's share of workspaces: its placement in the stream (or the
// registry form's key) "MainWindow", and the queue of saved views that it
// opens one per QELM_LOADWORKSPACE_NEXTVIEW.
#include "CMainFrame.h"

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

#include "CVeltrixApp.h"
#include "IStorage.h"
#include "MenuTables.h"
#include "PromptService.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "WorkspaceBounds.h"

namespace {

// The most views one workspace may queue ("001" to "fff").
constexpr int32_t kMaxQueuedViews = 0xfff;

CVeltrixApp* App() { return CVeltrixApp::Instance(); }

// The number becomes at least three lower-case hex digits with leading zeros: 10 gives "00a" and
// 255 gives "0ff". RestoreWorkspace looks views up by this name, so the saving side has to use the
// same form.
QELString StorageName(int32_t n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%3.3x", static_cast<unsigned>(n));
    return name;
}

// The number of storages directly below a storage.
int32_t StoragesBelow(IStorage* storage)
{
    // Answers 0 when the elements cannot be listed, which makes RestoreWorkspace skip its search
    // for views. Streams such as "Count" are not counted.
    std::vector<STATSTG> elements;
    if (FAILED(storage->EnumElements(elements))) return 0;
    return static_cast<int32_t>(
        std::count_if(elements.begin(), elements.end(), [](const STATSTG& e) { return e.type == STGTY_STORAGE; }));
}

}  // namespace

// Writes ten numbers: the iconic and zoomed flags, then left, top, width and height of the whole
// window and of its client area. PlaceFromWorkspace reads them back by index, so their order and
// number are the stream's format. After a failed write the loop writes no more, and the stream is
// still released.
BOOL CMainFrame::StoreMainWindow(IStorage* storage)
{
    QWidget* w = GetWidget();
    IStream* stream = nullptr;
    if (!storage || !w ||
        FAILED(storage->CreateStream("MainWindow", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream)))
        return FALSE;
    const QRect window = GetWindowRect();
    const QRect client = w->geometry();
    bool ok = true;
    for (int32_t v : {IsIconic() ? 1 : 0, IsZoomed() ? 1 : 0, window.left(), window.top(), window.width(),
                      window.height(), client.left(), client.top(), client.width(), client.height()})
        ok = ok && writeStreamInt32(stream, v);
    ok = ok && SUCCEEDED(stream->Commit(STGC_DEFAULT));
    stream->Release();
    return ok ? TRUE : FALSE;
}

// Takes the numbers in the order StoreMainWindow wrote them and tries the states in turn:
// minimised, then maximised, then a plain rectangle. The saved client size serves only the scaled
// rectangle; the client's left and top are not read.
void CMainFrame::PlaceFromWorkspace(const int32_t (&saved)[10], int* showCmd)
{
    CVeltrixApp* app = App();
    const auto [iconic, zoomed, left, top, width, height] =
        std::tuple(saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
    const int32_t clientWidth = saved[8], clientHeight = saved[9];
    if (iconic) {
        *showCmd = SW_SHOWMINIMIZED;
        ShowWindow(SW_SHOWMINIMIZED);
        return;
    }
    if (zoomed) {
        *showCmd = SW_SHOWMAXIMIZED;
        ShowWindow(SW_SHOWMAXIMIZED);
        // The maximised frame covers the screen: its views are placed by the
        // screen's share of the saved frame.
        const int64_t right = int64_t(left) + width, bottom = int64_t(top) + height;
        // Left 100 and width 1500 give a right edge of 1600, so a screen 1920 wide yields 1.2
        // before WorkspaceBounds::Scale. The sums are 64-bit so that extreme saved numbers cannot
        // overflow, and an edge at or below zero leaves the scales as they were.
        if (app && !app->UseSavedWindowPositions() && right > 0 && bottom > 0) {
            const QSize screen = app->GetScreenSize();
            app->SetScreenScaleX(WorkspaceBounds::Scale(static_cast<double>(screen.width()) / double(right)));
            app->SetScreenScaleY(WorkspaceBounds::Scale(static_cast<double>(screen.height()) / double(bottom)));
        }
        return;
    }
    if (IsZoomed() || IsIconic()) ShowWindow(SW_RESTORE);
    *showCmd = SW_SHOW;
    using WorkspaceBounds::Scaled;
    if (app && app->UseSavedWindowPositions() && width != 0 && height != 0) {
        MoveWindow(Scaled(left, 1.0), Scaled(top, 1.0), Scaled(width, 1.0), Scaled(height, 1.0));
        return;
    }
    const double sx = app ? app->GetScreenScaleX() : 1.0;
    const double sy = app ? app->GetScreenScaleY() : 1.0;
    MoveWindow(Scaled(left, sx), Scaled(top, sy), Scaled(width, sx), Scaled(height, sy));
    // Measured after the move, the client area as it is now against the one saved: 900 against
    // 1200 gives 0.75. A saved size of zero or less makes no ratio and leaves the 1.0 that
    // RestoreWorkspace set.
    if (clientWidth > 0 && clientHeight > 0 && GetWidget())
        SetScale(WorkspaceBounds::Scale(static_cast<double>(GetWidget()->width()) / clientWidth),
                 WorkspaceBounds::Scale(static_cast<double>(GetWidget()->height()) / clientHeight));
}

// With a storage the stream form is read, otherwise the registry form. State left by an earlier
// restore is cleared first. FALSE can come after the frame was already placed, but then no views
// are queued, because m_bWorkspaceQueued is set just before each TRUE.
BOOL CMainFrame::RestoreWorkspace(IStorage* storage, const QELRegKey* key, int* showCmd)
{
    CWaitCursor wait;
    if (!showCmd) return FALSE;
    DiscardPendingViews();
    m_bWorkspaceDamaged = false;
    m_bWorkspaceQueued = false;
    m_bViewLost = false;
    SetScale(1.0, 1.0);
    m_bRestoringFromRegistry = storage == nullptr;
    if (storage) {
        if (IStream* stream = ViewWorkspace::OpenForReading(storage, "MainWindow")) {
            int32_t saved[10] = {};
            bool read = true;
            // Once one read fails the rest are skipped, and a partly read placement is not
            // applied; the views are still tried.
            for (int32_t& v : saved) read = read && readStreamInt32(stream, v);
            stream->Release();
            if (read) PlaceFromWorkspace(saved, showCmd);
            else m_bWorkspaceDamaged = true;
        }
        IStorage* views = nullptr;
        if (FAILED(storage->OpenStorage("Views", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &views))) return FALSE;
        int32_t count = 0;
        IStream* countStream = ViewWorkspace::OpenForReading(views, "Count");
        const bool haveCount = countStream && readStreamInt32(countStream, count);
        ViewWorkspace::Release(countStream);
        if (!haveCount) {
            views->Release();
            return FALSE;
        }
        // The search ends when every storage the file holds was found.
        const size_t present = static_cast<size_t>(StoragesBelow(views));
        // Count is one more than the number of saved views: 4 stands for "001" to "003". A name
        // that does not open is passed over and the next one tried, so a gap does not cut off
        // later views.
        const int32_t wanted = std::min(count - 1, kMaxQueuedViews);
        for (int32_t i = 1; i <= wanted && m_pendingStorages.size() < present; ++i) {
            IStorage* view = nullptr;
            if (SUCCEEDED(views->OpenStorage(StorageName(i).c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &view)))
                m_pendingStorages.push_back(view);
        }
        // A count below 1, or fewer opened storages than count - 1, marks the workspace damaged,
        // which later withholds the success text. The views that did open are still restored.
        if (count < 1 || static_cast<int64_t>(m_pendingStorages.size()) < static_cast<int64_t>(count) - 1)
            m_bWorkspaceDamaged = true;
        views->Release();
        m_bWorkspaceQueued = true;
        return TRUE;
    }
    if (!key || !key->isValid()) return FALSE;
    const QELRegKey mainWindow(*key, "MainWindow");
    if (!mainWindow.isValid()) return FALSE;
    unsigned long iconic = 0, zoomed = 0, x = 0, y = 0, cx = 0, cy = 0;
    CVeltrixApp* app = App();
    if (mainWindow.GetValue("IsIconic", iconic) && iconic) {
        *showCmd = SW_SHOWMINIMIZED;
        ShowWindow(SW_SHOWMINIMIZED);
    } else if (mainWindow.GetValue("IsZoomed", zoomed) && zoomed) {
        *showCmd = SW_SHOWMAXIMIZED;
        ShowWindow(SW_SHOWMAXIMIZED);
    } else if (app && app->UseSavedWindowPositions() && mainWindow.GetValue("x", x) && mainWindow.GetValue("y", y) &&
               mainWindow.GetValue("cx", cx) && mainWindow.GetValue("cy", cy) && cx && cy) {
        // The values are read as unsigned; the cast brings back negative positions, as on a screen
        // left of the primary one.
        MoveWindow(static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy));
        *showCmd = SW_SHOW;
    }
    const std::vector<QELString> names = QELRegKey(*key, "Views").SubKeyNames();
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kMaxQueuedViews); ++i)
        m_pendingViewNames.push_back(names[i]);
    // Tells EndWorkspaceRestore to write this registry workspace out as a file once its views are
    // done.
    m_bSaveRestoredRegistryForm = true;
    m_bWorkspaceQueued = true;
    return TRUE;
}

// A storage sits in one of the two lists at a time, so each reference is released once.
void CMainFrame::DiscardPendingViews()
{
    for (IStorage* s : m_pendingStorages) s->Release();
    m_pendingStorages.clear();
    m_pendingViewNames.clear();
    for (IStorage* s : m_openedStorages) s->Release();
    m_openedStorages.clear();
}

// Opens the view at the head of the queue for OnLoadWorkspaceNextView. The entry is removed before
// the attempt to open it, so a view that fails is not met again. A lost view is noted in
// m_bViewLost, and the rest go on.
BOOL CMainFrame::OpenNextPendingView()
{
    CVeltrixApp* app = App();
    if (!app) {
        DiscardPendingViews();
        return FALSE;
    }
    QELString viewName = "Unknown";
    BOOL opened = FALSE;
    try {
        if (m_bRestoringFromRegistry && !m_pendingViewNames.empty()) {
            const QELString name = m_pendingViewNames.front();
            m_pendingViewNames.pop_front();
            const QELRegKey workspace = app->UserWorkspaceKey();
            const QELRegKey views = workspace.isValid() ? QELRegKey(workspace, "Views") : QELRegKey();
            const QELRegKey key = views.isValid() ? QELRegKey(views, name) : QELRegKey();
            if (!key.isValid()) {
                m_bViewLost = true;
                return FALSE;
            }
            key.GetValue("ViewName", viewName);
            SetStatusText("Restoring Workspace View:  " + viewName + "...");
            opened = app->OpenViewFromRegistry(key);
            if (!opened) delete app->TakePendingRegKey();
        } else if (!m_pendingStorages.empty()) {
            IStorage* storage = m_pendingStorages.front();
            m_pendingStorages.pop_front();
            // Held until the last view is open: the document reads it in its
            // initial update.
            m_openedStorages.push_back(storage);
            if (IStream* stream = ViewWorkspace::OpenForReading(storage, "ViewName")) {
                std::string text;
                if (readStreamText(stream, text, ViewWorkspace::kMaxTextLength) && !text.empty()) viewName = text;
                stream->Release();
            }
            SetStatusText("Restoring Workspace View:  " + viewName + "...");
            opened = app->OpenViewFromStorage(storage);
            // Taken back only to clear it: m_openedStorages holds the reference, which
            // DiscardPendingViews releases.
            if (!opened) app->TakePendingStorage();
        }
    } catch (...) {
        opened = FALSE;
    }
    if (!opened) {
        m_bViewLost = true;
        PromptService::MessageBox(nullptr,
                                  "Warning: Could not locate View " + viewName +
                                      " that was saved as part of your Workspace.  Please re-save your Workspace.",
                                  QELString(), MB_OK);
    }
    return opened;
}

void CMainFrame::EndWorkspaceRestore()
{
    // Read and cleared in one step before anything else, so a second call does not write the file
    // again.
    const bool fromRegistry = std::exchange(m_bSaveRestoredRegistryForm, false);
    m_bWorkspaceQueued = false;
    m_bViewLost = false;
    DiscardPendingViews();
    m_bRestoringFromRegistry = false;
    CVeltrixApp* app = App();
    if (!app) return;
    app->CloseWorkspaceStorage();
    // A workspace of the older registry form is kept as a file from now on.
    if (fromRegistry) app->CreateWorkspaceFile(CVeltrixApp::DefaultWorkspacePath());
}

// Handles one view per message and posts the message again while others wait, so the event loop
// runs between views. With three views the first two calls return early and the third also
// finishes the restore; with none the first call finishes at once.
LRESULT CMainFrame::OnLoadWorkspaceNextView()
{
    CWaitCursor wait;
    LRESULT result = 1;
    if (HasPendingViews()) {
        result = OpenNextPendingView() ? 1 : 0;
        if (HasPendingViews()) {
            PostMessage(QELM_LOADWORKSPACE_NEXTVIEW, 0, 0);
            return result;
        }
    }
    // Success only when a workspace was read and every one of its views came back.
    if (m_bWorkspaceQueued && !m_bViewLost && !m_bWorkspaceDamaged) {
        SetStatusText(static_cast<UINT>(IDS_WORKSPACE_RESTORED));
    } else {
        SetStatusText(QELString(kIdleText));
        SetBusy(false);
    }
    EndWorkspaceRestore();
    NextStartupStep(QELM_LOADWORKSPACE_NEXTVIEW, false);
    m_bStartupComplete = true;
    // Logged in: the buttons follow the operator's rights.
    if (m_pToolBar) MenuTables::UpdateToolBar(m_pToolBar, this);
    return result;
}
