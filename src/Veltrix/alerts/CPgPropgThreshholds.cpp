/*
 * Shows a red and a yellow row of threshold edits and keeps them in step with the cells of a
 * settings table. OnInitDialog subclasses the controls and, when a table is set, starts a watch on
 * it and ties each cell to its edit. Model values then come in through ShowField, while typing
 * goes through OnEditChanged, which notes the window in m_typed and marks the cell dirty;
 * m_bFilling tells the two apart. LoadPage asks about unsaved edits and resets the table, and
 * SavePage marks the typed cells again and applies it. A table set only after OnInitDialog is not
 * tied to the edits.
 */
#include "CPgPropgThreshholds.h"

#include <QLineEdit>
#include <mutex>

#include "CQELAttributePage.h"
#include "CQELPropertySheet.h"
#include "CtrlTableWatch.h"
#include "DialogServices.h"
#include "DialogTemplate.h"
#include "ModelLockScope.h"
#include "PromptService.h"
#include "PropgSettingsRow.h"
#include "QELCtrlCell.h"
#include "QELGUIImage.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELVField.h"
#include "ReportedCall.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

enum : UINT { IDS_SAVE_BEFORE_CONTINUING = 61461 };
// Apart from the first entry, the string id is the control id of the edit itself, so the text of
// an edit is found from its id alone.
const StringTable::Entries s_strings{
    {IDS_SAVE_BEFORE_CONTINUING, "Do you want to save your data before continuing?"},
    {CPgPropgThreshholds::IDC_YELLOW_CRITICAL, "Critical Thresholds cannot be set."},
    {CPgPropgThreshholds::IDC_RED_CRITICAL, "Critical Thresholds cannot be set."},
    {CPgPropgThreshholds::IDC_YELLOW_IGNORE, "Ignore Thresholds cannot be set."},
    {CPgPropgThreshholds::IDC_RED_IGNORE, "Ignore Thresholds cannot be set."},
    {CPgPropgThreshholds::IDC_YELLOW_HIGH, "Yellow, High Threshold that must be exceeded for object to turn yellow."},
    {CPgPropgThreshholds::IDC_YELLOW_MEDIUM, "Yellow, Medium Threshold that must be exceeded for object to turn yellow."},
    {CPgPropgThreshholds::IDC_YELLOW_LOW, "Yellow, Low Threshold that must be exceeded for object to turn yellow."},
    {CPgPropgThreshholds::IDC_RED_HIGH, "Red, High Threshold that must be exceeded for object to turn red."},
    {CPgPropgThreshholds::IDC_RED_MEDIUM, "Red, Medium Threshold that must be exceeded for object to turn red."},
    {CPgPropgThreshholds::IDC_RED_LOW, "Red, Low Threshold that must be exceeded for object to turn red."}};

// The first index is the table row (0 red, 1 yellow), the second the column. kSpins and kCaptions
// use the same column order, so a change of order has to be made in all three.
constexpr int kEdits[2][PropgSettingsRow::CELLS] = {
    {CPgPropgThreshholds::IDC_RED_CRITICAL, CPgPropgThreshholds::IDC_RED_HIGH, CPgPropgThreshholds::IDC_RED_MEDIUM,
     CPgPropgThreshholds::IDC_RED_LOW, CPgPropgThreshholds::IDC_RED_IGNORE},
    {CPgPropgThreshholds::IDC_YELLOW_CRITICAL, CPgPropgThreshholds::IDC_YELLOW_HIGH,
     CPgPropgThreshholds::IDC_YELLOW_MEDIUM, CPgPropgThreshholds::IDC_YELLOW_LOW,
     CPgPropgThreshholds::IDC_YELLOW_IGNORE}};
