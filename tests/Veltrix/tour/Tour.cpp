#include "Tour.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QTextCursor>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QLayout>

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "../app/AppTestSupport.h"
#include "CDialog.h"
#include "CFormView.h"
#include "DialogTemplate.h"
#include "support/LayoutCheck.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CMDIChildWnd.h"
#include "CMainFrame.h"
#include "COpenLob.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "CPsObjProperties.h"
#include "CPsObjTypeProperties.h"
#include "CTreeCtrl.h"
#include "CFrameWnd.h"
#include "HostedControlDispatch.h"
#include "CVeltrixApp.h"
#include "ConsoleRegistration.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "CView.h"
#include "CWebView.h"
#include "IWebBrowser.h"
#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "GraphNode.h"
#include "GraphNodeItem.h"
#include "MenuTables.h"
#include "MulticasterServer.h"
#include "ObjType.h"
#include "ObjectImages.h"
#include "PopupMenu.h"
#include "QELLOBAppLock.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "SmsSiteDatabase.h"
#include "../../fixtures/SampleModelDb.h"
#include "TreeBrowser.h"

namespace tour {

std::string ClassName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

QString Plain(const QString& text)
{
    QString out = text.section('\t', 0, 0);
    out.replace("&&", "\x01");
    out.remove('&');
    out.replace("\x01", "&");
    return out.trimmed();
}

Reached& Console::Seen()
{
    static Reached reached;
    return reached;
}

// ------------------------------------------------------------ the servers

// The stand-in servers run once for the whole program, with the sample
// enterprise and its two users.
struct Console::Servers {
    apptest::TempDir runtime;
    apptest::TempDir data;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> reqsvr;
    std::unique_ptr<MulticasterServer> multicaster;
};

namespace {

Console::Servers* s_servers = nullptr;

// The browser of the web view: the real engine draws only on a display
// (its own test runs under one); here a stand-in shows the address it was
// sent to.
class AddressBrowser : public QLabel, public IWebBrowser {
public:
    explicit AddressBrowser(QWidget* parent) : QLabel(parent) {}
    void Navigate(const QELString& url, long) override { setText(QString::fromStdString(url)); }
    void GoBack() override {}
    void GoForward() override {}
    void Stop() override {}
    void Refresh() override {}
    void GoHome() override {}
};

// Every modal dialog that comes up is recorded before it is driven.
class TourPrompts : public uitest::PromptRecorder {
public:
    void DialogShown(CDialog& dialog) override
    {
        Console::Seen().dialogs.insert(ClassName(typeid(dialog)));
        PromptRecorder::DialogShown(dialog);
    }
};

// The tree browsers of a window that hold a tree (the widget class has no
// meta object of its own, so it is found by its C++ type).
std::vector<TreeBrowser*> Browsers(QWidget* window)
{
    std::vector<TreeBrowser*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TreeBrowser*>(w); b && b->Contains(b->Root())) out.push_back(b);
    return out;
}

// The part of a rectangle of a widget (in its coordinates) a person sees:
// clipped by the widget and each parent up to the window (a scroll area's
// viewport, a splitter's pane, an MDI area, the window at its size).
QRect SeenPart(const QWidget* widget, QRect rect)
{
    if (!widget || !widget->isVisible()) return {};
    QPoint offset;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        rect = rect.intersected(w->rect());
        if (rect.isEmpty() || w->isWindow()) break;
        rect.translate(w->pos());
        offset += w->pos();
    }
    return rect.translated(-offset);
}

// Whether a text drawn in the rectangle is in sight: its start and at least
// the first few characters' width across, and most of its height.
bool InSight(const QWidget* widget, const QRect& rect)
{
    const QRect seen = SeenPart(widget, rect);
    return !seen.isEmpty() && seen.left() == rect.left() && seen.width() >= std::min(rect.width(), 40) &&
           seen.height() * 2 >= rect.height();
}
bool InSight(const QWidget* widget) { return widget && InSight(widget, widget->rect()); }

// The texts of a window's templates as they stand without an object: the
// captions of labels, buttons and groups, built in a scratch window.
const QStringList& TemplateTexts(UINT id)
{
    static std::map<UINT, QStringList> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    QStringList& texts = cache[id];
    CWnd scratch;
    auto* target = new QWidget;
    if (!scratch.Attach(target, true)) {
        delete target;
        return texts;
    }
    if (!DialogTemplate::Build(id, scratch)) return texts;
    texts << Plain(target->windowTitle());
    for (auto* l : target->findChildren<QLabel*>()) texts << Plain(l->text());
    for (auto* b : target->findChildren<QAbstractButton*>()) texts << Plain(b->text());
    for (auto* g : target->findChildren<QGroupBox*>()) texts << Plain(g->title());
    texts.removeAll(QString());
    return texts;
}

}  // namespace

// The fixed texts of a window: its templates' captions (of the window, of
// the forms in it and of its pages, all of a sheet's) and the column headers
// of its lists.
QStringList FixedTexts(QWidget* window)
{
    QStringList texts;
    if (!window) return texts;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    std::set<UINT> ids;
    for (QWidget* w : all) {
        CWnd* wnd = CWnd::FromWidget(w);
        if (auto* d = dynamic_cast<CDialog*>(wnd); d && d->GetTemplateId()) ids.insert(d->GetTemplateId());
        if (auto* f = dynamic_cast<CFormView*>(wnd); f && f->GetTemplateId()) ids.insert(f->GetTemplateId());
        // A sheet's pages, also those not shown yet.
        if (auto* sheet = dynamic_cast<CPropertySheet*>(wnd))
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (CPropertyPage* page = sheet->GetPage(i); page && page->GetTemplateId())
                    ids.insert(page->GetTemplateId());
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                texts << Plain(view->model()->headerData(c, Qt::Horizontal).toString());
    }
    for (UINT id : ids) texts << TemplateTexts(id);
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

namespace {

// Whether a text the window shows reads as a stop's value: the whole text
// (of a line, for a text box), one of a line's tab-separated fields, or the
// field after its label ("MVS System: SYSA" reads as "SYSA"; "Dataset:
// PAY.SYSA.MASTER.FILE" does not).
bool ReadsAs(const QString& text, const QString& want)
{
    for (const QString& line : text.split('\n')) {
        const QString whole = line.trimmed();
        if (whole == want) return true;
        if (whole.contains('\t') && whole.split('\t').contains(want)) return true;
        const qsizetype colon = whole.indexOf(": ");
        if (colon >= 0 && whole.mid(colon + 2).trimmed() == want) return true;
    }
    return false;
}

bool ShowsValue(const QStringList& texts, const QString& want)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return ReadsAs(t, want); });
}

