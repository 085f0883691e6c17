/*
 * Shows and saves the settings of the monitor login that a resource points to. LoadPage takes the
 * login's number from the resource, looks the login up and fills the controls; SavePage writes the
 * resource's own value first, then changes the found login or has the server make one. Which way
 * it goes depends on m_login, which LoadPage sets and CreateLogin renews. Edits are kept as dirty
 * flags: notice handlers set them and a write the server kept clears its own, while m_exchanging
 * silences the rows and interval notices as the controls are filled.
 */
#include "CPgUploadOmegamonLogin.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <cstdio>

#include "CQELAttributePage.h"
#include "DateTimeExchange.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "ObjType.h"
#include "PageValues.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "StatusMethodCall.h"

namespace {
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

constexpr const char* kLoginClass = "OMGL";
constexpr const char* kStatuses = "OmegamonStatus";

// Null both for a name without an id and for an object without the attribute, so callers handle
// the two cases with one test.
const QELVField* Field(QELLOBObj& obj, const char* name)
{
    const uint32_t id = Id(name);
    return id ? obj.findAttribute(id) : nullptr;
}

QELString TypeCode(const QELLOBObj& obj) { return obj.objType() ? obj.objType()->asString() : QELString(); }

// An interval as the model keeps it: a time of day with year, month and day
// 0 (a value even at 00:00:00, which is no null time here).
QELVariant IntervalValue(const QELSystemTime& t)
{
    // The four leading zeros are the date part. An interval of 00:05:30 gives 0, 5 and 30 after
    // them, then the milliseconds.
    return QELVariant::systemTime(tagQELSYSTEMTIME{0, 0, 0, 0, int16_t(t.hour()), int16_t(t.minute()),
                                                   int16_t(t.second()), int16_t(t.milliseconds())});
}

// "HH:MM:SS", the form the server takes an interval in.
QELString IntervalText(const QELSystemTime& t)
{
    // The remainders limit a number to two digits and perhaps a sign, so the text takes at most 12
    // of the 16 bytes with its end mark. Five and a half minutes give "00:05:30"; milliseconds are
    // dropped.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour() % 100, t.minute() % 100, t.second() % 100);
    return text;
}

void BuildLogin(DialogTemplate& t)
{
    t.Caption("Pavis/390");
    t.BeginColumn();
    CPgUploadOmegamonLogin::BuildSettings(t);
    t.Stretch();
    t.End();
}
// Ties the layout to IDD while the program's statics are set up, so the constructor needs to pass
// on only the number.
const DialogTemplate::Registrar s_template(CPgUploadOmegamonLogin::IDD, &BuildLogin);
}  // namespace

IMPLEMENT_DYNCREATE(CPgUploadOmegamonLogin, CPgUploadOmegamonConnection)

