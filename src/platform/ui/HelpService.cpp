/*
 * Finds the installed help folder through the registry, turns a topic number into a page of it and
 * opens that page, telling the operator when a step fails. Context help is a second way in: an
 * application-wide event filter waits for one click, then offers WM_HELP to the windows from the
 * clicked widget outwards. The settings key and the opener are shared under one mutex, which is
 * held just long enough to copy or replace them.
 */
#include "HelpService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <mutex>

#include "CWnd.h"

#include "PromptService.h"
#include "QELRegKey.h"

namespace {

std::mutex g_lock;
QELString g_settingsKey;
HelpService::Opener g_opener;

bool DefaultOpener(const QUrl& url) { return PromptService::OpenUrl(url.toString().toStdString()); }

void Tell(QWidget* parent, const QString& text) {
    PromptService::MessageBox(parent, text.toStdString(), QELString(), MB_OK | MB_ICONINFORMATION);
}

// The context-help mode: a filter on the application until the next click.
class ContextHelpMode : public QObject {
public:
    // Installed on the application, the filter sees events before the widgets do. Override cursors
    // form a stack, so the one pushed here must be popped exactly once, which the destructor does.
    explicit ContextHelpMode(QWidget* parent) : m_parent(parent)
    {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
    ~ContextHelpMode() override
    {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Turns null if the parent is destroyed while the mode waits; the clicked widget's window then
    // serves as parent.
    QPointer<QWidget> m_parent;
};

ContextHelpMode* g_contextHelp = nullptr;

// Called from inside the filter's own eventFilter, so a caller there must copy the members it
// still needs beforehand.
void EndContextHelp()
{
    delete g_contextHelp;
    g_contextHelp = nullptr;
}

bool ContextHelpMode::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        EndContextHelp();
        return true;
    case QEvent::MouseButtonPress: {
        auto* click = static_cast<QMouseEvent*>(event);
        QWidget* clicked = qobject_cast<QWidget*>(watched);
        // Qt delivers a press to the native window object first and then to the widget. Letting
        // the first one through keeps the mode alive until the widget itself is known.
        if (!clicked) return false;
        QWidget* parent = m_parent;
        const bool left = click->button() == Qt::LeftButton;
        EndContextHelp();  // this object goes here: nothing of it is used below
        if (left) HelpService::HelpForClickedItem(clicked, parent);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

}  // namespace

void HelpService::BeginContextHelp(QWidget* parent)
{
    // A second call during the mode keeps the first parent and pushes no second cursor.
    if (!g_contextHelp) g_contextHelp = new ContextHelpMode(parent);
}

bool HelpService::InContextHelp() { return g_contextHelp != nullptr; }

BOOL HelpService::HelpForClickedItem(QWidget* clicked, QWidget* parent)
{
    // The item is the control clicked (the nearest widget with a control id).
    QWidget* item = clicked;
    while (item && CWnd::ControlId(item) == 0) item = item->parentWidget();
    HELPINFO info;
    // When no widget up the chain has a control id, the clicked widget itself is named, with id 0.
    info.hItemHandle = item ? item : clicked;
    info.iCtrlId = item ? CWnd::ControlId(item) : 0;
    info.MousePos = QCursor::pos();
    // Starts at the clicked widget, not at the item found above, and stops at the first window
    // that answers non-zero. The structure lives on this stack frame, so a handler must not keep
    // its address.
    for (QWidget* w = clicked; w; w = w->parentWidget())
        if (CWnd* wnd = CWnd::FromWidget(w); wnd && wnd->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)))
            return TRUE;
    // Topic 0 makes this tell the operator that there is no topic, or no installed help, and
    // return FALSE.
    return ShowItemTopic(parent ? parent : clicked->window(), 0);
}

void HelpService::SetSettingsKey(const QELString& keyPath) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_settingsKey = keyPath;
}

QELString HelpService::SettingsKey() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_settingsKey;
}

void HelpService::SetOpener(Opener opener) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_opener = std::move(opener);
}

QELString HelpService::Folder() {
    const QELString key = SettingsKey();
    if (key.empty()) return QELString();
    QELString folder;
    // The machine hive wins. An empty value there counts as absent, so the user's hive is still
    // tried.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        QELRegKey settings(root, key);
        if (settings.isValid() && settings.GetValue(kFolderValue, folder) && !folder.empty()) return folder;
    }
    return QELString();
}

namespace {
// The installed help folder; "" after telling the operator that help is not installed.
QString InstalledFolder(QWidget* parent) {
    const QString folder = QString::fromStdString(HelpService::Folder());
    if (folder.isEmpty()) {
        Tell(parent, QStringLiteral("Help is not installed: no help folder is set."));
        return QString();
    }
    if (!QFileInfo(folder).isDir()) {
        Tell(parent, QStringLiteral("Help is not installed: the help folder \"%1\" does not exist.").arg(folder));
        return QString();
    }
    return folder;
}
}  // namespace

BOOL HelpService::ShowTopic(QWidget* parent, DWORD topic) {
    // The page name comes from a number only: nothing of the caller's text
    // reaches the path.
    const QString folder = InstalledFolder(parent);
    if (folder.isEmpty()) return FALSE;
    // Topic 1200 gives "1200.html"; topic 0 gives "index.html".
    const QString page = topic ? QString::number(topic) + ".html" : QStringLiteral("index.html");
    const QFileInfo file(QDir(folder).filePath(page));
    if (!file.isFile()) {
        Tell(parent, topic ? QStringLiteral("Help topic %1 is not installed in \"%2\".").arg(topic).arg(folder)
                           : QStringLiteral("The help contents are not installed in \"%1\".").arg(folder));
        return FALSE;
    }
    // Copied so that the opener runs without the lock: one that calls SetOpener or SettingsKey
    // would otherwise deadlock on the mutex, which is not recursive.
    Opener opener;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        opener = g_opener;
    }
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (!(opener ? opener(url) : DefaultOpener(url))) {
        Tell(parent, QStringLiteral("The help page \"%1\" could not be opened.").arg(file.absoluteFilePath()));
        return FALSE;
    }
    return TRUE;
}

BOOL HelpService::ShowItemTopic(QWidget* parent, DWORD topic) {
    // Here 0 means that the item has no topic. It must not go on to ShowTopic, which would open
    // the contents page for it.
    if (topic == 0) {
        // Without help installed, that is what the operator is told, as F1 tells it.
        if (!InstalledFolder(parent).isEmpty()) Tell(parent, QStringLiteral("No help topic is associated with this item."));
        return FALSE;
    }
    return ShowTopic(parent, topic);
}
