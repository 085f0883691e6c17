/*
 * Creates dialogs from templates, runs them modal or modeless, and turns Esc, Enter and closing
 * into window messages. The Qt widget holds only the handle of its CDialog and sends it WM_COMMAND
 * or WM_CLOSE; OnCommand calls OnOK or OnCancel, whose default versions lead to EndDialog. Both
 * DoModal and Create go through CreateDlgWindow, which builds the controls before it runs OnCreate
 * and then OnInitDialog. EndDialog may be called as early as OnInitDialog, so m_bEnded is checked
 * before a window is shown.
 */
#include "CDialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include "CDataExchange.h"
#include "DialogTemplate.h"
#include "LayoutMetrics.h"
#include "PromptService.h"

// The Qt side of a dialog: hands Esc, Enter and closing to its CDialog.
class DialogWidget : public QDialog {
public:
    DialogWidget(HWND owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

    // Only sends the command and does not close, so an OnCancel override can keep the dialog open.
    void reject() override {
        if (IsWindow(m_owner)) SendMessage(m_owner, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else QDialog::reject();
    }
    void accept() override {
        if (IsWindow(m_owner)) SendMessage(m_owner, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        else QDialog::accept();
    }
    // Calls done directly: going through accept or reject would send the command again instead of
    // ending the loop.
    void finish(int code) { QDialog::done(code); }
    void setOwner(HWND owner) { m_owner = owner; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!isWindow()) {  // a form inside another dialog: its dialog handles the keys
            e->ignore();
            return;
        }
        auto* dlg = CWnd::FromHandleAs<CDialog>(m_owner);
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier && dlg) {
            QWidget* def = dlg->GetDlgItem(static_cast<int>(dlg->GetDefID()));
            // A disabled default button swallows Enter. When no control has the default id the
            // command is still sent, so Enter reaches OnOK in a dialog without an OK button.
            if (def && !def->isEnabled()) return;
            SendMessage(m_owner, WM_COMMAND, MAKEWPARAM(dlg->GetDefID(), BN_CLICKED), 0);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    // A dialog or sheet opens wholly on its owner's screen, and stays there
    // when its pages grow it once shown. A dialog with nothing that grows
    // has one size, which its content gives it.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (!isWindow()) return;
        if (!CDialog::TemplateGrows(this)) FixSize();
        LayoutMetrics::FitOnScreen(this, parentWidget());
    }
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        // Size changes before the window is visible are left to showEvent, which places it once.
        if (isWindow() && isVisible()) LayoutMetrics::FitOnScreen(this, parentWidget());
    }
    // A fixed dialog whose content changed takes the content's new size.
    bool event(QEvent* e) override {
        // The base class goes first, so the layout has dealt with the request before the new size
        // is measured.
        const bool handled = QDialog::event(e);
        if (e->type() == QEvent::LayoutRequest && m_fixed && isWindow() && isVisible()) FixSize();
        return handled;
    }
    void closeEvent(QCloseEvent* e) override {
        if (IsWindow(m_owner)) {
            // Ignoring the event keeps Qt from hiding the window; whether it closes is decided by
            // the WM_CLOSE handler.
            e->ignore();
            SendMessage(m_owner, WM_CLOSE, 0, 0);
            return;
        }
        QDialog::closeEvent(e);
    }

private:
    // Min and max become the size the content asks for, as wide as the
    // title bar's text where the screen allows: no window manager offers
    // to resize or maximise it.
    void FixSize() {
        // The size changes below can raise events that lead back here; the flag stops the
        // recursion.
        if (m_fixing) return;
        m_fixing = true;
        m_fixed = true;
        // The limits of an earlier call must be lifted first, or resize would be held to the old
        // fixed size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
        if (wanted.isValid()) resize(wanted);
        LayoutMetrics::FitOnScreen(this, parentWidget());
        // Fixes the size as it stands after the fit to the screen, not the wanted one.
        setFixedSize(size());
        m_fixing = false;
    }

    HWND m_owner;
    bool m_fixed = false;
    bool m_fixing = false;
};

namespace {

// The stretch a column of the layout (or of one inside it) gives the
// widget; 0 where it stands in a row, in a form or nowhere.
int ColumnStretch(const QLayout* layout, const QWidget* widget) {
    if (!layout) return 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item) continue;
        if (item->widget() == widget) {
            const auto* box = qobject_cast<const QBoxLayout*>(layout);
            const bool column = box && (box->direction() == QBoxLayout::TopToBottom ||
                                        box->direction() == QBoxLayout::BottomToTop);
            // The direct layout decides, even with 0: a widget added with stretch 1 gives 1 in a
            // vertical box and 0 in a horizontal one.
            return column ? box->stretch(i) : 0;
        }
        if (int stretch = ColumnStretch(item->layout(), widget)) return stretch;
    }
    return 0;
}

}  // namespace

