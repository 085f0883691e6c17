/*
 * Runs the main window: it builds the menus, bars and status panes and answers the messages that
 * drive start-up, alerts and the status line. Start-up is a chain of posted messages in which a
 * handler posts the next step, so control returns to the event loop in between. An alert arrives
 * as a heap record that is kept in m_pAlert, from where the flash timer and the alert program read
 * it. The menu bar follows the active child window, and a popup is restored from its table before
 * it shows. OnDestroy stops the timers and clears the widget pointers that Create set.
 */
#include "CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QWindowStateChangeEvent>
#include <ctime>
#include <functional>

#include "AcceleratorTables.h"
#include "AlertNotificationData.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CQELObjectView.h"
#include "CQELToolBar.h"
#include "IDispatch.h"
#include "CView.h"
#include "CViewAuthorization.h"
#include "CWinApp.h"
#include "CVeltrixApp.h"
#include "HelpService.h"
#include "ImageResources.h"
#include "InitStepCopy.h"
#include "MenuTables.h"
#include "ObjMacros.h"
#include "PromptService.h"
#include "QELAbstractObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELVField.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "ObjectViewMenu.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

// Attribute ids the frame and the views look up once the model is ready.
struct AttributeIds {
    bool looked = false;
    uint32_t alertState = 0xFFFFFFFFu;
    uint32_t folderID = 0xFFFFFFFFu;
    uint32_t desc = 0xFFFFFFFFu;
    uint32_t notes = 0xFFFFFFFFu;
};
AttributeIds g_attributeIds;

// Before the menu bar opens an item's popup (the pointer over the item, a
// press on it, the keyboard moving to it), the popup is built as it would
// open now: a menu with nothing in it is not offered.
class MenuBarOffer : public QObject {
public:
    using Build = std::function<void(QMenu*, int)>;
    static constexpr const char* kName = "MenuBarOffer";
    // The filter is a child of the bar and is deleted with it. The hovered signal brings in moves
    // by keyboard, which cause no mouse event for the filter to see.
    MenuBarOffer(QMenuBar* bar, Build build) : QObject(bar), m_bar(bar), m_build(std::move(build))
    {
        setObjectName(kName);
        bar->installEventFilter(this);
        QObject::connect(bar, &QMenuBar::hovered, this, [this](QAction* item) { Offer(item); });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // While the pointer stays on one item the popup is built once, not for each mouse move.
        // Leave forgets the item, so that coming back to it builds the popup again from the
        // current state.
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress) {
            if (QAction* item = m_bar->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                item && item != m_last)
                Offer(item);
        }
        if (type == QEvent::Leave) m_last = nullptr;
        // The event is only watched: returning false lets the menu bar handle it as usual.
        return false;
    }

private:
    void Offer(QAction* item)
    {
        m_last = item;
        QMenu* popup = item ? item->menu() : nullptr;
        if (!popup || !m_build) return;
        // The index is the item's position in the bar, the same number that BuildMenuBar gives to
        // the aboutToShow handler.
        m_build(popup, static_cast<int>(m_bar->actions().indexOf(item)));
        bool any = false;
        // Separators do not count: a popup left with two separators and one hidden item disables
        // its bar item, and one visible item enables it again at the next offer.
        for (QAction* a : popup->actions()) any = any || (!a->isSeparator() && a->isVisible());
        item->setEnabled(any);
    }
    QMenuBar* m_bar;
    Build m_build;
    QAction* m_last = nullptr;
};

const StringTable::Entries s_strings{
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing workspace\nOpen"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
    {ID_WINDOW_CLOSE_ALL, "Close all open views\nClose All"},
    {ID_VIEW_AUTHORIZATION, "Show the rights of the logged-in user\nAuthorization"},
};

// BuildMenuBar recognises the File popup by its exact caption "&File". With another text here
// m_pFileMenu would stay null, and InitFileMenu would no longer apply the user's rights to the
// entries.
const MenuEntry s_menu[] = {
    {MenuEntry::Popup, 0, "&File"},
    {MenuEntry::Item, ID_FILE_NEW, "&New\tCtrl+N"},
    {MenuEntry::Item, ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {MenuEntry::Item, ID_FILE_OPEN_WORKSPACE, "Open &Workspace..."},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_WINDOW_CLOSE_ALL, "Close Al&l"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_FILE_MRU_FILE1, "Recent Workspace"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_APP_EXIT, "E&xit"},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&View"},
    {MenuEntry::Item, ID_VIEW_AUTHORIZATION, "&Authorization..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::Popup, 0, "&Help"},
    {MenuEntry::Item, ID_HELP_FINDER, "&Help Topics"},
    {MenuEntry::Separator, 0, nullptr},
    {MenuEntry::Item, ID_APP_ABOUT, "&About Quillon..."},
    {MenuEntry::EndPopup, 0, nullptr},
    {MenuEntry::End, 0, nullptr},
};

// The keys the menu shows.
const AccelEntry s_accelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    // Closes the active window whatever holds the focus in it, a web page too.
    {"Ctrl+F4", ID_WINDOW_CLOSE},
};

const MenuTables::Registrar s_menuResource(IDR_MAINFRAME, s_menu);
const AcceleratorTables::Registrar s_accelResource(IDR_MAINFRAME, s_accelerators);

// The second number is the position of the picture in the strip that PaintToolStrip draws: 0 new,
// 1 open, 2 about, 3 context help. The order of the buttons may change freely, but the numbers
// have to follow the drawing.
const ToolBarButton s_toolbar[] = {
    {ID_FILE_NEW, 0}, {ID_FILE_OPEN, 1}, {0, 0}, {ID_APP_ABOUT, 2}, {ID_CONTEXT_HELP, 3},
};

