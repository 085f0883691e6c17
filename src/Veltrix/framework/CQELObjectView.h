#pragma once
// The part of every view that shows model objects (the mix-in beside the
// view's window base): the common object commands (delete, rename,
// properties, notes, object types, making a LOB entry for a dropped object),
// the modeless dialogs those commands open (each at most once per view; a
// second request brings the open one forward), and the views' menus: the
// View and Insert popups built for the view, and the Edit and Tools popups
// pruned by the operator's rights. A delete or rename that the model did not
// make is reported through the application's error reporter.
//
// A view that carries it:
//   class CMyView : public CQELFormView, public CQELObjectView {
//       CMyView() : CQELFormView(IDD_MYVIEW) { InstallObjectViewHandlers(*this); }
//       void OnDestroy() override { DestroyOwnedDialogs(); CQELFormView::OnDestroy(); }
//       // and the five pure operations
//   };
// InstallObjectViewHandlers answers QELM_SETCURRENTVIEW with this part,
// hands WM_INITMENUPOPUP to InitMenuPopup, routes "&Object Type Names"
// (32813) to ToggleShowTypeNames, routes the server-menu commands (0x9000 to
// 0x9FFF) to the application with the item of the loaded menu, and forgets a
// dialog that reports its end.
//
// The loaded menu is the current object's server-supplied menu, loaded at
// every menu popup and context menu; the view shares it with the
// application's menu cache, so it stays while the view holds it.
//
// The dialogs of other parts of the console (the notes list, the note
// editor, the object-types list, ActiveX dialogs) are made through makers
// that those parts install; without a maker the request beeps.
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class CWnd;
class DynamicMenu;
class DynamicMenuItem;
class ObjID;
class ObjType;
class ObjTypeID;
class QELLOBObj;
class QMenu;

class CQELObjectView {
public:
    // Each maker creates its dialog modeless and answers its window (null
    // when it could not be made).
    using NotesDialogMaker = std::function<CWnd*(QELLOBObj* obj, CWnd* parent)>;
    using NoteDialogMaker = std::function<CWnd*(QELLOBObj* obj, int noteKind, CWnd* parent)>;
    using ObjTypesDialogMaker = std::function<CWnd*(CWnd* parent)>;
    using ActiveXDialogMaker = std::function<CWnd*(const QELString& progID, QELLOBObj* obj,
                                                   const QELString& additionalInfo, CQELObjectView* owner)>;
    static void SetNotesDialogMaker(NotesDialogMaker maker);
    static void SetNoteDialogMaker(NoteDialogMaker maker);
    static void SetObjTypesDialogMaker(ObjTypesDialogMaker maker);
    static void SetActiveXDialogMaker(ActiveXDialogMaker maker);
    // Whether the dialogs can be made (their part has installed its maker).
    static bool HasNotesDialogMaker();
    static bool HasNoteDialogMaker();
    static bool HasObjTypesDialogMaker();
    static bool HasActiveXDialogMaker();

    // Note kinds of OpenNoteDlg.
    enum : int { kOwnershipNote = 2, kInsertNote = 3 };

    CQELObjectView();
    virtual ~CQELObjectView();
    CQELObjectView(const CQELObjectView&) = delete;
    CQELObjectView& operator=(const CQELObjectView&) = delete;

