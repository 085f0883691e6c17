/*
 * Fills the About box when it opens, with the contact texts above and a two-column list of
 * installation facts below. A static registrar ties the layout function to the id that the
 * constructor passes to the base class. OnInitDialog reads the contact settings first, because the
 * links, the labels and later the tooltips take their text from m_contact; then it adds the facts,
 * and last it sizes the list to what the rows hold. An operating system fact that cannot be found
 * shows as an empty or substitute text and does not stop the dialog.
 */
#include "CAboutDlg.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTableView>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "LayoutMetrics.h"
#include "ProgramFileVersion.h"
#include "QELDialogUtil.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

constexpr const char* kDefaultAddress = "Pelmora Works, Inc.%s1200 Harbour Road, Suite 400%sTelephone +1 555 0100";
constexpr const char* kDefaultLabel = "Pelmora Works, Inc.";
constexpr const char* kDefaultUrl = "https://www.pelmora.example/";
constexpr size_t kMaxUserName = 255;

// Each End closes the innermost open row or column. Three columns share one row (picture, texts,
// OK button), and the list comes after that row's own End, so it is not part of it.
void BuildAboutBox(DialogTemplate& t)
{
    t.Caption(QELString("About Quillon ") + CAboutDlg::kVersion);
    t.BeginRow();
    t.BeginColumn();
    t.Picture(IDC_ABOUT_PICTURE, QSize(48, 48));
    t.Stretch();
    t.End();
    t.BeginColumn();
    t.Static(IDC_ABOUT_LINK, "");
    QPlainTextEdit* address = t.MultiLineEdit(IDC_ABOUT_ADDRESS);
    address->setReadOnly(true);
    address->setFixedHeight(64);
    t.Static(IDC_ABOUT_NOTICE, "");
    t.Stretch();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Stretch();
    t.End();
    t.End();
    t.ListView(IDC_ABOUT_SYSINFO);
}
const DialogTemplate::Registrar s_template(IDD_ABOUTBOX, &BuildAboutBox);

const StringTable::Entries s_strings{
    {IDS_DISK_SPACE, "%1!s! KB Free on %2!s!"},
    {IDS_DISK_UNAVAILABLE, "Unavailable"},
    {IDC_ABOUT_SYSINFO, "Facts about this installation for support staff"},
    {IDC_ABOUT_NOTICE, "Notice"},
};

// http or https with a host; anything else is not opened.
bool IsWebAddress(const QELString& text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

QELString OperatingSystemUser()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The name lies in the buffer, so it is copied before the function returns. A failed lookup, a
    // buffer that is too small or a user id without an entry gives an empty text.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QELString();
    std::string name(found->pw_name);
    if (name.size() > kMaxUserName) name.resize(kMaxUserName);
    return QELString(name);
}

QELString CurrentDirectory()
{
    // The error_code form reports a failure, such as a working directory that has been removed,
    // without throwing.
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    return ec ? QELString() : QELString(dir.string());
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParentWnd) : CQELDialog(IDD_ABOUTBOX, pParentWnd, nullptr, nullptr) {}

CAboutDlg::ContactInfo CAboutDlg::ReadContactInfo()
{
    ContactInfo info{AddressText(kDefaultAddress), QELString(), kDefaultLabel, kDefaultUrl};
    QELRegKey machine(HKEY_LOCAL_MACHINE, kContactInfoKey);
    QELRegKey user(HKEY_CURRENT_USER, kContactInfoKey);
    // One key supplies address, notice and label together: when the machine's key exists, the
    // user's key is not asked even for a value the machine's key lacks.
    const QELRegKey& key = machine.isValid() ? machine : user;
    if (key.isValid()) {
        QELString value;
        if (key.GetValue("CompanyAddress", value)) info.address = AddressText(value);
        key.GetValue("Copyright", info.notice);
        key.GetValue("Label", info.label);
    }
    // The link is opened by a click: only the machine's setting names it.
    QELString url;
    if (machine.isValid() && machine.GetValue("URL", url)) {
        if (IsWebAddress(url)) info.url = url;
        else CVeltrixApp::Log(2, __LINE__, "CAboutDlg: the URL setting is not an http or https address; the default is used");
    }
    return info;
}

QELString CAboutDlg::AddressText(const QELString& value)
{
    std::string text;
    text.reserve(value.size());
    for (size_t at = 0; at < value.size(); ++at) {
        // Both characters of the pair are consumed: A%sB becomes A, a line break, B. A % at the
        // very end or before another character is copied as it stands.
        if (value[at] == '%' && at + 1 < value.size() && value[at + 1] == 's') {
            text += '\n';
            ++at;
        } else {
            text += value[at];
        }
    }
    return QELString(text);
}

QELString CAboutDlg::DiskSpaceText(int64_t freeBytes, const QELString& mountPoint)
{
    if (freeBytes < 0) return LoadString(IDS_DISK_UNAVAILABLE);
    // The division drops the remainder: 1535 bytes show as 1 KB, 1048576 bytes as 1024 KB.
    return FormatString(IDS_DISK_SPACE, {QELString(std::to_string(freeBytes / 1024)), mountPoint});
}

QELString CAboutDlg::DiskSpaceOf(const QELString& directory)
{
    QStorageInfo storage(QString::fromStdString(directory));
    if (directory.empty() || !storage.isValid() || !storage.isReady()) return DiskSpaceText(-1, QELString());
    // bytesAvailable counts what the current user may use, which can be less than all the free
    // bytes of the file system.
    return DiskSpaceText(storage.bytesAvailable(), storage.rootPath().toStdString());
}