// RGB32 carries no usable alpha, so the background is a plain magenta that the painters leave
// visible where the picture should be empty. A painter must not use that colour for the picture
// itself.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    return image;
}

// The application icon: a console screen with a status light.
QImage PaintAppIcon()
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 40, 60), 2));
    p.setBrush(QColor(40, 90, 150));
    p.drawRoundedRect(QRectF(3, 4, 26, 19), 3, 3);
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(QRectF(6, 7, 20, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 60));
    p.drawRect(QRectF(12, 23, 8, 4));
    p.drawRect(QRectF(8, 27, 16, 2));
    p.setBrush(QColor(60, 190, 90));
    p.drawEllipse(QPointF(21, 12), 3, 3);
    return image;
}

// An alert triangle in the lower right quarter of the icon.
QImage PaintTriangle(QColor fill)
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    // With antialiasing the edge pixels would be mixtures of the fill and the magenta background.
    // Those no longer equal the background colour, and a comparison with one key colour would
    // leave them as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(fill);
    const QPointF points[] = {QPointF(22, 12), QPointF(31, 30), QPointF(13, 30)};
    p.drawPolygon(points, 3);
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawLine(QPointF(22, 18), QPointF(22, 25));
    p.drawPoint(QPointF(22, 28));
    return image;
}

QImage PaintOwnership()
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(250, 240, 160));
    p.drawRect(QRect(14, 12, 16, 18));
    p.setPen(QColor(90, 90, 90));
    for (int y = 16; y < 28; y += 3) p.drawLine(16, y, 27, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPoint(27, 13), 4, 4);
    return image;
}

// Toolbar strip: new, open, about, context help (16 x 16 each).
QImage PaintToolStrip()
{
    // Each picture has to stay in its own 16 pixels: 0 to 15, 16 to 31, 32 to 47 and 48 to 63. The
    // about circle, for example, has its centre at 40 and a radius of 6, so it spans about 34 to
    // 46.
    QImage image = Canvas(64, 16);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 13);
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(17, 5, 13, 9);
    p.drawRect(17, 3, 6, 2);
    p.setBrush(QColor(60, 110, 200));
    p.drawEllipse(QPoint(40, 8), 6, 6);
    p.setPen(Qt::white);
    p.drawLine(40, 6, 40, 11);
    p.drawPoint(40, 4);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    const QPoint arrow[] = {QPoint(50, 1), QPoint(50, 13), QPoint(53, 10), QPoint(56, 14), QPoint(57, 13),
                            QPoint(54, 9), QPoint(58, 9)};
    p.drawPolygon(arrow, 7);
    p.setPen(QColor(60, 110, 200));
    p.drawText(QRect(57, 0, 7, 16), Qt::AlignCenter, "?");
    return image;
}

const ImageResources::Entries s_images{
    {IDR_MAINFRAME, &PaintAppIcon},
    {IDB_ALERT_YELLOW, [] { return PaintTriangle(QColor(250, 210, 30)); }},
    {IDB_ALERT_RED, [] { return PaintTriangle(QColor(225, 35, 35)); }},
    {IDB_ALERT_OWNERSHIP, &PaintOwnership},
    {IDB_TOOLBAR_STRIP, &PaintToolStrip},
};

CVeltrixApp* App() { return CVeltrixApp::Instance(); }

// The line is passed in by the caller, since __LINE__ written in here would name this helper for
// every message.
void LogLine(int line, int level, const QELString& text) { QELLog::Write(level, "MainFrm", line, text); }

}  // namespace

// Connects messages and commands to their handlers before any window exists; Create makes the
// window later. The handlers therefore look up the active child and the bars when they run and
// have to cope with finding none.
CMainFrame::CMainFrame()
{
    AddMessageHandler(QELM_UPDATE_STATUSBAR, [this](WPARAM w, LPARAM l) { return OnUpdateStatusBar(w, l); });
    AddMessageHandler(QELM_SHOWPASSWORDDLG, [this](WPARAM, LPARAM) { return OnShowPasswordDlg(); });
    AddMessageHandler(QELM_MODELINITIALIZED, [this](WPARAM, LPARAM) { return OnModelInitialized(); });
    AddMessageHandler(QELM_RESTORE_VIEWS, [this](WPARAM, LPARAM) { return OnRestoreViews(); });
    AddMessageHandler(QELM_LOADWORKSPACE_NEXTVIEW, [this](WPARAM, LPARAM) { return OnLoadWorkspaceNextView(); });
    AddMessageHandler(QELM_ONNOTIFYUSER_ALERTSTATECHANGE, [this](WPARAM, LPARAM l) { return OnAlertStateChange(l); });
    AddMessageHandler(QELM_ONNOTIFYUSER2_ALERTSTATECHANGE, [this](WPARAM, LPARAM) { return OnStartAlertProgram(); });
    AddMessageHandler(QELM_SETTOOLBAROBJ, [this](WPARAM w, LPARAM) -> LRESULT {
        // The message hands over a heap ObjID, which is freed here whatever SetToolBarObject
        // returns. The sender must not use it again.
        const std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
        return SetToolBarObject(id.get());
    });
    AddMessageHandler(QELM_THREADMESSAGEBOX, [this](WPARAM w, LPARAM l) { return OnThreadMessageBox(w, l); });

    AddCommand(ID_APP_EXIT, [this](UINT) { OnClose(); });
    // Every document closes, without a question about saving.
    AddCommand(ID_WINDOW_CLOSE_ALL, [](UINT) {
        if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments(FALSE);
    });
    AddCommand(ID_WINDOW_CLOSE, [this](UINT) {
        if (CMDIChildWnd* child = MDIGetActive()) child->OnClose();
    });
    // Close and the arrange commands are offered only while a child window is active, the same
    // condition under which the close command finds something to close.
    AddUpdateHandler(ID_WINDOW_CLOSE, [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });
    AddCommand(ID_WINDOW_CASCADE, [this](UINT) { MDICascade(); });
    AddCommand(ID_WINDOW_TILE_HORZ, [this](UINT) { MDITile(); });
    AddCommand(ID_WINDOW_ARRANGE, [this](UINT) { MDIIconArrange(); });
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        AddUpdateHandler(id, [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });
    // The bars are shown or hidden by the View menu, which shows their state.
    AddCommand(ID_VIEW_TOOLBAR, [this](UINT) {
        if (m_pToolBar) m_pToolBar->setVisible(!m_pToolBar->isVisible());
    });
    AddCommand(ID_VIEW_STATUS_BAR, [this](UINT) {
        if (m_pStatusBar) m_pStatusBar->setVisible(!m_pStatusBar->isVisible());
    });
    AddUpdateHandler(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(IsToolBarVisible() ? 1 : 0);
    });
    AddUpdateHandler(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(IsStatusBarVisible() ? 1 : 0);
    });
    AddCommand(ID_VIEW_AUTHORIZATION, [this](UINT) { OnAuthorization(); });
    // Help Topics opens the contents page; context help asks the window
    // clicked next. Where help is missing, the help service says so.
    AddCommand(ID_HELP_FINDER, [this](UINT) { HelpService::ShowTopic(GetWidget(), 0); });
    AddCommand(ID_CONTEXT_HELP, [this](UINT) { HelpService::BeginContextHelp(GetWidget()); });
    for (UINT id : {ID_HELP_FINDER, ID_CONTEXT_HELP})
        AddUpdateHandler(id, [](CCmdUI* ui) { ui->Enable(TRUE); });
}

