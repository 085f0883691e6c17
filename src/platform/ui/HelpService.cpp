#include "HelpService.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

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

}  // namespace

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
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        QELRegKey settings(root, key);
        if (settings.isValid() && settings.GetValue(kFolderValue, folder) && !folder.empty()) return folder;
    }
    return QELString();
}

BOOL HelpService::ShowTopic(QWidget* parent, DWORD topic) {
    // The page name comes from a number only: nothing of the caller's text
    // reaches the path.
    const QString folder = QString::fromStdString(Folder());
    if (folder.isEmpty()) {
        Tell(parent, QStringLiteral("Help is not installed: no help folder is set."));
        return FALSE;
    }
    if (!QFileInfo(folder).isDir()) {
        Tell(parent, QStringLiteral("Help is not installed: the help folder \"%1\" does not exist.").arg(folder));
        return FALSE;
    }
    const QString page = topic ? QString::number(topic) + ".html" : QStringLiteral("index.html");
    const QFileInfo file(QDir(folder).filePath(page));
    if (!file.isFile()) {
        Tell(parent, topic ? QStringLiteral("Help topic %1 is not installed in \"%2\".").arg(topic).arg(folder)
                           : QStringLiteral("The help contents are not installed in \"%1\".").arg(folder));
        return FALSE;
    }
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
    if (topic == 0) {
        Tell(parent, QStringLiteral("No help topic is associated with this item."));
        return FALSE;
    }
    return ShowTopic(parent, topic);
}
