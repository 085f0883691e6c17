/*
 * Turns the program's prompt requests into Qt dialogs, or passes them to an installed answerer in
 * their place. Message boxes and beeps first move to the GUI thread and only then look for the
 * answerer; the other dialogs make no such move and must be called there. Dialog results are
 * written back to the caller's arguments only after acceptance, so a cancelled request leaves them
 * as they were. The answerer pointer and the wait cursor's nesting depth are the state shared
 * between calls.
 */
#include "PromptService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include "QtColor.h"
#include "StringTable.h"

namespace {

PromptAnswerer* g_answerer = nullptr;
int g_waitDepth = 0;

struct BoxButton {
    int id;
    QMessageBox::StandardButton button;
};

// The order of the list is the order MessageBox adds the buttons in, and the default button is
// picked by its index here. An unknown type falls back to a single OK.
std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default: return {{IDOK, QMessageBox::Ok}};
    }
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The text as the box shows it: a word too long for a line (a long name, a
// path) may break after every few dozen characters, so the box wraps it and
// stays on the screen instead of growing past its edge. The breaks are
// zero-width: the text reads as it was given.
QString Wrappable(const QString& text) {
    constexpr int kRun = 40;
    QString shown;
    shown.reserve(text.size() + text.size() / kRun);
    int run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        shown += c;
        // A word of 100 characters gets breaks after the 40th and the 80th; a space starts the
        // count again, so ordinary text passes unchanged.
        if (run == kRun) {
            shown += QChar(0x200B);
            run = 0;
        }
    }
    return shown;
}

}  // namespace

void PromptService::SetAnswerer(PromptAnswerer* answerer) { g_answerer = answerer; }
PromptAnswerer* PromptService::Answerer() { return g_answerer; }

QELString PromptService::ApplicationName() {
    QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? QELString("Veltrix") : QELString(name.toStdString());
}

int PromptService::MessageBox(QWidget* parent, const QELString& text, const QELString& caption, UINT type) {
    // A box asked from another thread is shown by the GUI thread, which the
    // asking thread waits for.
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call made on the GUI thread itself would wait for itself forever, so it is
    // used only from other threads.
    if (app && QThread::currentThread() != app->thread()) {
        int answer = IDCANCEL;
        // The parent may be destroyed before the GUI thread gets to this call; the pointer is then
        // null and the box comes up without a parent.
        QPointer<QWidget> owner(parent);
        // Capturing the locals by reference is valid because this thread stays blocked until the
        // call has finished.
        QMetaObject::invokeMethod(
            app, [&] { answer = MessageBox(owner, text, caption, type); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    QELString title = caption.empty() ? ApplicationName() : caption;
    if (g_answerer) return g_answerer->MessageBox(text, title, type);
    QMessageBox box(IconFor(type), QString::fromStdString(title), Wrappable(QString::fromStdString(text)),
                    QMessageBox::NoButton, parent);
    std::vector<BoxButton> buttons = ButtonsFor(type);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(buttons[i].button);
        // With MB_YESNO and MB_DEFBUTTON2 the index is 1, so No becomes the default. An index past
        // the last button sets none, and the choice is left to Qt.
        size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
        if (i == def) box.setDefaultButton(b);
    }
    box.exec();
    auto pressed = box.standardButton(box.clickedButton());
    for (const auto& b : buttons)
        if (b.button == pressed) return b.id;
    // Closed without a button: Cancel when there is one, else the only button.
    for (const auto& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    // A box with several buttons but no Cancel, such as MB_YESNO, can therefore still answer
    // IDCANCEL when it is closed without a choice.
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}

void PromptService::MessageBeep(UINT type) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [type] { MessageBeep(type); }, Qt::BlockingQueuedConnection);
        return;
    }
    if (g_answerer) g_answerer->MessageBeep(type);
    else QApplication::beep();
}

