#pragma once
// The base of the modeless dialogs that show one row of a list in detail and
// step to the next or previous row without closing (exception and message
// details). The dialog never holds the list: it asks its owner for the list
// control (QELM_GETOWNER_LISTCTRL), tells the list to post row changes to it,
// and drives it by registered messages; the list posts the new row back with
// QELM_DISPLAYNEWDATA. The owner learns of OK and Cancel (with the number it
// chose at construction) and of the dialog's end, after which it must drop
// its pointer: the dialog deletes itself.
//
// The owner is kept as a window handle, so that a message to an owner that
// is gone goes nowhere. The row handed to OnDisplayNewData is the one the
// owner's report list holds as current when the message is handled, not the
// pointer the list posted, which a refresh in between may have freed; none
// when the owner or its list is gone. An owner that takes the open dialog over for its own
// list posts QELM_DISPLAYNEWDATA with itself as wParam; the owner it replaces
// is told that the dialog is closed to it (QELM_DETAIL_CLOSED).
#include "CQELDialog.h"

extern const UINT QELM_DETAIL_ONOK;
extern const UINT QELM_DETAIL_ONCANCEL;
extern const UINT QELM_DETAIL_CLOSED;

class CQELDetailDlg : public CQELDialog {
public:
    enum : int { IDC_NEXT = 2269, IDC_PREVIOUS = 2270 };
    // Row status written by the list.
    enum : UINT { ROW_NOSTEP = 0, ROW_FIRST = 1, ROW_LAST = 2, ROW_MIDDLE = 4 };

    CQELDetailDlg(const char* lpszTemplateName, UINT nNotifyID, CWnd* pParentWnd);
    CQELDetailDlg(UINT nIDTemplate, UINT nNotifyID, CWnd* pParentWnd);

    // Makes the modeless window from the template given at construction.
    BOOL Create();

    // Next for the statuses 1 and 4, Previous for 2 and 4.
    virtual void EnableNavButtons(UINT status);
    // Steps the list; 0 without a list or when the list did not move.
    virtual LRESULT OnNext();
    virtual LRESULT OnPrevious();
    // The list has a new current row (lParam, for the subclass); a wParam
    // other than 0 is the new owner. Subclasses show the row and call the base.
    virtual LRESULT OnDisplayNewData(WPARAM wParam, LPARAM lParam);

    HWND GetOwnerWnd() const { return m_hOwner; }
    UINT GetNotifyID() const { return m_nNotifyID; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    void Wire();
    // The owner's list control, 0 when there is none.
    HWND OwnerList();
    LPARAM CurrentRow(WPARAM newOwner, LPARAM posted) const;
    LRESULT Step(UINT message);
    void Finish(UINT message);

    UINT m_nNotifyID;
    HWND m_hOwner = 0;
    bool m_bFinished = false;
};