void CPgUploadOmegamonLogin::BuildSettings(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Performance Monitor Settings");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "A&PPLID:");
    t.Edit(IDC_APPLID);
    t.Static(IDC_STATIC, "&Interval (HH:MM:SS):");
    auto* picker = new DateTimePickerWidget;
    picker->SetFormat("HH:mm:ss");
    picker->CheckBox()->hide();  // an interval is always there
    // The outer widget carries IDC_INTERVAL, but the typing happens in its inner edit: focus given
    // to the first is handed on to the second.
    picker->setFocusProxy(picker->Edit());
    picker->setFocusPolicy(Qt::StrongFocus);
    t.Control(picker, IDC_INTERVAL, WS_TABSTOP);
    t.Static(IDC_STATIC, "Lo&gical Rows:");
    t.BeginRow();
    t.Edit(IDC_ROWS, WS_TABSTOP | ES_NUMBER);
    t.Spin(IDC_ROWS_SPIN, IDC_ROWS);
    t.End();
    t.Static(IDC_STATIC, "Status:");
    t.Edit(IDC_LOGIN_STATUS, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Check(IDC_FORCE_LOGON, "&Force Logon to Local Performance Monitor");
    BuildActions(t);
    t.End();
    t.End();
    // The console-trap settings follow (hidden for an "OS").
    BuildTrapGroup(t);
}

CPgUploadOmegamonLogin::CPgUploadOmegamonLogin() : CPgUploadOmegamonLogin(IDD) {}

// Derived pages come in here with a template of their own; the public constructor passes this
// class's IDD.
CPgUploadOmegamonLogin::CPgUploadOmegamonLogin(UINT nIDTemplate) : CPgUploadOmegamonConnection(nIDTemplate)
{
    for (const char* name : {"OmegamonLoginID", "LogonToLocalPM", "OmegamonApplID", "Interval",
                             "LastOmegamonUserAction", "LastOmegamonStatus", "LogicalRows"})
        Id(name);
    // The flag number is read when the notice comes, not when the handler is added, so a derived
    // class may still change m_rowsFlag in its own constructor. Without the m_exchanging test,
    // filling the control would count as an edit.
    AddNotifyHandler(IDC_ROWS, EN_CHANGE, [this] {
        if (!m_exchanging) SetDirty(m_rowsFlag);
    });
    AddNotifyHandler(IDC_FORCE_LOGON, BN_CLICKED, [this] { SetDirty(m_forceLogonFlag); });
}

BOOL CPgUploadOmegamonLogin::OnInitDialog()
{
    CWaitCursor wait;
    CPgUploadOmegamonConnection::OnInitDialog();
    m_spin.SubclassDlgItem(IDC_ROWS_SPIN, this);
    m_spin.SetRange(0, int(kMaxRows));
    m_picker.SubclassDlgItem(IDC_INTERVAL, this);
    m_picker.SetFormat("HH:mm:ss");
    // Qt emits dateTimeChanged for values set from code too, which is why OnIntervalChanged tests
    // m_exchanging. With the picker as context object the connection ends when that widget is
    // destroyed.
    if (DateTimePickerWidget* picker = m_picker.Picker())
        QObject::connect(picker->Edit(), &QDateTimeEdit::dateTimeChanged, picker, [this] { OnIntervalChanged(); });
    m_status = GetEnumText(kStatuses, 0);
    // isHidden() tells an explicitly hidden group from one that is merely not on screen yet
    // because the dialog has not been shown; isVisible() would be false for both.
    if (QWidget* trap = GetDlgItem(IDC_TRAP_GROUP); trap && trap->isHidden()) {
        // An operating system's page has no console-trap settings; nothing stands in their place.
        QSizePolicy policy = trap->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        trap->setSizePolicy(policy);
    }
    if (m_readOnly) {
        EnableDlgItem(IDC_INTERVAL, FALSE);
        EnableDlgItem(IDC_ROWS_SPIN, FALSE);
        EnableDlgItem(IDC_FORCE_LOGON, FALSE);
        if (auto* rows = GetDlgItemAs<QLineEdit>(IDC_ROWS)) rows->setReadOnly(true);
    }
    return TRUE;
}

void CPgUploadOmegamonLogin::OnIntervalChanged()
{
    if (!m_exchanging) SetDirty(FLAG_INTERVAL);
}

void CPgUploadOmegamonLogin::DoDataExchange(CDataExchange* pDX)
{
    CPgUploadOmegamonConnection::DoDataExchange(pDX);
    // True only while values go from the members to the controls. When they are read back for a
    // save, notices keep their normal effect.
    m_exchanging = !pDX->m_bSaveAndValidate;
    // A destructor resets the flag so that it also falls when a failed check leaves this function
    // by an exception; left set, it would make later edits go unnoticed.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_exchanging};
    DDX_Text(pDX, IDC_LOGIN_STATUS, m_status);
    DDX_Text(pDX, IDC_ROWS, m_rows);
    // Follows the exchange of its own control, as a failed check refers to the control exchanged
    // last. 0 and 20000 pass, 20001 fails.
    DDV_MinMaxUInt(pDX, m_rows, 0, kMaxRows);
    DDX_Check(pDX, IDC_FORCE_LOGON, m_forceLogon);
    DDX_QELDateTimePicker(pDX, IDC_INTERVAL, m_interval);
}

// An object id is the number together with the class number, which comes from the metadata. Number
// 0, a missing model and an unknown class all give an empty result before any lookup.
RPQELLOBObj CPgUploadOmegamonLogin::FindLogin(uint32_t number)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* cls = model ? model->metaDatabase().objClass(kLoginClass) : nullptr;
    if (!number || !cls) return RPQELLOBObj();
    RPQELLOBObj login(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(number, cls->cno))));
    if (!!login) login->AddRef();
    return login;
}

