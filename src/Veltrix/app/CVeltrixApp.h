#pragma once
// The console's application object: reads the command line and the
// registry, opens the log, creates the main frame and starts the
// initialisation thread that brings up the model and logs the operator in.
// It holds the login state, the alert counters and the reporters that show
// model failures to the operator. One exists per process; every window
// reaches it through CVeltrixApp::Instance().
//
//   QApplication qt(argc, argv);
//   CVeltrixApp app(argc, argv);
//   int rc = app.Run();   // InitInstance, the event loop, ExitInstance
//
// Threads: the initialisation thread reaches the main frame only through
// registered messages. Progress is posted (the model reports it with its
// lock held, so nothing may wait for the GUI thread there); the login
// dialog and the login failure texts are sent and waited for, with no lock
// held. Log lines take the log lock only.
#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <atomic>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CWinApp.h"
#include "ObjID.h"
#include "QELString.h"
#include "RPQELLOBObj.h"
#include "UiDefs.h"
#include "ViewType.h"

class CCmdUI;
class CDocTemplate;
class DynamicMenu;
class DynamicMenuCache;
class DynamicMenuItem;
class ObjType;
class QMenu;
struct MethodParamRow;
struct tagMETHOD_PARAMS;
class CQELObjectView;
class CQELRecentFileList;
class QMenu;
class COleDataObject;
class ObjClipData;
class CMainFrame;
class IStorage;
class QELCallbackObj;
class QELLOBObj;
class QELLOBApp;
class QELException;
class QELCallResult;
class QELInvokeMethodException;
class QELMethodParamV;
class QELPendingCreatePrompt;
class QELRegKey;
class QELRegistryUpdater;
class QELStreamBuf;
class QPainter;
class QPixmap;
struct QELInitStep;

// Registered messages of the application's start-up and of its main frame.
extern const UINT QELM_STOREWORKSPACE;
extern const UINT QELM_RESTOREWORKSPACE;
extern const UINT QELM_OWNERSHIPUPDATE;
extern const UINT QELM_ONNOTIFYUSER_ALERTSTATECHANGE;
extern const UINT QELM_ONNOTIFYUSER2_ALERTSTATECHANGE;
extern const UINT QELM_LOADWORKSPACE_NEXTVIEW;
extern const UINT QELM_SHOWPASSWORDDLG;
extern const UINT QELM_MODELINITIALIZED;
extern const UINT QELM_RESTORE_VIEWS;
extern const UINT QELM_UPDATE_STATUSBAR;
extern const UINT QELM_SETTOOLBAROBJ;
extern const UINT QELM_SETCURRENTVIEW;
// Sent by another thread for a message box that must come up on the GUI
// thread: wParam the box's type, lParam a const ThreadMessageBoxText*.
extern const UINT QELM_THREADMESSAGEBOX;
struct ThreadMessageBoxText {
    QELString text;
    QELString caption;  // "" the application's title
};

// An entry of the application's named-command table, through which the
// server-supplied menus call into the console by name. A builder fills the
// popup of the menu item it is called with while the menu is built; the
// other entries run when their item is chosen.
struct NamedCommand {
    QELString name;
    bool builder = false;
    std::function<void(DynamicMenuItem* item)> run;
    // Null: always; else whether the command can act in this console (its
    // window exists).
    std::function<bool()> available;
};

class CVeltrixApp : public CWinApp {
public:
    static constexpr const char* kProductKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0";
    static constexpr const char* kWorkstationKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation";
    static constexpr const char* kCaption = "Quillon Workstation";
    static constexpr const char* kDefaultAuthority = "<No Login Authorities Defined>";
    static constexpr const char* kRedAlertSound = "QELVeltrix_RedAlert";
    static constexpr const char* kYellowAlertSound = "QELVeltrix_YellowAlert";
    // How long the end of the program waits for the initialisation thread.
    static constexpr int kThreadStopWaitMs = 5000;

