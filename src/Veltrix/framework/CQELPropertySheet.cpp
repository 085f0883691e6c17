/*
 * Runs a property sheet's pages as a group: it loads, saves and locks them, and links the sheet to
 * the window that owns it. Registered messages and direct calls end in the same loops, which hand
 * each page its own RunLoad or RunSave and stop at the first failure. The close-only flag is
 * shared with the pages, which read it at every load and lock their fields again. The owner is
 * kept as a handle from OnInitDialog on, looked up at each use, and told when the sheet's window
 * is gone.
 */
#include "CQELPropertySheet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>
#include <memory>

#include "CPropertyPage.h"
#include "CQELPropertyPage.h"
#include "ObjID.h"
#include "WindowMessages.h"

const UINT WM_QEL_RESET_PROPERTYSHEET = RegisterWindowMessage("WM_QEL_RESET_PROPERTYSHEET");
const UINT WM_QEL_APPLY_PROPERTYSHEET = RegisterWindowMessage("WM_QEL_APPLY_PROPERTYSHEET");
const UINT WM_QEL_PROPERTYSHEET_CLOSED = RegisterWindowMessage("WM_QEL_PROPERTYSHEET_CLOSED");
const UINT WM_QEL_SETNEWOBJECT = RegisterWindowMessage("WM_QEL_SETNEWOBJECT");

namespace {
// The same string gives the same message number everywhere, so this equals the constant that
// CQELPropertyPage.cpp registers for itself.
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");

// What a field was before a close-only sheet locked it.
const char* const kReadOnlyBefore = "qelReadOnlyBeforeLock";
const char* const kEnabledBefore = "qelEnabledBeforeLock";
const char* const kTriggersBefore = "qelEditTriggersBeforeLock";
// A control that only chooses what the page shows: never locked.
const char* const kChoosesView = "qelChoosesView";

// These classes all have a Qt property named "readOnly", which LockPageInput sets by name; their
// text can still be selected and copied while locked.
bool IsTextField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// These have no read-only state, so locking disables them. Scroll bars are not QSlider and
// ordinary push buttons are not checkable, so both keep working on a locked page.
bool IsChoiceField(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QSlider*>(w)) return true;
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable();
}
}  // namespace

// The state before the lock is kept on the widget itself, and only the first lock records it:
// locking twice and unlocking once gives back the first state. A field that was read-only
// beforehand stores true and so stays read-only after the unlock. Unlocking what was never locked
// changes nothing.
void CQELPropertySheet::LockPageInput(QWidget* page, bool locked)
{
    if (!page) return;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->property(kChoosesView).toBool()) continue;
        if (IsTextField(w)) {
            const QVariant before = w->property(kReadOnlyBefore);
            if (locked && !before.isValid()) w->setProperty(kReadOnlyBefore, w->property("readOnly"));
            w->setProperty("readOnly", locked ? QVariant(true) : before.isValid() ? before : w->property("readOnly"));
            // Setting an invalid QVariant removes the dynamic property, so the next lock records
            // the state afresh.
            if (!locked) w->setProperty(kReadOnlyBefore, QVariant());
        } else if (IsChoiceField(w)) {
            const QVariant before = w->property(kEnabledBefore);
            if (locked && !before.isValid()) w->setProperty(kEnabledBefore, w->isEnabled());
            if (locked) w->setEnabled(false);
            else if (before.isValid()) w->setEnabled(before.toBool());
            if (!locked) w->setProperty(kEnabledBefore, QVariant());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QVariant before = view->property(kTriggersBefore);
            if (locked && !before.isValid()) view->setProperty(kTriggersBefore, static_cast<int>(view->editTriggers()));
            // Only editing in place stops; rows can still be selected and scrolled.
            if (locked) view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            else if (before.isValid()) view->setEditTriggers(QAbstractItemView::EditTriggers(before.toInt()));
            if (!locked) view->setProperty(kTriggersBefore, QVariant());
        }
    }
}

void CQELPropertySheet::ChoosesView(QWidget* control)
{
    if (control) control->setProperty(kChoosesView, true);
}

CQELPropertySheet::CQELPropertySheet() { InstallHandlers(); }

CQELPropertySheet::CQELPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    InstallHandlers();
}

CQELPropertySheet::CQELPropertySheet(const QELString& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage)
{
    InstallHandlers();
}

