/*
 * Drives widgets with synthetic mouse and key events, reads printed PDFs back through command-line
 * tools and answers the program's prompts from a script. The input helpers need a running
 * application object, so EnsureApplication comes before them, and they turn the event loop
 * themselves to let queued work finish. The PDF readers share no state: they start one process per
 * call and parse its standard output. A PromptRecorder registers itself for its lifetime; message
 * boxes and modal dialogs take their answers from the front of queues, which a test fills before
 * the action that prompts.
 */
#include "UiTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "CDialog.h"
#include "WindowMessages.h"

namespace uitest {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv after its constructor returns, so both must
    // outlive this call.
    static int argc = 1;
    static char name[] = "Veltrix";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QCoreApplication::setApplicationName("Veltrix");
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // processEvents() alone may leave deleteLater() requests pending, so they are sent explicitly;
    // pointers to such objects dangle afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ClickCell(QAbstractItemView* view, int row, int column) {
    QWidget* port = view->viewport();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // In a viewport 200 wide, a cell from 0 to 399 has its middle at 199, which is clamped to 196.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const QPoint at(std::clamp(cell.center().x(), cell.left() + 2, std::max(cell.left() + 2, port->width() - 4)),
                    cell.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QApplication::sendEvent(port, &release);
    // The view scrolls to the clicked cell a double-click interval later.
    ProcessUntil([] { return false; }, QApplication::doubleClickInterval() + 300);
}

bool ProcessUntil(const std::function<bool()>& pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0. It runs again on each pass and must bear repetition.
    while (!pred()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool TypeInto(QWidget* field, Entered entered, const char* keys) {
    if (!field) return false;
    QWidget* window = field->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return false;
    if (entered == Entered::ByTab) {
        // The control before the field in the order Tab takes.
        QWidget* before = field->previousInFocusChain();
        // Skips controls that Tab would not stop at, and those whose focus would land in the field
        // itself. The focus chain is a ring, so arriving back at the field means that no other
        // control qualifies.
        while (before && before != field &&
               (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled() ||
                before->focusProxy() == field || field->isAncestorOf(before)))
            before = before->previousInFocusChain();
        if (!before || before == field) return false;
        before->setFocus(Qt::OtherFocusReason);
        // The key goes to the actual focus widget, since a focus proxy may have taken the focus in
        // place of the chosen control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        // Without this, a field that already had the focus would pass even if the click did
        // nothing.
        if (QApplication::focusWidget() == field) field->clearFocus();
        // A composite field may have a child at its middle that must receive the click, in that
        // child's own coordinates.
        QWidget* target = field->childAt(field->rect().center());
        if (!target) target = field;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(field, field->rect().center()));
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != field && !field->isAncestorOf(focus)) return false;
    QTest::keyClicks(focus, keys);
    return true;
}

QString SaveScreenshot(QWidget* widget, const QString& name) {
    QString dir = QString(VELTRIX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    QString path = dir + "/" + name + ".png";
    widget->grab().save(path);
    return path;
}

QString PdfText(const QString& path, int page) {
    QStringList args{"-layout"};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << "-";
    QProcess p;
    p.start("pdftotext", args);
    // A tool that does not start, runs past 30 seconds or reports an error gives a null string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> PdfWords(const QString& path, int page) {
    std::vector<PdfWord> words;
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return words;
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // The ampersand is decoded last: a printed "&lt;" arrives as "&amp;lt;" and must end as
        // "&lt;", not as "<".
        text.replace("&apos;", "'").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

int PdfPageCount(const QString& path) {
    QProcess p;
    p.start("pdfinfo", {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

BOOL MdiTestFrame::Create() {
    auto* window = new QMainWindow;
    if (!Attach(window, true)) {
        // The window is still owned here when attaching fails.
        delete window;
        return FALSE;
    }
    auto* area = new QMdiArea(window);
    window->setCentralWidget(area);
    SetMdiArea(area);
    window->resize(800, 600);
    window->show();
    return TRUE;
}

PromptRecorder::PromptRecorder() { PromptService::SetAnswerer(this); }

PromptRecorder::~PromptRecorder() {
    // A recorder created later may have taken over, and destroying the earlier one must leave it
    // registered. The previous answerer is not restored.
    if (PromptService::Answerer() == this) PromptService::SetAnswerer(nullptr);
}

int PromptRecorder::MessageBox(const QELString& text, const QELString& caption, UINT type) {
    boxes.push_back({text, caption, type});
    if (answers.empty()) return IDOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool PromptRecorder::GetFileName(FileDialogRequest& request) {
    // Recorded before the path is filled in, so the entry shows what the program asked with. The
    // answer is not used up and serves later requests too.
    fileRequests.push_back(request);
    if (fileAnswer.empty()) return false;
    request.path = fileAnswer;
    return true;
}

bool PromptRecorder::ChooseFont(QFont& font) {
    ++fontRequests;
    // Ignores fontAnswer: the caller's font comes back bold, otherwise unchanged.
    font.setBold(true);
    return true;
}

bool PromptRecorder::ChooseFontAndColor(QFont& font, COLORREF& color) {
    // Keeps the incoming font and color, before an answer overwrites them.
    fontColorRequests.emplace_back(font, color);
    if (!hasFontAnswer) return false;
    font = fontAnswer;
    color = colorAnswer;
    return true;
}

bool PromptRecorder::OpenUrl(const QELString& url) {
    urls.push_back(url);
    return urlOpens;
}

void PromptRecorder::DialogShown(CDialog& dialog) {
    if (QWidget* w = dialog.GetWidget()) QApplication::setActiveWindow(w);  // as the desktop would
    if (dialogDrivers.empty()) {
        dialog.EndDialog(IDCANCEL);  // nobody drives it: do not hang the test
        return;
    }
    auto driver = dialogDrivers.front();
    // Removed before it runs, because a driver may open another dialog, which re-enters here and
    // must get the next driver.
    dialogDrivers.pop_front();
    driver(dialog);
}

}  // namespace uitest