bool CDialog::TemplateGrows(const QWidget* dialog) {
    if (!dialog) return false;
    // Lists, trees, tables, text boxes, tab pages and a hosted control set
    // to fill its column take the room they get; fields, buttons and labels
    // do not.
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        // A combo box's popup list is a window of its own.
        if (w->window() != dialog || !w->isVisibleTo(dialog)) continue;
        const QSizePolicy::Policy policy = w->sizePolicy().verticalPolicy();
        // Expanding policies count on their own. Preferred has only the grow flag, which many
        // plain controls share, so the test below also asks for a column stretch.
        if (policy & QSizePolicy::ExpandFlag) return true;
        const QWidget* parent = w->parentWidget();
        if ((policy & QSizePolicy::GrowFlag) && parent && ColumnStretch(parent->layout(), w) > 0) return true;
    }
    return false;
}

CDialog::CDialog() = default;

int CDialog::HelpControlId(const QWidget* item) const {
    if (!item || item == GetWidget()) return static_cast<int>(m_nIDTemplate);
    return ControlId(item);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(const char* lpszTemplateName, CWnd* pParentWnd)
    : m_nIDTemplate(DialogTemplate::IdOfName(lpszTemplateName)), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // Overrides in derived classes are no longer reached here, as their part of the object is
    // already destroyed.
    if (m_pWidget) DestroyWindow();
}

bool CDialog::IsChildForm() const {
    // The property sits on the widget, so before the window exists only m_bChildForm can answer.
    return m_bChildForm || (m_pWidget && m_pWidget->property("qelChildTemplate").toBool());
}

QDialog* CDialog::GetDialog() const { return qobject_cast<QDialog*>(m_pWidget.data()); }

BOOL CDialog::CreateDlgWindow(CWnd* pParentWnd) {
    if (m_pWidget || !DialogTemplate::Exists(m_nIDTemplate)) return FALSE;
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    auto* widget = new DialogWidget(0, parent);
    widget->setProperty("qelWindowRoot", true);
    Attach(widget, true);
    // The handle exists only after Attach, so the widget is made with owner 0 and told its owner
    // here.
    widget->setOwner(m_hWnd);
    // Reset before the hooks run, so an EndDialog call from OnInitDialog is not overwritten.
    m_bEnded = false;
    m_nModalResult = -1;
    if (!DialogTemplate::Build(m_nIDTemplate, *this)) {
        DestroyWindow();
        return FALSE;
    }
    if (m_bChildForm) widget->setProperty("qelChildTemplate", true);
    // Asked after the build and the line above, when the property can be present. Qt::Widget turns
    // the window into a plain child of the parent.
    if (IsChildForm()) {
        widget->setParent(parent, Qt::Widget);
        widget->hide();
    }
    SetDefID(IDOK);
    for (const auto& c : Controls()) {
        if (auto* b = qobject_cast<QPushButton*>(c.data()); b && (StyleOf(b) & BS_DEFPUSHBUTTON)) {
            SetDefID(static_cast<UINT>(ControlId(b)));
            break;
        }
    }
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The controls have their places when OnInitDialog runs, as on a dialog
    // made from a template.
    if (QLayout* layout = widget->layout()) {
        layout->activate();
        widget->adjustSize();
        layout->setGeometry(widget->rect());
    }
    // An OnInitDialog that sets the focus itself returns FALSE to keep it there.
    if (OnInitDialog()) FocusFirstControl();
    // OnInitDialog may have destroyed the window, so success is judged by the widget still being
    // there.
    return m_pWidget ? TRUE : FALSE;
}