// A 0 marks a column without a spin; BuildGrid and OnInitDialog skip it. The zeros have to stand
// in the columns for which Editable answers false.
constexpr int kSpins[2][PropgSettingsRow::CELLS] = {
    {0, CPgPropgThreshholds::IDC_RED_HIGH_SPIN, CPgPropgThreshholds::IDC_RED_MEDIUM_SPIN,
     CPgPropgThreshholds::IDC_RED_LOW_SPIN, 0},
    {0, CPgPropgThreshholds::IDC_YELLOW_HIGH_SPIN, CPgPropgThreshholds::IDC_YELLOW_MEDIUM_SPIN,
     CPgPropgThreshholds::IDC_YELLOW_LOW_SPIN, 0}};
constexpr const char* kCaptions[PropgSettingsRow::CELLS] = {"Critical", "High", "Medium", "Low", "Ignore"};

// Decides three things that must agree: the style of the edit in BuildGrid, the flags of its cell
// in OnInitDialog, and whether LoadPage puts its text back to the unset mark.
bool Editable(unsigned column)
{
    return column != PropgSettingsRow::CELL_CRITICAL && column != PropgSettingsRow::CELL_IGNORE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPgPropgThreshholds, CQELPropertyPage)

bool CPgPropgThreshholds::MayModifySettings()
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // An answer of 0 means the right is granted. Without a model of this type nobody may modify.
    return model && model->getAuthorization("objTypePropgSettings_modify") == 0;
}

int CPgPropgThreshholds::EditId(unsigned row, unsigned column)
{
    return row < 2 && column < PropgSettingsRow::CELLS ? kEdits[row][column] : 0;
}

int CPgPropgThreshholds::SpinId(unsigned row, unsigned column)
{
    // 0 stands for an index out of range as well as for a column without a spin, so a caller needs
    // one test for both.
    return row < 2 && column < PropgSettingsRow::CELLS ? kSpins[row][column] : 0;
}

void CPgPropgThreshholds::BuildGrid(DialogTemplate& t, bool readOnly, bool ampersands, CountIds countsFor)
{
    // Yellow above red; table row 1 is the yellow row, row 0 the red one.
    for (unsigned row : {1u, 0u}) {
        QELString title = row == 1 ? "&Yellow Threshholds" : "&Red Threshholds";
        // Both titles begin with the ampersand, so dropping the first character turns "&Red
        // Threshholds" into "Red Threshholds". A title with the mark elsewhere would lose a letter
        // here.
        if (!ampersands) title.erase(0, 1);
        t.BeginGroup(IDC_STATIC, title);
        t.BeginRow();
        for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
            t.BeginColumn();
            t.Static(IDC_STATIC, kCaptions[c], SS_CENTER);
            t.BeginRow();
            // Read-only edits lose their tab stop, and the fixed columns are disabled as well.
            // With readOnly false, High gets ES_NUMBER and WS_TABSTOP, while Critical gets
            // ES_NUMBER, ES_READONLY and WS_DISABLED.
            DWORD style = ES_NUMBER | ((readOnly || !Editable(c)) ? ES_READONLY : WS_TABSTOP);
            if (!Editable(c)) style |= WS_DISABLED;
            if (QLineEdit* edit = t.Edit(EditId(row, c), style)) edit->setAlignment(Qt::AlignRight);
            if (SpinId(row, c)) t.Spin(SpinId(row, c), EditId(row, c), readOnly ? DWORD(WS_DISABLED) : DWORD(0));
            t.End();
            if (countsFor) {
                // The ids start at 0 in case countsFor leaves one unset for this cell.
                int frame = 0, count = 0;
                countsFor(row, c, frame, count);
                t.BeginGroup(frame, "");
                t.Static(count, kUnset, SS_CENTER);
                t.End();
            }
            t.End();
        }
        // Closes the row of columns; the End after it closes the group of this colour.
        t.End();
        t.End();
    }
}