CMainFrame::~CMainFrame() { DestroyWindow(); }

QMainWindow* CMainFrame::GetMainWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }

// Builds the window from the outside in: the frame, the MDI area, the menus and keys, the toolbar,
// then the status bar with its panes. The status bar has to exist before AddDateTimePanes, and the
// message pane before the first SetStatusText, which does nothing without it.
BOOL CMainFrame::Create()
{
    auto* window = new QMainWindow;
    window->setObjectName("mainFrame");
    // When Attach refuses the window nothing else owns it yet, so it is deleted here.
    if (!Attach(window, true)) {
        delete window;
        return FALSE;
    }
    window->setWindowTitle(QString::fromStdString(LoadString(IDS_APP_TITLE)));
    window->setWindowIcon(ImageResources::LoadIcon(IDR_MAINFRAME));
    window->resize(1024, 700);
    LogLine(__LINE__, 0, "CMainFrame::OnCreate Registering main window as a drop target...");
    window->setAcceptDrops(true);
    LogLine(__LINE__, 0, "CMainFrame::OnCreate Registered main window as a drop target");

    auto* area = new QMdiArea(window);
    area->setObjectName("mdiArea");
    area->setBackground(QColor(128, 128, 128));
    window->setCentralWidget(area);
    SetMdiArea(area);

    BuildMenus();
    LoadAccelTable(IDR_MAINFRAME);

    m_pToolBar = window->addToolBar("Standard");
    m_pToolBar->setObjectName("mainToolBar");
    m_pToolBar->setMovable(true);
    MenuTables::BuildToolBar(m_pToolBar, IDB_TOOLBAR_STRIP, s_toolbar,
                             static_cast<int>(sizeof s_toolbar / sizeof s_toolbar[0]), this);
    MenuTables::UpdateToolBar(m_pToolBar, this);

    m_pStatusBar = window->statusBar();
    m_pStatusBar->setObjectName("statusBar");
    m_pStatusBar->setSizeGripEnabled(true);
    m_pMessagePane = new QLabel(m_pStatusBar);
    m_pMessagePane->setObjectName("messagePane");
    m_pStatusBar->addWidget(m_pMessagePane, 1);
    // The key panes start disabled. They go into m_panes with their ids, the list in which
    // GetPaneText looks up a pane.
    for (auto [id, text] : {std::pair<UINT, const char*>{ID_INDICATOR_CAPS, "CAP"}, {ID_INDICATOR_NUM, "NUM"},
                            {ID_INDICATOR_SCRL, "SCRL"}}) {
        auto* pane = new QLabel(text, m_pStatusBar);
        pane->setEnabled(false);
        SetControlId(pane, static_cast<int>(id));
        m_pStatusBar->addPermanentWidget(pane);
        m_panes.emplace_back(id, pane);
    }
    // Without the timer the clock would stand still, so a refused timer makes the whole creation
    // fail.
    if (!AddDateTimePanes()) return FALSE;
    SetStatusText(QELString(kIdleText));
    return TRUE;
}

void CMainFrame::BuildMenus()
{
    BuildMenuBar(s_menu);
}