// The visible text of a text box: from the first line in sight to the last.
QString TextInSight(QAbstractScrollArea* box, const std::function<QTextCursor(const QPoint&)>& cursorAt,
                    const QString& whole)
{
    const QRect seen = SeenPart(box->viewport(), box->viewport()->rect());
    if (seen.isEmpty()) return {};
    QTextCursor first = cursorAt(seen.topLeft()), last = cursorAt(seen.bottomRight());
    first.movePosition(QTextCursor::StartOfBlock);
    last.movePosition(QTextCursor::EndOfBlock);
    return whole.mid(first.position(), last.position() - first.position());
}

// The model's data as the window shows it, where a person sees it at the
// window's size: list cells and tree items in sight, the values of fields
// and of the chosen combo item, checked options, labels the window filled
// (not its template's captions), text boxes' lines in sight and the texts
// of drawn graphs and trees. Never a column header, a caption or a combo's
// list of choices.
QStringList TextsIn(QWidget* window)
{
    QStringList texts;
    if (!window) return texts;
    const QStringList fixed = FixedTexts(window);
    // The window's own kind counts with its children (a hosted control is one list or field).
    auto withSelf = [window](auto list) {
        using T = std::remove_pointer_t<typename decltype(list)::value_type>;
        if (auto* self = qobject_cast<T*>(window)) list.prepend(self);
        return list;
    };
    for (auto* view : withSelf(window->findChildren<QAbstractItemView*>())) {
        QAbstractItemModel* model = view->model();
        if (!model || SeenPart(view->viewport(), view->viewport()->rect()).isEmpty()) continue;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            const int rows = std::min(model->rowCount(parent), 500);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    if (InSight(view->viewport(), view->visualRect(index))) texts << model->data(index).toString();
                }
                if (depth < 2) walk(model->index(r, 0, parent), depth + 1);
            }
        };
        walk(QModelIndex(), 0);
    }
    for (auto* l : withSelf(window->findChildren<QLabel*>()))
        if (InSight(l) && !fixed.contains(Plain(l->text()))) texts << l->text();
    for (auto* e : withSelf(window->findChildren<QLineEdit*>()))
        if (InSight(e)) texts << e->text();
    for (auto* c : window->findChildren<QComboBox*>())
        if (InSight(c)) texts << c->currentText();
    // A form's field after its label ("Object: SYSA").
    for (auto* form : window->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            auto* caption = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            QWidget* w = field ? field->widget() : nullptr;
            QString value;
            if (auto* l = qobject_cast<QLabel*>(w)) value = l->text();
            if (auto* e = qobject_cast<QLineEdit*>(w)) value = e->text();
            if (caption && !value.isEmpty() && InSight(caption) && InSight(w))
                texts << Plain(caption->text()) + " " + value;
        }
    for (auto* e : window->findChildren<QPlainTextEdit*>())
        texts << TextInSight(e, [e](const QPoint& at) { return e->cursorForPosition(at); }, e->toPlainText());
    // A checked option in sight reads "[x] " and its caption.
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->isCheckable() && b->isChecked() && InSight(b)) texts << "[x] " + Plain(b->text());
    for (auto* e : window->findChildren<QTextEdit*>())
        texts << TextInSight(e, [e](const QPoint& at) { return e->cursorForPosition(at); }, e->toPlainText());
    for (auto* g : window->findChildren<QGraphicsView*>()) {
        if (!g->scene()) continue;
        for (QGraphicsItem* item : g->scene()->items()) {
            if (!item->isVisible() ||
                !InSight(g->viewport(), g->mapFromScene(item->sceneBoundingRect()).boundingRect()))
                continue;
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << t->text();
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) texts << t->toPlainText();
            // A node of a graph window draws its text itself.
            if (auto* n = dynamic_cast<GraphNodeItem*>(item); n && n->GetNode())
                texts << QString::fromStdString(n->GetNode()->GetText());
            texts << item->toolTip();
        }
    }
    // A tree browser's node: the text drawn in its box, which may be cut.
    for (TreeBrowser* b : Browsers(window))
        for (TreeBrowser::NodeId n : b->Nodes())
            if (InSight(b, b->NodeRect(n).toAlignedRect())) texts << b->DrawnText(n);
    texts.removeAll(QString());
    return texts;
}

// The fixed texts of a window (for the dump that helps choose a stop's
// value among the window's data).
QString Captions(QWidget* window) { return FixedTexts(window).join(" | "); }

// The rows of the longest list of the window (top level), or the nodes of
// a drawn graph or tree.
int MostRows(QWidget* window)
{
    int most = 0;
    if (!window) return 0;
    for (auto* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        // A tree: the rows a person sees, those below expanded items too.
        auto* tree = qobject_cast<QTreeView*>(view);
        std::function<int(const QModelIndex&)> shown = [&](const QModelIndex& parent) {
            int rows = model->rowCount(parent);
            for (int r = 0, n = rows; tree && r < n; ++r)
                if (const QModelIndex child = model->index(r, 0, parent); tree->isExpanded(child)) rows += shown(child);
            return rows;
        };
        most = std::max(most, shown(QModelIndex()));
    }
    // Drawn views: their nodes.
    for (auto* g : window->findChildren<QGraphicsView*>())
        if (g->scene()) most = std::max(most, static_cast<int>(g->scene()->items().size()));
    for (TreeBrowser* b : Browsers(window)) most = std::max(most, b->NodeCount());
    return most;
}

// The title a person sees: the MDI window's caption, else the window's.
QString TitleOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->windowTitle();
    return widget ? widget->window()->windowTitle() : QString();
}

// The report lists in sight in a window whose right edge cuts a column, each
// with the captions it cuts; empty when every column is whole.
QString ListsCutByEdge(QWidget* window)
{
    QStringList out;
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
        if (!list->isVisible()) continue;
        if (const QStringList cut = uitest::ColumnsCutByEdge(list); !cut.isEmpty())
            out << QString("the list %1 cuts %2 at its edge").arg(CWnd::ControlId(list)).arg(cut.join(", "));
    }
    return out.join("; ");
}

QString Joined(const QStringList& texts, int most = 40)
{
    return texts.mid(0, most).join(" | ");
}

std::vector<QWidget*> ShownTopLevels()
{
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.push_back(w);
    return out;
}

