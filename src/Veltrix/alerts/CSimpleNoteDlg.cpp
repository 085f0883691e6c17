/*
 * Lays out and runs the note window, from filling its controls to writing the note and telling the
 * owner the outcome. Whether m_note is null picks the path: OnInitDialog then prepares either an
 * empty form or a read-only view with a status box, and OnOK goes on to CreateNote or to
 * SaveStatus. Text fields travel through the data exchange, while type and status are read
 * straight from their controls. Both OK and Cancel notify the owner first and then destroy the
 * window, which ends in the object deleting itself.
 */
#include "CSimpleNoteDlg.h"

#include <strings.h>

#include <QComboBox>
#include <QPalette>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "CDataExchange.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "ListCellText.h"
#include "QELDate.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLinkArgV.h"
#include "QELMetaRows.h"
#include "QELTime.h"
#include "QELVFieldV.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

// The numbers are assigned at run time, so they cannot serve as case labels, and a static
// initialiser in another source file may still read 0 from them.
const UINT WM_QEL_SIMPLENOTEONOK = RegisterWindowMessage("WM_QEL_SIMPLENOTEONOK");
const UINT WM_QEL_SIMPLENOTEONCANCEL = RegisterWindowMessage("WM_QEL_SIMPLENOTEONCANCEL");
const UINT WM_QEL_SIMPLENOTECLOSED = RegisterWindowMessage("WM_QEL_SIMPLENOTECLOSED");

namespace {

// Indexed by kProblem, kInformational and kOwnership (0 to 2), so the order must follow the enum.
// These strings are also the stored values of "Type": after a change here, existing notes would no
// longer match.
constexpr const char* kTypes[] = {"Problem", "Informational", "Ownership"};
constexpr const char* kUnknownUser = "<Unknown User>";

void BuildSimpleNote(DialogTemplate& t)
{
    t.Caption("Note");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Username:");
    t.Edit(IDC_SIMPLENOTE_USERNAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Type:");
    t.Radio(IDC_SIMPLENOTE_PROBLEM, "&Problem");
    t.Radio(IDC_SIMPLENOTE_INFORMATIONAL, "&Informational");
    t.Radio(IDC_SIMPLENOTE_OWNERSHIP, "O&wnership");
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Problem ID:");
    t.Edit(IDC_SIMPLENOTE_PROBLEM_ID);
    t.Static(IDC_STATIC, "Status:");
    t.Combo(IDC_SIMPLENOTE_STATUS);
    t.Static(IDC_SIMPLENOTE_DATE_LABEL, "&Date:");
    t.Edit(IDC_SIMPLENOTE_DATE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_SIMPLENOTE_TIME_LABEL, "&Time:");
    t.Edit(IDC_SIMPLENOTE_TIME, WS_TABSTOP | ES_READONLY);
    t.End();
    // Closes the row that puts the type group and the form side by side; each Begin in this
    // function is paired with one End.
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Subject:");
    t.Edit(IDC_SIMPLENOTE_SUBJECT);
    t.End();
    t.Static(IDC_STATIC, "Message &Text:");
    t.MultiLineEdit(IDC_SIMPLENOTE_TEXT);
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_SIMPLE_NOTE, &BuildSimpleNote);

// Null when there is no application object or it is of another class; the callers test for that.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

bool Granted(const char* right)
{
    // An authorization result of 0 means granted. Without a model the right counts as refused.
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right) == 0;
}

QELString LoginName()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app ? app->GetLoginUserName() : QELString();
}