bool PromptService::GetFileName(QWidget* parent, FileDialogRequest& request) {
    if (g_answerer) return g_answerer->GetFileName(request);
    QString title = QString::fromStdString(request.title);
    QString path = QString::fromStdString(request.path);
    QString filter = QString::fromStdString(request.filter);
    QString chosen = request.open ? QFileDialog::getOpenFileName(parent, title, path, filter)
                                  : QFileDialog::getSaveFileName(parent, title, path, filter);
    if (chosen.isEmpty()) return false;
    // The default extension is added only to a name without one: with "wsp", "plan" becomes
    // "plan.wsp" while "plan.v2" stays as it is.
    if (!request.open && !request.defaultExt.empty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += "." + QString::fromStdString(request.defaultExt);
    request.path = chosen.toStdString();
    return true;
}

namespace {
// The font as this machine draws it. The font dialog can preselect only an
// installed family at a point size: a family the machine substitutes (Arial
// drawn as another sans) or a size in pixels would leave it on its default.
QFont DrawnFont(const QFont& font) {
    const QFontInfo drawn(font);
    QFont shown(drawn.family());
    if (!drawn.styleName().isEmpty()) shown.setStyleName(drawn.styleName());
    shown.setWeight(static_cast<QFont::Weight>(drawn.weight()));
    shown.setItalic(drawn.italic());
    // QFontInfo reports a point size also for a font set in pixels: 16 pixels at 96 dots per inch
    // give 12 points.
    shown.setPointSizeF(drawn.pointSizeF());
    shown.setUnderline(font.underline());
    shown.setStrikeOut(font.strikeOut());
    return shown;
}

// The font chosen in the dialog; the font as it was when the dialog's
// choice is still the one it started on (OK without a change).
QFont ChosenFont(const QFont& given, const QFont& started, const QFontDialog& dialog) {
    // Comparing with the dialog's starting font, not with the given one, keeps a substituted
    // family from looking like a change: Arial drawn as another family comes back as Arial after a
    // plain OK.
    const QFont chosen = dialog.currentFont();
    return chosen == started ? given : chosen;
}
}  // namespace

bool PromptService::ChooseFont(QWidget* parent, QFont& font) {
    if (g_answerer) return g_answerer->ChooseFont(font);
    QFontDialog dialog(DrawnFont(font), parent);
    // This is read back from the dialog because it may have adjusted the font it was given;
    // ChosenFont needs the value the dialog really started on.
    const QFont started = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted) return false;
    font = ChosenFont(font, started, dialog);
    return true;
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Its order is the order of the colour box.
const std::vector<PromptService::NamedColor>& PromptService::BasicColors() {
    static const std::vector<NamedColor> colors{
        {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
        {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
        {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
        {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
        {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
        {"White", RGB(255, 255, 255)},
    };
    return colors;
}

// Embeds a font dialog above a colour list in one outer dialog, whose own buttons decide for both.
// The widgets belong to the outer dialog and die with it, so both choices are read before
// returning.
bool PromptService::ChooseFontAndColor(QWidget* parent, QFont& font, COLORREF& color) {
    if (g_answerer) return g_answerer->ChooseFontAndColor(font, color);
    QDialog dialog(parent);
    dialog.setWindowTitle("Font");
    auto* fonts = new QFontDialog(DrawnFont(font), &dialog);
    // The embedded dialog's own OK and Cancel would close only itself, so they are left out.
    fonts->setOptions(QFontDialog::NoButtons);
    // A QFontDialog is a window of its own by default; as a plain widget it can sit in the layout.
    fonts->setWindowFlags(Qt::Widget);
    const QFont started = fonts->currentFont();
    auto* colors = new QComboBox(&dialog);
    for (const NamedColor& c : BasicColors()) {
        QPixmap swatch(16, 12);
        swatch.fill(ToQColor(c.color));
        colors->addItem(QIcon(swatch), c.name, QVariant::fromValue<uint>(c.color));
        // A colour outside the list matches nothing and leaves the first entry, Black, selected.
        if (c.color == color) colors->setCurrentIndex(colors->count() - 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* colorRow = new QFormLayout;
    colorRow->addRow("&Color:", colors);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    font = ChosenFont(font, started, *fonts);
    color = static_cast<COLORREF>(colors->currentData().toUInt());
    return true;
}

bool PromptService::OpenUrl(const QELString& url) {
    if (g_answerer) return g_answerer->OpenUrl(url);
    QString text = QString::fromStdString(url).trimmed();
    if (text.isEmpty()) return false;
    // An existing file is tried first because a bare name such as "report.txt" could otherwise be
    // taken for a web address. A relative path is resolved against the current directory.
    QUrl u = QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath())
                                     : QUrl::fromUserInput(text);
    return u.isValid() && QDesktopServices::openUrl(u);
}

void PromptService::ShowHelp(const HelpRequest& request) {
    if (g_answerer) g_answerer->ShowHelp(request);
}

void PromptService::DialogShown(CDialog& dialog) {
    if (g_answerer) g_answerer->DialogShown(dialog);
}

void PromptService::BeginWaitCursor() {
    // Only the step from 0 to 1 acts, so Qt's stack of override cursors holds one entry from here
    // however deep the nesting. Begin, Begin, End, End gives depths 1, 2, 1, 0, and the cursor
    // goes at the last.
    if (g_waitDepth++ == 0) {
        if (g_answerer) g_answerer->WaitCursor(true);
        // A program without a QApplication has no cursor to change; the depth is counted and the
        // answerer told all the same.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void PromptService::EndWaitCursor() {
    // An End without a Begin is ignored, which keeps the depth from going negative and the next
    // Begin working.
    if (g_waitDepth == 0) return;
    if (--g_waitDepth == 0) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
        if (g_answerer) g_answerer->WaitCursor(false);
    }
}

int PromptService::WaitCursorDepth() { return g_waitDepth; }

int AfxMessageBox(const QELString& text, UINT type) {
    return PromptService::MessageBox(QApplication::activeWindow(), text, QELString(), type);
}

// An id missing from the string table gives a box with empty text.
int AfxMessageBox(UINT idPrompt, UINT type) { return AfxMessageBox(LoadString(idPrompt), type); }

void MessageBeep(UINT type) { PromptService::MessageBeep(type); }