// The item of a menu by its path of plain texts; the popups on the way are
// opened (their update handlers run).
QAction* FindInMenu(const QList<QAction*>& top, const QStringList& parts, QStringList& seen)
{
    QList<QAction*> actions = top;
    for (int i = 0; i < parts.size(); ++i) {
        QAction* found = nullptr;
        seen.clear();
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            seen << Plain(a->text());
            if (Plain(a->text()) == parts[i]) {
                found = a;
                break;
            }
        }
        if (!found) return nullptr;
        if (i + 1 == parts.size()) return found;
        QMenu* sub = found->menu();
        if (!sub) return nullptr;
        emit sub->aboutToShow();
        actions = sub->actions();
    }
    return nullptr;
}

// Whether a person can take the item: enabled and, for a popup, holding an
// item that can be taken.
bool Offered(QAction* item)
{
    if (!item || !item->isEnabled()) return false;
    QMenu* sub = item->menu();
    if (!sub) return true;
    emit sub->aboutToShow();
    for (QAction* a : sub->actions())
        if (!a->isSeparator() && Offered(a)) return true;
    return false;
}

}  // namespace

// ------------------------------------------------------------ the console

struct Console::Target {
    QWidget* widget = nullptr;
    CDialog* dialog = nullptr;
    CMDIChildWnd* frame = nullptr;
    CVeltrixView* lob = nullptr;
    CFrameWnd* window = nullptr;  // a frame window of its own (not an MDI child)
};

Console::Console() : m_prompts(std::make_unique<TourPrompts>()) {}

Console::~Console() { Close(); }

ReqSvrStore* Console::Store() { return s_servers ? s_servers->store.get() : nullptr; }

bool Console::StartAgain()
{
    const std::string user = m_user, password = m_password;
    return Start(user.c_str(), password.c_str(), true);
}

