/*
 * Runs a property page whose body is one hosted control. OnInitDialog makes the control from its
 * class id text, puts it in the page's layout and hands it the sheet's object. The control reports
 * edits with a registered window message, which marks the page modified and sets a pending flag.
 * SavePage reads that flag to decide whether the control must apply its changes, and clears it
 * once the save has gone through.
 */
#include "CPgActiveXControl.h"

#include <QLayout>
#include <QWidget>
#include <cstdio>

#include "Bstr.h"
#include "ClassRegistry.h"
#include "DialogTemplate.h"
#include "Guid.h"
#include "PromptService.h"
#include "WindowMessages.h"

namespace {
// Windows gives the same number to everyone who registers this string, so page and control agree
// on the message by its name alone.
const UINT QELM_ATTRSCHANGED = RegisterWindowMessage("QELM_ATTRSCHANGED");
void Build(DialogTemplate& t)
{
    t.BeginColumn();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgActiveXControl::IDD, &Build);
}  // namespace

IMPLEMENT_DYNAMIC(CPgActiveXControl, CQELPropertyPage)

CPgActiveXControl::CPgActiveXControl(const QELString& fileName, const QELString& classId)
    : CQELPropertyPage(IDD, 0), m_strClassId(classId), m_strFileName(fileName)
{
    AddMessageHandler(QELM_ATTRSCHANGED, [this](WPARAM, LPARAM) -> LRESULT {
        SetPageModified(TRUE);
        m_bChangesPending = true;
        return 0;
    });
}

BOOL CPgActiveXControl::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    CreateHostedControl();
    return TRUE;
}

void CPgActiveXControl::CreateHostedControl()
{
    if (m_bCreated) return;
    // Set before the attempt, so a control that could not be made is not tried again and its error
    // is shown once.
    m_bCreated = true;
    if (!m_control.CreateControl(m_strClassId, this, 0)) {
        PromptService::MessageBox(nullptr, CreationErrorText(m_strClassId), "ActiveX Control Creation Error",
                                  MB_ICONERROR);
        return;
    }
    if (QLayout* layout = GetWidget()->layout()) layout->addWidget(m_control.GetWidget());
    HandOverObject();
}

void CPgActiveXControl::HandOverObject() { m_control.PutObject(GetSheetObj()); }

QELString CPgActiveXControl::CreationErrorText(const QELString& classId)
{
    QELString text = "Could not create control with id \"" + classId + "\"";
    // A class id in braces is read as one, anything else as a ProgID.
    const std::u16string wide = AnsiToWide(classId);
    CLSID clsid{};
    // The empty test guards the look at the first character; an empty id goes down the ProgID
    // path.
    const HRESULT hr = !classId.empty() && classId[0] == '{' ? CLSIDFromString(wide.c_str(), &clsid)
                                                             : CLSIDFromProgID(wide.c_str(), &clsid);
    if (FAILED(hr)) {
        char code[16];
        // The cast prints the code as its bit pattern, for example 800401f3, and eight digits with
        // the terminator fit the buffer.
        std::snprintf(code, sizeof code, "%08x", static_cast<unsigned>(hr));
        text += "\nControl not registered. Error=0x" + QELString(code);
    }
    return text;
}

QELString CPgActiveXControl::GetTabTitle()
{
    QELString title;
    return m_control.GetProperty("TabTitle", title) ? title : QELString();
}

BOOL CPgActiveXControl::LoadPage()
{
    const BOOL result = CQELPropertyPage::LoadPage();
    // The base page is loaded even without an object, but the page then reports failure.
    return GetSheetObj() ? result : FALSE;
}

BOOL CPgActiveXControl::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    if (GetSheetObj() && m_bChangesPending) {
        QELString why;
        if (!m_control.CallMethod("ApplyChanges", &why) && !why.empty()) {
            // The control failed to take its changes over: the operator is
            // told why, and the sheet stays open with them.
            PromptService::MessageBox(nullptr, "The control could not apply the changes: " + why + ".", QELString(),
                                      MB_OK | MB_ICONERROR);
            // Returns with the pending flag still set, so the next save asks the control again.
            // The base page's own save has already been done by now.
            return FALSE;
        }
        // A control without "ApplyChanges" has nothing to apply: saving goes on.
    }
    m_bChangesPending = false;
    return TRUE;
}
