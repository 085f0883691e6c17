/*
 * Ties a dialog control to a model field and carries values both ways. A field change arrives
 * through a callback and leads to Reset, which posts a message so that the parent window refills
 * the control; Apply converts the control's text to the field's type and writes it. Bind remembers
 * the object and attribute id, and followField uses them to find the current field again. The
 * dirty flag decides whether Apply has work, and its changes are passed on to the cell's own
 * listeners. The field pointer, its reference and the subscription must change in step.
 */
#include "QELCtrlCell.h"

#include <QLineEdit>
#include <exception>

#include "BoxesAfterLocks.h"
#include "ModelLockScope.h"
#include "QELAbstractApp.h"
#include "QELAttributeContainer.h"
#include "QELCallResult.h"
#include "QELVField.h"
#include "WindowMessages.h"

namespace {
// Registering the same string elsewhere yields the same message number, so a parent window can
// recognise it by name.
const UINT s_fieldUpdated = RegisterWindowMessage("QELM_FIELDUPDATEDCALLBACK");
}

UINT QELCtrlCell::FieldUpdatedMessage() { return s_fieldUpdated; }

// The name comes from the field, or from the application's id table when the field has none. The
// match is case-sensitive and may fall anywhere in the name, so "OldPassword" counts.
bool QELCtrlCell::IsSecret(const QELVField& field)
{
    QELString name = field.name();
    if (name.empty() && g_theQELAbstractApp) {
        const char* known = g_theQELAbstractApp->idToString(field.id());
        if (known) name = known;
    }
    return name.find("Password") != QELString::npos;
}

QELCtrlCell::QELCtrlCell(QELCtrlObject& parent) : QELCtrlObject(&parent)
{
    m_flag.addCallback(QELDirtyFlag::updateCallback, this, &QELCtrlCell::dirtyFlagUpdateCallback, 0);
}

// The copy registers its own flag callback, so its changes are reported by the copy. The bound
// object and attribute id are not copied; followField therefore leaves the copy on the field it
// was given.
QELCtrlCell::QELCtrlCell(const QELCtrlCell& other) : QELCtrlObject(nullptr)
{
    m_flag.addCallback(QELDirtyFlag::updateCallback, this, &QELCtrlCell::dirtyFlagUpdateCallback, 0);
    *this = other;
}

QELCtrlCell& QELCtrlCell::operator=(const QELCtrlCell& other)
{
    if (this == &other) return *this;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    QELCtrlObject::operator=(other);
    m_flag = other.m_flag;
    m_hWnd = other.m_hWnd;
    holdField(other.m_field);  // the copy is not subscribed to the field
    m_flags = other.m_flags;
    return *this;
}

QELCtrlCell::~QELCtrlCell()
{
    // Must come before holdField: unsubscribe removes the callback through m_field and needs the
    // field still held.
    unsubscribe();
    holdField(nullptr);
    if (m_object) m_object->Release();
}

void QELCtrlCell::holdField(QELVField* field)
{
    if (field == m_field) return;
    // The new reference is taken before the old one is dropped, in case the old field is what
    // keeps the new one alive.
    if (field) field->AddRef();
    if (m_field) m_field->Release();
    m_field = field;
}

// Does not take a reference itself. Callers call holdField with the same field first, because
// unsubscribe later looks for the callback on m_field.
void QELCtrlCell::subscribe(QELVField* field)
{
    unsubscribe();
    if (!field) return;
    field->addCallback(QELVariant::updateCallback, this, &QELCtrlCell::fieldUpdatedCallback, 0);
    m_subscribed = true;
}

void QELCtrlCell::unsubscribe()
{
    if (m_subscribed && m_field)
        m_field->removeCallback(QELVariant::updateCallback, this, &QELCtrlCell::fieldUpdatedCallback, 0);
    m_subscribed = false;
}

// Holds the field but does not subscribe to it; only Bind and followField start listening. Passing
// a null field drops the one held before.
int QELCtrlCell::Initialize(CWnd* control, unsigned long flags, QELVField* field)
{
    {
        std::lock_guard<std::recursive_mutex> lock(treeLock());
        m_hWnd = control ? control->GetSafeHwnd() : 0;
        if (field != m_field) {
            unsubscribe();
            holdField(field);
        }
        m_flags = flags;
        maskSecret();
        m_flag.Initialize();
    }
    return 1;
}

int QELCtrlCell::Bind(QELAttributeContainer* object, unsigned long attributeId)
{
    if (attributeId == 0xFFFFFFFFul) return 1;
    ModelLockScope model;
    QELVField* field = object ? object->findAttribute(static_cast<uint32_t>(attributeId)) : nullptr;
    if (object != m_object) {
        if (object) object->AddRef();
        if (m_object) m_object->Release();
        // The object and id are kept even when the attribute is not found and 0 is returned, so a
        // later Reset or Apply can still pick the field up once the object has it.
        m_object = object;
    }
    m_attributeId = attributeId;
    if (!field) {
        unsubscribe();
        holdField(nullptr);
        return 0;
    }
    // The second test matters after Initialize or SetQELVField: the cell may already hold this
    // very field without listening to it.
    if (field != m_field || !m_subscribed) {
        unsubscribe();
        holdField(field);
        subscribe(field);
    }
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    maskSecret();
    return 1;
}