// Multi-line edits have no length limit of their own: the text is cut back.
void LimitPlainText(QPlainTextEdit* edit, int maximum)
{
    if (!edit) return;
    // setPlainText emits textChanged again, so the handler re-enters itself; the inner pass finds
    // the text at the limit and returns. With a maximum of 254, a text of 300 is cut to its first
    // 254 UTF-16 units. The cursor is then moved because setPlainText puts it back at the start.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximum] {
        const QString text = edit->toPlainText();
        if (text.size() <= maximum) return;
        edit->setPlainText(text.left(maximum));
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace

const tagHELPTOPIC_ENTRY CSimpleNoteDlg::m_HelpTopicEntries[] = {
    {IDC_SIMPLENOTE_USERNAME, 4624}, {IDC_SIMPLENOTE_DATE, 4625},       {IDC_SIMPLENOTE_PROBLEM, 4628},
    {IDC_SIMPLENOTE_INFORMATIONAL, 4629}, {IDC_SIMPLENOTE_OWNERSHIP, 4630}, {IDC_SIMPLENOTE_TIME, 4626},
    {IDC_SIMPLENOTE_PROBLEM_ID, 4627}, {IDC_SIMPLENOTE_STATUS, 4631},   {IDC_SIMPLENOTE_SUBJECT, 4632},
    {IDC_SIMPLENOTE_TEXT, 4633},     {0, 0}};
const tagHELPTOPIC_MAP CSimpleNoteDlg::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap,
                                                         CSimpleNoteDlg::m_HelpTopicEntries};

// Takes counted references to both objects, so they outlive any release by the caller. Without an
// owner m_hOwner is 0, which switches off the notifications.
CSimpleNoteDlg::CSimpleNoteDlg(QELLOBObj* obj, int noteType, QELLOBObj* note, CWnd* pOwner)
    : CQELDialog(IDD_SIMPLE_NOTE, pOwner, nullptr, nullptr),
      m_obj(Counted(obj)),
      m_note(Counted(note)),
      m_nNoteType(noteType),
      m_pOwner(pOwner),
      m_hOwner(pOwner ? pOwner->GetSafeHwnd() : 0)
{
    // Ownership needs no handler: it is enabled only for a new ownership note, where the other two
    // radios are disabled and the choice cannot change.
    AddCommand(IDC_SIMPLENOTE_PROBLEM, [this](UINT) { OnProblem(); });
    AddCommand(IDC_SIMPLENOTE_INFORMATIONAL, [this](UINT) { OnInformational(); });
}

CSimpleNoteDlg::~CSimpleNoteDlg() = default;

BOOL CSimpleNoteDlg::Create() { return CDialog::Create(IDD_SIMPLE_NOTE, m_pOwner); }

BOOL CSimpleNoteDlg::CreateAsForm()
{
    // Has to be set before Create, which makes the window.
    m_bChildForm = true;
    return Create();
}

void CSimpleNoteDlg::DoDataExchange(CDataExchange* pDX)
{
    CQELDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SIMPLENOTE_USERNAME, m_strUserName);
    DDX_Text(pDX, IDC_SIMPLENOTE_SUBJECT, m_strSubject);
    DDX_Text(pDX, IDC_SIMPLENOTE_TEXT, m_strMessageText);
    DDX_Text(pDX, IDC_SIMPLENOTE_PROBLEM_ID, m_strProblemID);
}

// Gives the same empty string for no note, an unknown attribute and a null value. The text is
// returned by value, so it stays usable after the lock is released.
QELString CSimpleNoteDlg::NoteText(const char* attr) const
{
    if (!m_note) return QELString();
    QELLOBAppLock lock;
    const QELVField* f = m_note->findAttribute(attr);
    return f && !f->isNull() ? f->asString() : QELString();
}

bool CSimpleNoteDlg::MayChangeStatus() const
{
    if (!m_note) return true;
    const QELString author = NoteText("UserID"), login = LoginName();
    // The test for an empty login matters: without it, a note with no author would match a user
    // whose login name is not known.
    return (!login.empty() && strcasecmp(author.c_str(), login.c_str()) == 0) || Granted("object_delete");
}