// Replaces the content of the menu bar with the given table, which has to stay alive:
// m_pMenuEntries keeps the pointer, and OnMDIActivated compares it to decide whether a rebuild is
// needed. A null table or a missing window changes nothing.
void CMainFrame::BuildMenuBar(const MenuEntry* entries)
{
    QMenuBar* bar = GetMainWindow() ? GetMainWindow()->menuBar() : nullptr;
    if (!bar || !entries) return;
    m_pMenuEntries = entries;
    m_pFileMenu = nullptr;
    // The popups of the menu bar before go with it.
    for (QAction* a : bar->actions())
        if (QMenu* popup = a->menu(); popup && popup->parent() == bar) popup->deleteLater();
    bar->clear();
    MenuTables::BuildMenuBar(bar, entries, this);
    // The bar itself survives a rebuild, so its filter is added once and found by name afterwards;
    // a second one would build each popup twice.
    if (!bar->findChild<QObject*>(MenuBarOffer::kName, Qt::FindDirectChildrenOnly)) {
        // The handle is captured instead of the frame's address. It is resolved at each call, and
        // nothing happens when it no longer leads to a frame.
        const HWND self = GetSafeHwnd();
        new MenuBarOffer(bar, [self](QMenu* popup, int index) {
            if (auto* frame = FromHandleAs<CMainFrame>(self)) frame->OnInitMenuPopup(popup, index);
        });
    }
    const QList<QAction*> items = bar->actions();
    for (int index = 0; index < items.size(); ++index) {
        QMenu* popup = items[index]->menu();
        if (!popup) continue;
        if (items[index]->text() == "&File") m_pFileMenu = popup;
        // Each time it opens, a popup starts from its table, its items are
        // updated along the command route, and then the active view builds it.
        QObject::disconnect(popup, &QMenu::aboutToShow, nullptr, nullptr);
        const HWND self = GetSafeHwnd();
        QObject::connect(popup, &QMenu::aboutToShow, popup, [self, popup, index] {
            if (auto* frame = FromHandleAs<CMainFrame>(self)) frame->OnInitMenuPopup(popup, index);
        });
    }
}

// Brings a popup to its current state in a fixed order: back to the table first, so that changes
// from the last opening do not pile up, then the active view's changes, then the update handlers.
// The recent workspaces and the window list come after that. The menu bar's offer check and the
// real opening both run through here.
void CMainFrame::OnInitMenuPopup(QMenu* popup, int index)
{
    MenuTables::RestorePopup(popup, this);
    CView* view = nullptr;
    if (CMDIChildWnd* child = MDIGetActive()) view = child->GetActiveView();
    // The active view builds the popup; then every item it holds is updated.
    if (view) view->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKEWPARAM(static_cast<unsigned>(index), 0));
    MenuTables::UpdateMenu(popup, this);
    if (CVeltrixApp* app = App()) app->UpdateRecentWorkspaceMenu(popup);
    // The window list belongs to the popup that holds the Cascade command, wherever that popup
    // stands in the bar. The loop stops at the first match, so the list is appended once.
    for (QAction* a : popup->actions())
        if (MenuTables::CommandId(a) == ID_WINDOW_CASCADE) {
            AppendWindowList(popup);
            break;
        }
    // Rights are applied here only when no view is active; a view has already had its turn through
    // WM_INITMENUPOPUP.
    if (!view && popup == m_pFileMenu) InitFileMenu();
}

void CMainFrame::OnMDIActivated(CMDIChildWnd* pChild)
{
    // The active document's menu, or the frame's own without one.
    const MenuEntry* entries = s_menu;
    // Each step may be missing: no child, a child without a document, a document without a
    // template, or a template without a menu. All of these lead to the frame's own table.
    if (CDocument* doc = pChild ? pChild->GetActiveDocument() : nullptr)
        if (CDocTemplate* tmpl = doc->GetDocTemplate(); tmpl && tmpl->GetMenu()) entries = tmpl->GetMenu();
    // Tables are compared by address, so switching between two windows with the same template
    // keeps the menu bar as it is.
    if (entries != m_pMenuEntries) BuildMenuBar(entries);
    if (m_pToolBar) MenuTables::UpdateToolBar(m_pToolBar, this);
}

// Asks the active view for its current object. The result is null without an active child or view,
// for a view of another kind, or when the view gives no object view; only the first two cases are
// logged.
QELLOBObj* CMainFrame::GetCurObj(ObjType** ppType, LPARAM item)
{
    CMDIChildWnd* child = MDIGetActive();
    if (!child) {
        LogLine(__LINE__, 2, "CMainFrame::GetCurObj FAILED. No Active Frame");
        return nullptr;
    }
    CView* view = child->GetActiveView();
    if (!view) {
        LogLine(__LINE__, 2, "CMainFrame::GetCurObj FAILED. No Active View");
        return nullptr;
    }
    // Only the LOB tree and the hyper view answer for the frame.
    if (!view->IsKindOf(CRuntimeClass::FromName("CVeltrixView")) && !view->IsKindOf(CRuntimeClass::FromName("CHyperView")))
        return nullptr;
    // The reply is a pointer carried as a number. A view class admitted by the test above has to
    // answer with exactly a CQELObjectView pointer or 0, because the cast does not check it.
    auto* objectView = reinterpret_cast<CQELObjectView*>(view->SendMessage(QELM_SETCURRENTVIEW, 0, 0));
    return objectView ? objectView->GetCurObj(ppType, item) : nullptr;
}

// The bar passes to the frame with the call. When CreateBar fails it is deleted here, so the
// caller must not touch it after FALSE, except for a null argument, where there is nothing to
// delete.
BOOL CMainFrame::AddHostedToolBar(CQELToolBar* bar)
{
    if (!bar) return FALSE;
    if (!bar->CreateBar()) {
        delete bar;
        return FALSE;
    }
    m_hostedToolBars.push_back(bar->GetSafeHwnd());
    bar->GetWidget()->show();
    return TRUE;
}

std::vector<CQELToolBar*> CMainFrame::GetHostedToolBars() const
{
    std::vector<CQELToolBar*> bars;
    // Handles are stored, not pointers, and each is resolved at every call. One that no longer
    // leads to a toolbar is skipped and its entry stays in the list.
    for (HWND h : m_hostedToolBars)
        if (auto* bar = CWnd::FromHandleAs<CQELToolBar>(h)) bars.push_back(bar);
    return bars;
}