bool Console::Start(const char* user, const char* password, bool keepSettings)
{
    m_user = user;
    m_password = password;
    apptest::UseTestRegistry();
    uitest::EnsureApplication();
    uitest::SetForeignPictures(ClassPictureIds());  // no toolbar shows a piece of a class picture
    QDir().mkpath(QString(VELTRIX_BINARY_DIR) + "/screenshots/tour");
    if (!s_servers) {
        auto* s = new Servers;
        if (!apptest::UseServerSettings(s->runtime.path())) {
            ADD_FAILURE() << "no settings for the console";
            return false;
        }
        // Registered as scripts/demo registers the console.
        if (ConsoleRegistration::Register() != S_OK) {
            ADD_FAILURE() << "the console could not be registered";
            return false;
        }
        // The demo's SMS site database, named in the machine hive as
        // scripts/demo names it, for the SMS pages' inventory.
        {
            std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
            std::ostringstream script;
            script << in.rdbuf();
            const std::string sms = s->data / "sms";
            QDir().mkpath(QString::fromStdString(sms));
            std::string error;
            if (!SmsSiteDatabase::Create(sms + "/SMS.db", {script.str()}, error)) {
                ADD_FAILURE() << "no SMS site database: " << error;
                return false;
            }
            // As the demo's machine settings: the SMS site database of the sample.
            QELRegKey server(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\SMSServer", 1);
            server.SetValue("Server", QELString(sms));
            server.SetValue("Database", QELString("SMS"));
        }
        // As the demo's machine settings: the journal of the sample events
        // for the Windows hosts' event-log page.
        QDir().mkpath(QString::fromStdString(s->data / "journal"));
        if (!apptest::UseDemoEventJournal(s->data / "journal")) {
            ADD_FAILURE() << "no event journal";
            return false;
        }
        SampleModelDb::copyTo(s->data / "model.db");
        s->store = std::make_unique<ReqSvrStore>(s->data / "model.db", ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(*s->store, {{"operator", 1, "operator-tour"}, {"admin", 2, "admin-tour"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";
        o.probeInterval = std::chrono::milliseconds(0);
        // Lower than any server's: unixhost1's history of 300 events is
        // offered by count first, so that the tour reaches the dialog that asks.
        o.largeResultThreshold = 250;
        s->reqsvr = std::make_unique<ReqSvrServer>(*s->store, o);
        s->multicaster = std::make_unique<MulticasterServer>(MulticasterServer::Options{});
        if (!s->reqsvr->Start() || !s->multicaster->Start()) {
            ADD_FAILURE() << "the stand-in servers did not start";
            return false;
        }
        s_servers = s;
    }
    // The operator's first login opens the workspace the demo gives the
    // operator (an operator may not open views with File › Open); what the
    // console keeps of it goes to the tour's folder.
    // Each user starts from settings of their own.
    const std::string dataHome = s_servers->data / user;
    QDir().mkpath(QString::fromStdString(dataHome));
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const QString demoUser = QString(VELTRIX_SOURCE_DIR) + "/data/demo-user.reg";
    const QString hive = QString::fromStdString(apptest::UseTestRegistry()) + "/user.reg";
    if (!keepSettings) {
        QFile::remove(hive);
        if (std::string(user) == "operator" && QFile::exists(demoUser)) QFile::copy(demoUser, hive);
    }
    // The meta-data cache goes to the tour's folder, never the working directory.
    QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kProductKey, 1).SetValue("InstallDirectory", s_servers->data.path());
    QELLog::SetLevel(3);
    ControlHost::Register(CWebView::kBrowserProgID, [](QWidget* parent) { return new AddressBrowser(parent); });
    CActiveXCtl::AllowBuiltIn(CWebView::kBrowserProgID);
    static apptest::Argv args{"Veltrix", "-n", "S"};
    m_prompts->dialogDrivers.clear();
    m_app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
    const std::string u = user, p = password;
    m_prompts->dialogDrivers.push_back([u, p](CDialog& d) {
        d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(QString::fromStdString(u));
        d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(QString::fromStdString(p));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    if (!m_app->InitInstance()) {
        ADD_FAILURE() << "the console did not start";
        return false;
    }
    CMainFrame* frame = m_app->GetMainFrame();
    if (!frame || !uitest::ProcessUntil([&] { return frame->IsStartupComplete(); }, 60000) || !m_app->IsLoggedIn()) {
        ADD_FAILURE() << user << " is not logged in";
        return false;
    }
    QELLog::SetLevel(3);
    // The main window opens whole on the screen, its frame and status bar included.
    uitest::ProcessEvents();
    const auto offences = uitest::CheckLayout(frame->GetWidget());
    for (const uitest::LayoutOffence& o : offences)
        EXPECT_FALSE(o.control.isEmpty()) << user << "'s main window at start: " << o.what.toStdString();
    m_prompts->boxes.clear();
    m_prompts->beeps.clear();
    return true;
}

void Console::Close()
{
    m_lobViews.clear();
    if (!m_app) return;
    if (CMainFrame* frame = m_app->GetMainFrame(); frame && IsWindow(m_app->GetMainWnd())) frame->OnClose();
    uitest::ProcessEvents();
    m_app->ExitInstance();
    m_app.reset();
}

// ------------------------------------------------------------ walking a stop

void Console::Walk(const Stop& stop)
{
    SCOPED_TRACE(stop.name);
    m_before = ShownTopLevels();
    m_framesBefore = m_app->GetMainFrame()->GetChildFrames();
    m_failedStep = false;
    m_ended = false;
    m_rowView = nullptr;
    m_tabSheet = nullptr;
    m_tabPage = nullptr;
    const size_t boxes = m_prompts->boxes.size(), beeps = m_prompts->beeps.size();
    Target start;
    start.widget = m_app->GetMainFrame()->GetWidget();
    Continue(stop, 0, start);
    for (size_t i = boxes; i < m_prompts->boxes.size(); ++i)
        ADD_FAILURE() << stop.name << ": the console said \"" << m_prompts->boxes[i].text << "\"";
    EXPECT_EQ(m_prompts->beeps.size(), beeps) << stop.name << ": the console beeped (a command that did nothing)";
    CloseOpened();
}

void Console::Continue(const Stop& stop, size_t next, Target target)
{
    for (size_t i = next; i < stop.path.size(); ++i) {
        const Step& step = stop.path[i];
        const QString text = QString::fromUtf8(step.text);
        auto fail = [&](const QString& why) {
            ADD_FAILURE() << stop.name << ", step " << i + 1 << " (" << step.text << "): " << why.toStdString();
            m_failedStep = true;
        };
        switch (step.kind) {
        case Step::OpenLob:
        case Step::OpenLobAs: {
            if (step.kind == Step::OpenLob) {
                if (CVeltrixView* open = OpenLobView(text)) {
                    m_app->GetMainFrame()->MDIActivate(open->GetParentFrame());
                    uitest::ProcessEvents();
                    target = Target{};
                    target.lob = open;
                    target.frame = dynamic_cast<CMDIChildWnd*>(open->GetParentFrame());
                    target.widget = target.frame ? target.frame->GetWidget() : open->GetWidget();
                    break;
                }
            }
            const int openAs = step.kind == Step::OpenLobAs ? 1 : 0;
            Act(stop, i, target, [this] { return ChooseMainMenu("File>Open..."); },
                [this, text, openAs](CDialog& d) {
                    if (!DriveOpenLob(d, text, openAs)) d.EndDialog(IDCANCEL);
                });
            return;
        }
        case Step::Window: {
            CMDIChildWnd* found = nullptr;
            for (CMDIChildWnd* f : m_app->GetMainFrame()->GetChildFrames())
                if (TitleOf(f->GetWidget()).contains(text)) found = f;
            if (!found) return fail("no such window is open");
            m_app->GetMainFrame()->MDIActivate(found);
            uitest::ProcessEvents();
            target = Target{};
            target.frame = found;
            target.widget = found->GetWidget();
            target.lob = dynamic_cast<CVeltrixView*>(found->GetActiveView());
            break;
        }
        case Step::Select:
            if (!target.lob) return fail("not in a LOB view");
            if (!SelectInTree(target.lob, text)) return fail("no such object in the tree");
            break;
        case Step::Context:
            if (!target.lob) return fail("not in a LOB view");
            Act(stop, i, target, [this, &target, text] { return ChooseContext(target.lob, text); });
            return;
        case Step::Menu:
            Act(stop, i, target, [this, text] { return ChooseMainMenu(text); });
            return;
        case Step::RowContext:
            Act(stop, i, target, [this, &target, text] { return ChooseRowContext(target.widget, text); });
            return;
        case Step::Tab: {
            QTabWidget* tabs = nullptr;
            if (auto* sheet = dynamic_cast<CPropertySheet*>(target.dialog)) tabs = sheet->GetTabControl();
            QList<QTabWidget*> all = target.widget ? target.widget->findChildren<QTabWidget*>() : QList<QTabWidget*>{};
            if (!tabs && !all.isEmpty()) tabs = all.front();
            if (!tabs) return fail("no tabs");
            int index = -1;
            QStringList seen;
            for (int t = 0; t < tabs->count(); ++t) {
                seen << Plain(tabs->tabText(t));
                if (Plain(tabs->tabText(t)) == text) index = t;
            }
            if (index < 0) return fail("no such tab; tabs: " + seen.join(", "));
            tabs->tabBar()->setCurrentIndex(index);
            uitest::ProcessEvents();
            if (auto* sheet = dynamic_cast<CPropertySheet*>(target.dialog)) {
                m_tabSheet = sheet;
                m_tabPage = sheet->GetPage(index);
            }
            break;
        }
        case Step::Button: {
            QAbstractButton* found = nullptr;
            for (auto* b : target.widget->findChildren<QAbstractButton*>())
                if (b->isVisible() && (Plain(b->text()) == text || Plain(b->toolTip()) == text)) found = b;
            if (!found) return fail("no such button");
            if (!found->isEnabled()) return fail("the button is disabled");
            Act(stop, i, target, [found] {
                found->click();
                return true;
            });
            return;
        }
        case Step::Row:
            if (!SelectRow(target.widget, text, false)) return fail("no row shows it");
            break;
        case Step::Choose: {
            QComboBox* box = nullptr;
            for (auto* c : target.widget->findChildren<QComboBox*>())
                if (!box && c->isVisible() && c->isEnabled() && c->findText(text) >= 0) box = c;
            if (!box) return fail("no combo box lists it");
            const int index = box->findText(text);
            box->setCurrentIndex(index);
            emit box->activated(index);
            uitest::ProcessEvents();
            break;
        }
        case Step::DoubleClick:
            Act(stop, i, target, [this, &target, text] { return SelectRow(target.widget, text, true); });
            return;
        case Step::Type: {
            QLineEdit* field = nullptr;
            for (auto* e : target.widget->findChildren<QLineEdit*>())
                if (!field && e->isVisible() && e->isEnabled() && !e->isReadOnly()) field = e;
            // A window without a one-line field: its first text box.
            QPlainTextEdit* box = nullptr;
            for (auto* e : target.widget->findChildren<QPlainTextEdit*>())
                if (!field && !box && e->isVisible() && e->isEnabled() && !e->isReadOnly()) box = e;
            if (!field && !box) return fail("no field takes text");
            if (field) {
                field->setFocus();
                field->selectAll();
                field->insert(text);
            } else {
                box->setFocus();
                box->selectAll();
                box->insertPlainText(text);
            }
            uitest::ProcessEvents();
            break;
        }
        case Step::SaveAndLogInAgain: {
            m_prompts->fileAnswer = (s_servers->data / m_user) + "/" + text.toStdString();
            const bool saved = ChooseMainMenu("File>Save Workspace As...");
            m_prompts->fileAnswer.clear();
            if (!saved) return fail("File › Save Workspace As... is not offered");
            uitest::ProcessEvents();
            Close();
            if (!StartAgain()) return fail("the console did not start again");
            target = Target{};
            target.widget = m_app->GetMainFrame()->GetWidget();
            break;
        }
        case Step::MenuRefused:
        case Step::ContextRefused:
        case Step::RowContextRefused: {
            QString why;
            bool refused = false;
            const char* where = "main:";
            if (step.kind == Step::MenuRefused) {
                refused = MainMenuRefuses(text, why);
            } else if (step.kind == Step::ContextRefused) {
                refused = target.lob && ContextRefuses(target.lob, text, why);
                where = "context:";
                if (!target.lob) why = "not in a LOB view";
            } else {
                refused = target.widget && RowContextRefuses(target.widget, text, why);
                where = "row-context:";
                if (!target.widget) why = "no window with rows";
            }
            if (!refused) return fail(why);
            Seen().refused.insert(where + text.toStdString());
            std::cout << "[ REFUSED  ] " << stop.name << ": " << why.toStdString() << "\n";
            m_ended = true;
            // The window the item was refused in, and what it shows.
            if (stop.expect.cls && *stop.expect.cls) Finish(stop, target);
            return;
        }
        }
    }
    if (!m_failedStep && !m_ended) Finish(stop, target);
}

void Console::Act(const Stop& stop, size_t index, const Target& from, const std::function<bool()>& action,
                  const std::function<void(CDialog&)>& driveFirst)
{
    const auto frames = m_app->GetMainFrame()->GetChildFrames();
    const auto tops = ShownTopLevels();
    bool modal = false;
    const size_t drivers = m_prompts->dialogDrivers.size();
    m_prompts->dialogDrivers.push_back([&, index](CDialog& d) {
        modal = true;
        if (driveFirst) {
            driveFirst(d);
            return;
        }
        Target inside;
        inside.widget = d.GetWidget();
        inside.dialog = &d;
        Continue(stop, index + 1, inside);
        if (d.GetWidget() && d.IsModal()) d.EndDialog(IDCANCEL);
    });
    const bool done = action();
    while (m_prompts->dialogDrivers.size() > drivers) m_prompts->dialogDrivers.pop_back();
    uitest::ProcessEvents();
    if (!done) {
        m_failedStep = true;
        ADD_FAILURE() << stop.name << ", step " << index + 1 << " (" << stop.path[index].text
                      << "): the item is not there or not enabled";
        return;
    }
    if (modal && !driveFirst) return;
    // A new view, or a new window that is not modal.
    Target next;
    for (CMDIChildWnd* f : m_app->GetMainFrame()->GetChildFrames())
        if (std::find(frames.begin(), frames.end(), f) == frames.end()) {
            next.frame = f;
            next.widget = f->GetWidget();
            next.lob = dynamic_cast<CVeltrixView*>(f->GetActiveView());
        }
    if (!next.widget) {
        for (QWidget* w : ShownTopLevels()) {
            if (std::find(tops.begin(), tops.end(), w) != tops.end()) continue;
            if (auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(w))) {
                next.widget = w;
                next.dialog = d;
                RecordWindow(*d);
            } else if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromWidget(w))) {
                next.widget = w;
                next.window = f;
            }
        }
    }
    // A button that fills the window it is on opens nothing.
    if (!next.widget && stop.path[index].kind == Step::Button && QApplication::allWidgets().contains(from.widget))
        next = from;
    if (!next.widget) {
        m_failedStep = true;
        ADD_FAILURE() << stop.name << ", step " << index + 1 << " (" << stop.path[index].text
                      << "): no window opened";
        return;
    }
    if (next.lob && (stop.path[index].kind == Step::OpenLob)) m_lobViews[QString::fromUtf8(stop.path[index].text)] = next.lob;
    Continue(stop, index + 1, next);
}

void Console::Finish(const Stop& stop, Target& target)
{
    const Expect& e = stop.expect;
    uitest::ProcessEvents();
    // The window's class: its views' classes, or the dialog's.
    std::vector<std::string> classes;
    if (target.frame) {
        if (CView* view = target.frame->GetActiveView()) {
            if (CDocument* doc = view->GetDocument()) {
                for (CView* v : doc->GetViews()) classes.push_back(ClassName(typeid(*v)));
                if (CDocTemplate* tmpl = doc->GetDocTemplate()) {
                    QELString type;
                    tmpl->GetDocString(type, CDocTemplate::regFileTypeId);
                    Seen().templates.insert(type);
                }
            } else {
                classes.push_back(ClassName(typeid(*view)));
            }
        }
        for (const auto& c : classes) Seen().views.insert(c);
    } else if (target.dialog) {
        classes.push_back(ClassName(typeid(*target.dialog)));
        RecordWindow(*target.dialog);
    } else if (target.window) {
        classes.push_back(ClassName(typeid(*target.window)));
    }
    auto joined = [&] {
        std::string s;
        for (const auto& c : classes) s += c + " ";
        return s;
    };
    EXPECT_NE(std::find(classes.begin(), classes.end(), std::string(e.cls)), classes.end())
        << stop.name << ": expected a " << e.cls << ", the window is " << joined();
    const QString title = target.frame ? TitleOf(target.frame->GetWidget()) : target.widget->windowTitle();
    EXPECT_TRUE(title.contains(QString::fromUtf8(e.title)))
        << stop.name << ": the title \"" << title.toStdString() << "\" does not show \"" << e.title << "\"";
    // The data may come after the window (a method's rows). A sheet's value
    // is its page's at the stop, never another page's.
    const QString want = QString::fromUtf8(e.shows ? e.shows : "");
    auto* sheetAtStop = dynamic_cast<CPropertySheet*>(target.dialog);
    QWidget* checked = target.widget;
    if (sheetAtStop && sheetAtStop->GetActivePage()) checked = sheetAtStop->GetActivePage()->GetWidget();
    auto shown = [&] {
        return want.isEmpty() || ShowsValue(TextsIn(checked), want);
    };
    uitest::ProcessUntil([&] { return shown() && MostRows(target.widget) >= e.minRows; },
                         stop.dataPending || want == "TBD" ? 1000 : 5000);
    const QStringList texts = TextsIn(target.widget);
    if (!want.isEmpty()) Seen().fixedTexts[stop.name] = FixedTexts(target.widget);
    if (stop.dataPending) {
        if (!want.isEmpty() && shown())
            std::cout << "[ NOTE     ] " << stop.name << " now shows its data: its pending note (" << stop.dataPending
                      << ") can go\n";
    } else if (!want.isEmpty()) {
        const bool found = shown();
        EXPECT_TRUE(found) << stop.name << ": \"" << e.shows << "\" is not shown; the window shows: "
                           << Joined(TextsIn(checked)).toStdString();
        if (found) RecordControls(checked, want);
        if (found && target.window) Seen().frames.insert(ClassName(typeid(*target.window)));
        if (found && sheetAtStop && sheetAtStop->GetActivePage()) RecordPage(*sheetAtStop, *sheetAtStop->GetActivePage());
        // A page whose button opened the window checked here counts as reached
        // with it (a page that shows no data of the object, only its commands).
        if (found && !sheetAtStop && m_tabSheet && m_tabPage) RecordPage(*m_tabSheet, *m_tabPage);
    }
    if (std::getenv("TOUR_DUMP"))
        std::cout << "[ DUMP     ] " << stop.name << ": " << Joined(TextsIn(checked), 80).replace('\n', "~").toStdString()
                  << " ||| " << Captions(checked).replace('\n', "~").toStdString() << "\n";
    if (!stop.dataPending) {
        EXPECT_GE(MostRows(target.widget), e.minRows) << stop.name << ": too few rows; the window shows: "
                                                  << Joined(texts).toStdString();
    }
    // The window at first sight: nothing cut, wholly on its screen.
    const auto offences = uitest::CheckLayout(target.frame ? target.frame->GetWidget() : target.widget);
    EXPECT_TRUE(offences.empty()) << stop.name << ": the window cuts a text or is off its screen:\n"
                                  << uitest::Describe(offences).toStdString();
    // A dialog's lists show every column whole at first sight: the dialog
    // grows for them (a view's list scrolls inside its frame instead).
    if (target.dialog && !target.frame) {
        const QString cut = ListsCutByEdge(target.widget);
        EXPECT_TRUE(cut.isEmpty()) << stop.name << ": " << cut.toStdString();
    }
    QWidget* picture = target.frame ? m_app->GetMainFrame()->GetWidget() : target.widget;
    uitest::SaveScreenshot(picture, QString("tour/") + stop.name);
    if (sheetAtStop) RecordSheet(*sheetAtStop, stop);
    else if (!stop.pages.empty()) ADD_FAILURE() << stop.name << ": names pages, but ends in no sheet";
}

// ------------------------------------------------------------ the paths' helpers

bool Console::ChooseMainMenu(const QString& path)
{
    QMenuBar* bar = m_app->GetMainFrame()->GetMainWindow()->menuBar();
    QStringList seen;
    QAction* item = FindInMenu(bar->actions(), path.split('>'), seen);
    if (!item) {
        ADD_FAILURE() << "menu \"" << path.toStdString() << "\": not found among " << seen.join(", ").toStdString();
        return false;
    }
    if (!item->isEnabled()) {
        ADD_FAILURE() << "menu \"" << path.toStdString() << "\" is disabled";
        return false;
    }
    item->trigger();
    uitest::ProcessEvents();
    return true;
}

bool Console::MainMenuRefuses(const QString& path, QString& why)
{
    QMenuBar* bar = m_app->GetMainFrame()->GetMainWindow()->menuBar();
    QStringList seen;
    QAction* item = FindInMenu(bar->actions(), path.split('>'), seen);
    if (!item) {
        why = "menu \"" + path + "\" is not offered";
        return true;
    }
    why = "menu \"" + path + "\" is " + (Offered(item) ? "offered" : "greyed or empty");
    return !Offered(item);
}

namespace {

// Runs the right click; the menu that comes up chooses the item of the path.
// The click is told whether a menu came up.
bool ChooseFromPopup(const QString& path, const std::function<void(const bool& shown)>& rightClick)
{
    bool chosen = false, shown = false;
    QStringList seen;
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        shown = true;
        QAction* item = FindInMenu(menu.actions(), path.split('>'), seen);
        if (!item || !item->isEnabled()) return 0;
        chosen = true;
        return MenuTables::CommandId(item);
    });
    rightClick(shown);
    PopupMenu::SetPicker(nullptr);
    uitest::ProcessEvents();
    if (!chosen)
        ADD_FAILURE() << "context menu \"" << path.toStdString() << "\": not there or disabled; the menu has "
                      << seen.join(", ").toStdString();
    return chosen;
}

}  // namespace

bool Console::ChooseContext(CVeltrixView* view, const QString& path)
{
    return ChooseFromPopup(path, [view](const bool&) {
        CTreeCtrl& tree = view->GetTreeCtrl();
        QRect r;
        tree.GetItemRect(tree.GetSelectedItem(), r, TRUE);
        view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(r.center().x(), r.center().y()));
    });
}

