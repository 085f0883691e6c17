#include "CRescheduleBatchJobs.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QRadioButton>

#include "CDataExchange.h"
#include "CVeltrixApp.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "ObjIDVText.h"
#include "QELLOBObj.h"
#include "StatusMethodCall.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {

void BuildReschedule(DialogTemplate& t)
{
    using D = CRescheduleBatchJobs;
    t.Caption("Offset Scheduled Time(s)");
    t.BeginRow();
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Offset Type");
    t.Radio(D::IDC_OFFSET_START, "&Start Time", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Radio(D::IDC_OFFSET_DURATION, "&Duration");
    t.End();
    t.BeginGroup(IDC_STATIC, "Offset");
    t.Radio(D::IDC_OFFSET_PLUS, "&Plus (+)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Radio(D::IDC_OFFSET_MINUS, "&Minus (-)");
    t.BeginRow();
    auto* picker = new DateTimePickerWidget;
    t.Control(picker, D::IDC_OFFSET_TIME, WS_TABSTOP);
    t.Static(IDC_STATIC, "(Hours:Minutes)");
    t.End();
    // Kept in its place while hidden: the dialog does not jump when it shows.
    QWidget* refused = t.Static(D::IDC_OFFSET_REFUSED, "Refused: hours go to 23, minutes to 59.");
    QSizePolicy policy = refused->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    refused->setSizePolicy(policy);
    refused->hide();
    t.End();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CRescheduleBatchJobs::IDD, &BuildReschedule);

const StringTable::Entries s_strings{{CRescheduleBatchJobs::IDS_DEFAULT_TITLE, "Offset Scheduled Time(s)"}};

}  // namespace

bool CRescheduleBatchJobs::Run(CWnd* pParent, UINT titleId, const RPQELLOBObj& target, const std::vector<ObjID>& ids)
{
    if (!target || ids.empty()) return false;
    CRescheduleBatchJobs dlg(pParent);
    dlg.SetTitleId(titleId);
    dlg.SetObjIDV(ids);
    dlg.SetTarget(target);
    return dlg.DoModal() == IDOK;
}

CRescheduleBatchJobs::CRescheduleBatchJobs(CWnd* pParent) : CQELDialog(IDD, pParent, nullptr, nullptr)
{
    m_ids.reserve(kInitialCapacity);
}

size_t CRescheduleBatchJobs::SetObjIDV(const std::vector<ObjID>& ids)
{
    m_ids.assign(ids.begin(), ids.end());
    return m_ids.size();
}

DateTimePickerWidget* CRescheduleBatchJobs::Picker() const
{
    return dynamic_cast<DateTimePickerWidget*>(const_cast<CRescheduleBatchJobs*>(this)->GetDlgItem(IDC_OFFSET_TIME));
}

void CRescheduleBatchJobs::DoDataExchange(CDataExchange* pDX)
{
    CQELDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OFFSET_START, m_nOffsetType);
    DDX_Radio(pDX, IDC_OFFSET_PLUS, m_nOffsetSign);
}

BOOL CRescheduleBatchJobs::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    if (DateTimePickerWidget* picker = Picker()) {
        // Only the time of day counts: hours and minutes, never a date, so
        // no local clock change can move or refuse it.
        picker->SetFormat("HH:mm");
        picker->SetValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
        QObject::connect(picker->Edit(), &QDateTimeEdit::timeChanged, picker, [this] { UpdateOKButton(); });
        // Typed hours and minutes are read as typed; what the fields cannot hold is refused.
        picker->Edit()->SetOnEntry([this] { UpdateOKButton(); });
    }
    for (int id : {IDC_OFFSET_START, IDC_OFFSET_DURATION})
        AddNotifyHandler(id, BN_CLICKED, [this] { UpdateOKButton(); });
    EnableDlgItem(IDOK, FALSE);
    const QELString title = LoadString(m_nTitleId);
    if (!title.empty()) SetWindowText(title);
    if (DateTimePickerWidget* picker = Picker()) picker->Edit()->setFocus();
    return FALSE;
}

int CRescheduleBatchJobs::OffsetMinutes() const
{
    DateTimePickerWidget* picker = Picker();
    if (!picker || !picker->HasValue()) return 0;
    const QTime t = picker->Edit()->time();
    const int minutes = t.hour() * 60 + t.minute();
    return m_nOffsetSign == 1 ? -minutes : minutes;
}

int CRescheduleBatchJobs::OffsetTypeCode() const
{
    return m_nOffsetType == 0 ? 1 : m_nOffsetType == 1 ? 3 : 0;
}

void CRescheduleBatchJobs::UpdateOKButton()
{
    // Asked at every key: the offset's sign does not count here, and the
    // exchange would beep at an entry not yet complete.
    const bool refused = Picker() && !DateTimeField::Holds(Picker()->Edit());
    EnableDlgItem(IDOK, OffsetMinutes() != 0 && !refused);
    ShowDlgItem(IDC_OFFSET_REFUSED, refused ? SW_SHOW : SW_HIDE);
}

BOOL CRescheduleBatchJobs::SaveDialogData()
{
    if (!m_target) return FALSE;
    CWaitCursor wait;
    // A refused offset entry has beeped and has the focus: nothing is sent.
    if (!UpdateData(TRUE)) return FALSE;
    std::vector<std::pair<QELString, QELVariant>> params;
    if (!m_ids.empty()) params.emplace_back("objIDV", QELVariant(ObjIDVText::encode(m_ids)));
    if (const int type = OffsetTypeCode()) params.emplace_back("offsetType", QELVariant(int32_t(type)));
    if (const int minutes = OffsetMinutes()) params.emplace_back("offsetMinutes", QELVariant(int32_t(minutes)));
    if (CVeltrixApp* app = CVeltrixApp::Instance()) {
        if (!app->GetLoginUserName().empty()) params.emplace_back("username", QELVariant(app->GetLoginUserName()));
        if (!app->GetComputerName().empty()) params.emplace_back("hostname", QELVariant(app->GetComputerName()));
    }
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    const bool sent = StatusMethodCall::RunNamed(*m_target, "OffsetScheduleTimes", params, methodId, result);
    XCMETHOD_PARAMS::release(result);
    return sent ? TRUE : FALSE;
}

void CRescheduleBatchJobs::OnOK()
{
    // A refused offset has been reported; the dialog stays open with the
    // operator's edits to mend or cancel.
    if (!SaveDialogData()) return;
    CDialog::OnOK();
}
