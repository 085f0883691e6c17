#include "CPropertySheet.h"

#include "LayoutMetrics.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CPropertyPage.h"
#include "DialogTemplate.h"
#include "HelpService.h"
#include "StringTable.h"

namespace {

void BuildPropertySheet(DialogTemplate& t)
{
    t.BeginColumn();
    auto* tabs = new QTabWidget;
    tabs->setDocumentMode(false);
    t.Control(tabs, CPropertySheet::AFX_IDC_TAB_CONTROL, WS_TABSTOP);
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Button(CPropertySheet::ID_APPLY_NOW, "&Apply");
    t.Button(IDHELP, "Help");
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_sheet(CPropertySheet::IDD_PROPERTYSHEET, &BuildPropertySheet);

}  // namespace

CPropertySheet::CPropertySheet() : CDialog(IDD_PROPERTYSHEET, nullptr) {}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(IDD_PROPERTYSHEET, pParentWnd), m_strCaption(LoadString(nIDCaption)),
      m_nStartPage(static_cast<int>(iSelectPage))
{
}

CPropertySheet::CPropertySheet(const QELString& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(IDD_PROPERTYSHEET, pParentWnd), m_strCaption(caption), m_nStartPage(static_cast<int>(iSelectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    if (GetWidget()) DestroyWindow();
    for (CPropertyPage* page : m_pages) page->m_pSheet = nullptr;
}

QTabWidget* CPropertySheet::GetTabControl() const { return GetDlgItemAs<QTabWidget>(AFX_IDC_TAB_CONTROL); }

namespace {

// The tab of a page: until the page is made, it asks for the room its
// template takes.
class PageHolder : public QWidget {
public:
    QSize estimate;
    QSize sizeHint() const override
    {
        const QSize own = QWidget::sizeHint();
        return layout() && layout()->count() > 0 ? own : own.expandedTo(estimate);
    }
};

QSize TemplateSize(UINT id)
{
    if (!DialogTemplate::Exists(id)) return {};
    CWnd probe;
    auto* w = new QWidget;
    if (!probe.Attach(w, true)) {
        delete w;
        return {};
    }
    if (!DialogTemplate::Build(id, probe)) return {};
    return w->sizeHint();
}

}  // namespace

QWidget* CPropertySheet::TabHolder(int index) const
{
    QTabWidget* tabs = GetTabControl();
    return tabs ? tabs->widget(index) : nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page) return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetWidget() ? m_nActive : m_nStartPage);
}

int CPropertySheet::GetActiveIndex() const { return GetWidget() ? m_nActive : m_nStartPage; }

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0) return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (QTabWidget* tabs = GetTabControl()) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_bSwitching = true;
        tabs->addTab(holder, QString::fromStdString(page->GetTabText()));
        m_bSwitching = false;
        if (m_nActive < 0) ShowPage(GetPageCount() - 1);
        else FitToPage();
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page) return;
    m_pages.erase(m_pages.begin() + index);
    page->m_pSheet = nullptr;
    if (page->GetWidget()) page->DestroyWindow();
    QTabWidget* tabs = GetTabControl();
    if (!tabs) {
        if (m_nStartPage >= GetPageCount()) m_nStartPage = 0;
        return;
    }
    m_bSwitching = true;
    QWidget* holder = tabs->widget(index);
    tabs->removeTab(index);
    delete holder;
    m_bSwitching = false;
    if (index < m_nActive) {
        --m_nActive;
    } else if (index == m_nActive) {
        m_nActive = -1;
        if (tabs->currentIndex() >= 0) ShowPage(tabs->currentIndex());
    }
}

void CPropertySheet::SetTabText(int index, const QELString& text)
{
    if (QTabWidget* tabs = GetTabControl(); tabs && index >= 0 && index < tabs->count()) {
        tabs->setTabText(index, QString::fromStdString(text));
        FitToPage();
    }
}

