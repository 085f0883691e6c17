#pragma once
// The base of the pages that show one threshold matrix (the red and yellow
// rows of a propagation-settings table) in ten edits: Critical, High,
// Medium, Low and Ignore of each row. High, Medium and Low are shown from
// the model and written back; Critical and Ignore show "* * *" for good.
//
// The concrete page gives its template (which carries the ids below, see
// BuildGrid) and its table, binds the table to its owner in its own
// OnInitDialog before calling this one, and loads through LoadPage.
//
// Filling the edits from the model marks nothing modified; typing in an
// editable edit (or stepping its spin) marks its cell, and the table's dirty
// state drives the page's modified flag and the sheet's Apply button.
#include <QPointer>
#include <set>

#include "CQELPropertyPage.h"
#include "CSpinButtonCtrl.h"
#include "PropgSettingsRow.h"
#include "PropgSettingsTable.h"

class DialogTemplate;
class CtrlTableWatch;
class QELCtrlCell;
class QELVField;

class CPgPropgThreshholds : public CQELPropertyPage {
    DECLARE_DYNAMIC(CPgPropgThreshholds)
public:
    enum : int {
        // red row (table row 0): Critical, High, Medium, Low, Ignore
        IDC_RED_CRITICAL = 2171, IDC_RED_HIGH = 1868, IDC_RED_MEDIUM = 2173, IDC_RED_LOW = 2174,
        IDC_RED_IGNORE = 2175, IDC_RED_HIGH_SPIN = 1869, IDC_RED_MEDIUM_SPIN = 1874, IDC_RED_LOW_SPIN = 1878,
        // yellow row (table row 1)
        IDC_YELLOW_CRITICAL = 2143, IDC_YELLOW_HIGH = 2144, IDC_YELLOW_MEDIUM = 2145, IDC_YELLOW_LOW = 2146,
        IDC_YELLOW_IGNORE = 2147, IDC_YELLOW_HIGH_SPIN = 1809, IDC_YELLOW_MEDIUM_SPIN = 1814,
        IDC_YELLOW_LOW_SPIN = 1818,
        IDC_PICTURE = 2031,
        IDC_RATIO = 1906,
    };
    static constexpr const char* kUnset = "* * *";
    // The edit of a cell; row 0 red, row 1 yellow; column Critical .. Ignore.
    static int EditId(unsigned row, unsigned column);
    // The spin beside an editable cell's edit; 0 for Critical and Ignore.
    static int SpinId(unsigned row, unsigned column);

    // Puts the yellow and the red group of a threshold grid into the
    // template. readOnly: every edit read-only and every spin disabled.
    // countsFor, when given, places under each edit a frame with a count
    // (ids from the function, per row and column) inside it.
    using CountIds = void (*)(unsigned row, unsigned column, int& frame, int& count);
    static void BuildGrid(DialogTemplate& t, bool readOnly, bool ampersands, CountIds countsFor = nullptr);

    // The template of an object-type page: the type's picture at the top
    // right, the grid, and (child events) the ratio check box, disabled.
    static void BuildTypePage(DialogTemplate& t, const char* caption, bool withRatio);

    // Whether the user may change the alert settings of object types
    // ("objTypePropgSettings_modify"; the server checks it again).
    static bool MayModifySettings();

    CPgPropgThreshholds(UINT nIDTemplate, UINT nIDCaption);
    ~CPgPropgThreshholds() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL IsModified() const override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    BOOL OnToolTipText(int ctrlId, QELString& text) override;

    PropgSettingsTable* GetTable() const { return m_pTable; }

protected:
    // The matrix attributes, resolved once in the pages' order.
    static void ResolveMatrixIds();
    // OnInitDialog of an object-type page: binds the table to the sheet's
    // type through its matrixAttr and "Max", draws the type's picture.
    BOOL InitOnSheetType(const char* matrixAttr);
    // Sets a control's text from the model; the change marks nothing modified.
    void ShowModelText(int ctrlId, const QELString& text);
    // Asks whether to save the edits before a reload. TRUE: go on (saved
    // or discarded); FALSE: stop, the edits and the last load stay.
    BOOL AskBeforeReload(BOOL modified);
    // The cell of a control in the given table, or null.
    static QELCtrlCell* CellOf(PropgSettingsTable& table, HWND control);
    // Called when a cell posts a new value: the field of the attribute id,
    // when one of the page's tables still binds a field of it to that
    // control; the control's text is set from it. Concrete pages with more
    // tables extend it.
    virtual bool ShowField(HWND control, uint32_t attrId);
    void DrawTypePicture(const ObjType* type);
    // Stops following the table: a page that holds its table as a member
    // calls it in its destructor, before the table goes.
    void ReleaseTable();

    PropgSettingsTable* m_pTable = nullptr;
    BOOL m_bLoaded = FALSE;

private:
    void OnEditChanged(int ctrlId);
    void OnTableState(BOOL dirty);

    CWnd m_edits[2][PropgSettingsRow::CELLS];
    CSpinButtonCtrl m_spins[2][PropgSettingsRow::CELLS];
    CtrlTableWatch* m_watch = nullptr;
    bool m_bFilling = false;
    // The edits typed in since the last load or save: a model notification
    // that resets their cells meanwhile takes neither the text nor the
    // modified mark away.
    std::set<HWND> m_typed;
};