void CDialog::FocusFirstControl() {
    for (const auto& c : Controls()) {
        // Tests isHidden and not isVisible, because the dialog is not shown yet and isVisible
        // would be false for every control.
        if (c && c->focusPolicy() & Qt::TabFocus && c->isEnabled() && !c->isHidden()) {
            GotoDlgCtrl(c);
            return;
        }
    }
}

INT_PTR CDialog::DoModal() {
    // Set before creation, so EndDialog already takes the modal path while OnInitDialog runs.
    m_bModal = true;
    if (!CreateDlgWindow(m_pParentWnd)) {
        m_bModal = false;
        return -1;
    }
    int result = m_nModalResult;
    // A dialog ended in OnInitDialog never enters the loop; its result was taken above.
    if (!m_bEnded) {
        auto* widget = static_cast<DialogWidget*>(m_pWidget.data());
        widget->setWindowModality(Qt::ApplicationModal);
        if (PromptService::Answerer()) {
            // The timer fires once exec runs its loop. It looks the dialog up by handle, since a
            // captured pointer could outlive the object.
            HWND self = m_hWnd;
            QTimer::singleShot(0, widget, [self] {
                if (auto* dlg = CWnd::FromHandleAs<CDialog>(self); dlg && !dlg->m_bEnded)
                    PromptService::DialogShown(*dlg);
            });
        }
        widget->exec();
        result = m_nModalResult;
    }
    m_bModal = false;
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    m_bModal = false;
    if (!CreateDlgWindow(pParentWnd)) return FALSE;
    // A dialog that ended itself in OnInitDialog stays hidden, yet Create still returns TRUE.
    if (m_pWidget && !IsChildForm() && !m_bEnded) m_pWidget->show();
    return TRUE;
}

BOOL CDialog::Create(const char* lpszTemplateName, CWnd* pParentWnd) {
    return Create(DialogTemplate::IdOfName(lpszTemplateName), pParentWnd);
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members; an override that skips this must load them itself.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A refused entry leaves the dialog open for correction.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
    // Result and flag are stored before the widget is touched, because finish ends exec and
    // DoModal then reads the result.
    m_nModalResult = nResult;
    m_bEnded = true;
    auto* widget = static_cast<DialogWidget*>(m_pWidget.data());
    if (!widget) return;
    if (m_bModal) widget->finish(nResult);
    else widget->hide();
}

void CDialog::SetDefID(UINT nID) {
    // Enter follows this id, while the button style is kept in step with it. An id that no push
    // button has clears the style from all of them.
    m_nDefID = nID;
    for (const auto& c : Controls()) {
        if (auto* b = qobject_cast<QPushButton*>(c.data())) {
            bool isDefault = static_cast<UINT>(ControlId(b)) == nID;
            DWORD style = StyleOf(b);
            SetStyleOf(b, isDefault ? (style | BS_DEFPUSHBUTTON) : (style & ~DWORD(BS_DEFPUSHBUTTON)));
        }
    }
}

void CDialog::GotoDlgCtrl(QWidget* control) {
    if (!control) return;
    control->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    // Also FALSE when loading, if an exchange names a control the window lacks.
    return CDataExchange::Run(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The base class gets the command first; the default OK and Cancel actions run only if it did
    // not handle it.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

// Sent as a command rather than calling OnCancel directly, so whatever handles IDCANCEL sees
// closing too.
void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