QELString CPropertySheet::GetTabText(int index) const
{
    if (QTabWidget* tabs = GetTabControl(); tabs && index >= 0 && index < tabs->count())
        return tabs->tabText(index).toStdString();
    CPropertyPage* page = GetPage(index);
    return page ? page->GetTabText() : QELString();
}

void CPropertySheet::SetTitle(const QELString& title)
{
    m_strCaption = title;
    if (GetWidget()) SetWindowText(title);
}

bool CPropertySheet::EnsurePageWindow(int index)
{
    CPropertyPage* page = GetPage(index);
    QWidget* holder = TabHolder(index);
    if (!page || !holder) return false;
    if (page->GetWidget()) return true;
    if (!page->Create(page->GetTemplateId(), this) || !page->GetWidget()) return false;
    holder->layout()->addWidget(page->GetWidget());
    page->GetWidget()->show();
    return true;
}

void CPropertySheet::ShowPage(int index)
{
    QTabWidget* tabs = GetTabControl();
    if (!tabs || index < 0 || index >= GetPageCount()) return;
    m_nActive = index;
    if (tabs->currentIndex() != index) {
        m_bSwitching = true;
        tabs->setCurrentIndex(index);
        m_bSwitching = false;
    }
    if (EnsurePageWindow(index)) GetPage(index)->OnSetActive();
    FitToPage();
}

void CPropertySheet::FitToPage()
{
    // A larger page grows the sheet: it stays on its owner's screen.
    if (QWidget* w = GetWidget(); w && w->isVisible() && w->isWindow()) {
        // The page's fields have taken their values: their layouts settle first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* layout = w->layout()) layout->activate();
        // The sheet opened at the size of its largest page: another page
        // lays itself out in that room, and grows the sheet only where it
        // cannot fit in it at all, so the sheet keeps its size and place from
        // tab to tab.
        QSize wanted = w->size().expandedTo(w->minimumSizeHint());
        // Every tab whole, none behind the tab row's arrows: pages added to
        // the open sheet, or tabs renamed, widen it to its tab row.
        if (QTabWidget* tabs = GetTabControl())
            wanted.rwidth() += std::max(0, tabs->tabBar()->sizeHint().width() - tabs->tabBar()->width());
        // No further than its screen lets it: a page larger than that lays
        // itself out in the room the sheet has, which then keeps its size.
        if (const QSize most = LayoutMetrics::MostSize(w, w->parentWidget()); most.isValid())
            wanted = wanted.boundedTo(most).expandedTo(w->size());
        if (wanted != w->size()) w->resize(wanted);
        LayoutMetrics::FitOnScreen(w, w->parentWidget());
    }
}

void CPropertySheet::OnTabChanged(int index)
{
    if (m_bSwitching || index == m_nActive) return;
    CPropertyPage* old = GetPage(m_nActive);
    if (old && old->GetWidget() && !old->OnKillActive()) {
        m_bSwitching = true;
        GetTabControl()->setCurrentIndex(m_nActive);
        m_bSwitching = false;
        return;
    }
    ShowPage(index);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!GetWidget()) {
        m_nStartPage = index;
        return TRUE;
    }
    if (index != m_nActive) OnTabChanged(index);
    return m_nActive == index ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