BOOL CSimpleNoteDlg::OnInitDialog()
{
    CWaitCursor wait;
    CQELDialog::OnInitDialog();
    SetCloseOnly(Granted("notes_modify") ? FALSE : TRUE);

    const bool existing = !!m_note;
    QELString caption = "Note";
    if (m_obj) {
        QELLOBAppLock lock;
        caption += ": " + CVeltrixApp::GetObjTypeDisplayName(m_obj->objType()) + " " + m_obj->name();
    }
    SetWindowText(caption);

    for (int id : {IDC_SIMPLENOTE_DATE, IDC_SIMPLENOTE_TIME, IDC_SIMPLENOTE_DATE_LABEL, IDC_SIMPLENOTE_TIME_LABEL})
        ShowDlgItem(id, existing ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_SIMPLENOTE_SUBJECT, IDC_SIMPLENOTE_PROBLEM_ID})
        if (auto* e = GetDlgItemAs<QLineEdit>(id)) e->setReadOnly(existing);
    auto* text = GetDlgItemAs<QPlainTextEdit>(IDC_SIMPLENOTE_TEXT);
    if (text) text->setReadOnly(existing);

    if (existing) {
        const QELString type = NoteText("Type");
        // The comparison is exact in case, and a type that matches none of the three is shown as a
        // problem.
        m_nNoteType = kProblem;
        for (int i = 0; i < 3; ++i)
            if (type == kTypes[i]) m_nNoteType = i;
    } else {
        m_strUserName = LoginName();
        if (m_strUserName.empty()) m_strUserName = kUnknownUser;
        // OnOK's UpdateData(TRUE) reads the name back from this control, so filling the member
        // alone would lose it.
        SetDlgItemText(IDC_SIMPLENOTE_USERNAME, m_strUserName);
    }

    const bool ownership = m_nNoteType == kOwnership;
    EnableDlgItem(IDC_SIMPLENOTE_PROBLEM, !existing && !ownership);
    EnableDlgItem(IDC_SIMPLENOTE_INFORMATIONAL, !existing && !ownership);
    EnableDlgItem(IDC_SIMPLENOTE_OWNERSHIP, !existing && ownership);
    // A request for kNewNote (3) matches neither test and starts with Problem checked. m_nNoteType
    // does not follow later clicks; CreateNote gets the type from the radios instead.
    const int checked = m_nNoteType == kInformational ? IDC_SIMPLENOTE_INFORMATIONAL
                        : ownership                   ? IDC_SIMPLENOTE_OWNERSHIP
                                                      : IDC_SIMPLENOTE_PROBLEM;
    CheckDlgButton(checked, 1);

    auto* status = GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS);
    if (status) {
        status->addItem("Open");
        status->addItem("Closed");
    }
    if (!existing) {
        // Index -1 means no selection, which SelectedStatus turns into an empty status. A new
        // ownership note gets index 0, so it is written as "Open" although its box is disabled.
        if (status) status->setCurrentIndex(checked == IDC_SIMPLENOTE_INFORMATIONAL ? -1 : 0);
        EnableDlgItem(IDC_SIMPLENOTE_STATUS, checked == IDC_SIMPLENOTE_PROBLEM);
    } else {
        const QELString current = NoteText("Status");
        if (status) {
            // Offered only when the note already has this status, so it cannot be picked for other
            // notes. Without the entry findText would return -1 and the box would be blank.
            if (strcasecmp(current.c_str(), "SystemClosed") == 0) status->addItem("SystemClosed");
            status->setCurrentIndex(status->findText(QString::fromStdString(current), Qt::MatchFixedString));
        }
        m_strUserName = NoteText("UserID");
        m_strSubject = NoteText("Subject");
        m_strMessageText = NoteText("Body");
        m_strProblemID = NoteText("ProblemID");
        // In the user's forms, as the notes list shows them.
        auto cell = [this](const char* attr) {
            QELLOBAppLock lock;
            const QELVField* f = m_note->findAttribute(attr);
            return f && !f->isNull() ? ListCellText::FieldText(*f, QELV_NONE) : QELString();
        };
        SetDlgItemText(IDC_SIMPLENOTE_DATE, cell("Date"));
        SetDlgItemText(IDC_SIMPLENOTE_TIME, cell("Time"));
        // Copies the four members into the controls, so it must follow their assignment.
        UpdateData(FALSE);
        // Its author or a holder of "object_delete" may change the status;
        // the server checks the same. The status is all OK would write:
        // whoever may not change it can only close the note.
        const bool mayChange = MayChangeStatus() && !IsCloseOnly();
        EnableDlgItem(IDC_SIMPLENOTE_STATUS, mayChange);
        if (!mayChange) SetCloseOnly(TRUE);
    }

    if (auto* subject = GetDlgItemAs<QLineEdit>(IDC_SIMPLENOTE_SUBJECT)) {
        subject->setMaxLength(kMaxText);
        GotoDlgCtrl(subject);
    }
    // Connected after the body is loaded, so a longer stored body is shown whole: the handler runs
    // only on later changes.
    LimitPlainText(text, kMaxText);
    // FALSE keeps the dialog from moving the focus away from the subject, where it was just put.
    return FALSE;
}

