/*
 * Adds live occurrence counts and an alert list to the threshold grid of its base class. A derived
 * page sets m_pCounts, calls BindTables and then this OnInitDialog, which ties each count control
 * to a cell of the counts table; LoadPage fills the thresholds first and the counts after them.
 * The two id tables hold everything together: position [row][column] names a frame, a count
 * control, a table cell and, on hovering, an alert state and priority. The derived page supplies
 * its list through GetListCtrl, and PlaceList puts that list into the dialog and routes its
 * clicks.
 */
#include "CPgObjPropgThreshholds.h"

#include <QTableView>
#include <mutex>

#include "CExceptionListCtrl.h"
#include "CQELAttributePage.h"
#include "PromptService.h"
#include "CQELDialog.h"
#include "CQELPropertySheet.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "ModelLockScope.h"
#include "PhysicalTarget.h"
#include "QELCtrlCell.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"
#include "QELVField.h"
#include "StringTable.h"

namespace {

// Both arrays share one layout, red row first, and must stay parallel. For example [1][0] is
// yellow and critical: frame 2148 around count 1804.
constexpr int kFrames[2][PropgSettingsRow::CELLS] = {{1870, 1866, 1871, 1875, 1879}, {2148, 1803, 1811, 1815, 1819}};
constexpr int kCounts[2][PropgSettingsRow::CELLS] = {{1863, 1867, 1872, 1876, 1880}, {1804, 2149, 1812, 1816, 2150}};

const StringTable::Entries s_strings{
    {2148, "Yellow, Critical Count of Exception Occurrences."}, {1803, "Yellow, High Count of Exception Occurrences."},
    {1811, "Yellow, Medium Count of Exception Occurrences."}, {1815, "Yellow, Low Count of Exception Occurrences."},
    {1819, "Yellow, Ignore Count of Exception Occurrences."}, {1870, "Red, Critical Count of Exception Occurrences."},
    {1866, "Red, High Count of Exception Occurrences."}, {1871, "Red, Medium Count of Exception Occurrences."},
    {1875, "Red, Low Count of Exception Occurrences."}, {1879, "Red, Ignore Count of Exception Occurrences."},
    {1804, "Yellow Critical Bucket Count"}};

}  // namespace

IMPLEMENT_DYNAMIC(CPgObjPropgThreshholds, CPgPropgThreshholds)

int CPgObjPropgThreshholds::FrameId(unsigned row, unsigned column)
{
    // Positions outside the grid give 0 instead of reading past the array; a negative argument
    // becomes a huge unsigned value and fails the same test.
    return row < 2 && column < PropgSettingsRow::CELLS ? kFrames[row][column] : 0;
}

int CPgObjPropgThreshholds::CountId(unsigned row, unsigned column)
{
    return row < 2 && column < PropgSettingsRow::CELLS ? kCounts[row][column] : 0;
}

void CPgObjPropgThreshholds::CountIds(unsigned row, unsigned column, int& frame, int& count)
{
    frame = FrameId(row, column);
    count = CountId(row, column);
}

void CPgObjPropgThreshholds::BuildObjectPage(DialogTemplate& t, const char* caption, int labelId, const char* label,
                                             int listId, bool childControls)
{
    t.Caption(caption);
    t.BeginColumn();
    BuildGrid(t, true, false, &CountIds);
    if (childControls) {
        t.BeginRow();
        t.Check(IDC_RATIO, "Maintain Child/Exception Ratio", BS_AUTOCHECKBOX | WS_DISABLED);
        t.Stretch();
        t.Button(IDC_BACK_ONE_LEVEL, "BACKONELEVEL");
        t.End();
    }
    t.BeginGroup(labelId, label);
    t.ListView(listId, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
    t.End();
}

BOOL CPgObjPropgThreshholds::PlaceList(CQELListCtrl& list, int listId)
{
    QWidget* placeholder = GetDlgItem(listId);
    // Fails before anything is created when the template has no such control, or when it has no
    // parent to put the list in.
    if (!placeholder || !placeholder->parentWidget()) return FALSE;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED, &holder,
                                  UINT(listId));
    holder.Detach();
    if (!made || !ReplaceControl(placeholder, list.GetWidget())) return FALSE;
    list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (QTableView* view = list.GetView()) {
        // The view is the context object of both connections, so they end when it is destroyed and
        // cannot call into the page afterwards.
        QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] { OnRowDoubleClick(i.row()); });
        });
        QObject::connect(view, &QTableView::clicked, view, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] { OnRowClick(i.row()); });
        });
    }
    return TRUE;
}

CPgObjPropgThreshholds::CPgObjPropgThreshholds(UINT nIDTemplate, UINT nIDCaption)
    : CPgPropgThreshholds(nIDTemplate, nIDCaption)
{
    AddMessageHandler(QELM_GETOWNER_LISTCTRL, [this](WPARAM, LPARAM) -> LRESULT {
        // GetListCtrl is pure virtual in this class. The call is made when the message arrives,
        // not during construction, when the derived page does not exist yet.
        CExceptionListCtrl* list = GetListCtrl();
        return list ? static_cast<LRESULT>(list->GetSafeHwnd()) : 0;
    });
}

CPgObjPropgThreshholds::~CPgObjPropgThreshholds() = default;