void CPgUploadOmegamonLogin::LoadResourceValues(QELLOBObj& obj)
{
    // A null value unticks the box. A missing attribute leaves m_forceLogon as it was, which is 1
    // on a new page.
    if (const QELVField* f = Field(obj, "LogonToLocalPM")) m_forceLogon = !f->isNull() && f->asLong() ? 1 : 0;
}

BOOL CPgUploadOmegamonLogin::LoadPage()
{
    // What a resource without a (findable) login shows.
    m_login = RPQELLOBObj();
    m_loginNo = 0;
    m_rows = 0;
    m_status = GetEnumText(kStatuses, 0);
    // The picker needs a real date, so the default is today at 00:00:00; SavePage takes the date
    // off again.
    m_interval = QELSystemTime::now();
    m_interval.data().hour = m_interval.data().minute = m_interval.data().second = 0;
    m_interval.data().milliseconds = 0;
    QELString applId;
    if (!CPgUploadOmegamonConnection::LoadPage()) {
        ClearDirty();
        return FALSE;
    }
    const RPQELLOBObj obj = GetSheetTarget();
    const BOOL result = Guarded([&]() -> BOOL {
        LoadResourceValues(*obj);
        if (const QELVField* f = Field(*obj, "OmegamonLoginID")) m_loginNo = f->isNull() ? 0 : f->asULong();
        m_login = FindLogin(m_loginNo);
        // Having no login is no failure: the lambda ends with the defaults set above, and the
        // controls are still filled below.
        if (!m_login) return TRUE;
        RefreshAttribute(*m_login, "OmegamonApplID");
        if (const QELVField* f = Field(*m_login, "Interval"); f && !f->isNull()) {
            // The time of day of the stored interval, on today's date for the picker.
            const QELSystemTime stored = f->value().asQELSystemTime();
            m_interval.data().hour = int16_t(stored.hour());
            m_interval.data().minute = int16_t(stored.minute());
            m_interval.data().second = int16_t(stored.second());
            m_interval.data().milliseconds = int16_t(stored.milliseconds());
        }
        if (const QELVField* f = Field(*m_login, "OmegamonApplID")) applId = f->asString();
        // A null status shows as empty text, while a missing attribute keeps the text of status 0
        // set above.
        if (const QELVField* f = Field(*m_login, "LastOmegamonStatus"))
            m_status = f->isNull() ? QELString() : GetEnumText(kStatuses, int32_t(f->asLong()));
        if (const QELVField* f = Field(*m_login, "LogicalRows")) m_rows = f->isNull() ? 0 : f->asULong();
        return TRUE;
    });
    SetDlgItemText(IDC_APPLID, applId);
    UpdateData(FALSE);
    UpdateActionButtons(TRUE);
    // Comes after the controls are filled, because filling them can raise change notices that set
    // flags.
    ClearDirty();
    return result;
}

bool CPgUploadOmegamonLogin::Write(QELLOBObj& obj, const char* attr, const QELVariant& value)
{
    return WriteKeptOrSay(obj, Id(attr), TheValueOf(attr), value);
}

bool CPgUploadOmegamonLogin::SaveResourceValues(QELLOBObj& obj)
{
    // The flag falls only after the server kept the value, so a refused write is tried again at
    // the next save.
    if (!IsDirty(m_forceLogonFlag)) return true;
    if (!Write(obj, "LogonToLocalPM", QELVariant(uint8_t(m_forceLogon ? 1 : 0)))) return false;
    ClearFlag(m_forceLogonFlag);
    return true;
}

