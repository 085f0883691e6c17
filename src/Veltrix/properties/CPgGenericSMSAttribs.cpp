/*
 * Shows an object's folder in an SMS database as an alternative to its model attributes. LoadPage
 * runs the generic load, then has ConnectToSMS open m_source and find m_folder from the FolderID
 * attribute, offers the categories that fit the folder's type and shows the first one.
 * ShowCategory sends a choice either to FillFromFolder or back to the model listing. While
 * m_folder is empty, the model category is the only one offered.
 */
#include "CPgGenericSMSAttribs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <cstdlib>
#include <sstream>

#include "AttributeListing.h"
#include "CQELPropertySheet.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "SMSDataSource.h"
#include "SMSFolder.h"
#include "SMSObjectIterator.h"
#include "SMSScalar.h"

namespace {
struct ContainerType {
    int code;
    const char* name;
};
// A position in this table is also a position in the combo: OnInitDialog adds the names in this
// order and ContainerTypeIndex returns the table index.
constexpr ContainerType kContainerTypes[] = {{1, "Site container"},          {2, "Job container"},
                                             {3, "Machine container"},       {4, "Package container"},
                                             {5, "Machine group container"}, {6, "Site group container"}};
struct InventoryGroup {
    const char* name;
    const char* path;
};
// The order matters: for a machine folder these are the combo's first entries, and ShowCategory
// uses the combo's index directly on this table. Index 2, "Processor", opens the path
// MICROSOFT|PROCESSOR|1.0.
constexpr InventoryGroup kGroups[] = {{"Identification", "MICROSOFT|IDENTIFICATION|1.0"},
                                      {"Video", "MICROSOFT|VIDEO|1.0"},
                                      {"Processor", "MICROSOFT|PROCESSOR|1.0"},
                                      {"Netcard", "MICROSOFT|NETCARD|1.0"},
                                      {"Network", "MICROSOFT|NETWORK|1.0"},
                                      {"Operating System", "MICROSOFT|OPERATING_SYSTEM|1.0"},
                                      {"Memory", "MICROSOFT|X86_PC_MEMORY|1.0"}};
constexpr int kMachineFolder = 2;

// The entry of a container type given by its code ("3") or its kind
// ("Machine"); -1 for none.
int ContainerTypeIndex(const QELString& text)
{
    // The text counts as a code only if strtol consumes it to the end. "3" matches code 3 and
    // gives index 2; "machine" is completed to "machine container" and gives index 2 as well. An
    // empty text matches nothing and gives -1.
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    const bool numeric = !text.empty() && end && *end == '\0';
    const QString kind = QString::fromStdString(text).trimmed() + " container";
    for (size_t i = 0; i < std::size(kContainerTypes); ++i)
        if (numeric ? kContainerTypes[i].code == code : kind.compare(kContainerTypes[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
constexpr size_t kMaxPassword = 256;

void Log(int level, const QELString& text)
{
    // Held until the function returns, so it covers the write.
    QELLOBAppLock lock;
    QELLog::Write(level, "PgGenericSMSAttribs", __LINE__, text);
}

template <class T>
std::string Text(const T& item)
{
    std::ostringstream os;
    os << item;
    return os.str();
}

// The first line of a file that belongs to this user and that no one else
// may read or write; empty otherwise.
QELString PasswordFromFile(const QELString& path)
{
    if (path.empty()) return QELString();
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_CLOEXEC keeps the descriptor from programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return QELString();
    struct stat st {};
    QELString text;
    // The checks are made on the open descriptor, so they apply to the very file that is read,
    // even if the path is renamed meanwhile. The mask 077 covers the group and other bits: mode
    // 0600 leaves 0 and passes, mode 0640 leaves 040 and is refused.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        char buf[kMaxPassword];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) text.assign(buf, size_t(n));
        // The line end is not part of the password. Without one, find_first_of returns npos and
        // substr keeps the whole text.
        text = text.substr(0, text.find_first_of("\r\n"));
    } else {
        Log(4, "The SMS password file " + path + " must belong to this user and be readable by it alone");
    }
    ::close(fd);
    return text;
}

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "&SMS ID:");
    t.Edit(CPgGenericSMSAttribs::IDC_SMS_ID, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "C&ontainer Type:");
    t.Combo(CPgGenericSMSAttribs::IDC_CONTAINER_TYPE);
    t.Static(IDC_STATIC, "Attribute &Category:");
    t.Combo(CPgGenericSMSAttribs::IDC_CATEGORY);
    t.End();
    t.End();
    // The listing is a group of its own, so it is added after the two End calls have closed the
    // form and the "Additional" group.
    AttributeListing::BuildGroup(t);
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildAdditional, false); }
const DialogTemplate::Registrar s_template(CPgGenericSMSAttribs::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgGenericSMSAttribs, CPgGenericAttribs)

CPgGenericSMSAttribs::CPgGenericSMSAttribs() : CPgGenericAttribs(IDD)
{
    AttrId("ContainerType");
    AttrId("FolderID");
    AddNotifyHandler(IDC_CATEGORY, CBN_SELCHANGE, [this] { OnSelChangeCategory(); });
}

CPgGenericSMSAttribs::~CPgGenericSMSAttribs()
{
    // The folder was found through the source, so it is released first. The destructor is defined
    // here because the header only declares both types, and unique_ptr needs the complete types to
    // delete them.
    m_folder.reset();
    m_source.reset();
}

BOOL CPgGenericSMSAttribs::OnInitDialog()
{
    CWaitCursor wait;
    CPgGenericAttribs::OnInitDialog();
    if (auto* types = GetDlgItemAs<QComboBox>(IDC_CONTAINER_TYPE)) {
        for (const ContainerType& c : kContainerTypes) types->addItem(c.name);
        types->setCurrentIndex(-1);
        // Shown, never changed here.
        types->setEnabled(false);
    }
    // The category only picks what the listing shows: usable by anyone who sees the page.
    CQELPropertySheet::ChoosesView(GetDlgItem(IDC_CATEGORY));
    return TRUE;
}

BOOL CPgGenericSMSAttribs::LoadPage()
{
    const BOOL base = CPgGenericAttribs::LoadPage();
    if (!base) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    // The outcome is not checked: when no folder is found, the page still loads and shows the
    // model attributes.
    Guarded([&]() -> BOOL {
        if (const QELVField* f = obj->findAttribute(AttrId("ContainerType")); f && !f->isNull())
            if (auto* types = GetDlgItemAs<QComboBox>(IDC_CONTAINER_TYPE))
                types->setCurrentIndex(ContainerTypeIndex(f->asString()));
        // Cleared before FolderID is read, so a reload for an object with a null or empty FolderID
        // does not keep the folder of the load before.
        m_folder.reset();
        m_source.reset();
        if (const QELVField* f = obj->findAttribute(AttrId("FolderID")); f && !f->isNull()) {
            SetDlgItemText(IDC_SMS_ID, f->asString());
            if (!f->asString().empty()) ConnectToSMS(f->asString());
        }
        return TRUE;
    });
    auto* categories = GetDlgItemAs<QComboBox>(IDC_CATEGORY);
    // Qt signals of the combo are blocked while it is refilled, so clearing and adding entries
    // does not start a listing for a half-built choice. The call of ShowCategory below lists the
    // first entry once.
    if (categories) {
        // A reload lists each category once.
        QSignalBlocker block(categories);
        categories->clear();
        // Types 1 and 4 get the SMS standard category and type 2 the inventory groups; a folder of
        // another type adds nothing. The groups have to come before the model category, or their
        // combo indexes would no longer match kGroups.
        if (m_folder) {
            QELString name;
            const int32_t type = m_folder->GetType(name);
            if (type == 1 || type == 4) categories->addItem(kStandardCategory);
            if (type == kMachineFolder)
                for (const InventoryGroup& g : kGroups) categories->addItem(g.name);
        }
        categories->addItem(kModelCategory);
        categories->setCurrentIndex(0);
    }
    ShowCategory(0);
    return base;
}

QELString CPgGenericSMSAttribs::SMSPassword(const QELRegKey& key)
{
    QELString passwordFile, stored;
    // A file that is named decides the result alone: if it cannot be used, the password is empty
    // and the "Password" value is not even looked at.
    if (key.GetValue("PasswordFile", passwordFile) && !passwordFile.empty()) return PasswordFromFile(passwordFile);
    // A password kept in clear among the settings is not used: anyone who
    // may read the settings would have it.
    if (key.GetValue("Password", stored) && !stored.empty())
        Log(4, "The SMS password stored in the settings is not used: name a file of this user's alone in PasswordFile");
    return QELString();
}

BOOL CPgGenericSMSAttribs::ConnectToSMS(const QELString& folderId)
{
    // Drops what an earlier call left, so each failing return below leaves m_folder empty.
    m_folder.reset();
    m_source.reset();
    CVeltrixApp* app = CVeltrixApp::Instance();
    QELRegKey* model = app ? app->GetModelRegKey() : nullptr;
    if (!model) return FALSE;
    QELRegKey key(*model, "SMSServer");
    if (!key.isValid()) return FALSE;
    QELString server, database, user;
    key.GetValue("Server", server);
    if (server.empty()) return FALSE;
    // Only the server name is required. A missing or empty database name falls back to "SMS", and
    // an empty user name is passed on as it is.
    if (!key.GetValue("Database", database) || database.empty()) database = "SMS";
    key.GetValue("Username", user);
    const QELString password = SMSPassword(key);
    m_source = std::make_unique<SMSDataSource>();
    // Used for the log lines below, so the password is left out of it.
    const QELString where = "server=" + server + ", database=" + database + ", username=" + user;
    if (!m_source->Connect(server.c_str(), database.c_str(), user.c_str(), password.c_str())) {
        m_source.reset();
        Log(4, "FAILED to connect to SMS:  " + where);
        return FALSE;
    }
    Log(0, "Successfully connected to SMS:  " + where);
    m_folder = m_source->FindByPath(folderId);
    // The connection stays open here although FALSE is returned. Callers can tell from the empty
    // m_folder that there is nothing to list.
    if (!m_folder) {
        Log(4, "FAILED to find SMS folderID: " + folderId);
        return FALSE;
    }
    Log(0, "Successfully found SMS folder: " + Text(*m_folder));
    return TRUE;
}

BOOL CPgGenericSMSAttribs::ShowCategory(int index)
{
    CWaitCursor wait;
    auto* categories = GetDlgItemAs<QComboBox>(IDC_CATEGORY);
    // An index outside the combo gives an empty text, which leads to the model listing below.
    const QString text = categories && index >= 0 && index < categories->count() ? categories->itemText(index) : QString();
    List().SetRedraw(FALSE);
    if (m_folder && !text.isEmpty() && text != kModelCategory) {
        List().DeleteAllItems();
        QELString name;
        if (m_folder->GetType(name) == kMachineFolder) {
            // The list was cleared above, so a machine without this inventory group shows an empty
            // list rather than the rows of the category before.
            if (size_t(index) < std::size(kGroups))
                if (std::unique_ptr<SMSFolder> sub = m_folder->FindByPath(kGroups[index].path)) {
                    Log(0, "Found Sub-Folder: " + Text(*sub));
                    FillFromFolder(*sub);
                }
        } else {
            FillFromFolder(*m_folder);
        }
    } else {
        LoadAttributeListing();
    }
    List().SetRedraw(TRUE);
    return TRUE;
}

BOOL CPgGenericSMSAttribs::FillFromFolder(SMSFolder& folder)
{
    // Rows are written from 0 on without clearing the list, so the caller has to empty it first,
    // as ShowCategory does.
    SMSObjectIterator it = folder.GetScalarIterator();
    int n = 0;
    while (std::unique_ptr<SMSItem> item = it.Next()) {
        auto* scalar = dynamic_cast<SMSScalar*>(item.get());
        // Items that are not scalars are skipped without using up a row number, so the rows stay
        // consecutive.
        if (!scalar) continue;
        // A password's value is neither listed nor logged.
        const bool secret = scalar->GetName().find("Password") != QELString::npos;
        const QELString value = secret ? QELString(AttributeListing::kMasked) : scalar->asString();
        // For a password the log line is put together from the name and the mask, because
        // streaming the whole scalar could write out its value.
        Log(0, "\tScalar " + std::to_string(n) + ": " + (secret ? scalar->GetName() + ": " + value : Text(*scalar)));
        List().AddCell(n, 0, scalar->GetName().c_str(), nullptr, -1, 0);
        List().AddCell(n, 1, value.c_str(), nullptr, -1, 0);
        ++n;
    }
    return TRUE;
}

void CPgGenericSMSAttribs::OnSelChangeCategory()
{
    auto* categories = GetDlgItemAs<QComboBox>(IDC_CATEGORY);
    // The index is -1 when nothing is selected; the list then stays as it is.
    if (categories && categories->currentIndex() >= 0) ShowCategory(categories->currentIndex());
}
