/*
 * Shows a small form and connects it to a host through two reference-counted helpers: a dispatch
 * with the named properties and a persistence stream for the note. The object line has two
 * sources, ReadAmbients when a site is set and TakeObject when the default property is put;
 * whichever ran last is shown. Only ReadAmbients changes m_objectText, the answer to
 * "CurrentObject". The control holds one reference to each helper and hands out further ones.
 */
#include "DemoViewControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "Bstr.h"
#include "CActiveXCtl.h"
#include "CActiveXView.h"
#include "ControlHost.h"
#include "PersistStream.h"
#include "PropertyDispatch.h"
#include "StreamIO.h"

namespace {

// A text ambient property of the site; empty when it has none.
QELString AmbientText(IDispatch* site, DISPID id)
{
    QELString text;
    if (!site) return text;
    VARIANT value;
    VariantInit(&value);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (site->Invoke(id, IID_NULL, 9, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr) == S_OK) {
        // Text and 32-bit integers are taken, so a number 42 becomes "42"; a value of another type
        // leaves the text empty.
        if (value.vt == VT_BSTR && value.bstrVal) text = BstrToAnsi(value.bstrVal);
        if (value.vt == VT_I4) text = std::to_string(value.lVal);
    }
    // Frees the BSTR, which has been copied by now.
    VariantClear(&value);
    return text;
}

}  // namespace

void DemoViewControl::Register()
{
    ControlHost::Register(kProgID, [](QWidget* parent) { return new DemoViewControl(parent); });
    CActiveXCtl::AllowBuiltIn(kProgID);
}

DemoViewControl::DemoViewControl(QWidget* parent)
    : QWidget(parent), m_object(new QLabel(this)), m_info(new QLabel(this)), m_note(new QLineEdit(this))
{
    auto* form = new QFormLayout(this);
    form->addRow("Object:", m_object);
    form->addRow("View text:", m_info);
    form->addRow("Note:", m_note);
    // Each row gives name, id, setter and getter, with nullptr where there is none: the first two
    // properties can only be put, the last two only read.
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             // An empty variant is accepted and clears the object line, as a null object does.
             if (v.vt != VT_DISPATCH && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
             TakeObject(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
             return S_OK;
         },
         nullptr},
        {"AdditionalInfo", 1,
         [this](const VARIANT& v) -> HRESULT {
             if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
             m_additionalInfo = v.bstrVal ? BstrToAnsi(v.bstrVal) : QELString();
             m_info->setText(QString::fromStdString(m_additionalInfo));
             return S_OK;
         },
         nullptr},
        {"Title", 2, nullptr, [](VARIANT* result) { return PropertyDispatch::TextResult(result, kTitle); }},
        {"CurrentObject", 3, nullptr,
         [this](VARIANT* result) { return PropertyDispatch::TextResult(result, m_objectText); }},
    });
    m_persist = new PersistStreamOf(
        [this](IStream* stream) -> HRESULT {
            QELString read;
            // Reads into a local first, so a failed read leaves the shown note alone.
            if (!CActiveXView::ReadCountedText(stream, read, kMaxNoteLength)) return E_FAIL;
            m_note->setText(QString::fromStdString(read));
            return S_OK;
        },
        [this](IStream* stream) -> HRESULT {
            return writeStreamText(stream, m_note->text().toStdString()) ? S_OK : E_FAIL;
        });
    // textEdited fires for typing but not for setText, so loading a note from the stream does not
    // mark it changed.
    connect(m_note, &QLineEdit::textEdited, this, [this] { m_persist->SetDirty(); });
}

DemoViewControl::~DemoViewControl()
{
    SetAmbientSite(nullptr);
    // A host may still hold a reference from ControlPersistStream, and the callbacks capture this,
    // so the stream is detached before the control's own reference goes.
    m_persist->Detach();
    m_persist->Release();
    m_dispatch->Release();
}

IDispatch* DemoViewControl::ControlDispatch()
{
    // The caller gets a reference of its own and must release it.
    m_dispatch->AddRef();
    return m_dispatch;
}

IPersistStream* DemoViewControl::ControlPersistStream()
{
    m_persist->AddRef();
    return m_persist;
}

void DemoViewControl::SetAmbientSite(IDispatch* site)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference. A null site leaves the shown text as it is.
    if (site) site->AddRef();
    if (m_site) m_site->Release();
    m_site = site;
    if (m_site) ReadAmbients();
}

void DemoViewControl::ReadAmbients()
{
    const QELString name = AmbientText(m_site, CActiveXView::kAmbientName);
    const QELString type = AmbientText(m_site, CActiveXView::kAmbientObjType);
    const QELString number = AmbientText(m_site, CActiveXView::kAmbientObjNumber);
    // Type "AB" and number "12" give "AB, 12"; if either is missing the text is empty.
    m_objectText = type.empty() || number.empty() ? QELString() : type + ", " + number;
    m_object->setText(QString::fromStdString(
        name.empty() ? "(none)" : AmbientText(m_site, CActiveXView::kAmbientFullName) + " (" + m_objectText + ")"));
}

void DemoViewControl::TakeObject(IDispatch* object)
{
    // The object's default property is its name.
    QELString name;
    VARIANT value;
    VariantInit(&value);
    if (object && GetDefaultProperty(object, &value) == S_OK && value.vt == VT_BSTR && value.bstrVal)
        name = BstrToAnsi(value.bstrVal);
    VariantClear(&value);
    m_object->setText(QString::fromStdString(name.empty() ? "(none)" : name));
}

QString DemoViewControl::ShownObject() const { return m_object->text(); }

QString DemoViewControl::Note() const { return m_note->text(); }
void DemoViewControl::SetNote(const QString& note)
{
    m_note->setText(note);
    // setText does not fire textEdited, so the change is marked here.
    m_persist->SetDirty();
}