    // Destroys the windows of the owned dialogs that are open.
    virtual void DestroyOwnedDialogs();
    // The view's current object, or the object of an item (0: the current
    // selection). When ppType is given and holds null, the object's type
    // goes there. Null when there is none.
    virtual QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) = 0;
    // The object type in question: of a list index, of a type id, or (-1,
    // null) of the current object.
    virtual ObjType* GetCurObjType(int index, const ObjTypeID* typeID) = 0;
    // GetCurObjType as most views answer it: the model's type at the index,
    // else the type of the id, else that of the current object.
    ObjType* TypeAtIndexOrOfCurObj(int index, const ObjTypeID* typeID);
    // Commands 41000 to 41500 of a view's Insert menu (41000 + the index of
    // the child's type among the model's types): a new object of that type
    // under the current object (CVeltrixApp::OnObjInsert).
    static constexpr UINT kFirstInsertCommand = 41000, kLastInsertCommand = 41500;
    static void InstallInsertCommands(CWnd& view);
    // The view's window: the parent of the dialogs.
    virtual CWnd* GetWnd() = 0;
    // Makes the object of the ObjID the view's current object.
    virtual void RequestObjChange(const ObjID& id) = 0;
    // Reads the current object again.
    virtual void RefreshCurObj() = 0;

    virtual void OnObjDelete();
    virtual void OnObjRename();
    virtual void OnProperties();
    virtual void OnViewNotes();
    virtual void OpenActiveXDialog(QELLOBObj* obj, const QELString& progID, const QELString& additionalInfo);
    virtual void OpenNoteDlg(int noteKind);
    // A LOB entry for the dropped object under the target (or under the LOB
    // the target stands for). FALSE, after a message, when none was made.
    virtual BOOL OnDropLOBObj(QELLOBObj* dropped, QELLOBObj* target);
    // QELM_SETTOOLBAROBJ to the main frame.
    virtual void PostToMainFrame(const ObjID* id, QELLOBObj* obj);
    virtual void OnEditObjTypes();
    // Called by an ActiveX dialog when its window goes.
    virtual void RemoveActiveXDialog(CWnd* dialog);
    // The server-supplied object menu of the current object at the screen
    // point (nothing when it has no items).
    virtual void ShowObjectMenu(QPoint screenPos);
    // Loads the current object's server menu; FALSE (and no menu) without a
    // current object or when it could not be loaded (reported, unless the
    // request server is away: the status bar says so already, and the
    // server is not asked while it is).
    virtual BOOL LoadDynamicMenu();
    // While the request server is away, a greyed item saying so goes where
    // its menu would be; TRUE when it was added.
    BOOL AppendServerAwayItem(QMenu* menu) const;
    // Fills the menu from the loaded menu (CVeltrixApp::BuildDynamicMenu).
    virtual void AppendDynamicMenu(QMenu* menu, const char* itemName, BOOL recurse, BOOL skipMarked);
    virtual void AddChildObjTypes(DynamicMenuItem* item);
    virtual void AddParentObjTypes(DynamicMenuItem* item);
    DynamicMenu* GetLoadedMenu() const { return m_pLoadedMenu.get(); }
    // The context popup while it is up, else null.
    QMenu* GetContextPopup() const { return m_pContextPopup; }
    // The view's own context popup; nothing here.
    virtual void InitContextMenu(QMenu* popup, UINT index, BOOL bSysMenu);
    virtual void BuildFileMenu(QMenu* popup, UINT index, BOOL bSysMenu);
    virtual void BuildEditMenu(QMenu* popup, UINT index, BOOL bSysMenu);
    virtual void BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu);
    virtual void BuildInsertMenu(QMenu* popup, UINT index, BOOL bSysMenu);
    virtual void BuildToolsMenu(QMenu* popup, UINT index, BOOL bSysMenu);

    // A popup of the main frame's menu bar opens: the popup of its kind is
    // built, then separators at its top and bottom go.
    void InitMenuPopup(QMenu* popup, UINT index, BOOL bSysMenu);
    void ToggleShowTypeNames() { m_bShowTypeNames = !m_bShowTypeNames; }
    bool GetShowTypeNames() const { return m_bShowTypeNames; }

    // The owned dialogs that are open (null when none).
    CWnd* GetNotesDialog() const;
    CWnd* GetNoteDialog() const;
    CWnd* GetPropertySheet() const;
    CWnd* GetObjTypesDialog() const;
    std::vector<CWnd*> GetActiveXDialogs() const;

    // The parent of a LOB entry made for an object dropped on target: the
    // LOB that the target stands for when that is another object, else the
    // target itself.
    static QELLOBObj* DropParent(QELLOBObj* target);
    // "Deleted " for a deleted instance, then the type's display text,
    // " Properties: " and the object's name.
    static QELString PropertySheetTitle(QELLOBObj* obj, const ObjType* type);

protected:
    // Installs the handlers that every object view needs on its window.
    void InstallObjectViewHandlers(CWnd& view);
    // A server-menu command chosen in one of the view's menus.
    void OnDynamicMenuCommand(UINT id);
    // The property sheet the view opened tells it is closing (lParam of
    // WM_QEL_PROPERTYSHEET_CLOSED); another sheet is not the view's.
    void ForgetPropertySheet(LPARAM sheet);

private:
    // Right refused: a beep and the message; FALSE.
    static BOOL CheckRight(const char* right, const ObjID* id);
    // Activates an open dialog; FALSE when there is none.
    static BOOL ActivateOpen(HWND dialog);

    HWND m_hNotesDlg = 0;
    HWND m_hNoteDlg = 0;
    HWND m_hPropertySheet = 0;
    HWND m_hObjTypesDlg = 0;
    QMenu* m_pContextPopup = nullptr;
    std::shared_ptr<DynamicMenu> m_pLoadedMenu;
    bool m_bShowTypeNames = true;
    std::vector<HWND> m_activeXDialogs;
};