    // What the second scan of the command line found.
    struct CommandLine {
        QELString host;       // -H or -S
        QELString protocol;   // -p
        QELString logDir;     // -l
        bool trace = false;   // -t
        long debugMode = 0;   // -x
        char missing = 0;     // the option whose argument is missing, 0 when none
    };

    CVeltrixApp(int argc, char** argv);
    ~CVeltrixApp() override;
    CVeltrixApp(const CVeltrixApp&) = delete;
    CVeltrixApp& operator=(const CVeltrixApp&) = delete;

    static CVeltrixApp* Instance() { return s_pApp; }

    // The program: InitInstance, then the event loop until the main window
    // is destroyed (File Exit, closing it, a failed or cancelled login),
    // then ExitInstance. The program's exit code.
    int Run();
    // FALSE ends the program at once.
    virtual BOOL InitInstance();
    // Stops the initialisation thread (bounded wait), logs out. 0.
    virtual int ExitInstance();
    // TRUE while the initialisation thread runs (after ExitInstance: it is
    // blocked somewhere and the process must end without unwinding).
    bool InitializationThreadRunning() const { return m_threadRunning.load(); }

    // ---- command line
    // First scan (":n:"): FALSE when -n with an argument beginning with S/s
    // turns the splash window off.
    static BOOL ScanSplashOption(int argc, char** argv);
    // Second scan (":d:x:l:H:S:n:p:t").
    static CommandLine ScanOptions(int argc, char** argv);
    // Started by a container or an automation client.
    static BOOL IsOleServerStart(int argc, char** argv);
    QELString UsageText() const;
    void ShowUsage() const;

    // ---- log files
    // "<dir>/WKSyyyymmddhhmm.log" for the given local time.
    static QELString LogFileName(const QELString& dir, std::time_t when);
    // Deletes the empty files of dir whose names match the pattern
    // ("wks*.log"), without regard to case. The number deleted.
    static int DeleteEmptyLogFiles(const QELString& dir, const char* pattern);
    BOOL OpenLogFile(const QELString& dir, BOOL trace);
    QELStreamBuf* GetLogStreamBuf() const { return m_pLogBuf.get(); }