// Gives the object with this id to the hosted toolbars. A null id returns -1; no toolbars, no
// model or an object that cannot be found returns 0 and leaves the toolbars as they were.
LRESULT CMainFrame::SetToolBarObject(const ObjID* id)
{
    if (!id) return -1;
    const std::vector<CQELToolBar*> bars = GetHostedToolBars();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (bars.empty() || !model) return 0;
    IDispatch* dispatch = nullptr;
    {
        // The lock covers only the lookup and the making of the wrapper. It is released before the
        // toolbars are called, so their work does not run under it.
        QELLOBAppLock lock;
        if (auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(*id))) dispatch = obj->toDispatch();
    }
    if (!dispatch) return 0;
    // The reference taken here keeps the wrapper alive through the loop, and the Release after the
    // loop gives it back.
    dispatch->AddRef();  // a new wrapper comes without a reference
    for (CQELToolBar* bar : bars) bar->SetCurrentObject(dispatch);
    dispatch->Release();
    return 0;
}

// isHidden asks for the bar's own state. isVisible would also be false while the frame around it
// is not shown yet, and the menu's check mark would then be wrong.
bool CMainFrame::IsToolBarVisible() const { return m_pToolBar && !m_pToolBar->isHidden(); }

bool CMainFrame::IsStatusBarVisible() const { return m_pStatusBar && !m_pStatusBar->isHidden(); }

BOOL CMainFrame::AddDateTimePanes()
{
    for (UINT id : {ID_INDICATOR_DATE, ID_INDICATOR_TIME}) {
        auto* pane = new QLabel(m_pStatusBar);
        SetControlId(pane, static_cast<int>(id));
        m_pStatusBar->addPermanentWidget(pane);
        m_panes.emplace_back(id, pane);
    }
    // The timer brings the panes up to date from then on, but its first tick comes only after one
    // interval; the direct call below fills them at once.
    if (!SetTimer(kDateTimeTimer, kDateTimeInterval)) return FALSE;
    UpdateDateTimePanes();
    return TRUE;
}

void CMainFrame::UpdateDateTimePanes()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    for (auto& [id, pane] : m_panes) {
        // Panes other than date and time get no format and are skipped. At five past nine in the
        // morning the time pane reads 09:05, followed by two blanks.
        const char* format = id == ID_INDICATOR_DATE ? "%A, %B %d, %Y " : id == ID_INDICATOR_TIME ? "%H:%M  " : nullptr;
        if (!format) continue;
        char text[96];
        std::strftime(text, sizeof text, format, &local);
        QString s = QString::fromUtf8(text);
        // The width follows the text, since the names of days and months differ in length; 6
        // pixels are added so that the text does not touch the edge.
        pane->setFixedWidth(QFontMetrics(pane->font()).horizontalAdvance(s) + 6);
        pane->setText(s);
        pane->setEnabled(true);
    }
}

QELString CMainFrame::GetPaneText(UINT paneId) const
{
    for (const auto& [id, pane] : m_panes)
        if (id == paneId) return pane->text().toStdString();
    return QELString();
}

// ------------------------------------------------------------ status text and busy state

void CMainFrame::SetStatusText(const QELString& text)
{
    if (!m_pMessagePane) return;
    m_pMessagePane->setText(QString::fromStdString(text));
    // repaint draws at once, without waiting for the event loop, so the text is visible even when
    // the caller goes on with long work.
    m_pMessagePane->repaint();
}

// Showing one of these texts also switches the busy state: the start of initialization turns it
// on, and the three texts that end start-up turn it off. Other ids leave it as it is, and so does
// the form that takes a text.
void CMainFrame::SetStatusText(UINT id)
{
    SetStatusText(LoadString(id));
    if (id == IDS_BEGIN_INITIALIZATION) SetBusy(true);
    else if (id == IDS_WORKSPACE_RESTORED || id == IDS_NO_VIEW_AUTHORIZATION || id == IDS_INITIALIZATION_STOPPED)
        SetBusy(false);
}

QELString CMainFrame::GetStatusText() const
{
    return m_pMessagePane ? QELString(m_pMessagePane->text().toStdString()) : QELString();
}

void CMainFrame::SetBusy(bool busy)
{
    // A repeated call with the same state stops here and leaves the cursor alone, so a cursor set
    // by others in the meantime stays.
    if (m_bBusy == busy) return;
    m_bBusy = busy;
    if (QWidget* w = GetWidget()) {
        if (busy) w->setCursor(Qt::WaitCursor);
        else w->unsetCursor();
    }
}

// ------------------------------------------------------------ start-up sequence

LRESULT CMainFrame::OnUpdateStatusBar(WPARAM wParam, LPARAM lParam)
{
    // A non-zero second parameter is a heap record with the finished text, which this handler now
    // owns and frees. Otherwise the first parameter is a string id, and that form can also change
    // the busy state.
    if (lParam) {
        std::unique_ptr<InitStepCopy> step(reinterpret_cast<InitStepCopy*>(lParam));
        SetStatusText(step->text);
    } else {
        SetStatusText(static_cast<UINT>(wParam));
    }
    return 1;
}

LRESULT CMainFrame::OnShowPasswordDlg()
{
    CVeltrixApp* app = App();
    BOOL ok = app ? app->ShowLoginDialog() : FALSE;
    // The login box comes up in the middle of start-up. While the frame is still busy, the wait
    // cursor is set again after a successful login.
    if (ok && m_bBusy && GetWidget()) GetWidget()->setCursor(Qt::WaitCursor);
    return ok ? 1 : 0;
}

