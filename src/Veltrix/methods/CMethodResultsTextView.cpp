/*
 * Runs a server method on a worker thread and shows its first result table as tab-separated text.
 * Execute takes the call from the grid on the GUI thread and puts it, with an object reference,
 * into a shared Run. The worker turns the result into text and posts a RunDone back, and OnRunDone
 * inserts it, collects the worker and makes the view idle again. The running flag is changed on
 * the GUI thread only and mirrored into the document. The worker captures the Run and never the
 * view, so the view can go first.
 */
#include "CMethodResultsTextView.h"

#include "UserDataFolder.h"

#include <QFile>
#include <QFontDatabase>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "CDC.h"
#include "CDataExchange.h"
#include "CMethodInfoDlg.h"
#include "CMethodResultsTextDoc.h"
#include "CQELBusyCursor.h"
#include "DialogTemplate.h"
#include "ListRoom.h"
#include "MethodInvocation.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMethodParam.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

IMPLEMENT_DYNCREATE(CMethodResultsTextView, CQELFormView)

const UINT WM_QEL_METHODTEXT_DONE = RegisterWindowMessage("WM_QEL_METHODTEXT_DONE");

namespace {

const StringTable::Entries kStrings{
    {IDS_METHOD_RUNNING, "Running"},
    {IDS_METHOD_DONE, "Done"},
    {IDS_METHOD_TEXT_FILTER, "Text File (*.txt)|*.txt|All Files (*.*)|*.*||"},
};

// Each Begin call needs its End: the two in a row close first the button column and then the row
// that holds the grid beside it.
void BuildForm(DialogTemplate& t) {
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.Static(IDC_STATIC, "Task &Name");
    t.Edit(IDC_METHOD_TASK_NAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.BeginRow();
    t.Frame(IDC_METHOD_GRID, QSize(360, 120));
    t.BeginColumn();
    // The button carries the Refresh command's id, so the button and that command share the
    // handler set in the constructor.
    t.Button(ID_REFRESH, "E&xecute", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDOK, "&Done");
    t.Button(IDC_METHOD_HELP, "&Help");
    t.Button(IDC_METHOD_SAVE_TO_FILE, "Save to &File");
    t.Stretch();
    t.End();
    t.End();
    t.BeginRow();
    t.Static(IDC_STATIC, "Task S&tatus");
    t.Edit(IDC_METHOD_TASK_STATUS, WS_TABSTOP | ES_READONLY);
    t.End();
    t.MultiLineEdit(IDC_METHOD_RESULT_TEXT, WS_TABSTOP | ES_MULTILINE | ES_READONLY);
    t.End();
}
// Ties the template to its dialog id at static initialization, before a view is constructed with
// that id.
const DialogTemplate::Registrar s_form(IDD_METHOD_RESULTS_TEXT, &BuildForm);

// The end of a run, posted to the view.
struct RunDone {
    bool ok = false;
    // Stays empty when the run failed or its result had no table rows; OnRunDone then inserts
    // nothing.
    QELString text;
    MethodInvocation::Reports reports;  // shown by the view
};

// The format must take exactly one double: 2.5 gives "2.500000" with "%f" and "2.5000" with
// "%.4f".
QELString Number(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// One cell as text; a null cell is empty.
QELString CellText(const tagQELVARIANT* cell, int nativeType) {
    QELVariant v;
    if (!cell || !v.fromXmitToTarget(cell) || v.isNull()) return QELString();
    try {
        // The column's native type decides first: whole numbers, then six decimals, then four.
        // Types not listed, and the 0 that ResultText passes for a column without description,
        // fall through to the variant's own type.
        switch (nativeType) {
        case 0x26: case 0x38: case 0x30: case 0x34: case 0x32: return std::to_string(v.asLong());
        case 0x3B: case 0x3E: case 0x6D: return Number("%f", v.asDouble());
        case 0x3C: case 0x6E: case 0x7A: return Number("%.4f", v.asDouble());
        default: break;
        }
        if (v.type() == QELV_QELSystemTime) {
            const tagQELSYSTEMTIME st = v.asSystemTime();
            char buf[64];
            // Fixed-width fields padded with zeros, so 5 March 2024, 7:08:09 becomes "2024-03-05
            // 07:08:09" and the texts sort by time.
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.year, st.month, st.day, st.hour,
                          st.minute, st.second);
            return buf;
        }
        return v.asString();
    } catch (...) {
        // A value that cannot be converted costs only its own cell. This runs on the worker, where
        // an exception leaving the thread function would end the program.
        return QELString();
    }
}

}  // namespace

// State shared by the view and its worker, kept alive by whichever holds it longer. The mutex
// guards the finished flag alone; the other fields are filled before the thread starts, and from
// then on only the worker uses them.
struct CMethodResultsTextView::Run {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    RPQELLOBObj obj;  // the run's own reference: the view may go first
    QELString methodText;
    HWND target = 0;
};

CMethodResultsTextView::CMethodResultsTextView() : CQELFormView(IDD_METHOD_RESULTS_TEXT) {
    AddCommand(ID_REFRESH, [this](UINT) { OnExecute(); });
    AddCommand(IDC_METHOD_EXECUTE2, [this](UINT) { OnExecute(); });
    AddCommand(IDC_METHOD_SHRINK, [this](UINT) { OnShrinkExpand(); });
    AddCommand(IDOK, [this](UINT) { OnDone(); });
    AddCommand(IDC_METHOD_SAVE_TO_FILE, [this](UINT) { OnSaveToFile(); });
    AddCommand(IDC_METHOD_HELP, [this](UINT) { OnHelp(); });
    AddMessageHandler(WM_QEL_METHODTEXT_DONE, [this](WPARAM w, LPARAM) { return OnRunDone(w); });
}

// A std::thread destroyed while still joinable terminates the program, so the worker must be let
// go before the members are destroyed.
CMethodResultsTextView::~CMethodResultsTextView() { LetWorkerGo(); }

void CMethodResultsTextView::DoDataExchange(CDataExchange* pDX) {
    CQELFormView::DoDataExchange(pDX);
    if (GetDlgItem(IDC_METHOD_TASK_STATUS)) DDX_Text(pDX, IDC_METHOD_TASK_STATUS, m_strStatus);
}

void CMethodResultsTextView::OnInitialUpdate() {
    CQELFormView::OnInitialUpdate();
    m_result = qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_METHOD_RESULT_TEXT));
    m_grid.InitFromDlgItem(IDC_METHOD_GRID, this);
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc)
        if (IStorage* s = doc->GetViewStorage(this)) RestoreWorkspace(s);
    m_strCommandText = doc ? doc->GetViewName(this) : QELString();
    m_obj = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    // Without an object there is nothing to run, and the two extra buttons are never created. This
    // is why the other methods test m_shrink and m_execute2 for null.
    if (!m_obj) return;
    // Needs m_obj and the grid in place, because the call text is built for that object and put
    // into the grid.
    SetMethodText(m_strCommandText);

    QWidget* form = GetWidget();
    QFont font = form->font();
    font.setFamily(CFont::MapFaceName("MS Shell Dlg"));
    font.setPixelSize(11);
    m_shrink = new QPushButton("&Shrink <<", form);
    QELString executeText = GetDlgItemText(ID_REFRESH);
    if (!GetDlgItem(ID_REFRESH)) executeText = "E&xecute";
    m_execute2 = new QPushButton(QString::fromStdString(executeText), form);
    // These two buttons are no part of the template's layout, so they get a fixed size and are
    // positioned by hand. AddControl gives them the ids through which their commands arrive.
    for (auto [w, id] : {std::pair<QPushButton*, int>{m_shrink, IDC_METHOD_SHRINK}, {m_execute2, IDC_METHOD_EXECUTE2}}) {
        w->setFont(font);
        w->setFixedSize(75, 23);
        AddControl(w, id, WS_TABSTOP);
    }
    m_execute2->move(1, 1);
    // The view starts expanded, where the template's own Execute button is visible; this one
    // replaces it when shrunk.
    m_execute2->hide();
    m_shrink->show();
    m_shrink->raise();
    if (m_result) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        m_result->setFont(fixed);
        // Room for a screenful of the result's rows, not three lines.
        ListRoom::KeepLines(m_result);
        m_resultRect = m_result->geometry();
    }
    Layout();
    UpdateData(FALSE);
}