void CPgPropgThreshholds::BuildTypePage(DialogTemplate& t, const char* caption, bool withRatio)
{
    t.Caption(caption);
    t.BeginColumn();
    t.BeginRow();
    t.Stretch();
    t.Picture(IDC_PICTURE);
    t.End();
    BuildGrid(t, false, true);
    if (withRatio) t.Check(IDC_RATIO, "&Maintain Child/Exception Ratio", BS_AUTOCHECKBOX | WS_DISABLED);
    t.Stretch();
    t.End();
}

void CPgPropgThreshholds::ResolveMatrixIds()
{
    // The returned ids are dropped: the calls serve only to look the names up in this order.
    // InitOnSheetType asks for its ids again by name.
    for (const char* name : {"ChildEventMatrix", "ExceptionMatrix", "Count", "Max"}) CQELAttributePage::AttrId(name);
}

BOOL CPgPropgThreshholds::InitOnSheetType(const char* matrixAttr)
{
    CWaitCursor wait;
    Guarded([this, matrixAttr] {
        auto* sheet = dynamic_cast<CQELPropertySheet*>(GetSheet());
        if (ObjType* type = sheet ? sheet->GetObjType() : nullptr) {
            // The binding has to come before the OnInitDialog call below, which starts the watch
            // and ties the cells of this table to the edits.
            if (m_pTable)
                m_pTable->SetBinding(type, CQELAttributePage::AttrId(matrixAttr), CQELAttributePage::AttrId("Max"));
            DrawTypePicture(type);
        }
        return TRUE;
    });
    // The class name in the call switches virtual dispatch off. A derived OnInitDialog that calls
    // this method would otherwise be entered again without end. The call is also made when the
    // sheet has no object type; the table is then left unbound.
    return CPgPropgThreshholds::OnInitDialog();
}

CPgPropgThreshholds::CPgPropgThreshholds(UINT nIDTemplate, UINT nIDCaption) : CQELPropertyPage(nIDTemplate, nIDCaption)
{
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
            const int id = kEdits[r][c];
            // The id is captured by value because the handler outlives the loop.
            AddNotifyHandler(id, EN_CHANGE, [this, id] { OnEditChanged(id); });
        }
    // The message carries a window and an attribute id, not a cell, so ShowField looks the cell up
    // afresh and can drop a message that has become outdated. The call is virtual, which lets a
    // derived page search its further tables.
    AddMessageHandler(QELCtrlCell::FieldUpdatedMessage(), [this](WPARAM w, LPARAM l) -> LRESULT {
        ShowField(reinterpret_cast<HWND>(w), static_cast<uint32_t>(l));
        return 1;
    });
}

CPgPropgThreshholds::~CPgPropgThreshholds() { ReleaseTable(); }

void CPgPropgThreshholds::ReleaseTable()
{
    // The watch was given the table by reference, so it has to go while the table still exists. A
    // second call does nothing, as when a derived destructor has already released the table and
    // the base destructor does it again.
    delete m_watch;
    m_watch = nullptr;
    m_pTable = nullptr;
}

BOOL CPgPropgThreshholds::OnInitDialog()
{
    CWaitCursor wait;
    Guarded([this] {
        CQELPropertyPage::OnInitDialog();
        const bool mayEdit = MayModifySettings();
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
                m_edits[r][c].SubclassDlgItem(kEdits[r][c], this);
                // Each edit starts with the mark and keeps it until ShowField brings a value.
                // Without a table the marks are all the page shows.
                ShowModelText(kEdits[r][c], kUnset);
                if (!kSpins[r][c]) continue;
                m_spins[r][c].SubclassDlgItem(kSpins[r][c], this);
                m_spins[r][c].SetRange(0, 0x7FFF);
                // Without the right the thresholds are shown only.
                if (!mayEdit) {
                    m_spins[r][c].EnableWindow(FALSE);
                    if (auto* edit = GetDlgItemAs<QLineEdit>(kEdits[r][c])) edit->setReadOnly(true);
                }
            }
        if (!m_pTable) return TRUE;
        // Made once, and ahead of the level and cell setup below, so it is already in place when
        // those steps touch the table.
        if (!m_watch) m_watch = new CtrlTableWatch(*m_pTable, *this, [this](BOOL dirty) { OnTableState(dirty); });
        PropgSettingsTable& table = *m_pTable;
        // The levels fix which table row is red and which is yellow, and have to agree with the
        // first index of kEdits.
        table[0].SetLevel(PropgSettingsRow::LEVEL_RED);
        table[1].SetLevel(PropgSettingsRow::LEVEL_YELLOW);
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
                // The two fixed columns are cut off from the model in both directions, which is
                // why the mark set above stays in them.
                const unsigned long flags = Editable(c) ? 0 : QELCtrlCell::NoWriteBack | QELCtrlCell::NoRefresh;
                table[r][c].Initialize(&m_edits[r][c], flags, nullptr);
            }
        return TRUE;
    });
    return TRUE;
}

