#pragma once
// A property sheet: a dialog holding a tab control (id 12320) with one tab per
// page and the button row OK (1), Cancel (2), Apply (12321) and Help (9).
// Shown modal (DoModal) or modeless (Create). Pages may be added and removed
// while it is open; the sheet does not own them.
//
// Switching tabs asks the shown page's OnKillActive, which may refuse the
// switch. Apply and OK first ask the shown page's OnKillActive, then OnApply
// of every page whose window exists, in page order; a page that answers FALSE
// becomes the shown page and the sheet stays open. Apply is enabled while a
// page is changed (CPropertyPage::SetModified). Cancel resets the pages that
// exist and ends the sheet. A modeless sheet ends by destroying its window.
#include <vector>

#include "CDialog.h"

class CPropertyPage;
class QTabWidget;

class CPropertySheet : public CDialog {
public:
    enum : UINT { IDD_PROPERTYSHEET = 0x7F10, AFX_IDC_TAB_CONTROL = 12320, ID_APPLY_NOW = 12321 };

    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(const QELString& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    // Takes the page out (its window is destroyed); the page is not deleted.
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows the page (before the window exists: the page shown first). FALSE
    // for a bad index or when the shown page refused to be left.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    // A shown sheet grows to the size its shown page asks for (on its
    // owner's screen): a page whose fields widened to the values a load
    // brought asks for more room than when it was first shown.
    void FitToPage();

    QTabWidget* GetTabControl() const;
    void SetTabText(int index, const QELString& text);
    QELString GetTabText(int index) const;
    void SetTitle(const QELString& title);
    CWnd* GetOwnerWnd() const { return m_pParentWnd; }

    INT_PTR DoModal() override;
    // The modeless sheet.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = DWORD(-1), DWORD dwExStyle = 0);
    bool IsModeless() const { return m_bModeless; }

    // Apply: the shown page's kill-active, then every existing page's
    // OnApply; TRUE when all took their changes over.
    BOOL ApplyChanges();
    // Apply's state from the pages' changed state.
    void UpdateApplyButton();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    // Help: the shown page's help.
    virtual void OnHelp();
    // Ends the sheet: modal with the result, modeless by destroying it.
    void EndSheet(int result);

private:
    void OnTabChanged(int index);
    bool EnsurePageWindow(int index);
    void ShowPage(int index);
    QWidget* TabHolder(int index) const;

    std::vector<CPropertyPage*> m_pages;
    QELString m_strCaption;
    int m_nActive = -1;
    int m_nStartPage = 0;
    bool m_bModeless = false;
    bool m_bSwitching = false;
};