// A text that names no known method leaves the grid and the task name as they were. The name shown
// is the method's label, or its plain name when the label is empty.
void CMethodResultsTextView::SetMethodText(const QELString& commandText) {
    const MethodRow* method = MethodInvocation::MethodOf(commandText);
    if (!method) return;
    m_grid.SetMethod(method, CMethodGridWnd::CommandTextToCallText(commandText, m_obj.get()).c_str());
    SetDlgItemText(IDC_METHOD_TASK_NAME, method->label.empty() ? method->name : method->label);
}

bool CMethodResultsTextView::IsRunning() const { return m_bRunning; }

void CMethodResultsTextView::SetRunning(bool running) {
    m_bRunning = running;
    // The document ignores a close request while this flag is set and a view is left, so both
    // flags must change together.
    if (auto* doc = dynamic_cast<CMethodResultsTextDoc*>(GetDocument())) doc->SetRunning(running);
}

void CMethodResultsTextView::EnableRunControls(bool enable) {
    for (int id : {static_cast<int>(ID_REFRESH), static_cast<int>(IDC_METHOD_SAVE_TO_FILE), static_cast<int>(IDOK)})
        if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
    // The second Execute button is usable only in the shrunk view, so the end of a run must not
    // enable it while expanded.
    if (m_execute2) m_execute2->setEnabled(enable && !m_bExpanded);
}

