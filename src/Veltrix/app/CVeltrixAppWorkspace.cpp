// The application's workspace files: saving the open views into a compound
// file, opening one and restoring its views through the main frame's queue,
// the recent-workspace list and the File menu's workspace commands.
#include "CVeltrixApp.h"
#include "UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CMainFrame.h"
#include "CQELRecentFileList.h"
#include "CView.h"
#include "IStorage.h"
#include "PromptService.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StgOpen.h"
#include "StreamIO.h"
#include "WorkspaceBounds.h"
#include "subStorage.h"

namespace {

namespace fs = std::filesystem;

// Keeps the file the operator chose apart from the work done on it: saving fills a new file beside
// it and renames that into place, and opening works on a temporary copy. A set
// m_workspaceTempName, or views still queued in the main frame, means that a restore is running,
// and the menu commands then refuse to start. CloseWorkspaceStorage releases m_pWorkspaceRoot and
// deletes the copy, so it has to run before another workspace is opened.
constexpr const char* kRecentSection = "Workstation\\Workspace\\MRU List";
constexpr const char* kRecentFormat = "Workspace %d";
constexpr int kRecentDisplayLength = 30;
constexpr UINT kFileSave = 57603;
constexpr UINT kFileSaveAs = 57604;
constexpr const char* kFilter = "Workspace Files (*.wsp)";
// The largest workspace file copied for a restore.
constexpr off_t kMaxWorkspaceFile = off_t(1) << 30;

QELString Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(hr));
    return text;
}

int Box(const QELString& text) { return PromptService::MessageBox(nullptr, text, QELString(), MB_OK); }

// "001", "002", ... "00b", ...
QELString DocumentStorageName(int n)
{
    char name[16];
    // At least three digits, more when needed: 4096 gives "1000".
    std::snprintf(name, sizeof name, "%3.3x", static_cast<unsigned>(n));
    return name;
}

// The name of a view class without its leading "C".
QELString ViewStorageName(const CView* view)
{
    const CRuntimeClass* cls = view->GetRuntimeClass();
    QELString name = cls ? cls->GetName() : "";
    // CFileStatusView becomes "FileStatusView"; a name without the "C" stays as it is.
    return !name.empty() && name[0] == 'C' ? name.substr(1) : name;
}

IStream* CreateStream(IStorage* storage, const char* name)
{
    IStream* stream = nullptr;
    if (FAILED(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream)))
        return nullptr;
    return stream;
}

IStorage* CreateStorage(IStorage* parent, const char* name)
{
    IStorage* storage = nullptr;
    if (FAILED(parent->CreateStorage(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &storage)))
        return nullptr;
    return storage;
}

// Writes the words and commits; false when any of it failed.
bool WriteWords(IStream* stream, std::initializer_list<int32_t> words)
{
    // Takes over the stream and releases it on success and failure alike, so CreateStream's result
    // can be given directly; null simply counts as a failed write.
    if (!stream) return false;
    bool ok = true;
    // After the first failure nothing more is written, and the commit is left out.
    for (int32_t w : words) ok = ok && writeStreamInt32(stream, w);
    ok = ok && SUCCEEDED(stream->Commit(STGC_DEFAULT));
    stream->Release();
    return ok;
}