void CSimpleNoteDlg::OnProblem()
{
    // Going back to Problem starts again at "Open"; a status picked before the switch is not
    // restored.
    if (auto* status = GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS)) status->setCurrentIndex(0);
    EnableDlgItem(IDC_SIMPLENOTE_STATUS, TRUE);
}

void CSimpleNoteDlg::OnInformational()
{
    // Clearing the selection is what makes an informational note go out with an empty status;
    // disabling the box alone would leave "Open" or "Closed" to be written.
    if (auto* status = GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS)) status->setCurrentIndex(-1);
    EnableDlgItem(IDC_SIMPLENOTE_STATUS, FALSE);
}

QELString CSimpleNoteDlg::SelectedStatus() const
{
    auto* status = GetDlgItemAs<QComboBox>(IDC_SIMPLENOTE_STATUS);
    return status && status->currentIndex() >= 0 ? QELString(status->currentText().toStdString()) : QELString();
}

QELString CSimpleNoteDlg::CheckedType() const
{
    // Same order as kTypes, since the index found here picks the string there.
    const int ids[] = {IDC_SIMPLENOTE_PROBLEM, IDC_SIMPLENOTE_INFORMATIONAL, IDC_SIMPLENOTE_OWNERSHIP};
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(ids[i])) return kTypes[i];
    return QELString();
}

void CSimpleNoteDlg::OnOK()
{
    CWaitCursor wait;
    if (!UpdateData(TRUE)) return;
    const QELString status = SelectedStatus(), type = CheckedType();
    QELLOBApp* model = Model();
    QELString classCode;
    if (model && m_obj) {
        // The lock covers only the lookup and is released before the message box below waits for
        // the user.
        QELLOBAppLock lock;
        if (const ObjClassRow* row = model->objClass(m_obj->objID().classNum())) classCode = row->cid;
    }
    if (classCode.empty()) {
        PromptService::MessageBox(GetWidget(), "Operation Failed: the class of this object is not known.", QELString(),
                                  MB_OK | MB_ICONERROR);
        return;
    }
    // On failure the window stays open with its contents, and the owner is told nothing.
    if (m_note ? !SaveStatus(status) : !CreateNote(type, status, classCode)) return;
    // SendMessage returns only after the owner has handled the message, so the dialog pointer is
    // valid during the handler. The owner must not keep it, because the window is destroyed next.
    if (m_hOwner) ::SendMessage(m_hOwner, WM_QEL_SIMPLENOTEONOK, reinterpret_cast<WPARAM>(m_obj.get()),
                                reinterpret_cast<LPARAM>(this));
    DestroyWindow();
}