    // ---- settings
    QELRegKey* GetUserRegKey() const { return m_pUserKey.get(); }
    QELRegKey* GetModelRegKey() const;
    static QELString GetInstallDirectory();
    const QELString& GetComputerName() const { return m_strComputerName; }
    const QELString& GetLoginUserName() const { return m_strUserName; }
    const QELString& GetServerHost() const { return m_strServerHost; }
    const QELString& GetServerProtocol() const { return m_strServerProtocol; }
    QELString GetProgramPath() const;
    long GetDebugMode() const { return m_debugMode; }
    int GetOutputToLog() const { return m_outputToLog; }
    HWND GetMainWnd() const { return m_hMainWnd.load(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    BOOL IsAlive() const;
    BOOL IsLoggedIn() const { return m_bLoggedIn.load(); }
    QELLOBApp* GetModel() const { return m_pModel.get(); }

    // ---- initialisation thread and login
    virtual int InitializationThread();
    BOOL InitializeModel();
    // Non-zero when logged in, 0 when the operator cancelled.
    int Login();
    // GUI thread: the login dialog; TRUE after OK with the texts stored.
    BOOL ShowLoginDialog();
    // Rights before login are refused (1); after login the model's answer.
    int GetAuthorization(const char* right) const;
    // A message box on the GUI thread, from any thread (0 when the main
    // window is gone). Caption "" is the application's title.
    int ThreadSafeMessageBox(const QELString& text, UINT type, const QELString& caption = QELString()) const;

    // ---- failures
    BOOL ReportUnknownException();
    BOOL ReportException(const QELException& e);
    BOOL ReportMethodException(const QELInvokeMethodException& e, const QELMethodParamV* params);
    // A call the server did not carry out: logged, and shown with the
    // server's own reason under the error icon.
    BOOL ReportRefusal(const QELCallResult& refusal);
    // The calling thread's last refusal (QELCallResult::Take), shown as a
    // refusal of `operation`; FALSE, for the caller to return.
    BOOL ReportLastRefusal(const QELString& operation);

    // ---- alerts
    int AddRedAlertCount(int delta) { return AddCount(m_redAlerts, delta); }
    int AddYellowAlertCount(int delta) { return AddCount(m_yellowAlerts, delta); }
    int AddOwnershipNoteCount(int delta) { return AddCount(m_ownershipNotes, delta); }
    BOOL EnsureAlertOptionsKey();
    BOOL RegisterAlertSounds();
    // TRUE when nothing was played.
    BOOL PlayAppSound(const char* eventName, void* unused = nullptr, UINT flags = 0);
    int GetWaveDevices() const { return m_waveDevices; }
    void SetWaveDevices(int n) { m_waveDevices = n; }
    // Where sounds go (tests): answers TRUE when played. Null: Qt Multimedia.
    using SoundPlayer = std::function<BOOL(const QELString& eventName, const QELString& file)>;
    static void SetSoundPlayer(SoundPlayer player);
    // The file of a sound event: the user's scheme entry, under the sound
    // folder; our own tones are written there when missing.
    static QELString SoundFileFor(const char* eventName);
    int LoadStateImages(std::vector<QPixmap>& images) const;
    static QSize DrawResourceStripImage(QPainter& dc, UINT bitmapId, QPoint at, int index, int count,
                                        COLORREF transparent);
    static QSize DrawStripImage(QPainter& dc, const QPixmap& strip, QPoint at, int index, int count,
                                COLORREF transparent);

    // Starts a program with its arguments, never through a shell: argv[0] is
    // looked up on the search path, the working directory is the program's.
    // background: no window wanted (kept for the caller's log). The process
    // id through pid when given. FALSE when it could not be started.
    static BOOL StartProgram(const std::vector<QELString>& argv, pid_t* pid = nullptr);

    // The object-view part of the active child's active view (it answers
    // QELM_SETCURRENTVIEW); null without one.
    CQELObjectView* GetActiveObjectView() const;
    // The model object of a LOB tree item's data (HTREEITEM_DATA); null
    // for no data or an object the model does not have.
    QELLOBObj* LPARAMToQELLOBObj(LPARAM lParam) const;

    // ---- the object record of drag and drop
    UINT GetObjectClipFormat() const { return m_cfObjectFormat; }
    // The record of an object; a null array when the object, its type or
    // its class in the meta data is missing.
    QByteArray CreateObjectClipData(QELLOBObj* obj) const;
    // The record the data offers; null when there is none or it is not whole.
    std::unique_ptr<ObjClipData> GetObjectClipData(COleDataObject* pDataObject) const;

    // ---- workspaces (CVeltrixAppWorkspace.cpp)
    // A workspace file is a compound file: "GeneralSettings" (screen size,
    // print orientation), "MainWindow" (the main frame's placement) and
    // "Views" with "Count" (documents + 1) and one storage per document
    // ("001", "002", ...), which its views fill. Opening one restores from
    // a temporary copy, view by view through the main frame's queue; saving
    // writes a new file and renames it over the old one.
    static constexpr UINT kRecentWorkspaceFirst = 32927;
    static constexpr int kRecentWorkspaceCount = 9;
    // Restored views go where they were saved (1) or are placed through the
    // screen scale factors (0, after a change of screen size).
    int UseSavedWindowPositions() const { return m_useSavedWindowPositions; }
    void SetUseSavedWindowPositions(int use) { m_useSavedWindowPositions = use; }
    double GetScreenScaleX() const { return m_screenScaleX; }
    double GetScreenScaleY() const { return m_screenScaleY; }
    void SetScreenScaleX(double x) { m_screenScaleX = x; }
    void SetScreenScaleY(double y) { m_screenScaleY = y; }
    int GetDefaultPrintOrientation() const { return m_defaultPrintOrientation; }
    // The size of the screen workspaces are saved with and compared to;
    // tests set one (an empty size goes back to the primary screen's).
    QSize GetScreenSize() const;
    void SetScreenSize(QSize size) { m_screenSizeOverride = size; }
    const QELString& GetWorkspaceFileName() const { return m_workspaceFileName; }
    // The temporary copy being restored from ("" when none).
    const QELString& GetWorkspaceTempName() const { return m_workspaceTempName; }
    CQELRecentFileList* GetRecentWorkspaces() const { return m_pRecentWorkspaces.get(); }
    // Views of a workspace are still being restored: saving, closing and
    // opening workspaces wait until they are done.
    bool IsRestoringWorkspace() const;

    // Writes the workspace into a root storage; FALSE (nothing reported)
    // when any part of it could not be written.
    BOOL SaveWorkspace(IStorage* root);
    // Writes the workspace to a new file beside fileName and renames it
    // over fileName; on failure the message is shown, the old file stays
    // as it was, and FALSE is answered.
    BOOL SaveWorkspaceFile(const QELString& fileName);
    // Reads the screen settings and lets the main frame read its placement
    // and queue the views, from the storage or (null) the registry form.
    BOOL RestoreWorkspace(IStorage* root, const QELRegKey* key);
    void OpenWorkspace(const QELString& fileName);
    // At start-up: the newest workspace of the recent list (or the registry
    // form), its views queued for after the login.
    void RestoreLastWorkspace();
    // The open root storage, else the workspace file opened read-write and
    // exclusive as the root storage (CloseWorkspaceStorage releases it),
    // else null (a file that does not open clears the name).
    IStorage* GetWorkspaceStorage();
    // Save As: writes the file, makes it the workspace and the newest recent one.
    BOOL CreateWorkspaceFile(const QELString& fileName);
    // Releases the root storage and deletes the temporary copy.
    void CloseWorkspaceStorage();
    // A private copy of the file in the temporary folder ("~QE" + unique
    // part), made with mkstemp; "" when it could not be made.
    static QELString CopyToTempFile(const QELString& fileName);
    // Where a workspace read from the registry form is saved: "Default.wsp"
    // in the user's data folder.
    static QELString DefaultWorkspacePath();
    // The user's "Workspace" key of the older registry form (not made).
    QELRegKey UserWorkspaceKey() const;
    void OnFileSaveWorkspace();
    void OnFileSaveWorkspaceAs();
    void OnFileOpenWorkspace();
    void OnFileCloseWorkspace();
    void OnRecentWorkspace(UINT id);
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    void OnUpdateRecentWorkspace(CCmdUI* pCmdUI);
    // Puts the recent workspaces into a menu that holds the placeholder item.
    void UpdateRecentWorkspaceMenu(QMenu* menu);

    // ---- document templates and opening views (GUI thread)
    // The templates of every view type, in their registration order.
    void RegisterDocTemplates();
    // Null for a view type without template.
    CDocTemplate* GetViewTemplate(ViewType viewType) const;
    // Each open operation hands its data over (the pending members below),
    // asks the view type's template for a new document under a wait cursor,
    // and answers TRUE when a document was made.
    BOOL OpenObjectView(QELLOBObj* obj, ViewType viewType);
    BOOL OpenLOBView(QELLOBObj* obj);
    BOOL OpenLOBView(QELLOBObj* obj, const ObjID& lobViewID);
    // FALSE when the model has no such object.
    BOOL OpenViewByObjID(ViewType viewType, const ObjID& id);
    BOOL OpenViewOfObject(ViewType viewType, const RPQELLOBObj& obj);
    // A view saved in a workspace: the template whose type identifier is the
    // text of the sub-storage's "DocType" stream (or the key's "DocType"
    // value), without regard to case.
    BOOL OpenViewFromStorage(IStorage* storage);
    BOOL OpenViewFromRegistry(const QELRegKey& key);

    // The hand-over to the next view: each Take answers the value and resets it.
    RPQELLOBObj TakePendingObj();
    ObjID TakePendingObjID();
    ObjID TakePendingLOBViewID();
    QELString TakePendingAdditionalInfo();
    IStorage* TakePendingStorage();
    // The caller owns the key.
    QELRegKey* TakePendingRegKey();
    void SetPendingAdditionalInfo(const QELString& info) { m_pendingAdditionalInfo = info; }
    // The next ActiveX or web view's control id or URL. builtFromObject marks
    // a URL expanded from the object's attributes: its view neither shows
    // nor stores its query.
    void SetPendingViewSource(const QELString& source, bool builtFromObject = false)
    {
        m_pendingViewSource = source;
        m_pendingViewSourceBuilt = builtFromObject;
    }
    const QELString& GetPendingViewSource() const { return m_pendingViewSource; }
    QELString TakePendingViewSource(bool* builtFromObject = nullptr);

    // The one object that the root holds through a "LOBC" link, under which
    // new LOB views are made; kept until it is deleted. Null when there is
    // none or more than one. The caller holds its own reference: the model's
    // threads may drop the one kept here at any time.
    RPQELLOBObj GetRootLOBContainer();
    void OnFileNew();
    // A new LOB view of the name under the root container; null after the
    // reason was shown.
    RPQELLOBObj CreateLOBView(const QELString& name);
    // The About box, modal over the main frame.
    void OnAppAbout();
    void OnFileOpen();
    void OnUpdateFileNew(CCmdUI* pCmdUI);
    void OnUpdateFileOpen(CCmdUI* pCmdUI);

    // ---- server-supplied object menus (CVeltrixAppMenus.cpp)
    // The object's menu from the cache (a new one for an object not held),
    // refreshed from the server; null for a null object. The model's
    // exceptions pass to the caller.
    std::shared_ptr<DynamicMenu> GetDynamicMenu(QELLOBObj* obj);
    DynamicMenuCache& GetDynamicMenuCache() { return *m_pMenuCache; }
    // Fills target from the menu's items for the view's current object: the
    // whole menu (itemName null) or the children of the named submenu.
    // Items whose right is refused are left out, or greyed with flag 0x40;
    // a start-program item whose program is not found is left out, or
    // greyed with flag 0x2000. A row that cannot be added is logged and
    // left out. What the build learns stays on the items for the update
    // handlers.
    BOOL BuildDynamicMenu(CQELObjectView* view, DynamicMenu* menu, QMenu* target, const char* itemName, BOOL recurse,
                          BOOL skipMarked);
    // Carries out a chosen item on the object whose menu it came from
    // (menuObj: the view's current object may have moved since the menu
    // showed), held while the command runs; nothing when it has gone.
    void OnDynamicMenuCommand(CQELObjectView* view, const ObjID& menuObj, DynamicMenuItem* item);
    // Update handler of the server-menu commands: from what the last build
    // of the view's (null: the active view's) menu learned, without asking
    // the server.
    void OnUpdateDynamicMenuItem(CCmdUI* pCmdUI, CQELObjectView* view = nullptr);
    // Opens a view of the type on the view's (null: the active view's)
    // current object; a failure shows the string formatted with the
    // object's type code and name.
    BOOL OpenViewOfCurrentObject(ViewType viewType, UINT failureId, CQELObjectView* view);
    // The same for the object given.
    BOOL OpenViewOfObject(ViewType viewType, UINT failureId, QELLOBObj* obj);
    // The entry of that exact name, or null.
    const NamedCommand* FindNamedCommand(const QELString& name) const;
    const std::vector<NamedCommand>& GetNamedCommands() const { return m_namedCommands; }
    // Starts the command line of a template for the object: split into its
    // argument vector, each argument expanded on its own, the program on the
    // machine's allow-list (else refused with a message).
    BOOL StartObjectProgram(QELLOBObj* obj, const QELString& templ);

    // ---- application commands (CVeltrixAppCommands.cpp)
    // Each acts on the active object view and does nothing without one.
    void OnProperties();
    void OnRenameObject();
    void OnDeleteObject();
    void OnRefresh();
    void OnViewNotes();
    void OnInsertNote();
    void OnTakeOwnership();
    // A note editor's OK that a view passes on: after an ownership note,
    // every open view is told that the object's ownership changed. 1.
    LRESULT OnSimpleNoteOnOK(WPARAM wParam, LPARAM lParam);
    void OnEditObjectTypes();
    void OnUpdateEditObjectTypes(CCmdUI* pCmdUI);
    // Commands 41000 + type index: a new object of that type under the
    // object whose menu offered it.
    void OnObjInsert(UINT id);
    // Commands 41501 + type index: the object whose menu offered it moved
    // under an object of that type that the operator picks.
    void OnObjMoveTo(UINT id);
    // Print set-up (the page set-up dialog); after OK its orientation is the
    // default that prints start from.
    void OnFilePrintSetup();
    // Gives the printer the default print orientation (landscape unless a
    // workspace or a set-up changed it), each time the default changed.
    void ApplyDefaultPrintOrientation();
    // Builders: the types that may be created under the current object, the
    // types its parent may have, the recent workspaces.
    void AddChildObjTypes(DynamicMenuItem* item);
    void AddParentObjTypes(DynamicMenuItem* item);
    void AddRecentWorkspaces(DynamicMenuItem* item);
    void OnFileClose();
    void OnFileExit();
    // TRUE when the meta data binds the method to the object's type.
    BOOL ObjHasMethod(QELLOBObj* obj, const char* methodName) const;
    // The display name of the type's class, else its description.
    static QELString GetObjTypeDisplayName(const ObjType* type);

    // ---- method texts (CVeltrixAppMethods.cpp)
    // Calls the method a text names on the object. The text is split into
    // its values first; with expandFrom each value is then expanded from
    // that object on its own. Outputs the text does not give go along
    // empty. The result belongs to the caller (XCMETHOD_PARAMS::release).
    // An unknown method or an ill-formed text shows its message and sends
    // nothing; a failed call is reported. FALSE then.
    BOOL InvokeMethod(QELLOBObj* obj, const QELString& text, tagMETHOD_PARAMS** result,
                      std::vector<const MethodParamRow*>* inputs = nullptr,
                      std::vector<const MethodParamRow*>* outputs = nullptr, QELLOBObj* expandFrom = nullptr);
    // On the active view's current object; on success with showStatus the
    // status bar says "Method '<label>' executed successfully.".
    BOOL ExecuteMethod(const QELString& text, const QELString& label, BOOL showStatus, BOOL expand = FALSE);
    // The same on the object given.
    BOOL ExecuteMethodOn(QELLOBObj* obj, const QELString& text, const QELString& label, BOOL showStatus,
                         BOOL expand = FALSE);

    // Tests: how long ExitInstance waits for the thread.
    void SetThreadStopWait(int ms) { m_threadStopWaitMs = ms; }

    // One log line of the console (log lock only).
    static void Log(int level, int line, const QELString& text);

private:
    static int AddCount(int& count, int delta);
    void AddObjectCommands();
    void BuildNamedCommands();
    // Adds the object types of the builders (command base + type index),
    // and keeps the object they were offered for.
    void AddObjTypeItems(DynamicMenuItem* item, bool children);
    // The object the types of the last such submenu were offered for; null
    // when none or it is gone.
    RPQELLOBObj TypeMenuObj(bool children) const;
    static void OnRootContainerMaintenance(unsigned long context, void* data, QELCallbackObj* caller);
    // The commands and update handlers of File New and File Open.
    void AddViewCommands();
    void AddWorkspaceCommands();
    void CreateRecentWorkspaces();
    // Refuses a workspace command while a restore is under way (with a message).
    bool RefuseWhileRestoring();
    // Copies the file and opens the copy as the root storage; FALSE (with
    // the message shown, the name cleared) when that fails.
    BOOL OpenTempCopy(const QELString& fileName);
    // Reads "GeneralSettings" or the registry form's values: screen size
    // and orientation, and sets the scale factors.
    void ApplyScreenSettings(int32_t savedWidth, int32_t savedHeight);
    BOOL OpenDocument(CDocTemplate* tmpl);
    BOOL OpenViewOfType(const QELString& docType);
    void OnUpdateRight(CCmdUI* pCmdUI, const char* right) const;
    static void OnModelInitializeStep(unsigned long context, void* data, QELCallbackObj* caller);
    // The session lost or regained the request server: the text goes to the
    // status bar.
    static void OnServerLink(unsigned long context, void* data, QELCallbackObj* caller);
    void WipePassword();
    // The model asks its pending-create question through the console's box
    // from InstallPendingCreatePrompt to RemovePendingCreatePrompt.
    void InstallPendingCreatePrompt();
    void RemovePendingCreatePrompt();

    static CVeltrixApp* s_pApp;

    int m_argc;
    char** m_argv;
    std::unique_ptr<QELLOBApp> m_pModel;
    std::unique_ptr<QELRegKey> m_pUserKey;
    std::unique_ptr<QELRegKey> m_pSettingsKey;
    std::unique_ptr<QELRegKey> m_pModelRootKey;
    QELRegistryUpdater* m_pRegistryUpdater = nullptr;
    std::unique_ptr<QELStreamBuf> m_pLogBuf;
    CMainFrame* m_pMainFrame = nullptr;
    // Ours while installed in the model.
    std::shared_ptr<QELPendingCreatePrompt> m_pPendingCreatePrompt;

    QELString m_strComputerName;
    QELString m_strUserName;
    QELString m_strPassword;
    QELString m_strLoginAuthority;
    QELString m_strServerHost;
    QELString m_strServerProtocol;
    long m_debugMode = 0;
    int m_outputToLog = 0;
    int m_waveDevices = 0;

    int m_redAlerts = 0;
    int m_yellowAlerts = 0;
    int m_ownershipNotes = 0;

    UINT m_cfObjectFormat = 0;
    int m_useSavedWindowPositions = 1;
    double m_screenScaleX = 1.0;
    double m_screenScaleY = 1.0;
    int m_defaultPrintOrientation = 2;
    int m_appliedPrintOrientation = 0;  // what the printer was last given
    QSize m_screenSizeOverride;
    int m_showCommand = SW_SHOW;
    QELString m_workspaceFileName;
    QELString m_workspaceTempName;
    IStorage* m_pWorkspaceRoot = nullptr;
    std::unique_ptr<CQELRecentFileList> m_pRecentWorkspaces;
    // Templates by view type; the application owns them (CWinApp).
    std::unordered_map<ViewType, CDocTemplate*> m_viewTemplates;
    RPQELLOBObj m_pendingObj;
    // The objects of the last Insert and Move To type submenus built.
    ObjID m_childTypesObj;
    ObjID m_parentTypesObj;
    ObjID m_pendingObjID = OBJID_ROOT;
    ObjID m_pendingLOBViewID;
    QELString m_pendingAdditionalInfo;
    IStorage* m_pPendingStorage = nullptr;
    std::unique_ptr<QELRegKey> m_pPendingRegKey;
    QELString m_pendingViewSource;
    bool m_pendingViewSourceBuilt = false;
    // Cleared by a model thread when the container is deleted.
    std::mutex m_rootContainerMutex;
    RPQELLOBObj m_rootLOBContainer;

    std::unique_ptr<DynamicMenuCache> m_pMenuCache;
    std::vector<NamedCommand> m_namedCommands;

    std::atomic<bool> m_bLoggedIn{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_threadRunning{false};
    std::atomic<HWND> m_hMainWnd{0};
    std::thread m_thread;
    int m_threadStopWaitMs = kThreadStopWaitMs;
};