void CMethodResultsTextView::OnExecute() {
    CQELBusyCursor busy(*this);
    UpdateData(TRUE);
    // Execute tests this too, but the test must also come before the clear, or a refused call
    // would wipe the text.
    if (IsRunning()) return;
    if (m_result) m_result->clear();
    Execute();
    UpdateData(FALSE);
}

bool CMethodResultsTextView::Execute() {
    if (IsRunning()) return false;
    m_strStatus = LoadString(IDS_METHOD_RUNNING);
    EnableRunControls(false);
    UpdateData(FALSE);

    // The grid is a window, so the call is read here, before the worker starts.
    const QELString commandText = CMethodGridWnd::CallTextToCommandText(m_grid.BuildMethodCall(m_obj.get()));
    auto run = std::make_shared<Run>();
    run->obj = m_obj;
    run->methodText = MethodInvocation::MethodTextOf(commandText);
    run->target = GetSafeHwnd();
    // Flag and m_run are set before the thread exists, so that the end of the run finds them
    // whether the thread starts or not.
    SetRunning(true);
    m_run = run;
    try {
        // Captures the shared Run by value and not this: a destroyed view leaves the worker with
        // everything it still uses.
        m_worker = std::thread([run] {
            auto done = std::make_unique<RunDone>();
            if (run->obj) {
                // Never waits for the GUI thread: what the run has to report
                // goes back with its end.
                MethodInvocation invocation;
                invocation.KeepReports();
                if (invocation.Run(run->obj.get(), run->methodText) && invocation.Result()) {
                    done->ok = true;
                    done->text = ResultText(invocation.Result());
                }
                done->reports = invocation.TakeReports();
            }
            {
                QELLOBAppLock lock;  // the last reference may be this one
                // The reference is dropped under the application lock and before the run counts as
                // finished, so whoever sees the flag knows the worker is through with the object.
                run->obj = RPQELLOBObj();
            }
            {
                std::lock_guard lock(run->mutex);
                run->finished = true;
            }
            run->ended.notify_all();
            // Posted after the flag is set, so OnRunDone normally finds the run finished and its
            // join waits only for the thread to return. The message carries ownership of the
            // RunDone, which OnRunDone takes back.
            PostOwnedMessage(run->target, WM_QEL_METHODTEXT_DONE, std::move(done));
        });
    } catch (const std::system_error&) {
        // No thread could be started: an empty RunDone goes through the normal end, which clears
        // the flag and enables the controls again. StopWorker returns at once, as there is nothing
        // to join.
        OnRunDone(reinterpret_cast<WPARAM>(new RunDone));
        return false;
    }
    return true;
}