namespace {

// Runs the right click; true when the menu that came up lacks the item of
// the path or shows it greyed. why says what was seen.
bool PopupRefuses(const QString& path, QString& why, const std::function<void(const bool& shown)>& rightClick)
{
    bool shown = false, offered = false, greyed = false;
    QStringList seen;
    PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
        shown = true;
        if (QAction* item = FindInMenu(menu.actions(), path.split('>'), seen)) {
            offered = Offered(item);
            greyed = !offered;
        }
        return 0;
    });
    rightClick(shown);
    PopupMenu::SetPicker(nullptr);
    uitest::ProcessEvents();
    if (!shown) {
        why = "no context menu came up";
        return false;
    }
    why = "context menu \"" + path + "\" is " + (offered ? "offered" : greyed ? "greyed" : "not offered");
    return !offered;
}

// The right click on the current row of the first shown list that has one:
// the button goes down and up (the method lists take their menus from the
// press), then, when no menu came up, the context-menu request.
void RightClickCurrentRow(const QList<QAbstractItemView*>& views, const bool& shown)
{
    for (auto* view : views) {
        if (!view->isVisible() || !view->currentIndex().isValid()) continue;
        // As a person would, the row is brought into sight first.
        view->scrollTo(view->currentIndex());
        const QPoint at = view->visualRect(view->currentIndex()).center();
        const QPoint global = view->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
        if (shown) return;
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
        QApplication::sendEvent(view->viewport(), &event);
        return;
    }
}

}  // namespace