BOOL CPgPropgThreshholds::OnKillActive()
{
    CWaitCursor wait;
    // A value the table does not accept keeps the operator on this page.
    if (m_pTable && !m_pTable->Validate()) return FALSE;
    return CPropertyPage::OnKillActive();
}

BOOL CPgPropgThreshholds::IsModified() const
{
    CWaitCursor wait;
    // Typed edits count on their own: a model notification may have reset the cell, and the table
    // alone would then report nothing to save.
    return !m_typed.empty() || (m_pTable && m_pTable->IsDirty()) ? TRUE : FALSE;
}

BOOL CPgPropgThreshholds::AskBeforeReload(BOOL modified)
{
    if (!modified) return TRUE;
    const int answer = AfxMessageBox(LoadString(IDS_SAVE_BEFORE_CONTINUING), MB_YESNOCANCEL | MB_ICONWARNING);
    // Yes with a failed save is handled like Cancel, so a reload cannot throw away text that was
    // not stored. No falls through to TRUE, and the caller then discards the edits.
    if (answer == IDCANCEL || (answer == IDYES && !Guarded([this] { return SavePage(); }))) {
        // The edits stay, and with them what the page loaded last.
        KeepLastLoad();
        return FALSE;
    }
    return TRUE;
}

BOOL CPgPropgThreshholds::LoadPage()
{
    CWaitCursor wait;
    // The first load never asks, since nothing can have been edited against loaded values yet.
    if (m_bLoaded && !AskBeforeReload(IsModified())) return FALSE;
    m_bLoaded = TRUE;
    // Must be emptied before the reset: ShowField keeps the operator's text for every window still
    // in this set, and the reloaded values would not appear.
    m_typed.clear();
    if (m_pTable) {
        // Edits discarded on a cell that nothing binds would keep their text: back to the unset mark first.
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c)
                if (Editable(c)) ShowModelText(kEdits[r][c], kUnset);
        if (!m_pTable->Reset()) return FALSE;
    }
    return CQELPropertyPage::LoadPage();
}