void CQELPropertySheet::InstallHandlers()
{
    AddMessageHandler(WM_QEL_RESET_PROPERTYSHEET, [this](WPARAM, LPARAM) -> LRESULT {
        ResetPages();
        return 0;
    });
    AddMessageHandler(WM_QEL_APPLY_PROPERTYSHEET, [this](WPARAM, LPARAM) -> LRESULT {
        ApplyPages();
        return 0;
    });
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM l) { return NotifyOwner(w, l); });
}

// Pages without a window are skipped, since they load once theirs is made. After a failure the
// later pages keep what they show.
BOOL CQELPropertySheet::ResetPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i));
        if (page && page->GetWidget() && !page->RunLoad()) return FALSE;
    }
    return TRUE;
}

// Saves are not undone: if the second of three pages fails, the first is already saved and the
// third is not tried.
BOOL CQELPropertySheet::ApplyPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i));
        if (page && page->GetWidget() && !page->RunSave()) return FALSE;
    }
    return TRUE;
}

BOOL CQELPropertySheet::SetCloseOnly(BOOL bCloseOnly)
{
    // Set before the pages are touched: a page without a window is passed over below, and its
    // RunLoad reads this flag later to lock itself.
    m_bCloseOnly = bCloseOnly;
    const int show = bCloseOnly ? SW_HIDE : SW_SHOW;
    for (int id : {int(IDOK), int(ID_APPLY_NOW)}) {
        ShowDlgItem(id, show);
        EnableDlgItem(id, !bCloseOnly);
    }
    for (int id : {int(IDCANCEL), int(IDHELP)}) {
        ShowDlgItem(id, SW_SHOW);
        EnableDlgItem(id, TRUE);
    }
    SetDlgItemText(IDCANCEL, bCloseOnly ? "&Close" : "Cancel");
    SetDefID(bCloseOnly ? IDCANCEL : IDOK);
    if (!bCloseOnly) UpdateApplyButton();
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i)); page && page->TakesEdits())
            LockPageInput(page->GetWidget(), bCloseOnly != FALSE);
    return TRUE;
}

CWnd* CQELPropertySheet::GetOwnerWindow() const { return CWnd::FromHandle(m_hOwner); }

LRESULT CQELPropertySheet::NotifyOwner(WPARAM wParam, LPARAM lParam)
{
    // Takes over the ObjID that the page posted, so it is freed on the early return; otherwise
    // ownership moves on with the posted message.
    std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(wParam));
    CWnd* owner = GetOwnerWindow();
    if (!owner || !owner->HandlesMessage(QELM_REQUESTOBJCHANGE)) return -1;
    PostOwnedMessage(owner->GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::move(id), lParam);
    return 0;
}

BOOL CQELPropertySheet::OnInitDialog()
{
    // The owner exists now; from here on it is known by its handle only.
    m_hOwner = GetOwnerWnd() ? GetOwnerWnd()->GetSafeHwnd() : 0;
    const BOOL result = CPropertySheet::OnInitDialog();
    // Puts the buttons in their normal state, which also undoes an earlier SetCloseOnly(TRUE);
    // close-only has to be set after this has run.
    SetCloseOnly(FALSE);
    return result;
}

void CQELPropertySheet::PostNcDestroy()
{
    CPropertySheet::PostNcDestroy();
    // Sent, not posted: the owner gets the sheet's address while the object still exists. The cast
    // fixes the pointer as a CWnd*, the type the receiver has to read it as.
    if (CWnd* owner = GetOwnerWindow())
        owner->SendMessage(WM_QEL_PROPERTYSHEET_CLOSED, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
    // A modeless sheet must therefore come from new, and nothing may use it after this line. A
    // modal one stays with its creator.
    if (IsModeless()) delete this;
}

namespace {

CQELPropertySheet::ObjectSheetMaker& TheObjectSheetMaker()
{
    // Built on first use, so a maker can be installed even during the static initialisation of
    // another source file.
    static CQELPropertySheet::ObjectSheetMaker maker;
    return maker;
}

}  // namespace

void CQELPropertySheet::SetObjectSheetMaker(ObjectSheetMaker maker) { TheObjectSheetMaker() = std::move(maker); }

// Null when no maker is installed. The caller owns the result, but must release it from the
// unique_ptr if the sheet is shown modeless, because PostNcDestroy then deletes it.
std::unique_ptr<CQELPropertySheet> CQELPropertySheet::MakeObjectSheet(QELLOBObj* obj, QELLOBObj* parentObj,
                                                                      ObjType* type, const QELString& caption,
                                                                      CWnd* parent, BOOL bFirstOnly)
{
    const ObjectSheetMaker& maker = TheObjectSheetMaker();
    return maker ? maker(obj, parentObj, type, caption, parent, bFirstOnly) : nullptr;
}
