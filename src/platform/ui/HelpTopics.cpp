#include "HelpTopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "CWnd.h"
#include "PromptService.h"

DWORD HelpTopicFor(const tagHELPTOPIC_ENTRY* entries, DWORD ctrlId) {
    if (!entries) return 0;
    for (const tagHELPTOPIC_ENTRY* e = entries; e->dwCtrlId != 0 || e->dwHelpTopic != 0; ++e)
        if (e->dwCtrlId == ctrlId) return e->dwHelpTopic;
    return 0;
}

QELString HelpDirectory() {
    if (const char* dir = std::getenv("VELTRIX_HELP_DIR"); dir && *dir) return dir;
    QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(base + "/../share/veltrix/help").absolutePath().toStdString();
}

QELString HelpTopicPage(const char* helpFile, DWORD topic) {
    QString name = QFileInfo(QString::fromUtf8(helpFile ? helpFile : "")).completeBaseName();
    if (name.isEmpty()) return QELString();
    QString page = topic ? QString::number(topic) + ".html" : QStringLiteral("index.html");
    return (QString::fromStdString(HelpDirectory()) + "/" + name + "/" + page).toStdString();
}

BOOL WinHelp(QWidget* item, const char* helpFile, UINT command, std::uintptr_t data) {
    HelpRequest request;
    request.helpFile = helpFile ? helpFile : "";
    request.command = command;
    request.ctrlId = CWnd::ControlId(item);
    switch (command) {
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU:
        request.topic = HelpTopicFor(reinterpret_cast<const tagHELPTOPIC_ENTRY*>(data),
                                     static_cast<DWORD>(request.ctrlId));
        break;
    case HELP_CONTEXT:
        request.topic = static_cast<DWORD>(data);
        break;
    default:
        break;
    }
    PromptService::ShowHelp(request);
    if (command == HELP_QUIT) return TRUE;
    if (request.topic == 0 && command != HELP_FINDER) return FALSE;
    QELString page = HelpTopicPage(helpFile, request.topic);
    if (page.empty() || !QFileInfo::exists(QString::fromStdString(page))) return FALSE;
    return PromptService::OpenUrl(page) ? TRUE : FALSE;
}