// Shows a message box for the sender and returns the button chosen. The text record is only read
// and not freed, unlike that of OnUpdateStatusBar, so it has to stay valid until the box is
// closed.
LRESULT CMainFrame::OnThreadMessageBox(WPARAM wParam, LPARAM lParam)
{
    const auto* box = reinterpret_cast<const ThreadMessageBoxText*>(lParam);
    if (!box) return 0;
    // The top bit of the first parameter asks for a beep, and the other 31 bits are the style of
    // the box: 0x80000030 beeps and then shows style 0x30.
    if (wParam & 0x80000000u) MessageBeep(MB_OK);
    return PromptService::MessageBox(nullptr, box->text, box->caption, static_cast<UINT>(wParam & 0x7FFFFFFFu));
}

void CMainFrame::NextStartupStep(UINT message, bool post)
{
    // Model ready leads to restoring the views, and that leads to loading the next view. Any other
    // message gives 0, which only repaints the window and ends the chain here.
    UINT next = message == QELM_MODELINITIALIZED ? QELM_RESTORE_VIEWS
                : message == QELM_RESTORE_VIEWS  ? QELM_LOADWORKSPACE_NEXTVIEW
                                                 : 0;
    if (GetWidget()) GetWidget()->update();
    if (next && post) PostMessage(next, 0, 0);
}

void CMainFrame::LookupAttributeIds()
{
    if (g_attributeIds.looked) return;
    CVeltrixApp* app = App();
    if (!app || !app->GetModel()) return;
    g_attributeIds.looked = true;
    QELLOBApp* model = app->GetModel();
    uint32_t* targets[] = {&g_attributeIds.alertState, &g_attributeIds.folderID, &g_attributeIds.desc,
                           &g_attributeIds.notes};
    const char* names[] = {"AlertState", "FolderID", "Desc", "Notes"};
    for (int i = 0; i < 4; ++i) {
        uint32_t id = model->stringToId(names[i]);
        if (id == 0xFFFFFFFFu) break;
        *targets[i] = id;
    }
}

LRESULT CMainFrame::OnModelInitialized()
{
    LookupAttributeIds();
    SetStatusText(static_cast<UINT>(IDS_READING_CONFIGURATION));
    if (CVeltrixApp* app = App())
        if (QELRegKey* key = app->GetModelRegKey()) key->DeleteValue("ShowManageMenu");
    NextStartupStep(QELM_MODELINITIALIZED, true);
    return 0;
}

LRESULT CMainFrame::OnRestoreViews()
{
    CVeltrixApp* app = App();
    // GetAuthorization answers 0 for a right the user has. Without the right, or without an
    // application, the chain stops here, and the status text set below also ends the busy state.
    if (!app || app->GetAuthorization("object_view") != 0) {
        SetStatusText(static_cast<UINT>(IDS_NO_VIEW_AUTHORIZATION));
        // The queued views are never opened: the workspace is let go, so
        // that it no longer counts as being restored.
        DiscardPendingViews();
        if (app) app->CloseWorkspaceStorage();
        return 0;
    }
    NextStartupStep(QELM_RESTORE_VIEWS, true);
    return 0;
}

void CMainFrame::OnAuthorization()
{
    CViewAuthorization viewer(this, GetCurObj(nullptr, 0));
    viewer.DoModal();
}

// Hides or shows the File entries according to the user's rights while no view is active. It
// changes visibility only, so it has to run after the popup has been restored from its table.
void CMainFrame::InitFileMenu()
{
    if (!m_pFileMenu) return;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->GetActiveView()) return;
    CVeltrixApp* app = App();
    auto allowed = [app](const char* right) { return app && app->GetAuthorization(right) == 0; };
    for (QAction* a : m_pFileMenu->actions()) {
        UINT id = MenuTables::CommandId(a);
        const bool recent = id == ID_FILE_MRU_FILE1 || (id >= CVeltrixApp::kRecentWorkspaceFirst &&
                                                       id < CVeltrixApp::kRecentWorkspaceFirst + CVeltrixApp::kRecentWorkspaceCount);
        if (recent) {
            // Recent entries are only hidden, not shown: UpdateRecentWorkspaceMenu has run before,
            // and an entry that it left hidden must not come back because the user holds the
            // right.
            if (!allowed("recentfile_view")) a->setVisible(false);
        }
        else if (id == ID_FILE_OPEN) a->setVisible(allowed("document_open"));
        else if (id == ID_FILE_NEW) a->setVisible(allowed("document_new"));
    }
}

// ------------------------------------------------------------ alerts

UINT CMainFrame::ChooseAlertBitmap(int red, int yellow, int ownership)
{
    // Ownership wins when there are red alerts and at least as many ownership notes: 2 red with 2
    // notes gives the ownership picture, 2 red with 1 note the red one. With no red alert notes do
    // not matter, and one yellow alert is enough for yellow.
    if (red != 0 && ownership >= red) return IDB_ALERT_OWNERSHIP;
    if (red > 0) return IDB_ALERT_RED;
    if (yellow > 0) return IDB_ALERT_YELLOW;
    return 0;
}

