#pragma once
// "Object Types": the modeless list of the model's business object types
// with the picture of the selected one; "&Properties" (or a double click)
// opens the type's property sheet. The dialog tells the window that opened
// it when it is gone (WM_QEL_EDITOBJTYPESCLOSED) and deletes itself.
//
// The object-type sheet lives in another area: the console installs its
// opener at start (SetTypeSheetOpener); without one "&Properties" stays
// disabled. "&Add" and "&Remove" do nothing and are not offered.
#include <functional>

#include "CQELDialog.h"
#include "QELObjTypeLB.h"

class ObjType;

extern const UINT WM_QEL_EDITOBJTYPESCLOSED;
extern const UINT WM_QEL_OBJTYPESPROPERTIESCLOSED;

class CEditObjTypes : public CQELDialog {
public:
    // The dialog's list: each type by its class's description (the type's
    // own description when the meta data has no class for it).
    class TypeListBox : public QELObjTypeLB {
    public:
        QELString GetDrawText(std::uintptr_t data) const override;
    };

    // Shows the sheet of a type, modal, with its caption and parent.
    using TypeSheetOpener = std::function<void(const ObjType& type, const QELString& caption, CWnd* parent)>;

    explicit CEditObjTypes(CWnd* pParentWnd);
    BOOL Create();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    // The selected type's sheet; nothing without a selection or a sheet.
    void OnProperties();
    QELObjTypeLB& TypeList() { return m_list; }

    static void SetTypeSheetOpener(TypeSheetOpener opener);

private:
    void OnSelChange();

    TypeListBox m_list;
    CWnd* m_pOwner;
    HWND m_hOwner;  // the closing message goes to the window, if it is still there
};
