#pragma once
// A page of a property sheet: a form built from its template and shown in
// one tab of the sheet. Its window is made the first time its tab is shown;
// a page never shown has no window and takes part in nothing (no kill-active,
// no apply, no reset).
#include "CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // nIDCaption 0: the tab shows the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The sheet the page was added to; null before.
    CPropertySheet* GetSheet() const { return m_pSheet; }
    // The tab's text.
    QELString GetTabText() const;
    bool IsPageCreated() const { return GetWidget() != nullptr; }

    // The page becomes the shown one; its window exists.
    virtual BOOL OnSetActive();
    // The page is about to be left (another tab, Apply, OK); FALSE keeps it
    // shown and stops what asked. Base: the controls into the members.
    virtual BOOL OnKillActive();
    // Apply or OK: FALSE means the page could not take its changes over, and
    // the sheet stays open on it. Base: OnOK, TRUE.
    virtual BOOL OnApply();
    // Cancel. Base: OnCancel.
    virtual void OnReset();
    // A page does not end anything: the base OK and Cancel do nothing.
    void OnOK() override {}
    void OnCancel() override {}

    // Marks the page changed (or not); the sheet's Apply button is enabled
    // while any page is changed.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsPageModified() const { return m_bChanged ? TRUE : FALSE; }

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption;
    bool m_bChanged = false;
    mutable QELString m_strTabText;
    mutable bool m_bTabTextKnown = false;
};