// A cell that was never bound has no object and keeps the field it was given. On a bound cell, a
// different field set by SetQELVField lasts only until the next call here.
void QELCtrlCell::followField()
{
    if (!m_object || m_attributeId == 0xFFFFFFFFul) return;
    QELVField* now = m_object->findAttribute(static_cast<uint32_t>(m_attributeId));
    if (now == m_field) return;
    unsubscribe();
    holdField(now);
    subscribe(now);
}

// Needs both the control and the field, which may arrive in either order; hence both Initialize
// and Bind call it.
void QELCtrlCell::maskSecret()
{
    CWnd* wnd = GetCWnd();
    if (!wnd || !m_field || !IsSecret(*m_field)) return;
    if (auto* edit = qobject_cast<QLineEdit*>(wnd->GetWidget())) edit->setEchoMode(QLineEdit::Password);
}

int QELCtrlCell::Reset()
{
    ModelLockScope model;
    followField();
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    if (m_hWnd && m_field && !(m_flags & NoRefresh)) {
        CWnd* wnd = CWnd::FromHandle(m_hWnd);
        CWnd* parentWnd = wnd ? wnd->GetParent() : nullptr;
        if (!IsWindow(m_hWnd) || !parentWnd) return 1;  // the control is gone: the mark stays
        // The control and the field's attribute id: the field itself may be
        // gone by the time the parent reads the message.
        ::PostMessage(parentWnd->GetSafeHwnd(), s_fieldUpdated, static_cast<WPARAM>(m_hWnd),
                      static_cast<LPARAM>(m_field->id()));
    }
    m_flag.Reset();
    return 1;
}

int QELCtrlCell::Apply()
{
    const BoxesAfterLocks boxes;  // shown once the locks below are let go
    ModelLockScope model;  // before the tree lock, as notification threads take them
    // Comes before the write so that the text goes to the field the object holds now, not to one
    // it has replaced.
    followField();
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    CWnd* wnd = GetCWnd();
    // With no control or no field there is nothing to write, so the cell turns clean and the call
    // counts as a success.
    if (!wnd || !m_field || (m_flags & NoWriteBack)) {
        m_flag.Reset();
        return 1;
    }
    if (!m_flag.IsDirty()) return 1;
    const QELString text = wnd->GetWindowText();
    // 99 characters pass and 100 are refused; returning 0 here leaves the dirty flag set.
    if (text.size() > kMaxText) {
        // Never cut a value silently: the operator shortens it and applies again.
        BoxesAfterLocks::Show(QELString::format("The value entered is %zu characters long; at most %u are allowed.",
                                                text.size(), kMaxText),
                              MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    QELVariant value;
    try {
        // A field whose type is 0 is written as a string. Text that cannot be converted throws,
        // and the field is not touched.
        value = QELVariant::fromText(m_field->type() ? m_field->type() : QELV_QELString, text);
    } catch (const std::exception&) {
        SayDoesNotFit();
        return 0;
    }
    if (!WriteKept(*m_field, value)) return 0;  // refused: the edit stays, marked
    m_flag.Reset();
    return 1;
}

void QELCtrlCell::SayDoesNotFit()
{
    BoxesAfterLocks::Show("The value entered does not fit the field.", MB_OK | MB_ICONEXCLAMATION);
}

bool QELCtrlCell::WriteKept(QELVField& field, const QELVariant& value)
{
    // Our own write does not refill the control: a refusal leaves the
    // operator's text in place to mend and apply again.
    const bool listening = m_subscribed && &field == m_field;
    if (listening) unsubscribe();
    // The write's answer decides (the model records a refusal, and an
    // unreachable server, as the calling thread's QELCallResult).
    const bool kept = QELCallResult::WriteHeld(field, value);
    // Listening resumes whether or not the write held, so later changes of the field still reach
    // Reset.
    if (listening) subscribe(m_field);
    return kept;
}

int QELCtrlCell::SetDirty()
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return m_flag.Set();
}

int QELCtrlCell::ResetDirty()
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return m_flag.Reset();
}

CWnd* QELCtrlCell::GetCWnd() const { return m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr; }

void QELCtrlCell::SetCWnd(CWnd* control) { m_hWnd = control ? control->GetSafeHwnd() : 0; }

QELVField* QELCtrlCell::GetQELVField() const { return m_field; }

void QELCtrlCell::SetQELVField(QELVField* field)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    if (field != m_field) {
        unsubscribe();
        holdField(field);
    }
}

// The new value is not read here: Reset posts to the parent, which fills the control when it
// handles the message.
void QELCtrlCell::fieldUpdatedCallback(unsigned long, void*, QELCallbackObj*) { Reset(); }

void QELCtrlCell::dirtyFlagUpdateCallback(unsigned long, void* data, QELCallbackObj*)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    report(data ? 1 : 0);
}
