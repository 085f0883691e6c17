/*
 * Fills dialog controls from list cells and builds list columns from a variable argument list. For
 * a cell's value, text stored as the cell's user data comes before the model field, so an edit not
 * yet written is what the control shows. Combo and list boxes are cleared first and then matched
 * against that value, by referred object or by text. Link attributes are turned into display text
 * separately, and one of those conversions depends on a diagnostic mode fixed at construction.
 */
#include "QELDialogUtil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cstdarg>

#include "CQELListCtrl.h"
#include "CWnd.h"
#include "KeyState.h"
#include "ListCtrlCell.h"
#include "QELAbstractApp.h"
#include "QELLinkAttribute.h"
#include "QELObjCB.h"
#include "QELObjLB.h"
#include "QELVField.h"
#include "WindowMessages.h"

namespace {
// The list-control vocabulary that dialogs and lists share.
const UINT s_messages[] = {
    RegisterWindowMessage("QELM_GETOWNER_LISTCTRL"), RegisterWindowMessage("QELM_REQUESTOBJCHANGE"),
    RegisterWindowMessage("QELM_LC_SETNOTIFYWND"),   RegisterWindowMessage("QELM_LC_GETROWSTATUS"),
    RegisterWindowMessage("QELM_LC_NEXTROW"),        RegisterWindowMessage("QELM_LC_PREVROW"),
    RegisterWindowMessage("QEL_LCN_UPDATEDHEADERWIDTH"), RegisterWindowMessage("QELM_DISPLAYNEWDATA"),
};

// The object a link-attribute text or field refers to, or null.
QELAbstractObj* referredObject(const QELLinkAttribute& link)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->findObj(link.dstID()) : nullptr;
}

// Selects the object that the cell's link refers to. The box is left with no selection when the
// cell has neither user data nor a non-empty link field, or when the application does not know the
// object.
template <class Box> void selectReferred(Box& box, ListCtrlCell& cell)
{
    box.SetCurSel(-1);
    QELLinkAttribute link;
    // The user data is taken to be a QELString without a check, so cells passed here must store
    // nothing else there.
    if (auto* pending = static_cast<QELString*>(cell.GetUserData())) {
        link = *pending;
    } else if (const QELVField* f = cell.GetQELVField();
               f && f->type() == QELV_QELLinkAttribute && !f->asString().empty()) {
        link = f->asString();
    } else {
        return;
    }
    if (QELAbstractObj* obj = referredObject(link)) box.SelectItem(*obj);
}
}  // namespace

const tagHELPTOPIC_ENTRY QELDialogUtil::m_HelpTopicEntries[] = {{0, 0}};
const tagHELPTOPIC_MAP QELDialogUtil::m_HelpTopicMap = {nullptr, &QELDialogUtil::m_HelpTopicEntries[0]};

// Diagnostic mode is on only if Shift and Control are both down at this moment; pressing them
// later has no effect on this object.
QELDialogUtil::QELDialogUtil()
    : m_diagnostic(KeyState::IsDown(KeyState::Shift) && KeyState::IsDown(KeyState::Control) ? 1 : 0)
{
    (void)s_messages;
}

// Each column takes four arguments in this order: caption, int width, unsigned long attribute id,
// int format. A null caption ends the list, as does a width of -1 after a caption. The types must
// match exactly, since va_arg cannot convert: an id written as a plain int literal would be
// misread.
void QELDialogUtil::SetupListCtrl(CQELListCtrl& list, ...)
{
    va_list args;
    va_start(args, list);
    for (;;) {
        const char* caption = va_arg(args, const char*);
        if (!caption) break;
        const int width = va_arg(args, int);
        if (width == -1) break;
        const unsigned long attrId = va_arg(args, unsigned long);
        const int format = va_arg(args, int);
        list.AddColDesc(caption, width, attrId, 0, QELV_NONE, format, nullptr, nullptr);
    }
    va_end(args);
    list.Init(0xFFFFFFFFul, {{nullptr, 0, 0, 0}});
}

int QELDialogUtil::AddListCtrlCell(CQELListCtrl& list, int row, int column, const char* text)
{
    return list.AddCell(row, column, text, nullptr, -1, 1);
}

void QELDialogUtil::UpdateQELObjCBCtrl(QELObjCB& box, ListCtrlCell& cell) { selectReferred(box, cell); }
void QELDialogUtil::UpdateQELObjLBCtrl(QELObjLB& box, ListCtrlCell& cell) { selectReferred(box, cell); }

// Returns false only when the cell has neither user data nor a field, which callers use to tell no
// value from an empty one.
bool QELDialogUtil::cellText(ListCtrlCell& cell, QELString& text) const
{
    if (auto* pending = static_cast<QELString*>(cell.GetUserData())) {
        text = *pending;
        return true;
    }
    if (const QELVField* f = cell.GetQELVField()) {
        text = CvtQELVFieldToQELString(*f);
        return true;
    }
    return false;
}

void QELDialogUtil::UpdateCBCtrl(CWnd& box, ListCtrlCell& cell)
{
    auto* combo = qobject_cast<QComboBox*>(box.GetWidget());
    if (!combo) return;
    combo->setCurrentIndex(-1);
    QELString text;
    if (!cellText(cell, text)) return;
    // The first item whose text begins with the value, as the box's own search does.
    combo->setCurrentIndex(combo->findText(QString::fromStdString(text), Qt::MatchStartsWith));
}

void QELDialogUtil::UpdateLBCtrl(CWnd& box, ListCtrlCell& cell)
{
    auto* view = qobject_cast<QAbstractItemView*>(box.GetWidget());
    if (!view || !view->model()) return;
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    QELString text;
    if (!cellText(cell, text)) return;
    // Searches from the first row and stops at the first hit, so of "Port 1" and "Port 10" the one
    // listed first is taken for "Port 1".
    const QModelIndexList hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                      QString::fromStdString(text), 1, Qt::MatchStartsWith);
    if (!hits.isEmpty()) view->setCurrentIndex(hits.front());
}

void QELDialogUtil::UpdateEditCtrl(CWnd& edit, ListCtrlCell& cell)
{
    QELString text;
    // The result is not needed: without a value the text stays empty and the edit is cleared.
    cellText(cell, text);
    const QELVField* f = cell.GetQELVField();
    if (auto* line = qobject_cast<QLineEdit*>(edit.GetWidget()); line && f && QELCtrlCell::IsSecret(*f))
        line->setEchoMode(QLineEdit::Password);  // passwords are shown masked
    edit.SetWindowText(text);
}

// Fields of other types give their text unchanged. A link that is empty or names no attribute
// gives an empty string.
QELString QELDialogUtil::CvtQELVFieldToQELString(const QELVField& field) const
{
    if (field.type() != QELV_QELLinkAttribute) return field.asString();
    const QELLinkAttribute link(field.asString());
    if (link.asString().empty() || link.attrID() == 0xFFFFFFFFu) return QELString();
    return static_cast<const QELVField&>(link).asString();
}

// Accepts only string and link fields and throws the int 1 for others, so a handler for
// std::exception does not catch it. In diagnostic mode the field's raw text is returned, or a
// notice when the link names no attribute.
QELString QELDialogUtil::linkAttrAttrRef(QELVField& field) const
{
    if (field.type() != QELV_QELString && field.type() != QELV_QELLinkAttribute) throw 1;
    const QELLinkAttribute link(field.asString());
    if (link.attrID() == 0xFFFFFFFFu) return m_diagnostic ? QELString("No QELLinkAttribute Specified") : QELString();
    if (m_diagnostic) return field.asString();
    return static_cast<const QELVField&>(link).asString();
}