bool Console::ContextRefuses(CVeltrixView* view, const QString& path, QString& why)
{
    return PopupRefuses(path, why, [view](const bool&) {
        CTreeCtrl& tree = view->GetTreeCtrl();
        QRect r;
        tree.GetItemRect(tree.GetSelectedItem(), r, TRUE);
        view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(r.center().x(), r.center().y()));
    });
}

// The lists of the window, the one a row was last chosen in first (else
// the window's first shown list has the row).
QList<QAbstractItemView*> Console::RowLists(QWidget* window) const
{
    QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
    if (views.contains(m_rowView)) views.prepend(m_rowView);
    return views;
}

bool Console::ChooseRowContext(QWidget* window, const QString& path)
{
    const QList<QAbstractItemView*> views = RowLists(window);
    return ChooseFromPopup(path, [views](const bool& shown) { RightClickCurrentRow(views, shown); });
}

bool Console::RowContextRefuses(QWidget* window, const QString& path, QString& why)
{
    const QList<QAbstractItemView*> views = RowLists(window);
    return PopupRefuses(path, why, [views](const bool& shown) { RightClickCurrentRow(views, shown); });
}

bool Console::SelectRow(QWidget* window, const QString& text, bool doubleClick)
{
    for (auto* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model || !view->isVisible()) continue;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                if (!text.isEmpty() && model->data(index).toString() != text) continue;
                view->scrollTo(index);
                // The middle of the part of the cell a person sees.
                const QPoint at = view->visualRect(index).intersected(view->viewport()->rect()).center();
                auto mouse = [&](QEvent::Type type) {
                    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                      Qt::NoModifier);
                    QApplication::sendEvent(view->viewport(), &event);
                };
                m_rowView = view;
                mouse(QEvent::MouseButtonPress);
                mouse(QEvent::MouseButtonRelease);
                if (doubleClick) {
                    mouse(QEvent::MouseButtonDblClick);
                    mouse(QEvent::MouseButtonRelease);
                }
                uitest::ProcessEvents();
                return true;
            }
    }
    return false;
}

