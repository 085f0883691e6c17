#include "ListCtrlCell.h"

#include <optional>

#include "BoxesAfterLocks.h"
#include "CQELListCtrl.h"
#include "ModelLockScope.h"
#include "QELVField.h"

ListCtrlCell::ListCtrlCell(const ListCtrlCell& other) : QELCtrlCell(other)
{
    if (other.m_userData) m_userData = std::make_unique<QELString>(*other.m_userData);
}

ListCtrlCell& ListCtrlCell::operator=(const ListCtrlCell& other)
{
    if (this == &other) return *this;
    QELCtrlCell::operator=(other);
    m_userData = other.m_userData ? std::make_unique<QELString>(*other.m_userData) : nullptr;
    return *this;
}

void ListCtrlCell::SetUserData(void* record)
{
    auto* r = static_cast<UserData*>(record);
    if (!r) return;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    std::unique_ptr<QELString> value(r->value);
    r->value = nullptr;
    if (m_userData && value && *m_userData == *value && !IsDirty()) {
        m_userData = std::move(value);  // the same value again: nothing to show or mark
        return;
    }
    m_userData = std::move(value);
    SetDirty();
    if (auto* list = dynamic_cast<CQELListCtrl*>(GetCWnd())) list->SetItemText(r->row, r->column, r->text.c_str());
}

int ListCtrlCell::Reset() { return ResetDirty(), 1; }

int ListCtrlCell::Apply()
{
    const BoxesAfterLocks boxes;  // shown once every lock is let go, the table's too
    {
        ModelLockScope model;
        std::lock_guard<std::recursive_mutex> lock(treeLock());
        QELVField* field = GetQELVField();
        if (!GetCWnd() || !field || (GetFlags() & NoWriteBack)) {
            ResetDirty();
            return 1;
        }
        if (!IsDirty() || !m_userData) return 1;
        std::optional<QELVariant> value;
        try {
            value = QELVariant::fromText(field->type() ? field->type() : QELV_QELString, *m_userData);
        } catch (const std::exception&) {
            value.reset();
        }
        if (value) {
            if (!WriteKept(*field, *value)) return 0;  // refused: the row keeps the edit, marked
            ResetDirty();
            return 1;
        }
    }
    // A value the field cannot take stays pending, and is told once the
    // locks are let go (those of the rows and the table that apply it too).
    SayDoesNotFit();
    return 0;
}
