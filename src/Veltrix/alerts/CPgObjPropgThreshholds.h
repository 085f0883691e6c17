#pragma once
// The base of an object's exceptions and child-events pages: the threshold
// matrix of the object's type, read-only, and under each threshold, in a
// frame, how many occurrences of that alert level and priority the object
// counts now (a counts table bound to the object's own matrix). Hovering
// over a count's frame highlights, in the page's list, the rows of that
// alert state (2 yellow, 3 red) and priority (1 Critical .. 5 Ignore).
//
// The page has no progress bars: they would show no data.
#include "CPgPropgThreshholds.h"
#include "CQELGroupBox.h"
#include "PropgCountsTable.h"
#include "RPQELLOBObj.h"

class CExceptionListCtrl;
class CQELListCtrl;
class QELLOBObj;

class CPgObjPropgThreshholds : public CPgPropgThreshholds {
    DECLARE_DYNAMIC(CPgObjPropgThreshholds)
public:
    enum : int { IDC_BACK_ONE_LEVEL = 2321 };
    // Frames and counts: row 0 red, row 1 yellow; column Critical .. Ignore.
    static int FrameId(unsigned row, unsigned column);
    static int CountId(unsigned row, unsigned column);
    static void CountIds(unsigned row, unsigned column, int& frame, int& count);

    // The template of an object's page: the read-only grid with its counts,
    // the label (a group box of labelId) and the list (listId) under it;
    // with childControls the button one level up and the ratio check box.
    static void BuildObjectPage(DialogTemplate& t, const char* caption, int labelId, const char* label, int listId,
                                bool childControls);

    CPgObjPropgThreshholds(UINT nIDTemplate, UINT nIDCaption);
    ~CPgObjPropgThreshholds() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL OnToolTipText(int ctrlId, QELString& text) override;

    PropgSettingsTable* GetCountsTable() const { return m_pCounts; }
    // The page's list (the detail dialog and the count boxes find it).
    virtual CExceptionListCtrl* GetListCtrl() = 0;

protected:
    bool ShowField(HWND control, uint32_t attrId) override;
    // The object whose alerts the page shows: the sheet's object, or the
    // object a line-of-business entry stands for; null for none.
    RPQELLOBObj AlertObj() const;
    // Binds the threshold table to the type of the alert object and the
    // counts table to the object, through matrixAttr.
    void BindTables(const char* matrixAttr);
    // Whether the alert object has a matrix behind matrixAttr (a link whose
    // object number is not 0); a failed read counts as one.
    bool HasMatrix(const char* matrixAttr) const;
    // The end of a load that shows no thresholds and no counts (no object,
    // or no matrix): the tables were never filled, and nothing is modified.
    BOOL LoadNothing();

    // Puts the list in place of the template's list view; double clicks and
    // clicks on its rows reach OnRowDoubleClick and OnRowClick.
    BOOL PlaceList(CQELListCtrl& list, int listId);
    virtual void OnRowDoubleClick(int) {}
    virtual void OnRowClick(int) {}

    PropgSettingsTable* m_pCounts = nullptr;

private:
    CWnd m_counts[2][PropgSettingsRow::CELLS];
    // The frame around each count takes the mouse itself, so that its tip is the frame's.
    CQELGroupBox m_frames[2][PropgSettingsRow::CELLS];
};