void CAboutDlg::AddRow(const char* name, const QELString& value)
{
    // The count is read once, before the first cell goes in, so that both cells get the same row
    // number.
    const int row = m_list.GetItemCount();
    m_list.AddCell(row, 0, name, nullptr, -1, 0);
    m_list.AddCell(row, 1, value.c_str(), nullptr, -1, 0);
}

BOOL CAboutDlg::OnInitDialog()
{
    m_contact = ReadContactInfo();
    PlaceListCtrl(m_list, IDC_ABOUT_SYSINFO);
    m_picture.SubclassDlgItem(IDC_ABOUT_PICTURE, this);
    m_link.SubclassDlgItem(IDC_ABOUT_LINK, this);
    CQELDialog::OnInitDialog();

    // Picture and label lead to the same target. SS_NOTIFY is the style with which a static
    // control reports clicks.
    for (CQELStaticLink* link : {&m_picture, &m_link}) {
        link->SetLink(m_contact.url);
        link->ModifyStyle(0, SS_NOTIFY);
    }
    if (auto* picture = GetDlgItemAs<QLabel>(IDC_ABOUT_PICTURE)) {
        picture->setPixmap(ImageResources::LoadIcon(IDR_MAINFRAME).pixmap(QSize(48, 48)));
        picture->setCursor(Qt::PointingHandCursor);
    }
    SetDlgItemText(IDC_ABOUT_NOTICE, m_contact.notice);
    SetDlgItemText(IDC_ABOUT_LINK, m_contact.label);
    SetDlgItemText(IDC_ABOUT_ADDRESS, m_contact.address);

    QELDialogUtil::SetupListCtrl(m_list, "Name", 90, CQELListCtrl::kNoAttr, 0, "Value", 163, CQELListCtrl::kNoAttr, 0,
                                 static_cast<const char*>(nullptr));
    if (QTableView* view = m_list.GetView()) {
        view->setShowGrid(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->horizontalHeader()->setSectionsMovable(true);
        view->horizontalHeader()->setStretchLastSection(true);
        // The facts take the room the box gets.
        QSizePolicy policy = view->sizePolicy();
        policy.setVerticalStretch(1);
        view->setSizePolicy(policy);
    }

    const CVeltrixApp* app = CVeltrixApp::Instance();
    QELString host = app ? app->GetServerHost() : QELString();
    QELString computer = app ? app->GetComputerName() : QELString();
    QELString protocol = app ? app->GetServerProtocol() : QELString();
    const QELString install = CVeltrixApp::GetInstallDirectory();
    AddRow("Version", kVersion);
    AddRow("Build", GetProgramFileVersion());
    // Without a configured server host the computer's own name stands in for it, so this row and
    // the next can be equal.
    AddRow("AppSvr Host", host.empty() ? computer : host);
    AddRow("ComputerName", computer);
    AddRow("QEL UserName", app ? app->GetLoginUserName() : QELString());
    AddRow("NT UserName", OperatingSystemUser());
    AddRow("Pathname", app ? app->GetProgramPath() : QELString());
    AddRow("Current Diretory", CurrentDirectory());
    AddRow("Install Diretory", install);
    // With no install directory known, the space shown is that of the current directory's file
    // system, while the row above stays empty.
    AddRow("Disk Space", DiskSpaceOf(install.empty() ? CurrentDirectory() : install));
    AddRow("AppSvr Protocol", protocol.empty() ? QELString("ncacn_ip_tcp") : protocol);
    // Every fact whole at the size the box opens: all the rows, the names,
    // and the values up to the widest a fitted column grows.
    if (QTableView* view = m_list.GetView(); view && view->model()) {
        const QFontMetrics fm = view->fontMetrics();
        const int rows = view->model()->rowCount();
        int name = 0, value = 0;
        for (int r = 0; r < rows; ++r) {
            name = std::max(name, fm.horizontalAdvance(view->model()->index(r, 0).data().toString()));
            value = std::max(value, fm.horizontalAdvance(view->model()->index(r, 1).data().toString()));
        }
        QHeaderView* header = view->horizontalHeader();
        header->resizeSection(0, std::max(header->sectionSize(0), name + LayoutMetrics::kCellPadding));
        // The cap keeps one long path from setting the width of the box. With a first column of
        // 120, a value of 300, a frame of 2 and a scroll bar of 16, the minimum width below is
        // 438.
        value = std::min(value + LayoutMetrics::kCellPadding, LayoutMetrics::MaxFittedColumnWidth(view->font()));
        const int frame = 2 * view->frameWidth();
        view->setMinimumWidth(header->sectionSize(0) + std::max(value, header->sectionSize(1)) + frame +
                              view->verticalScrollBar()->sizeHint().width());
        view->setMinimumHeight(LayoutMetrics::ListHeight(view, rows));
    }
    return TRUE;
}

BOOL CAboutDlg::OnToolTipText(int ctrlId, QELString& text)
{
    if (ctrlId == IDC_ABOUT_PICTURE || ctrlId == IDC_ABOUT_LINK) {
        // Both links show the address with its line breaks, not the URL they open.
        text = m_contact.address;
        return TRUE;
    }
    return CQELDialog::OnToolTipText(ctrlId, text);
}