bool CMethodResultsTextView::StopWorker(int waitMs) {
    if (!m_worker.joinable()) return true;
    bool finished = true;
    if (m_run) {
        std::unique_lock lock(m_run->mutex);
        // The predicate covers a run that ended before the wait began, whose notification would
        // otherwise be missed, and spurious wakeups.
        finished = m_run->ended.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_run->finished; });
    }
    if (finished) {
        m_worker.join();
        return true;
    }
    // Not ended in time: the worker is left to end on its own.
    m_worker.detach();
    return false;
}

void CMethodResultsTextView::LetWorkerGo() {
    // The worker holds what it uses and tells a window that is gone nothing.
    if (m_worker.joinable()) m_worker.detach();
    m_run.reset();
}

LRESULT CMethodResultsTextView::OnRunDone(WPARAM wParam) {
    std::unique_ptr<RunDone> done(reinterpret_cast<RunDone*>(wParam));
    if (m_result && done && !done->text.empty()) {
        QTextCursor cursor = m_result->textCursor();
        // Adds at the end and clears nothing: OnExecute empties the text beforehand, while a
        // direct call of Execute keeps the earlier text above the new.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromStdString(done->text));
    }
    Layout();
    StopWorker(kStopWaitMs);
    m_run.reset();
    SetRunning(false);
    m_strStatus = LoadString(IDS_METHOD_DONE);
    EnableRunControls(true);
    UpdateData(FALSE);
    // Comes last, when the flag is cleared and the controls work again, so the reports appear over
    // an idle view.
    if (done) done->reports.Show();
    return 0;
}

void CMethodResultsTextView::OnDestroy() {
    // Closing never waits for a run: the console stays responsive.
    LetWorkerGo();
    // Clears the document's flag as well, so an abandoned run does not keep the document from
    // closing.
    SetRunning(false);
    CQELFormView::OnDestroy();
}

// Static and free of view state, which lets the worker call it. Rows (1, a) and (2, null) give
// "1\ta\r\n2\t\r\n": a null cell keeps its tab, so columns stay aligned. A null result or one
// without a table gives an empty text.
QELString CMethodResultsTextView::ResultText(const tagMETHOD_PARAMS* result) {
    QELString text;
    if (!result) return text;
    for (uint32_t p = 0; p < result->count; ++p) {
        const QELMethodParam table(result, p);
        if (!table.isTable()) continue;
        const uint32_t columns = table.columns();
        for (uint32_t r = 0; r < table.entries(); ++r) {
            for (uint32_t c = 0; c < columns; ++c) {
                const tagQELCOLUMNDESC* d = table.columnDescription(c);
                text += CellText(table(r, c), d ? d->type : 0);
                if (c + 1 < columns) text += "\t";
            }
            text += "\r\n";
        }
        // Only the first table counts; later ones are not read.
        break;
    }
    return text;
}

QELString CMethodResultsTextView::GetResultText() const {
    return m_result ? m_result->toPlainText().toStdString() : QELString();
}