bool Console::SelectInTree(CVeltrixView* view, const QString& path)
{
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM item = tree.GetRootItem();
    if (!item) return false;
    for (const QString& name : path.split('>', Qt::SkipEmptyParts)) {
        tree.Expand(item, TVE_EXPAND);
        HTREEITEM found = nullptr;
        QStringList seen;
        uitest::ProcessUntil(
            [&] {
                seen.clear();
                for (HTREEITEM c = tree.GetChildItem(item); c && !found; c = tree.GetNextSiblingItem(c)) {
                    const QString text = QString::fromStdString(tree.GetItemText(c));
                    seen << text;
                    if (text == name || text.endsWith(": " + name)) found = c;
                }
                return found != nullptr;
            },
            5000);
        if (!found) {
            ADD_FAILURE() << "no \"" << name.toStdString() << "\" below \"" << tree.GetItemText(item)
                          << "\"; there are: " << seen.join(", ").toStdString();
            return false;
        }
        item = found;
    }
    view->SelectTreeItem(item);
    uitest::ProcessEvents();
    return true;
}

bool Console::DriveOpenLob(CDialog& d, const QString& path, int openAs)
{
    auto* dlg = dynamic_cast<COpenLob*>(&d);
    if (!dlg) {
        ADD_FAILURE() << "File Open showed a " << ClassName(typeid(d));
        return false;
    }
    CTreeCtrl& tree = dlg->GetTree();
    QStringList parts = path.split('>');
    const QString viewName = parts.takeLast();
    HTREEITEM item = tree.GetRootItem();
    if (!item || parts.isEmpty() || QString::fromStdString(tree.GetItemText(item)) != parts.front()) {
        ADD_FAILURE() << "File Open: no container " << parts.join('>').toStdString();
        return false;
    }
    for (int i = 1; i < parts.size(); ++i) {
        tree.Expand(item, TVE_EXPAND);
        HTREEITEM found = nullptr;
        auto find = [&] {
            for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
                if (QString::fromStdString(tree.GetItemText(c)) == parts[i]) found = c;
        };
        find();
        if (!found) {
            // Only the path opened last stands: folding the item fills it again.
            tree.Expand(item, TVE_COLLAPSE);
            tree.Expand(item, TVE_EXPAND);
            find();
        }
        if (!found) {
            ADD_FAILURE() << "File Open: no container " << parts[i].toStdString();
            return false;
        }
        item = found;
    }
    // The container's views are listed as it opens.
    tree.SelectItem(item);
    if (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) tree.Expand(item, TVE_COLLAPSE);
    tree.Expand(item, TVE_EXPAND);
    uitest::ProcessEvents();
    auto* list = d.GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    QStringList seen;
    int row = -1;
    for (int r = 0; list && r < list->count(); ++r) {
        seen << list->item(r)->text();
        if (list->item(r)->text() == viewName) row = r;
    }
    if (row < 0) {
        ADD_FAILURE() << "File Open: no view " << viewName.toStdString() << "; the list has "
                      << seen.join(", ").toStdString();
        return false;
    }
    list->setCurrentRow(row);
    if (openAs)
        if (auto* combo = d.GetDlgItemAs<QComboBox>(IDC_OPENLOB_OPENAS)) {
            combo->setCurrentIndex(openAs);
            emit combo->activated(openAs);
        }
    uitest::SaveScreenshot(d.GetWidget(), "tour/file-open");
    d.GetDlgItemAs<QPushButton>(IDOK)->click();
    return true;
}

CVeltrixView* Console::OpenLobView(const QString& path) const
{
    auto it = m_lobViews.find(path);
    if (it == m_lobViews.end()) return nullptr;
    // Still open?
    for (CDocument* d : m_app->GetViewTemplate(kViewLOBTree)->GetDocuments())
        for (CView* v : d->GetViews())
            if (v == it->second) return it->second;
    return nullptr;
}