BOOL CPgUploadOmegamonLogin::SavePage()
{
    CWaitCursor wait;
    // The base exchanges the data first: a bad number of rows stops here,
    // before anything is written.
    if (!CPgUploadOmegamonConnection::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj || m_readOnly) return TRUE;
    // The date is cleared in a copy; m_interval keeps today's date for the picker.
    QELSystemTime interval = m_interval;
    interval.data().year = interval.data().month = interval.data().dayOfWeek = interval.data().day = 0;
    if (!SaveResourceValues(*obj)) return FALSE;
    if (!!m_login) {
        if (!SaveLogin(*m_login, interval)) return FALSE;
    } else {
        const QELString applId = GetDlgItemText(IDC_APPLID);
        // Without a login and without an APPLID there is nothing to create, and the save still
        // succeeds.
        if (!applId.empty() && !CreateLogin(*obj, applId, interval)) return FALSE;
    }
    // Also clears what CreateLogin leaves set: it sends interval and rows as parameters but
    // touches no flags.
    ClearDirty();
    return TRUE;
}

// Writes one value at a time and stops at the first refusal. If the interval is kept and the
// APPLID refused, the next save starts at the APPLID, since the interval's flag is already down.
bool CPgUploadOmegamonLogin::SaveLogin(QELLOBObj& login, const QELSystemTime& interval)
{
    if (IsDirty(FLAG_INTERVAL) && Field(login, "Interval")) {
        if (!Write(login, "Interval", IntervalValue(interval))) return false;
        ClearFlag(FLAG_INTERVAL);
    }
    if (IsDirty(FLAG_APPLID)) {
        if (!Write(login, "OmegamonApplID", QELVariant(GetDlgItemText(IDC_APPLID)))) return false;
        ClearFlag(FLAG_APPLID);
    }
    if (IsDirty(m_rowsFlag)) {
        if (!Write(login, "LogicalRows", QELVariant(int32_t(m_rows)))) return false;
        ClearFlag(m_rowsFlag);
    }
    return true;
}

bool CPgUploadOmegamonLogin::CreateLogin(QELLOBObj& obj, const QELString& applId, const QELSystemTime& interval)
{
    // The server makes the login and names it in the resource as one step:
    // a refusal leaves neither behind.
    tagMETHOD_PARAMS* result = nullptr;
    // Set up before the call that fills result, so that each return below passes through it.
    ReleasedOnExit release(result);
    const std::vector<QELVariant> params{QELVariant(applId), QELVariant(IntervalText(interval)),
                                         QELVariant(int32_t(m_rows))};
    if (!StatusMethodCall::Run(obj, "CreateOmegamonLogin", params, result)) return false;
    QELVariant number;
    // A call that succeeded but gave no number, a null or 0 counts as a failure, since 0 means "no
    // login" throughout this page.
    if (!StatusMethodCall::ResultValue(result, 1, number) || number.isNull() || number.asULong() == 0) {
        PromptService::MessageBox(GetWidget(), "The server made no monitor login.", QELString(),
                                  MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_loginNo = number.asULong();
    // The server has changed the resource, so its attribute is fetched again. m_loginNo is set
    // before the lookup and holds the number even if FindLogin returns nothing.
    RefreshAttribute(obj, "OmegamonLoginID");
    m_login = FindLogin(m_loginNo);
    return true;
}

BOOL CPgUploadOmegamonLogin::IsConnectEnabled(QELLOBObj* item, void*)
{
    // An entry's items act on the resource it stands for.
    const RPQELLOBObj obj = PhysicalTarget(item);
    if (!obj) return FALSE;
    BOOL result = TRUE;
    uint32_t loginNo = 0;
    RefreshAttribute(*obj, "CurrentState");
    // A null or zero number disables the item and skips the tests below. If the attribute itself
    // is missing, result stays TRUE and loginNo 0, so only the state can still disable it.
    if (const QELVField* f = Field(*obj, "OmegamonLoginID")) {
        loginNo = f->isNull() ? 0 : f->asULong();
        result = loginNo != 0;
    }
    // The state was refreshed above so that this does not judge by an old value. An "OS" passes
    // whatever its state.
    if (result && TypeCode(*obj) != "OS" && Field(*obj, "CurrentState")) result = IsActive(*obj);
    if (result && loginNo) {
        const RPQELLOBObj login = FindLogin(loginNo);
        if (!!login)
            if (const QELVField* f = Field(*login, "OmegamonApplID")) result = !f->asString().empty();
    }
    return result;
}