// Takes over the posted record and copies its options into the frame. The latest alert replaces
// the one before; the status text, the sound and the activation follow on the next flash tick and
// not here.
LRESULT CMainFrame::OnAlertStateChange(LPARAM lParam)
{
    std::unique_ptr<AlertNotificationData> alert(reinterpret_cast<AlertNotificationData*>(lParam));
    if (!alert) return 0;
    m_pAlert = std::move(alert);
    m_bActivate = m_pAlert->activateApp;
    m_bSound = m_pAlert->sound;
    m_bBackground = m_pAlert->background;
    // A record without a valid level counts as level 1, which makes no sound in OnTimer.
    m_alertLevel = (m_pAlert->flags & AlertNotificationData::LevelValid) ? m_pAlert->alertLevel : 1;
    m_bDrawState = true;
    // During a running flash only the data changes. Timer and tick count go on, so a quick series
    // of alerts does not restart the cycle and sound each time.
    if (!m_bFlashing) {
        m_bFlashing = true;
        m_tickCount = 0;
        SetTimer(kFlashTimer, kFlashInterval);
    }
    // The program is started by a posted message, after this handler has returned.
    // OnStartAlertProgram then uses the record held at that moment.
    if (!m_pAlert->exePathname.empty()) PostMessage(QELM_ONNOTIFYUSER2_ALERTSTATECHANGE, 0, 0);
    return 0;
}

void CMainFrame::OnTimer(UINT id)
{
    if (id == kDateTimeTimer) {
        UpdateDateTimePanes();
        return;
    }
    if (id != kFlashTimer) return;
    // With the window open one tick is enough: the text goes to the status line and the flashing
    // ends. While it is minimised the timer keeps running, and the text waits for the first tick
    // after it is restored.
    if (!IsMinimized()) {
        if (m_pAlert) SetStatusText(m_pAlert->warningText);
        m_bFlashing = false;
        KillTimer(kFlashTimer);
    }
    // Counts in rounds of 20. Starting from 0, ticks 1, 21 and 41 find before at 0 and may raise
    // the window and play the sound; the 19 ticks in between only flash. An open window therefore
    // gets both once, on the first tick.
    unsigned before = m_tickCount % 20;
    m_tickCount = before + 1;
    if (before == 0) {
        if (m_bActivate && GetWidget()) {
            GetWidget()->show();
            GetWidget()->raise();
            GetWidget()->activateWindow();
        }
        if (m_bSound && m_alertLevel > 1 && App())
            App()->PlayAppSound(m_alertLevel == 2 ? CVeltrixApp::kYellowAlertSound : CVeltrixApp::kRedAlertSound,
                                nullptr, 0);
    }
    // The caption flashes: the window system's attention request, and the
    // minimised picture changes phase.
    if (GetWidget()) QApplication::alert(GetWidget(), kFlashInterval);
    if (IsMinimized()) DrawIconicAlert();
}

bool CMainFrame::IsMinimized() const { return GetWidget() && GetWidget()->isMinimized(); }

void CMainFrame::AlertCountsChanged()
{
    if (IsMinimized()) DrawIconicAlert();
}

// Draws the window icon for the minimised state from the current alert counts. During a flash,
// calls alternate between the application picture with its alert mark and an empty, transparent
// icon.
void CMainFrame::DrawIconicAlert()
{
    QWidget* w = GetWidget();
    if (!w) return;
    CVeltrixApp* app = App();
    // Adding 0 reads a counter without changing it.
    m_iconicBitmap = app ? ChooseAlertBitmap(app->AddRedAlertCount(0), app->AddYellowAlertCount(0),
                                             app->AddOwnershipNoteCount(0))
                         : 0;
    // Outside a flash the full picture is drawn each time. Without this line the toggle at the end
    // would leave every second call with an empty icon.
    if (!m_bFlashing) m_bDrawState = true;
    m_bIconicDrawn = m_bDrawState;
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    if (m_bDrawState) {
        QPainter p(&icon);
        p.drawPixmap(0, 0, ImageResources::LoadBitmap(IDR_MAINFRAME));
        if (m_iconicBitmap)
            CVeltrixApp::DrawResourceStripImage(p, m_iconicBitmap, QPoint(0, 0), 0, 1, kTransparentKey);
    }
    w->setWindowIcon(QIcon(icon));
    m_bDrawState = !m_bDrawState;
}

// Replaces the % codes in one word of the alert program's arguments. An object that is not in
// memory, or a level without a description, gives "Unknown"; a missing application gives an empty
// computer or user name.
QELString CMainFrame::ExpandAlertCommand(const QELString& text, const AlertNotificationData& alert) const
{
    CVeltrixApp* app = App();
    QELLOBApp* model = app ? app->GetModel() : nullptr;
    // The object's texts are read under the model lock: a model thread may
    // rename or purge it meanwhile.
    auto objectText = [&](bool full) -> QELString {
        if (!model) return "Unknown";
        QELLOBAppLock lock;
        QELAbstractObj* obj = model->findObjInMemory(alert.objID);
        if (!obj) return "Unknown";
        // The text is copied into the result before the lock's destructor runs, so nothing of the
        // object is used after the lock is gone.
        return full ? obj->fullName() : obj->name();
    };
    QELString out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A % at the very end has no key after it and is copied like any other character.
        if (c != '%' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char key = text[i + 1];
        switch (key) {
        case 'M': out += alert.warningText; break;
        case 'T': out += QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString(); break;
        case 'H': out += app ? app->GetComputerName() : QELString(); break;
        case 'U': out += app ? app->GetLoginUserName() : QELString(); break;
        case 'O': out += alert.objID.asString(); break;
        case 'N': out += objectText(false); break;
        case 'F': out += objectText(true); break;
        case 'A': {
            QELString desc;
            // Level 3 reads the path GENC/STCR-1/ALRS-3/T/Desc. Without the LevelValid flag the
            // level is not used at all.
            if (!(alert.flags & AlertNotificationData::LevelValid) ||
                !LinkPathValue(model, "GENC/STCR-1/ALRS-" + std::to_string(static_cast<unsigned long>(alert.alertLevel)) +
                                          "/T/Desc",
                               desc))
                desc = "Unknown";
            out += desc;
            break;
        }
        default:
            // Only the % is consumed, and the loop then looks at the next character afresh. So %x
            // stays %x and %% stays %%, while %%M gives a % followed by the warning text.
            out += c;  // the next character is copied on its own
            continue;
        }
        ++i;
    }
    return out;
}

