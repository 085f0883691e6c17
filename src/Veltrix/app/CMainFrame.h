#pragma once
// The console's main window: menu, toolbar, status bar with date and time
// panes, and the MDI area where views open. It is the target of the
// start-up sequence (progress texts, the login dialog, the model-ready
// message) and tells the operator of alert-state changes: status-bar text,
// attention requests and an alert picture on the window icon while
// minimised, alert sounds, bringing the frame forward and starting a
// configured program.
//
// Messages it handles (registered by name): QELM_UPDATE_STATUSBAR (wParam a
// string id, or lParam a posted InitStepCopy that the frame frees),
// QELM_SHOWPASSWORDDLG, QELM_MODELINITIALIZED, QELM_RESTORE_VIEWS,
// QELM_LOADWORKSPACE_NEXTVIEW, QELM_ONNOTIFYUSER_ALERTSTATECHANGE (lParam a
// posted AlertNotificationData the frame keeps), QELM_ONNOTIFYUSER2_ALERTSTATECHANGE,
// QELM_SETTOOLBAROBJ, QELM_THREADMESSAGEBOX.
#include <QPixmap>
#include <deque>
#include <memory>
#include <vector>

#include "CMDIFrameWnd.h"

class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class IStorage;
class ObjType;
class QELRegKey;
class QELLOBApp;
class QELLOBObj;
class CQELToolBar;
class ObjID;
struct AlertNotificationData;
struct MenuEntry;

class CMainFrame : public CMDIFrameWnd {
public:
    enum : UINT { kFlashTimer = 1, kDateTimeTimer = 4096 };
    enum : UINT { kFlashInterval = 500, kDateTimeInterval = 10000 };

    CMainFrame();
    ~CMainFrame() override;

    // Makes the window with its bars and panes; FALSE when any part fails.
    BOOL Create();
    QMainWindow* GetMainWindow() const;
    QStatusBar* GetStatusBar() const { return m_pStatusBar; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QMenu* GetFileMenu() const { return m_pFileMenu; }

    // The message pane. Showing "Beginning initialization..." makes the
    // frame busy (wait cursor); the end of the start-up (workspace restored,
    // no right to view objects, initialisation ended) ends it.
    void SetStatusText(const QELString& text);
    void SetStatusText(UINT id);
    QELString GetStatusText() const;
    QELString GetPaneText(UINT paneId) const;
    bool IsBusy() const { return m_bBusy; }
    // The start-up sequence has run to its end after a login.
    bool IsStartupComplete() const { return m_bStartupComplete; }
    void UpdateDateTimePanes();

    // ---- alerts
    // 268 ownership, 267 red, 266 yellow, 0 none.
    static UINT ChooseAlertBitmap(int redCount, int yellowCount, int ownershipCount);
    // The alert text with its placeholders (%M %T %H %U %O %N %F %A) filled in.
    QELString ExpandAlertCommand(const QELString& text, const AlertNotificationData& alert) const;
    // The program and its arguments: the program text is one word, taken as
    // written (placeholders are for arguments only); the arguments text is
    // split at blanks (double quotes group), then each word is expanded, so
    // a placeholder's value stays one argument.
    std::vector<QELString> AlertCommandArguments(const AlertNotificationData& alert) const;
    // The value of the attribute that a link-attribute path such as
    // "GENC/STCR-1/ALRS-2/T/Desc" names: the object of the segment with the
    // object number, found among the objects the model holds in memory, and
    // the attribute after "T". FALSE when the path cannot be read, the class
    // is unknown, the object is not loaded or the value is absent.
    static bool LinkPathValue(QELLOBApp* model, const QELString& path, QELString& value);
    bool IsFlashing() const { return m_bFlashing; }
    unsigned GetTickCount() const { return m_tickCount; }
    int GetAlertLevel() const { return m_alertLevel; }
    const AlertNotificationData* GetHeldAlert() const { return m_pAlert.get(); }
    // The picture the minimised frame shows: bitmap id (0 none), drawn or
    // blank (flash phase).
    UINT GetIconicBitmap() const { return m_iconicBitmap; }
    bool GetIconicDrawn() const { return m_bIconicDrawn; }
    // A counter went from 0 to 1 or back: repaint the minimised picture.
    void AlertCountsChanged();
    void DrawIconicAlert();

    // Ratios of the frame's client size to the one saved in a workspace,
    // 1.0 until a restored placement sets them; restored views scale their
    // positions by them.
    double GetScaleX() const { return m_dScaleX; }
    double GetScaleY() const { return m_dScaleY; }
    void SetScale(double x, double y)
    {
        m_dScaleX = x;
        m_dScaleY = y;
    }

    // ---- workspaces (CMainFrameWorkspace.cpp)
    // Writes the stream "MainWindow": minimised, maximised, the window's
    // rectangle and its client rectangle (left, top, width, height each).
    BOOL StoreMainWindow(IStorage* storage);
    // Places the frame as a workspace saved it and queues the workspace's
    // views: from the storage, or (storage null) from the registry form
    // below key. FALSE when there are no views to queue (or showCmd is null).
    BOOL RestoreWorkspace(IStorage* storage, const QELRegKey* key, int* showCmd);
    // Views are queued that QELM_LOADWORKSPACE_NEXTVIEW has not opened yet.
    bool HasPendingViews() const { return !m_pendingStorages.empty() || !m_pendingViewNames.empty(); }
    size_t PendingViewCount() const { return m_pendingStorages.size() + m_pendingViewNames.size(); }
    // The last restored workspace held less than it said (views missing,
    // short streams).
    bool IsWorkspaceDamaged() const { return m_bWorkspaceDamaged; }
    // Drops the queued views (their storages are released).
    void DiscardPendingViews();
    // The message pane's text while nothing is under way.
    static constexpr const char* kIdleText = "Ready";

    // The current object of the active view of the active child, when that
    // view is a LOB tree or a hyper view (their object-view part answers);
    // null for any other view or without one.
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0);