BOOL CPgPropgThreshholds::SavePage()
{
    CWaitCursor wait;
    // The table lock covers only this block. It is released before Apply and before a message box
    // can open.
    if (m_pTable) {
        // What was typed is written, even where a notification reset the cell meanwhile.
        std::lock_guard<std::recursive_mutex> lock(m_pTable->treeLock());
        for (HWND typed : m_typed)
            if (QELCtrlCell* cell = CellOf(*m_pTable, typed)) cell->SetDirty();
    }
    // Holder, right and server are tried in this order. Each failure returns before m_typed is
    // emptied, so the page still counts as modified and the save can be repeated.
    if (m_pTable && m_pTable->IsDirty()) {
        if (!m_pTable->GetHolder()) {
            AfxMessageBox("The thresholds belong to no object type or object; they cannot be saved.",
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (!MayModifySettings()) {
            AfxMessageBox("You are not allowed to change propagation settings.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Drops the result of earlier calls, so that a refusal found below belongs to this Apply.
        QELCallResult::Clear();
        if (!m_pTable->Apply()) {
            // The server's reason when it refused a value; the cells keep what was typed.
            if (QELCallResult::Last().refused()) return ReportServerRefusal("save the thresholds");
            AfxMessageBox("The thresholds could not be saved.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    m_typed.clear();
    return CQELPropertyPage::SavePage();
}

BOOL CPgPropgThreshholds::OnToolTipText(int ctrlId, QELString& text)
{
    if (ctrlId <= 0) return FALSE;
    return DialogServices::ToolTipText(ctrlId, text) && !text.empty() ? TRUE : FALSE;
}

void CPgPropgThreshholds::ShowModelText(int ctrlId, const QELString& text)
{
    // Setting the text raises the same change notification as typing; the flag makes OnEditChanged
    // ignore it.
    m_bFilling = true;
    SetDlgItemText(ctrlId, text);
    m_bFilling = false;
}

QELCtrlCell* CPgPropgThreshholds::CellOf(PropgSettingsTable& table, HWND control)
{
    // A window object without a window also answers a null handle, so a null control would match
    // the first such cell.
    if (!control) return nullptr;
    for (unsigned r = 0; r < table.entries() && r < 2; ++r)
        for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
            auto& cell = static_cast<QELCtrlCell&>(table[r][c]);
            if (CWnd* wnd = cell.GetCWnd(); wnd && wnd->GetSafeHwnd() == control) return &cell;
        }
    return nullptr;
}

bool CPgPropgThreshholds::ShowField(HWND control, uint32_t attrId)
{
    if (!m_pTable) return false;
    // The model is locked first, then the table, and both stay locked until the method returns, so
    // finding the field and reading it are one step.
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(m_pTable->treeLock());
    // Only the cell's current field is read, when it is still of that attribute.
    QELCtrlCell* cell = CellOf(*m_pTable, control);
    QELVField* field = cell ? cell->GetQELVField() : nullptr;
    // The cell may have been bound to another attribute since the message was posted; such a
    // message is dropped.
    if (!field || field->id() != attrId) return false;
    // Typed since the last load: the operator's text and mark stay.
    if (m_typed.count(control)) {
        cell->SetDirty();
        return true;
    }
    if (cell->IsDirty()) return false;
    m_bFilling = true;
    cell->GetCWnd()->SetWindowText(field->asString());
    m_bFilling = false;
    return true;
}

void CPgPropgThreshholds::OnEditChanged(int ctrlId)
{
    // Changes made by ShowModelText and ShowField stop here, as do all changes while no table is
    // set.
    if (m_bFilling || !m_pTable) return;
    QWidget* edit = GetDlgItem(ctrlId);
    CWnd* wnd = edit ? CWnd::FromWidget(edit) : nullptr;
    if (QELCtrlCell* cell = wnd ? CellOf(*m_pTable, wnd->GetSafeHwnd()) : nullptr) {
        // Kept by window, because ShowField and SavePage both start from the window and look up
        // the cell it has at that moment.
        m_typed.insert(wnd->GetSafeHwnd());
        cell->SetDirty();
    }
}

void CPgPropgThreshholds::OnTableState(BOOL dirty) { SetPageModified(dirty); }

void CPgPropgThreshholds::DrawTypePicture(const ObjType* type)
{
    if (!type || !GetDlgItem(IDC_PICTURE)) return;
    try {
        // The holder owns the image and frees it on leaving the block. The picture is only
        // decoration, so a QELException ends here and does not stop the page from being set up.
        QELAutoDeleteObj<QImage> picture = ObjectToBitmap(*type, true, nullptr);
        if (picture.get()) PlaceTransparentBitmap(*picture.get(), this, IDC_PICTURE, 0);
    } catch (const QELException&) {
        // no picture: the control stays empty
    }
}