// Copies what the descriptor `from` holds into `to`; false on any failure.
bool CopyContents(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        // A signal may interrupt the read before any data came; that is a retry, not an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may take less than it is offered: if 40000 of 65536 bytes went, the next round
        // offers the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

// The user's data folder as a dialog's start ("" without one).
QELString StartFolder()
{
    const QELString dir = UserDataFolder();
    return dir.empty() ? dir : QELString(dir + "/");
}

// The file dialog of the workspace commands; path in: the initial name.
bool AskWorkspaceFile(bool open, QELString& path)
{
    FileDialogRequest request;
    request.open = open;
    request.title = open ? "Open Workspace" : "Save Workspace As";
    request.filter = kFilter;
    request.defaultExt = "wsp";
    // Without a file to offer, the dialog starts in the user's data folder.
    request.path = path.empty() ? StartFolder() : path;
    CWnd* main = AfxGetMainWnd();
    // path changes only when the operator confirms; after a cancel it keeps the initial name.
    if (!PromptService::GetFileName(main ? main->GetWidget() : nullptr, request)) return false;
    path = request.path;
    return true;
}

// The application's main window (a test may give its own).
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

// ------------------------------------------------------------ settings

QSize CVeltrixApp::GetScreenSize() const
{
    // The override wins over the real screen; without any screen the size is 1024 by 768.
    if (m_screenSizeOverride.isValid()) return m_screenSizeOverride;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

void CVeltrixApp::CreateRecentWorkspaces()
{
    QELRegKey product(HKEY_CURRENT_USER, kProductKey, 1);
    m_pRecentWorkspaces = std::make_unique<CQELRecentFileList>(0, kRecentSection, kRecentFormat,
                                                               kRecentWorkspaceCount, &product, kRecentDisplayLength);
    m_pRecentWorkspaces->ReadList();
}

QELString CVeltrixApp::DefaultWorkspacePath()
{
    const QELString dir = UserDataFolder();
    return dir.empty() ? QELString() : dir + "/Default.wsp";
}

QELRegKey CVeltrixApp::UserWorkspaceKey() const
{
    // Opened, never made: only an older console wrote it.
    if (m_pUserKey) return QELRegKey(*m_pUserKey, "Workspace");
    return QELRegKey(HKEY_CURRENT_USER, QELString(kWorkstationKey) + "\\Workspace");
}

bool CVeltrixApp::IsRestoringWorkspace() const
{
    // True from the moment OpenTempCopy sets the name until CloseWorkspaceStorage clears it, and
    // also while the main frame has views waiting.
    return !m_workspaceTempName.empty() || (MainFrame() && MainFrame()->HasPendingViews());
}

bool CVeltrixApp::RefuseWhileRestoring()
{
    // On true the operator has been told and the caller must stop: closing the storage now would
    // take it away from the restore.
    if (!IsRestoringWorkspace()) return false;
    Box("The Application Workspace is still being restored.  Please try again when it is complete.");
    return true;
}

// ------------------------------------------------------------ saving

BOOL CVeltrixApp::SaveWorkspace(IStorage* root)
{
    CWaitCursor wait;
    if (!root) return FALSE;
    const QSize screen = GetScreenSize();
    // RestoreWorkspace reads the three numbers back in this order.
    if (!WriteWords(CreateStream(root, "GeneralSettings"), {screen.width(), screen.height(), m_defaultPrintOrientation}))
        return FALSE;
    m_useSavedWindowPositions = 1;
    if (!MainFrame() || !MainFrame()->StoreMainWindow(root)) return FALSE;

    // Document storages of an earlier save would otherwise stay beside the new ones. The result is
    // ignored, as a new file has no "Views" yet.
    root->DestroyElement("Views");
    IStorage* views = CreateStorage(root, "Views");
    if (!views) return FALSE;
    bool ok = true;
    // Numbers the documents across all templates and is raised even when one could not be stored,
    // so no storage name is used twice.
    int n = 1;
    for (CDocTemplate* tmpl : GetDocTemplates()) {
        for (CDocument* doc : tmpl->GetDocuments()) {
            IStorage* docStorage = nullptr;
            const CRuntimeClass* before = nullptr;
            for (CView* view : doc->GetViews()) {
                const CRuntimeClass* cls = view->GetRuntimeClass();
                if (cls == before) continue;  // a second window on the same document
                before = cls;
                IStorage* target = nullptr;
                // The first view writes into the document's own storage, a further class into a
                // sub-storage named after it: a document with CBatchCycleView and
                // CBatchCycleJobView gives "001" and, inside it, "BatchCycleJobView".
                if (!docStorage) {
                    docStorage = CreateStorage(views, DocumentStorageName(n).c_str());
                    if (docStorage) {
                        target = docStorage;
                        // target and docStorage are now the same storage. The extra count lets the
                        // common Release below drop target while docStorage stays open for the
                        // next view.
                        target->AddRef();
                    }
                } else {
                    target = CreateStorage(docStorage, ViewStorageName(view).c_str());
                }
                if (!target || !view->SendMessage(QELM_STOREWORKSPACE, 0, reinterpret_cast<LPARAM>(target))) {
                    Log(4, __LINE__, "CVeltrixApp::SaveWorkspace: a view of document " + DocumentStorageName(n) +
                                         " could not be stored.");
                    // The loop goes on to the other views, but the save counts as failed and
                    // SaveWorkspaceFile throws the new file away.
                    ok = false;
                }
                if (target) target->Release();
            }
            if (docStorage) docStorage->Release();
            ++n;
        }
    }
    // WriteWords stands first so that the count is written even when a view failed. n is one past
    // the last document: after two documents it is 3.
    ok = WriteWords(CreateStream(views, "Count"), {n}) && ok;
    views->Release();
    return ok ? TRUE : FALSE;
}

BOOL CVeltrixApp::SaveWorkspaceFile(const QELString& fileName)
{
    CWaitCursor wait;
    if (fileName.empty()) return FALSE;
    // The new file is made beside the old one, so that the rename that puts
    // it in its place stays inside one file system.
    const fs::path target(static_cast<const std::string&>(fileName));
    // A bare name such as "a.wsp" has no parent, so its temporary file goes into the current
    // directory.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X in place, so temp holds the real name from here on.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        Box("Could not create workspace storage file \"" + fileName + "\".");
        return FALSE;
    }
    // Only the name is needed; StgCreateDocfile opens the file by itself.
    close(fd);
    IStorage* root = nullptr;
    HRESULT hr = StgCreateDocfile(temp.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root);
    bool ok = SUCCEEDED(hr) && SaveWorkspace(root);
    // Also after a failed save: the storage must be closed before its file is renamed or removed.
    if (root) {
        const HRESULT committed = root->Commit(STGC_DEFAULT);
        if (FAILED(committed)) hr = committed;
        ok = ok && SUCCEEDED(committed);
        root->Release();
    }
    // The new file keeps the old one's permissions (a new workspace stays
    // private to its owner).
    struct stat old {};
    if (ok && stat(fileName.c_str(), &old) == 0 && chmod(temp.c_str(), old.st_mode & 07777) != 0) ok = false;
    // rename replaces the old file in one step; until then the old workspace is untouched.
    if (ok && std::rename(temp.c_str(), fileName.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temp.c_str());
        // hr can still hold a success when a view, chmod or rename failed; STG_E_WRITEFAULT is
        // shown then.
        Box("Could not save workspace storage file \"" + fileName + "\". Error=" + Hex(FAILED(hr) ? hr : STG_E_WRITEFAULT) +
            "\nThe workspace saved before is unchanged.");
        return FALSE;
    }
    if (MainFrame()) MainFrame()->SetStatusText(QELString("Successfully saved Application Workspace."));
    return TRUE;
}

BOOL CVeltrixApp::CreateWorkspaceFile(const QELString& fileName)
{
    if (fileName.empty()) return FALSE;
    // An open root or temporary copy belongs to the workspace before this one.
    CloseWorkspaceStorage();
    if (!SaveWorkspaceFile(fileName)) {
        // Without a name, the next Save Workspace asks for one.
        m_workspaceFileName.clear();
        return FALSE;
    }
    m_workspaceFileName = fileName;
    if (m_pRecentWorkspaces) {
        m_pRecentWorkspaces->Add(fileName);
        m_pRecentWorkspaces->WriteList();
    }
    return TRUE;
}

IStorage* CVeltrixApp::GetWorkspaceStorage()
{
    if (m_pWorkspaceRoot) return m_pWorkspaceRoot;
    if (m_workspaceFileName.empty()) return nullptr;
    // A failed open clears the name as well, which makes OnFileSaveWorkspace turn to Save As.
    if (FAILED(StgOpenStorage(m_workspaceFileName.c_str(), STGM_SHARE_EXCLUSIVE | STGM_READWRITE, &m_pWorkspaceRoot))) {
        m_pWorkspaceRoot = nullptr;
        m_workspaceFileName.clear();
    }
    return m_pWorkspaceRoot;
}

void CVeltrixApp::CloseWorkspaceStorage()
{
    // Can be called repeatedly, as both members are reset after use. The storage is released
    // before its file is deleted.
    if (m_pWorkspaceRoot) m_pWorkspaceRoot->Release();
    m_pWorkspaceRoot = nullptr;
    if (!m_workspaceTempName.empty()) unlink(m_workspaceTempName.c_str());
    m_workspaceTempName.clear();
}

// ------------------------------------------------------------ opening and restoring

QELString CVeltrixApp::CopyToTempFile(const QELString& fileName)
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    std::string temp = (dir / "~QEXXXXXX").string();
    const int to = mkstemp(temp.data());
    if (to < 0) return QELString();
    const int from = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // fstat looks at the opened descriptor, so the checks hold for the very file that is copied.
    // Folders, devices and files over 1 GiB are refused; exactly 1 GiB passes.
    const bool ok = from >= 0 && fstat(from, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxWorkspaceFile &&
                    CopyContents(from, to);
    if (from >= 0) close(from);
    // close(to) stands first so that it runs in either case; its result counts because a late
    // write error can show there.
    if (close(to) != 0 || !ok) {
        unlink(temp.c_str());
        return QELString();
    }
    return temp;
}

BOOL CVeltrixApp::OpenTempCopy(const QELString& fileName)
{
    struct stat st {};
    // Only a missing file is answered here, and its name is forgotten. Other stat errors go on to
    // the copy attempt.
    if (stat(fileName.c_str(), &st) != 0 && errno == ENOENT) {
        Box("Could not locate workspace storage file \"" + fileName + "\". Error=" + Hex(STG_E_FILENOTFOUND));
        m_workspaceFileName.clear();
        return FALSE;
    }
    const QELString copy = CopyToTempFile(fileName);
    if (copy.empty()) {
        Box("Could not create temporary workspace storage file.");
        return FALSE;
    }
    // Set before the open, so that CloseWorkspaceStorage deletes the copy when the open fails.
    m_workspaceTempName = copy;
    const HRESULT hr = StgOpenStorage(copy.c_str(), STGM_SHARE_EXCLUSIVE | STGM_READWRITE, &m_pWorkspaceRoot);
    if (FAILED(hr)) {
        m_pWorkspaceRoot = nullptr;
        CloseWorkspaceStorage();
        m_workspaceFileName.clear();
        Box((hr == STG_E_FILENOTFOUND ? "Could not locate workspace storage file \"" : "Could not open workspace storage file \"") +
            fileName + "\". Error=" + Hex(hr));
        return FALSE;
    }
    return TRUE;
}

void CVeltrixApp::ApplyScreenSettings(int32_t savedWidth, int32_t savedHeight)
{
    const QSize screen = GetScreenSize();
    // A size that is zero or negative, or an unchanged screen, keeps the defaults RestoreWorkspace
    // has just set.
    if (savedWidth <= 0 || savedHeight <= 0 || (savedWidth == screen.width() && savedHeight == screen.height())) return;
    m_useSavedWindowPositions = 0;
    // Saved at 1920 by 1080 and opened at 1280 by 1024, the ratios are about 0.67 and 0.95.
    // Without the cast, integer division would give 0 for both.
    m_screenScaleX = WorkspaceBounds::Scale(static_cast<double>(screen.width()) / savedWidth);
    m_screenScaleY = WorkspaceBounds::Scale(static_cast<double>(screen.height()) / savedHeight);
    Box("Your screen resolution has changed since you last saved the Veltrix Workspace.  Using default screen "
        "positions when restoring your Workspace.");
}

BOOL CVeltrixApp::RestoreWorkspace(IStorage* root, const QELRegKey* key)
{
    CWaitCursor wait;
    // One source is enough. When both are given, the settings come from the file and the key is
    // only passed on to the main frame.
    if (!root && !(key && key->isValid())) return FALSE;
    if (MainFrame()) MainFrame()->SetStatusText(QELString("Restoring Application Workspace..."));
    // Each workspace brings its own screen settings; one without them is
    // placed as saved.
    m_useSavedWindowPositions = 1;
    m_screenScaleX = m_screenScaleY = 1.0;
    bool damaged = false;
    if (!root) {
        unsigned long cx = 0, cy = 0, orientation = 0;
        if (key->GetValue("ScreenCX", cx) && key->GetValue("ScreenCY", cy))
            ApplyScreenSettings(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        if (key->GetValue("DefaultPrintOrientation", orientation)) m_defaultPrintOrientation = static_cast<int>(orientation);
    } else {
        IStream* settings = nullptr;
        // A file without this stream does not count as damaged; one whose stream does not yield
        // all three numbers does.
        if (SUCCEEDED(root->OpenStream("GeneralSettings", STGM_READ | STGM_SHARE_EXCLUSIVE, &settings))) {
            int32_t width = 0, height = 0, orientation = 0;
            if (readStreamInt32(settings, width) && readStreamInt32(settings, height) &&
                readStreamInt32(settings, orientation)) {
                // Any other number leaves the current orientation in place.
                if (orientation == 1 || orientation == 2) m_defaultPrintOrientation = orientation;
                ApplyScreenSettings(width, height);
            } else {
                damaged = true;
            }
            settings->Release();
        }
    }
    if (!MainFrame()) return FALSE;
    int show = m_showCommand;
    const BOOL result = MainFrame()->RestoreWorkspace(root, key, &show);
    m_showCommand = show;
    if (root && (damaged || !result || MainFrame()->IsWorkspaceDamaged()))
        Box("The workspace file \"" + m_workspaceFileName +
            "\" is damaged.  The views that could be read from it are restored.");
    return result;
}

void CVeltrixApp::OpenWorkspace(const QELString& fileName)
{
    CWaitCursor wait;
    if (fileName.empty() || RefuseWhileRestoring()) return;
    CloseWorkspaceStorage();
    // The documents are closed only after the copy has opened, so a file that cannot be opened
    // leaves the operator's views on the screen.
    if (!OpenTempCopy(fileName)) return;
    CloseAllDocuments(FALSE);
    m_workspaceFileName = fileName;
    if (m_pRecentWorkspaces) {
        m_pRecentWorkspaces->Add(fileName);
        m_pRecentWorkspaces->WriteList();
    }
    const QELRegKey workspaceKey = UserWorkspaceKey();
    RestoreWorkspace(m_pWorkspaceRoot, &workspaceKey);
    // Posted, not sent: the first view is opened from the message loop, after this method has
    // returned.
    if (MainFrame()) MainFrame()->PostMessage(QELM_LOADWORKSPACE_NEXTVIEW, 0, 0);
}

void CVeltrixApp::RestoreLastWorkspace()
{
    const QELRegKey workspaceKey = UserWorkspaceKey();
    QELString last;
    // Empty entries are passed over; the first name found is the last workspace.
    if (m_pRecentWorkspaces)
        for (int i = 0; i < m_pRecentWorkspaces->GetSize() && last.empty(); ++i) last = (*m_pRecentWorkspaces)[i];
    if (!last.empty()) {
        // Set before OpenTempCopy, which clears it again when the file is gone.
        m_workspaceFileName = last;
        CloseWorkspaceStorage();
        OpenTempCopy(last);
    }
    // An open root restores the file, and an empty list falls back to the registry key. A known
    // file that would not open restores nothing.
    if (m_pWorkspaceRoot || last.empty()) RestoreWorkspace(m_pWorkspaceRoot, &workspaceKey);
    else CloseWorkspaceStorage();
    // The views follow after the login (QELM_RESTORE_VIEWS).
}

// ------------------------------------------------------------ commands

void CVeltrixApp::AddWorkspaceCommands()
{
    AddCommand(ID_FILE_SAVE_WORKSPACE, [this](UINT) { OnFileSaveWorkspace(); });
    AddCommand(ID_FILE_SAVE_WORKSPACE_AS, [this](UINT) { OnFileSaveWorkspaceAs(); });
    AddCommand(ID_FILE_OPEN_WORKSPACE, [this](UINT) { OnFileOpenWorkspace(); });
    AddCommand(ID_FILE_CLOSE_WORKSPACE, [this](UINT) { OnFileCloseWorkspace(); });
    // One command for each place in the list; the shared handler works the place out from the id.
    for (int i = 0; i < kRecentWorkspaceCount; ++i)
        AddCommand(kRecentWorkspaceFirst + static_cast<UINT>(i), [this](UINT id) { OnRecentWorkspace(id); });
    // The rights "document_save" and "document_saveas" govern the
    // framework's own Save and Save As; the workspace commands are always offered.
    AddUpdateHandler(kFileSave, [this](CCmdUI* ui) { OnUpdateFileSave(ui); });
    AddUpdateHandler(kFileSaveAs, [this](CCmdUI* ui) { OnUpdateFileSaveAs(ui); });
    for (UINT id : {kRecentWorkspaceFirst, static_cast<UINT>(ID_FILE_MRU_FILE1)})
        AddUpdateHandler(id, [this](CCmdUI* ui) { OnUpdateRecentWorkspace(ui); });
}

void CVeltrixApp::OnFileSaveWorkspace()
{
    if (RefuseWhileRestoring()) return;
    // The file is opened first: a file that another program holds, or that
    // is gone, is not written; the operator is asked for a name instead.
    if (GetWorkspaceStorage()) {
        // The open was only a test. The storage is closed again because SaveWorkspaceFile puts a
        // new file in its place.
        CloseWorkspaceStorage();
        SaveWorkspaceFile(m_workspaceFileName);
    } else {
        OnFileSaveWorkspaceAs();
    }
    CloseWorkspaceStorage();
}

void CVeltrixApp::OnFileSaveWorkspaceAs()
{
    if (RefuseWhileRestoring()) return;
    QELString path;
    if (AskWorkspaceFile(false, path)) CreateWorkspaceFile(path);
}

void CVeltrixApp::OnFileOpenWorkspace()
{
    if (RefuseWhileRestoring()) return;
    // The newest recent workspace is offered.
    QELString path = m_pRecentWorkspaces ? (*m_pRecentWorkspaces)[0] : QELString();
    // path is both the offer and the answer; a cancel opens nothing.
    if (AskWorkspaceFile(true, path)) OpenWorkspace(path);
}

void CVeltrixApp::OnFileCloseWorkspace()
{
    if (RefuseWhileRestoring()) return;
    CloseAllDocuments(FALSE);
    // Cleared along with the views, so the next Save Workspace asks for a name instead of writing
    // to the closed file.
    m_workspaceFileName.clear();
    CloseWorkspaceStorage();
}

void CVeltrixApp::OnRecentWorkspace(UINT id)
{
    // The first id gives index 0. An id below it turns negative and is refused, like one past the
    // end of the list.
    const int index = static_cast<int>(id - kRecentWorkspaceFirst);
    if (!m_pRecentWorkspaces || index < 0 || index >= m_pRecentWorkspaces->GetSize()) return;
    OpenWorkspace((*m_pRecentWorkspaces)[index]);
}

void CVeltrixApp::OnUpdateFileSave(CCmdUI* pCmdUI) { OnUpdateRight(pCmdUI, "document_save"); }

void CVeltrixApp::OnUpdateFileSaveAs(CCmdUI* pCmdUI) { OnUpdateRight(pCmdUI, "document_saveas"); }

void CVeltrixApp::OnUpdateRecentWorkspace(CCmdUI* pCmdUI)
{
    // Greyed without a list as well as with an empty one.
    pCmdUI->Enable(m_pRecentWorkspaces && m_pRecentWorkspaces->HasEntries() ? TRUE : FALSE);
}

void CVeltrixApp::UpdateRecentWorkspaceMenu(QMenu* menu)
{
    if (m_pRecentWorkspaces) m_pRecentWorkspaces->UpdateMenu(menu, ID_FILE_MRU_FILE1, kRecentWorkspaceFirst, this);
}