    bool IsToolBarVisible() const;
    bool IsStatusBarVisible() const;

    // Hosted-control toolbars: the frame makes the bar, docks and shows it;
    // a bar whose making fails is deleted (FALSE). A made bar deletes itself
    // with its window. No window of the console adds one yet.
    BOOL AddHostedToolBar(CQELToolBar* bar);
    std::vector<CQELToolBar*> GetHostedToolBars() const;
    // Hands an object to every hosted-control toolbar (QELM_SETTOOLBAROBJ,
    // whose wParam is an ObjID the frame takes over); -1 without an object.
    LRESULT SetToolBarObject(const ObjID* id);

    // Ends the Qt event loop when the window is destroyed (the program).
    void SetQuitOnDestroy(bool quit) { m_bQuitOnDestroy = quit; }

    void OnTimer(UINT id) override;
    void OnClose() override;
    void OnDestroy() override;

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;
    // The menu bar follows the active child's document template.
    void OnMDIActivated(CMDIChildWnd* pChild) override;

private:
    LRESULT OnUpdateStatusBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowPasswordDlg();
    LRESULT OnModelInitialized();
    LRESULT OnRestoreViews();
    LRESULT OnLoadWorkspaceNextView();
    LRESULT OnAlertStateChange(LPARAM lParam);
    LRESULT OnStartAlertProgram();
    LRESULT OnThreadMessageBox(WPARAM wParam, LPARAM lParam);
    // The rights viewer for the current object of the active view, or
    // without an object.
    void OnAuthorization();
    void NextStartupStep(UINT message, bool post);
    // Opens the first queued view; FALSE when it could not be opened.
    BOOL OpenNextPendingView();
    // The last queued view was opened: the storages go, the temporary copy too.
    void EndWorkspaceRestore();
    void PlaceFromWorkspace(const int32_t (&saved)[10], int* showCmd);
    void LookupAttributeIds();
    void InitFileMenu();
    void BuildMenus();
    void BuildMenuBar(const MenuEntry* entries);
    // A popup of the menu bar opens.
    void OnInitMenuPopup(QMenu* popup, int index);
    BOOL AddDateTimePanes();
    bool IsMinimized() const;
    void SetBusy(bool busy);

    QStatusBar* m_pStatusBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::vector<HWND> m_hostedToolBars;
    QMenu* m_pFileMenu = nullptr;
    const MenuEntry* m_pMenuEntries = nullptr;
    QLabel* m_pMessagePane = nullptr;
    std::vector<std::pair<UINT, QLabel*>> m_panes;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    bool m_bBusy = false;
    bool m_bStartupComplete = false;
    bool m_bQuitOnDestroy = false;

    // Workspace restore: the registry form or sub-storages of a workspace
    // file, each holding one reference until its view is opened; the
    // storages of opened views are kept until the last one is open.
    bool m_bRestoringFromRegistry = false;
    bool m_bWorkspaceDamaged = false;
    // A workspace was read and its views queued; one of them could not be opened.
    bool m_bWorkspaceQueued = false;
    bool m_bViewLost = false;
    bool m_bSaveRestoredRegistryForm = false;
    std::deque<IStorage*> m_pendingStorages;
    std::deque<QELString> m_pendingViewNames;
    std::vector<IStorage*> m_openedStorages;

    // Alert notification.
    bool m_bFlashing = false;
    unsigned m_tickCount = 0;
    bool m_bSound = false;
    bool m_bActivate = false;
    bool m_bBackground = false;
    std::unique_ptr<AlertNotificationData> m_pAlert;
    bool m_bDrawState = true;
    int m_alertLevel = 1;
    UINT m_iconicBitmap = 0;
    bool m_bIconicDrawn = false;
};