bool CSimpleNoteDlg::SaveStatus(const QELString& status)
{
    // OnOK comes here only with m_note set, which the write below dereferences. Returning true
    // without a write lets the window close as after a successful one.
    if (status == NoteText("Status")) return true;  // nothing changed: nothing is written
    QELLOBApp* model = Model();
    const uint32_t id = model ? model->stringToId("Status") : 0;
    // A refusal is shown with the server's reason; the dialog stays open.
    return ReportedCall([&]() -> BOOL {
        return WriteKeptOrSay(*m_note, id, "the status of the note", QELVariant(status)) ? TRUE : FALSE;
    }) != FALSE;
}

bool CSimpleNoteDlg::CreateNote(const QELString& type, const QELString& status, const QELString& classCode)
{
    RPQELLOBObj made;
    // Cleared first, so that a result left by an earlier call is not reported as the reason for
    // this one.
    QELCallResult::Clear();
    const bool ran = ReportedCall([&]() -> BOOL {
        QELLOBApp* model = Model();
        ObjType* noteType = model ? model->findObjType("NOTE") : nullptr;
        // The link goes to the physical object, while CreatorObjID and CreatorCID below name m_obj
        // itself; the two may differ.
        QELLOBObj* physical = m_obj ? m_obj->GetPhysicalObj() : nullptr;
        if (noteType && physical) {
            const std::pair<const char*, QELVariant> values[] = {
                {"Date", QELVariant(QELDate())},
                {"Time", QELVariant(QELTime())},
                {"UserID", QELVariant(m_strUserName)},
                {"Type", QELVariant(type)},
                {"Status", QELVariant(status)},
                {"Subject", QELVariant(m_strSubject)},
                {"Body", QELVariant(m_strMessageText)},
                {"ProblemID", QELVariant(m_strProblemID)},
                {"CreatorObjID", QELVariant(static_cast<uint32_t>(m_obj->objID().objNum()))},
                {"CreatorCID", QELVariant(classCode)},
            };
            QELVFieldV fields;
            for (const auto& [name, value] : values) {
                const uint32_t id = model->stringToId(name);
                // An attribute name the model does not know is left out, and the note is created
                // without it.
                if (id != QELMetaDatabase::kNoID) fields.push_back(QELVField(id, value));
            }
            QELLinkArgV links;
            links.push_back(QELLinkArg("ATRC", QELLinkArg::DST, physical->objID(), 1));
            made = Counted(dynamic_cast<QELLOBObj*>(model->createObj("Note", *noteType, fields, links)));
        }
        // TRUE even when nothing was made: a missing type, a missing physical object or a refused
        // create shows up as an empty made, tested below.
        return TRUE;
    });
    if (!ran) return false;  // an exception, reported
    if (!made) {
        // The server's reason when it refused; else the dialog's own.
        ReportNotDone("create the note", "Operation Failed: Cannot create the specfied note.");
        return false;
    }
    // Kept before OnOK notifies the owner, so GetNote already returns the new note in that
    // handler.
    m_note = made;
    return true;
}

void CSimpleNoteDlg::OnCancel()
{
    if (m_hOwner) ::SendMessage(m_hOwner, WM_QEL_SIMPLENOTEONCANCEL, reinterpret_cast<WPARAM>(m_obj.get()),
                                reinterpret_cast<LPARAM>(this));
    DestroyWindow();
}

void CSimpleNoteDlg::OnDestroy()
{
    CQELDialog::OnDestroy();
    // Reached after OK and Cancel alike, since both destroy the window. The members are still
    // alive here, as the object goes only in PostNcDestroy.
    if (m_hOwner) ::SendMessage(m_hOwner, WM_QEL_SIMPLENOTECLOSED, 0, 0);
}

// The dialog must therefore be allocated with new, and its owner must not delete it once the
// window exists. The references to both objects are dropped here.
void CSimpleNoteDlg::PostNcDestroy() { delete this; }
