/*
 * Lists entries of this computer's journal in the shape of an event log and can start an external
 * journal viewer. OnInitDialog sets up the list, takes the computer name from the object's
 * "FolderID" attribute and runs the first Reload; a new choice in the source box runs it again.
 * ReadEvents turns each record into a row of cell texts, and the detail dialog is built from those
 * cells, not from the record. For another computer the list stays empty and the viewer button is
 * disabled.
 */
#include "CPgNTEventViewer.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QProcess>
#include <QStringList>
#include <QTableView>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "ListRoom.h"
#include "PageLists.h"
#include "PromptService.h"
#include "QELDialogUtil.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"

namespace {
// The column of the event's text.
constexpr int kEventColumn = 5;
// Journal viewers the button may start, the first one installed.
constexpr const char* kViewers[] = {"/usr/bin/gnome-logs", "/usr/bin/ksystemlog"};

void Build(DialogTemplate& t)
{
    t.Caption("NT EventLog");
    t.BeginColumn();
    t.BeginRow();
    t.Static(IDC_STATIC, "&Source");
    t.Combo(CPgNTEventViewer::IDC_SOURCE);
    t.Button(CPgNTEventViewer::IDC_VIEWER, "&Viewer...", WS_TABSTOP | BS_PUSHBUTTON);
    t.Stretch();
    t.End();
    t.BeginGroup(IDC_STATIC, "&Event Listing:");
    t.ListView(CPgNTEventViewer::IDC_EVENTS, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgNTEventViewer::IDD, &Build);

// A negative value stands for an absent number: -1 gives an empty cell, 3 gives "3".
QELString Decimal(int value) { return value < 0 ? QELString() : QELString(std::to_string(value)); }

QELString LocalTime(uint64_t usec, const char* format)
{
    // The input counts microseconds and the division drops the fraction, so 1500000 is shown as
    // second 1.
    const std::time_t seconds = static_cast<std::time_t>(usec / 1000000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return QELString();
    char text[32];
    // strftime returns 0 when the text does not fit the buffer, and the result is then empty. A
    // longer format needs a larger buffer.
    const size_t n = std::strftime(text, sizeof text, format, &local);
    return QELString(text, n);
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgNTEventViewer, CQELPropertyPage)

CPgNTEventViewer::CPgNTEventViewer() : CQELPropertyPage(IDD, 0)
{
    CQELAttributePage::AttrId("FolderID");
    AddNotifyHandler(IDC_SOURCE, CBN_SELCHANGE, [this] {
        CWaitCursor wait;
        Reload();
    });
    AddNotifyHandler(IDC_VIEWER, BN_CLICKED, [this] { StartViewer(); });
}

SystemJournal& CPgNTEventViewer::Journal() { return m_journal; }

QELString CPgNTEventViewer::JournalDirectory()
{
    QELString directory;
    QELRegKey key(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog");
    // A key that is not valid leaves the directory empty.
    if (key.isValid()) key.GetValue("JournalDirectory", directory);
    return directory;
}

QELString CPgNTEventViewer::ViewerProgram() const
{
    for (const char* path : kViewers)
        if (QFileInfo(path).isExecutable()) return path;
    return QELString();
}

bool CPgNTEventViewer::StartProgram(const QELString& program, const std::vector<QELString>& args)
{
    QStringList list;
    for (const QELString& a : args) list << QString::fromStdString(a);
    // A detached program keeps running after the sheet closes; the result tells only whether it
    // started.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

// The computer is what follows the last bar: "12|A|HOST1" gives "HOST1". Without a bar, or with
// the bar at the end, the result is empty, which IsThisComputer takes as the local computer.
QELString CPgNTEventViewer::ComputerOf(const QELString& folderId)
{
    const size_t bar = folderId.rfind('|');
    return bar == QELString::npos ? QELString() : QELString(folderId.substr(bar + 1));
}

bool CPgNTEventViewer::IsThisComputer(const QELString& computer)
{
    if (computer.empty()) return true;
    const QString name = QString::fromStdString(computer);
    // Zero filling and the byte held back keep the name terminated even if gethostname cuts it
    // short. If the call fails, only an empty name or "localhost" counts as this computer.
    char host[256] = {};
    const QString self = gethostname(host, sizeof host - 1) == 0 ? QString::fromLocal8Bit(host) : QString();
    return name.compare("localhost", Qt::CaseInsensitive) == 0 ||
           (!self.isEmpty() && name.compare(self, Qt::CaseInsensitive) == 0);
}

// The results are codes that EventTypeText can name: priority 3 gives 1 (Error), 4 gives 2
// (Warning), 6 gives 4 (Information). A priority outside 0 to 7 gives -1, which ends up as an
// empty Type cell.
int CPgNTEventViewer::EventTypeOf(int priority)
{
    if (priority < 0 || priority > 7) return -1;
    // emerg, alert, crit and err are errors; warning a warning; notice, info
    // and debug information.
    return priority <= 3 ? 1 : priority == 4 ? 2 : 4;
}

std::vector<QELString> CPgNTEventViewer::RowTexts(const SystemJournalRecord& r)
{
    // The order must match the columns set up in OnInitDialog and the indexes RecordOf reads, with
    // the message at kEventColumn.
    return {Decimal(EventTypeOf(r.priority)), LocalTime(r.usec, "%m/%d/%y"), LocalTime(r.usec, "%I:%M:%S %p"),
            r.source,                    Decimal(r.facility),           r.message,
            QELString("N/A"),            r.computer};
}

BOOL CPgNTEventViewer::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    if (auto* box = GetDlgItemAs<QComboBox>(IDC_SOURCE)) {
        box->addItems({"Application", "Security", "System"});
        box->setCurrentIndex(0);
    }
    // Drawn by the list itself: the Type cell shows the type's picture, not its number.
    if (PlacePageList(*this, m_events, IDC_EVENTS, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED)) {
        constexpr unsigned long kText = CQELListCtrl::kNoAttr;
        // Typed as a pointer so that the end mark keeps pointer width even through C variable
        // arguments, where a plain 0 would pass as an int.
        const char* const kEnd = nullptr;
        QELDialogUtil::SetupListCtrl(m_events, "Type", 50, kText, 0, "Date", 75, kText, 0, "Time", 75, kText, 0,
                                     "Source", 100, kText, 0, "Category", 50, kText, 0, "Event", 250, kText, 0,
                                     "User", 75, kText, 0, "Computer", 150, kText, 0, kEnd);
        // The event's text is what the operator reads: it stands next to the
        // type, in sight however narrow the sheet; the other columns follow.
        if (QTableView* view = m_events.GetView()) view->horizontalHeader()->moveSection(kEventColumn, 1);
        // A text longer than its column shows whole under the pointer, and
        // the text takes what room the other columns leave.
        ShowRowTextAsTip(m_events, kEventColumn);
        // Moving the header section changed only where the column is drawn. Its logical index is
        // still 5, so kEventColumn holds here and for the cells.
        ListRoom::FillColumn(m_events.GetView(), kEventColumn);
        // A double click or Enter on an entry shows it whole.
        if (QTableView* view = m_events.GetView()) {
            QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& at) {
                DispatchGuard::Run([&] { ShowRecord(at.row()); });
            });
            auto* open = new QAction(view);
            open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
            // This context limits the keys to the list and its children, so Enter elsewhere in the
            // sheet does not open an entry.
            open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(open, &QAction::triggered, view, [this] {
                // With no focused row the index is -1, which ShowRecord ignores.
                DispatchGuard::Run([&] { ShowRecord(m_events.GetNextItem(-1, LVNI_FOCUSED)); });
            });
            view->addAction(open);
        }
    }
    // The computer name must be known before the viewer button is decided and before the first
    // Reload, since both depend on it.
    if (const RPQELLOBObj obj = GetSheetTarget()) {
        const uint32_t id = CQELAttributePage::AttrId("FolderID");
        if (const QELVField* f = id ? obj->findAttribute(id) : nullptr) m_computer = ComputerOf(f->asString());
    }
    const bool local = IsThisComputer(m_computer);
    EnableDlgItem(IDC_VIEWER, local && !ViewerProgram().empty() ? TRUE : FALSE);
    if (GetSheetObj()) Reload();
    return TRUE;
}

QELString CPgNTEventViewer::Source() const
{
    const auto* box = const_cast<CPgNTEventViewer*>(this)->GetDlgItemAs<QComboBox>(IDC_SOURCE);
    return box ? QELString(box->currentText().toStdString()) : QELString();
}

void CPgNTEventViewer::Reload() { ReadEvents(m_computer, Source()); }

BOOL CPgNTEventViewer::ReadEvents(const QELString& computer, const QELString& source)
{
    // There is nothing to fill when the list was not placed during set-up.
    if (!m_events.GetWidget()) return FALSE;
    m_events.SetRedraw(FALSE);
    // The old rows go before the read, so a failed read or another computer leaves an empty list,
    // not entries of the previous source.
    m_events.DeleteAllItems();
    std::vector<SystemJournalRecord> records;
    // Another computer's journal is not reached from here.
    const bool read = IsThisComputer(computer) && Journal().ReadNewest(source, kMaxRows, records);
    int row = 0;
    for (const SystemJournalRecord& r : records) {
        // Holds the row limit here as well, whatever number of records the reader hands back.
        if (static_cast<size_t>(row) >= kMaxRows) break;
        const std::vector<QELString> cells = RowTexts(r);
        for (size_t column = 0; column < cells.size(); ++column)
            m_events.AddCell(row, static_cast<int>(column), cells[column].c_str(), nullptr, -1, 0);
        ++row;
    }
    // Pairs with the SetRedraw(FALSE) above; a return added between the two would leave the list
    // without repainting.
    m_events.SetRedraw(TRUE);
    return read ? TRUE : FALSE;
}

QELString CPgNTEventViewer::EventTypeText(long eventType)
{
    switch (eventType) {
    case 1: return "Error";
    case 2: return "Warning";
    case 4: return "Information";
    case 8: return "Audit Success";
    case 16: return "Audit Failure";
    default: return QELString();
    }
}

EventRecordDlg::Record CPgNTEventViewer::RecordOf(int row) const
{
    auto cell = [&](int column) { return m_events.GetItemText(row, column); };
    // The Type cell holds a number as text: "2" becomes "Warning", while an empty cell parses as 0
    // and gives an empty text. Cell 5, the event's text, is passed last because the record ends
    // with it.
    return {EventTypeText(std::strtol(cell(0).c_str(), nullptr, 10)), cell(1), cell(2), cell(3), cell(4), cell(6),
            cell(7), cell(kEventColumn)};
}

void CPgNTEventViewer::ShowRecord(int row)
{
    // Turns away -1 and rows past the end, so callers can pass on an index unchecked.
    if (row < 0 || row >= m_events.GetItemCount()) return;
    EventRecordDlg dlg(RecordOf(row), this);
    dlg.DoModal();
}

void CPgNTEventViewer::StartViewer()
{
    CWaitCursor wait;
    const QELString program = ViewerProgram();
    // Asked again at the click, because the viewer found during set-up may have been removed
    // since.
    if (program.empty() || !IsThisComputer(m_computer)) return;
    StartProgram(program, {});
}

BOOL CPgNTEventViewer::LoadPage()
{
    const BOOL result = CQELPropertyPage::LoadPage();
    // The base load runs in either case, but without a sheet object the page reports failure. The
    // events are not read again here; set-up and the source box do that.
    return GetSheetObj() ? result : FALSE;
}

BOOL CPgNTEventViewer::SavePage()
{
    CWaitCursor wait;
    return CQELPropertyPage::SavePage();
}