RPQELLOBObj CPgObjPropgThreshholds::AlertObj() const
{
    // Before the base's OnInitDialog too: the sheet as the page was added to it.
    auto* sheet = dynamic_cast<CQELPropertySheet*>(GetSheet());
    return PhysicalTarget(sheet ? sheet->GetObj() : nullptr);
}

void CPgObjPropgThreshholds::BindTables(const char* matrixAttr)
{
    const RPQELLOBObj obj = AlertObj();
    // Without an object both tables stay unbound; the loading code has to notice that case itself,
    // through AlertObj or HasMatrix.
    if (!obj) return;
    const uint32_t matrix = CQELAttributePage::AttrId(matrixAttr);
    // One matrix id serves two owners: the limits ("Max") are read through the object's type, the
    // numbers reached ("Count") through the object itself.
    if (m_pTable && obj->objType())
        m_pTable->SetBinding(const_cast<ObjType*>(obj->objType()), matrix, CQELAttributePage::AttrId("Max"));
    // The object's own counts (the facade reads its instance's attributes).
    if (m_pCounts) m_pCounts->SetBinding(obj, matrix, CQELAttributePage::AttrId("Count"));
}

BOOL CPgObjPropgThreshholds::LoadNothing()
{
    for (PropgSettingsTable* table : {m_pTable, m_pCounts})
        if (table) table->ResetDirty();
    return TRUE;
}

bool CPgObjPropgThreshholds::HasMatrix(const char* matrixAttr) const
{
    const RPQELLOBObj obj = AlertObj();
    if (!obj) return false;
    try {
        ModelLockScope model;
        const QELVField* link = obj->findAttribute(CQELAttributePage::AttrId(matrixAttr));
        // The link is parsed from its text. A missing attribute and a link to object number 0 both
        // mean that there is no matrix.
        return link && QELLinkAttribute(link->asString()).dstID().objNum() != 0;
    } catch (const std::exception&) {
        return true;  // not known: the page goes on and shows what it finds
    }
}

BOOL CPgObjPropgThreshholds::OnInitDialog()
{
    CWaitCursor wait;
    CPgPropgThreshholds::OnInitDialog();
    Guarded([this] {
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
                // The controls are attached before the cells below are initialised with their
                // addresses, and show the unset text until a load brings numbers.
                m_counts[r][c].SubclassDlgItem(kCounts[r][c], this);
                m_frames[r][c].SubclassDlgItem(kFrames[r][c], this);
                ShowModelText(kCounts[r][c], kUnset);
            }
        if (!m_pCounts) return TRUE;
        PropgSettingsTable& counts = *m_pCounts;
        // These levels must match the row order of kFrames and kCounts: row 0 red, row 1 yellow.
        counts[0].SetLevel(PropgSettingsRow::LEVEL_RED);
        counts[1].SetLevel(PropgSettingsRow::LEVEL_YELLOW);
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c)
                counts[r][c].Initialize(&m_counts[r][c], QELCtrlCell::NoWriteBack, nullptr);
        // The counts are set up with NoWriteBack, since they are for display and are not edited on
        // this page.
        return TRUE;
    });
    return TRUE;
}

BOOL CPgObjPropgThreshholds::LoadPage()
{
    if (!CPgPropgThreshholds::LoadPage()) return FALSE;
    // A page without a counts table loads successfully; one whose counts cannot be reset reports
    // failure even though its thresholds were loaded.
    return !m_pCounts || m_pCounts->Reset() ? TRUE : FALSE;
}

bool CPgObjPropgThreshholds::ShowField(HWND control, uint32_t attrId)
{
    // The base looks among the thresholds first; the counts are searched only when it does not
    // claim the control.
    if (CPgPropgThreshholds::ShowField(control, attrId)) return true;
    if (!m_pCounts) return false;
    // The model lock is taken before the tree lock. Reversing the two could deadlock with a thread
    // that takes them in this order.
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(m_pCounts->treeLock());
    QELCtrlCell* cell = CellOf(*m_pCounts, control);
    QELVField* field = cell ? cell->GetQELVField() : nullptr;
    // The control alone is not enough: its cell must hold the attribute asked for, otherwise the
    // control is left as it is.
    if (!field || field->id() != attrId) return false;
    cell->GetCWnd()->SetWindowText(field->asString());
    return true;
}

BOOL CPgObjPropgThreshholds::OnToolTipText(int ctrlId, QELString& text)
{
    const BOOL found = CPgPropgThreshholds::OnToolTipText(ctrlId, text);
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
            if (ctrlId != kFrames[r][c] && ctrlId != kCounts[r][c]) continue;
            const auto list = static_cast<HWND>(SendMessage(QELM_GETOWNER_LISTCTRL, 0, 0));
            // Turns the grid position into the numbers the list expects. Id 1811 is row 1, column
            // 2, which gives state 2 and priority 3, packed as low word 2 and high word 3. The id
            // may be that of the frame or of the count inside it.
            const unsigned state = r == 0 ? 3 : 2;
            if (list) ::PostMessage(list, WM_QEL_DISPLAY_ALERTSTATE_PRIORITY, 0, MAKELPARAM(state, c + 1));
        }
    return found;
}