// ------------------------------------------------------------ what was seen

void Console::RecordWindow(CDialog& dialog) { Seen().dialogs.insert(ClassName(typeid(dialog))); }

void Console::RecordPage(CPropertySheet& sheet, CPropertyPage& page)
{
    std::string cid;
    if (auto* props = dynamic_cast<CPsObjProperties*>(&sheet); props && props->GetObjType()) {
        QELLOBAppLock lock;
        cid = props->GetObjType()->asString();
    }
    if (auto* typeSheet = dynamic_cast<CPsObjTypeProperties*>(&sheet); typeSheet && typeSheet->GetObjType()) {
        QELLOBAppLock lock;
        cid = kTypeSheetOf + typeSheet->GetObjType()->asString();
    }
    const std::string cls = ClassName(typeid(page));
    Seen().pageClasses.insert(cls);
    Seen().sheetPages[cid].insert(cls);
}

void Console::RecordControls(QWidget* region, const QString& value)
{
    if (!region || value.isEmpty()) return;
    for (QWidget* w : region->findChildren<QWidget*>()) {
        if (!dynamic_cast<HostedControlDispatch*>(w)) continue;
        if (ShowsValue(TextsIn(w), value)) Seen().controls.insert(ClassName(typeid(*w)));
    }
}

void Console::RecordSheet(CPropertySheet& sheet, const Stop& stop)
{
    // Every tab, as a person clicks through them; each page's picture, and
    // the value of each tab the stop names.
    const int active = sheet.GetActiveIndex();
    QTabWidget* tabs = sheet.GetTabControl();
    // Apply is offered only for a change: a sheet the stop only opened, and
    // the tabs a person only looks at, change nothing.
    QWidget* apply = sheet.GetDlgItem(CPropertySheet::ID_APPLY_NOW);
    bool edited = false;
    for (const Step& step : stop.path)
        edited = edited || step.kind == Step::Type || step.kind == Step::Choose || step.kind == Step::Button;
    const bool applyAtStart = apply && apply->isEnabled();
    if (applyAtStart && !edited) ADD_FAILURE() << stop.name << ": the sheet offers Apply though nothing was changed";
    std::set<std::string> named;
    for (const PageValue& v : stop.pages) named.insert(v.tab);
    // The sheet keeps its place and size from tab to tab.
    const QRect opened = uitest::OuterGeometry(sheet.GetWidget());
    for (int i = 0; tabs && i < sheet.GetPageCount(); ++i) {
        tabs->tabBar()->setCurrentIndex(i);
        uitest::ProcessEvents();
        CPropertyPage* page = sheet.GetPage(i);
        if (!page || !page->IsPageCreated()) continue;
        const QString plain = Plain(QString::fromStdString(sheet.GetTabText(i)));
        const QRect now = uitest::OuterGeometry(sheet.GetWidget());
        EXPECT_EQ(now, opened) << stop.name << ": the sheet moves or changes its size on its tab " << plain.toStdString()
                               << ": from " << opened.width() << "x" << opened.height() << " at " << opened.y()
                               << " to " << now.width() << "x" << now.height() << " at " << now.y();
        for (const PageValue& v : stop.pages) {
            if (plain != QString::fromUtf8(v.tab)) continue;
            named.erase(v.tab);
            const QString want = QString::fromUtf8(v.shows);
            auto shown = [&] { return ShowsValue(TextsIn(page->GetWidget()), want); };
            uitest::ProcessUntil(shown, want == "TBD" ? 300 : 5000);
            Seen().fixedTexts[std::string(stop.name) + "/" + v.tab] = FixedTexts(sheet.GetWidget());
            if (shown()) {
                RecordPage(sheet, *page);
                RecordControls(page->GetWidget(), want);
            } else {
                ADD_FAILURE() << stop.name << ", page " << v.tab << ": \"" << v.shows
                              << "\" is not shown; the page shows: " << Joined(TextsIn(page->GetWidget())).toStdString();
            }
        }
        if (std::getenv("TOUR_DUMP"))
            std::cout << "[ DUMP     ] " << stop.name << " / " << plain.toStdString() << " ("
                      << ClassName(typeid(*page)) << "): " << Joined(TextsIn(page->GetWidget()), 80).replace('\n', "~").toStdString()
                      << " ||| " << Captions(page->GetWidget()).replace('\n', "~").toStdString() << "\n";
        if (apply && apply->isEnabled() && !applyAtStart)
            ADD_FAILURE() << stop.name << ", page " << plain.toStdString() << ": looking at the page offers Apply";
        QString tab = plain;
        tab.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        // Each page at first sight, as the sheet at the stop.
        uitest::ProcessEvents();
        const auto offences = uitest::CheckLayout(sheet.GetWidget());
        EXPECT_TRUE(offences.empty()) << stop.name << ", page " << tab.toStdString()
                                      << ": the page cuts a text or lays controls over each other:\n"
                                      << uitest::Describe(offences).toStdString();
        uitest::SaveScreenshot(sheet.GetWidget(), QString("tour/%1-%2-%3").arg(stop.name).arg(i + 1).arg(tab));
    }
    for (const std::string& t : named) ADD_FAILURE() << stop.name << ": the sheet has no tab " << t;
    if (tabs && active >= 0) tabs->tabBar()->setCurrentIndex(active);
}

void Console::CloseOpened()
{
    // New windows that are not modal (sheets, dialogs) go first, then the
    // views the stop opened; the LOB views stay for the next stops.
    std::vector<QPointer<QWidget>> opened;
    for (QWidget* w : ShownTopLevels())
        if (std::find(m_before.begin(), m_before.end(), w) == m_before.end()) opened.emplace_back(w);
    // Newest first: a detail window goes before the sheet that opened it.
    std::reverse(opened.begin(), opened.end());
    for (const QPointer<QWidget>& w : opened) {
        if (!w || !w->isVisible()) continue;
        if (auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(w))) {
            d->OnCancel();
            uitest::ProcessEvents();
        }
    }
    std::set<CMDIChildWnd*> keep(m_framesBefore.begin(), m_framesBefore.end());
    for (const auto& [path, view] : m_lobViews)
        if (OpenLobView(path)) keep.insert(dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()));
    for (CMDIChildWnd* f : m_app->GetMainFrame()->GetChildFrames()) {
        if (keep.count(f)) continue;
        f->SendMessage(WM_CLOSE, 0, 0);
        uitest::ProcessEvents();
    }
}

}  // namespace tour