INT_PTR CPropertySheet::DoModal()
{
    m_bModeless = false;
    m_nIDTemplate = IDD_PROPERTYSHEET;
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    m_bModeless = true;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CDialog::Create(IDD_PROPERTYSHEET, m_pParentWnd);
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // F1 where no page answers it (the sheet just opened, the focus on its
    // tabs or buttons): the shown page's help, as the Help button gives it.
    AddMessageHandler(WM_HELP, [this](WPARAM, LPARAM) -> LRESULT {
        OnHelp();
        return TRUE;
    });
    SetWindowText(m_strCaption);
    QTabWidget* tabs = GetTabControl();
    if (!tabs) return FALSE;
    m_nActive = -1;
    m_bSwitching = true;
    const int start = m_nStartPage < GetPageCount() ? m_nStartPage : 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        auto* holder = new PageHolder;
        // The sheet opens large enough for its pages, so it does not jump as
        // the tabs are switched: a page made later is measured by its
        // template now.
        if (i != start) holder->estimate = TemplateSize(page->GetTemplateId());
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, QString::fromStdString(page->GetTabText()));
    }
    m_bSwitching = false;
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int index) { OnTabChanged(index); });
    // The keys that turn the pages, wherever the focus is in the sheet:
    // Ctrl+Tab and Ctrl+PgDn the next one, Ctrl+Shift+Tab and Ctrl+PgUp the
    // one before.
    const std::pair<QKeyCombination, int> steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                     {Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(QKeySequence(keys), GetWidget());
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, step = step] {
            // Round past the ends, through the path that lets the shown page
            // refuse to be left.
            const int count = GetPageCount();
            if (count > 1 && m_nActive >= 0) SetActivePage(((m_nActive + step) % count + count) % count);
        });
    }
    EnableDlgItem(ID_APPLY_NOW, FALSE);
    if (GetPageCount() > 0) ShowPage(start);
    // The size for the largest page, before the sheet is first shown.
    if (QWidget* w = GetWidget()) {
        if (QLayout* layout = w->layout()) {
            tabs->updateGeometry();
            layout->invalidate();
            layout->activate();
        }
        w->resize(w->size().expandedTo(w->sizeHint()));
    }
    UpdateApplyButton();
    // A shown page whose first control is a field to type in (a new
    // object's sheet: its name) opens with the focus there, so typing at
    // once fills it. Any other first control (a list, whose focus would
    // choose a row) leaves the focus to the sheet's own controls.
    if (CPropertyPage* page = GetPage(m_nActive); page && page->GetWidget()) {
        QWidget* form = page->GetWidget();
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
            if (!form->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w->isHidden())
                continue;
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit || edit->isReadOnly()) break;
            page->GotoDlgCtrl(edit);
            return FALSE;
        }
    }
    return TRUE;
}

void CPropertySheet::UpdateApplyButton()
{
    if (!GetWidget()) return;
    bool changed = false;
    for (CPropertyPage* page : m_pages) changed = changed || page->IsPageModified();
    EnableDlgItem(ID_APPLY_NOW, changed ? TRUE : FALSE);
}

BOOL CPropertySheet::ApplyChanges()
{
    CPropertyPage* active = GetPage(m_nActive);
    if (active && active->GetWidget() && !active->OnKillActive()) return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        if (!page->GetWidget()) continue;
        if (!page->OnApply()) {
            if (i != m_nActive) ShowPage(i);
            return FALSE;
        }
        if (GetPageIndex(page) != i) return FALSE;  // the pages changed under the apply
    }
    for (CPropertyPage* page : m_pages) page->m_bChanged = false;
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::EndSheet(int result)
{
    if (m_bModeless) DestroyWindow();
    else EndDialog(result);
}

void CPropertySheet::OnOK()
{
    if (ApplyChanges()) EndSheet(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages))
        if (page->GetWidget()) page->OnReset();
    EndSheet(IDCANCEL);
}

void CPropertySheet::OnHelp()
{
    // The shown page's help; a page that gives none is said to have none.
    CPropertyPage* page = GetPage(m_nActive);
    HELPINFO info;
    if (page && page->GetWidget()) {
        info.hItemHandle = page->GetWidget();
        if (page->OnHelpInfo(&info)) return;
    }
    HelpService::ShowItemTopic(GetWidget(), 0);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case ID_APPLY_NOW:
            if (QWidget* apply = GetDlgItem(ID_APPLY_NOW); apply && !apply->isEnabled()) return TRUE;
            ApplyChanges();
            return TRUE;
        case IDHELP:
            OnHelp();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