void CMethodResultsTextView::OnShrinkExpand() {
    m_bExpanded = !m_bExpanded;
    QWidget* form = GetWidget();
    if (!form) return;
    // Only direct children are switched; what lies inside them follows its parent. The text and
    // the Shrink button stay in both states, and the second Execute button is handled below
    // because it shows in the opposite one.
    for (QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_shrink || child == m_result || child == m_execute2) continue;
        child->setEnabled(m_bExpanded);
        child->setVisible(m_bExpanded);
    }
    if (m_execute2) {
        m_execute2->setEnabled(!m_bExpanded && !IsRunning());
        m_execute2->setVisible(!m_bExpanded);
    }
    if (m_shrink) m_shrink->setText(m_bExpanded ? "&Shrink <<" : "&Expand >>");
    if (m_result) m_result->setVisible(true);
    Layout();
    form->repaint();
}

void CMethodResultsTextView::Layout() {
    QWidget* form = GetWidget();
    if (!form) return;
    const int w = form->width(), h = form->height();
    if (m_shrink) m_shrink->move(w - m_shrink->width() - 2, 0);
    if (!m_result) return;
    if (m_bExpanded) {
        // The form starts below the Shrink button, which stands at the top
        // right over it: the task name's row would run under the button.
        if (QLayout* l = form->layout()) {
            QMargins m = l->contentsMargins();
            // With the 23 pixel button the margin becomes at least 25. Taking the maximum keeps
            // repeated calls from adding to it.
            if (m_shrink) m.setTop(std::max(m.top(), m_shrink->height() + 2));
            l->setContentsMargins(m);
            // The shrunk state switches the layout off, so it must be switched on again here.
            l->setEnabled(true);
        }
        return;
    }
    // Shrunk: the text alone, below the buttons, over the whole width.
    if (QLayout* l = form->layout()) l->setEnabled(false);
    // QRect's bottom is top + height - 1, so the button at 0 with height 23 gives 22 and the text
    // starts at 27. A 600 by 400 form then gets a text of 590 by 368; the lower bound of 10 keeps
    // a tiny form from producing negative sizes.
    const int top = (m_shrink ? m_shrink->geometry().bottom() : 24) + 5;
    m_result->setGeometry(5, top, std::max(10, w - 10), std::max(10, h - top - 5));
}

void CMethodResultsTextView::OnDone() {
    if (IsRunning()) return;
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CMethodResultsTextView::OnSaveToFile() {
    UpdateData(TRUE);
    FileDialogRequest request;
    request.open = false;
    request.filter = "Text File (*.txt);;All Files (*)";
    request.defaultExt = "txt";
    // The dialog starts in the user's data folder, not in the program's working one.
    if (const QELString dir = UserDataFolder(); !dir.empty()) request.path = dir + "/";
    // Cancelling the dialog or giving no name ends here, before a file is opened and truncated.
    if (!PromptService::GetFileName(GetWidget(), request) || request.path.empty()) return;
    QFile file(QString::fromStdString(request.path));
    // The widget returns its lines separated by "\n"; the Text flag on open writes them with the
    // platform's line ends.
    const QByteArray bytes = QByteArray::fromStdString(GetResultText());
    // Writes are buffered, so a full disk may show only at the flush; that is why its result is
    // tested too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        PromptService::MessageBox(GetWidget(),
                                  "The file " + request.path + " could not be written: " +
                                      file.errorString().toStdString(),
                                  QELString(), MB_ICONEXCLAMATION | MB_OK);
    }
}

void CMethodResultsTextView::OnHelp() {
    const MethodRow* method = MethodInvocation::MethodOf(m_strCommandText);
    if (!method) return;
    CMethodInfoDlg dlg(method, this);
    dlg.DoModal();
}

// Adds only the busy cursor to the base class; neither the result text nor a run in progress is
// written here.
BOOL CMethodResultsTextView::StoreWorkspace(IStorage* storage) {
    CQELBusyCursor busy(*this);
    return CQELFormView::StoreWorkspace(storage);
}

// OnInitialUpdate calls this before it sets m_obj and creates the extra buttons, so code added
// here must not rely on them.
BOOL CMethodResultsTextView::RestoreWorkspace(IStorage* storage) {
    CQELBusyCursor busy(*this);
    return CQELFormView::RestoreWorkspace(storage);
}
