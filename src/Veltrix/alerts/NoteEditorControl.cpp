/*
 * Embeds the note form in a Qt widget and ties its outcome to the dialog around it. Setting Object
 * leads to ShowForm, which closes the form shown before and makes a new one owned by m_host. The
 * form answers with messages to m_host: OK keeps the note and accepts the dialog, Cancel rejects
 * it, and the closed message clears m_hForm. AdditionalInfo is read only while a form is being
 * made, so it has to be set before Object.
 */
#include "NoteEditorControl.h"

#include <strings.h>

#include <QDialog>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Bstr.h"
#include "CActiveXCtl.h"
#include "CSimpleNoteDlg.h"
#include "ControlHost.h"
#include "CountedRef.h"
#include "ObjType.h"
#include "PropertyDispatch.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

namespace {
constexpr const char* kProgId = "Notes.NoteEditor";
constexpr const char* kTitle = "Note";
enum : DISPID { DISPID_ADDITIONALINFO = 1, DISPID_TITLE = 2 };

// Compares the type's text with "NOTE" in any letter case; an object without a type is not a note.
bool IsNote(const QELLOBObj& obj)
{
    QELLOBAppLock lock;
    const ObjType* type = obj.objType();
    return type && strcasecmp(type->asString().c_str(), "NOTE") == 0;
}
}  // namespace

const char* NoteEditorControl::ProgId() { return kProgId; }

void NoteEditorControl::Register()
{
    ControlHost::Register(kProgId, [](QWidget* parent) { return new NoteEditorControl(parent); });
    CActiveXCtl::AllowBuiltIn(kProgId);
}

NoteEditorControl::NoteEditorControl(QWidget* parent) : QWidget(parent), m_holder(new QWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_holder);
    auto* inner = new QVBoxLayout(m_holder);
    inner->setContentsMargins(0, 0, 0, 0);
    m_host.Attach(m_holder, false);
    m_host.AddMessageHandler(WM_QEL_SIMPLENOTEONOK, [this](WPARAM, LPARAM form) -> LRESULT {
        // The counted reference keeps the note available through SavedNote after the form has
        // gone.
        if (auto* dlg = reinterpret_cast<CSimpleNoteDlg*>(form)) m_saved = Counted(dlg->GetNote());
        EndHostDialog(true);
        return 0;
    });
    m_host.AddMessageHandler(WM_QEL_SIMPLENOTEONCANCEL, [this](WPARAM, LPARAM) -> LRESULT {
        EndHostDialog(false);
        return 0;
    });
    m_host.AddMessageHandler(WM_QEL_SIMPLENOTECLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        m_hForm = 0;
        return 0;
    });
    // Each entry has a setter and then a getter, null where there is none: Object and
    // AdditionalInfo can only be set, Title can only be read.
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             QELLOBObj* obj = CActiveXCtl::ObjectOfDispatch(v);
             // A value that yields no object is refused before ShowForm, so the form already shown
             // stays.
             if (!obj) return DISP_E_TYPEMISMATCH;
             ShowForm(obj);
             return S_OK;
         },
         nullptr},
        {"AdditionalInfo", DISPID_ADDITIONALINFO,
         [this](const VARIANT& v) -> HRESULT {
             if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
             // A null BSTR is by convention an empty string.
             m_additionalInfo = v.bstrVal ? BstrToAnsi(v.bstrVal) : QELString();
             return S_OK;
         },
         nullptr},
        {"Title", DISPID_TITLE, nullptr,
         [](VARIANT* result) { return PropertyDispatch::TextResult(result, kTitle); }},
    });
}

NoteEditorControl::~NoteEditorControl()
{
    // The form tells the host as it goes, while both are still there.
    CloseForm();
    m_dispatch->Release();
}

IDispatch* NoteEditorControl::ControlDispatch()
{
    // The caller gets a reference of its own and has to release it.
    m_dispatch->AddRef();
    return m_dispatch;
}

CSimpleNoteDlg* NoteEditorControl::Form() const { return CWnd::FromHandleAs<CSimpleNoteDlg>(m_hForm); }

void NoteEditorControl::CloseForm()
{
    if (CWnd* form = CWnd::FromHandle(m_hForm)) form->DestroyWindow();
    // Also covers a handle whose window can no longer be found.
    m_hForm = 0;
}

void NoteEditorControl::ShowForm(QELLOBObj* obj)
{
    CloseForm();
    CSimpleNoteDlg* form = nullptr;
    // A note is passed twice, as the object and as the note to edit. For other objects "ownership"
    // in any letter case gives kOwnership, and other text gives kNewNote.
    if (IsNote(*obj))
        form = new CSimpleNoteDlg(obj, CSimpleNoteDlg::kExistingNote, obj, &m_host);
    else
        form = new CSimpleNoteDlg(obj,
                                  strcasecmp(m_additionalInfo.c_str(), "Ownership") == 0 ? CSimpleNoteDlg::kOwnership
                                                                                          : CSimpleNoteDlg::kNewNote,
                                  nullptr, &m_host);
    // CloseForm has already cleared m_hForm, so after a failure the control is simply without a
    // form.
    if (!form->CreateAsForm()) {
        delete form;
        return;
    }
    m_hForm = form->GetSafeHwnd();
    m_holder->layout()->addWidget(form->GetWidget());
    // Qt leaves a widget hidden when it is added to a parent that is already visible, so it is
    // shown explicitly.
    form->GetWidget()->show();
    // The control's focus is the form's: the field its set-up chose.
    QWidget* field = form->GetWidget()->focusWidget();
    // If no field has been given the focus, the form's widget takes it.
    setFocusProxy(field ? field : form->GetWidget());
}

void NoteEditorControl::EndHostDialog(bool ok)
{
    // Queued because the form is still inside its own OK or Cancel handler; the dialog ends when
    // the event loop runs again. Qt discards the call if this control is destroyed first, and
    // outside a QDialog it does nothing.
    QMetaObject::invokeMethod(
        this,
        [this, ok] {
            if (auto* dialog = qobject_cast<QDialog*>(window())) ok ? dialog->accept() : dialog->reject();
        },
        Qt::QueuedConnection);
}

void NoteEditorControl::keyPressEvent(QKeyEvent* event)
{
    CWnd* form = CWnd::FromHandle(m_hForm);
    if (form && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Sends the same command as a click on OK, so the key takes the form's normal saving path.
        // Other keys, or Return with Shift, go to the base class.
        form->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