// Reads an attribute through the last three segments of a path; what comes before them is not
// checked. GENC/STCR-1/ALRS-3/T/Desc gives class ALRS, number 3 and attribute Desc. It returns
// false for a malformed path, an object that is not in memory or a null value.
bool CMainFrame::LinkPathValue(QELLOBApp* model, const QELString& path, QELString& value)
{
    if (!model) return false;
    // The segments from the end: attribute name, "T", class code "-" number.
    std::vector<QELString> segments;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == QELString::npos ? QELString::npos : slash - start));
        if (slash == QELString::npos) break;
        start = slash + 1;
    }
    if (segments.size() < 3 || segments[segments.size() - 2] != "T" || segments.back().empty()) return false;
    const QELString& target = segments[segments.size() - 3];
    size_t dash = target.rfind('-');
    // Requires a code before the dash and one to nine digits after it. Nine digits reach at most
    // 999999999, which fits 32 bits, so the stoul below can neither throw nor lose digits.
    if (dash == QELString::npos || dash == 0 || dash + 1 >= target.size() ||
        target.find_first_not_of("0123456789", dash + 1) != QELString::npos || target.size() - dash - 1 > 9)
        return false;
    const QELString code = target.substr(0, dash);
    const auto number = static_cast<uint32_t>(std::stoul(target.substr(dash + 1)));
    // Held to the end of the function, because the object and its field are still read after the
    // lookup.
    QELLOBAppLock lock;
    const ObjClassRow* cls = model->objClass(code.c_str());
    if (!cls) return false;
    QELAbstractObj* obj = model->findObjInMemory(ObjID(number, cls->cno));
    const QELVField* field = obj ? obj->findAttribute(segments.back().c_str()) : nullptr;
    if (!field || field->value().isNull()) return false;
    // A value that cannot be turned into text is reported like a missing one, so no exception
    // leaves the function.
    try {
        value = field->value().asString();
    } catch (...) {
        return false;
    }
    return true;
}

std::vector<QELString> CMainFrame::AlertCommandArguments(const AlertNotificationData& alert) const
{
    std::vector<QELString> argv;
    // The program as the user named it: no text of the server chooses it.
    argv.push_back(alert.exePathname);
    // The arguments are split into words first, and each word is expanded afterwards. With the
    // arguments "-m %M" and the warning "Disk full" the program gets two arguments, -m and Disk
    // full; the blank in the warning does not make a third.
    for (const QELString& word : QELString::splitWords(alert.exeArguments)) argv.push_back(ExpandAlertCommand(word, alert));
    return argv;
}

LRESULT CMainFrame::OnStartAlertProgram()
{
    // The record may be gone when the posted message arrives, since OnDestroy releases it.
    if (!m_pAlert) return -1;
    std::vector<QELString> argv = AlertCommandArguments(*m_pAlert);
    QELString shown;
    // The words are joined with blanks for the log only. The program is started from the separate
    // words in argv.
    for (const QELString& a : argv) shown += (shown.empty() ? "" : " ") + a;
    LogLine(__LINE__, 1, "Starting program: '" + shown + "', background=" + (m_bBackground ? "1" : "0"));
    // The program the options name must be on the machine's allow-list, as every program the console starts.
    if (ObjMacros::StartAllowedProgram(argv)) LogLine(__LINE__, 1, "Successfully started program: '" + shown + "'");
    else LogLine(__LINE__, 4, "Failed to start program: '" + shown + "'");
    return 0;
}

// ------------------------------------------------------------ window

bool CMainFrame::FilterEvent(QObject* watched, QEvent* event)
{
    if (watched == GetWidget()) {
        if (event->type() == QEvent::Close) {
            // Qt would otherwise carry out the close itself. The event is refused and OnClose does
            // the work, so the title bar button and the Exit command take the same path.
            event->ignore();
            OnClose();
            return true;
        }
        if (event->type() == QEvent::WindowStateChange) {
            // Minimising shows the alert picture at once instead of at the next tick, and
            // restoring the window brings back the plain application icon.
            if (IsMinimized()) DrawIconicAlert();
            else GetWidget()->setWindowIcon(ImageResources::LoadIcon(IDR_MAINFRAME));
        }
        // F1 that no window inside answered (the tree, a list view, a view
        // without help of its own) opens the help contents, as Help Topics does.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only F1 without modifiers counts; Shift+F1 and the like go on to the base class.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                HelpService::ShowTopic(GetWidget(), 0);
                return true;
            }
        }
    }
    return CWnd::FilterEvent(watched, event);
}

// Documents are closed while the frame and its MDI area still exist; the window goes after them.
void CMainFrame::OnClose()
{
    if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments(FALSE);
    DestroyWindow();
}

// The timers stop first, so that no tick meets a frame that is half taken down. The pointers are
// cleared because their widgets go with the window; SetStatusText, GetStatusText and the bar tests
// check for null and then do nothing or report no bar.
void CMainFrame::OnDestroy()
{
    KillTimer(kFlashTimer);
    KillTimer(kDateTimeTimer);
    m_pAlert.reset();
    DiscardPendingViews();
    m_pStatusBar = nullptr;
    m_pToolBar = nullptr;
    m_pFileMenu = nullptr;
    m_pMessagePane = nullptr;
    m_panes.clear();
    CWnd::OnDestroy();
    // exit, not quit: quit first asks every window to close, and this one
    // (not yet hidden) would answer a close by destroying itself again,
    // which refuses the close and so the quit.
    if (m_bQuitOnDestroy) QCoreApplication::exit(0);
}
