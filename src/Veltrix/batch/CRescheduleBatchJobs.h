#pragma once
// "Offset Scheduled Time(s)": moves the estimated start, or lengthens the
// estimated duration, of the objects chosen in a batch view by one offset of
// hours and minutes, forwards or backwards. OK sends "OffsetScheduleTimes"
// to the view's object with the chosen ids ("objIDV", their list text),
// "offsetType" (1 start time, 3 duration), the signed "offsetMinutes", and
// the operator's user and host name; the server moves them. OK is offered
// only for an offset that is not 00:00 and that the fields hold as typed
// (99:59 is refused, never taken as another time), and a refusal is reported.
#include <vector>

#include "CQELDialog.h"
#include "ObjID.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class DateTimePickerWidget;

class CRescheduleBatchJobs : public CQELDialog {
public:
    enum : UINT {
        IDD = 460,
        IDC_OFFSET_TIME = 2279,
        IDC_OFFSET_START = 2285,
        IDC_OFFSET_DURATION = 2287,
        IDC_OFFSET_PLUS = 2472,
        IDC_OFFSET_MINUS = 2473,
        // Shown while the offset typed holds a key the fields cannot take.
        IDC_OFFSET_REFUSED = 2474,
        IDS_DEFAULT_TITLE = 61533,
    };
    static constexpr size_t kInitialCapacity = 64;

    explicit CRescheduleBatchJobs(CWnd* pParent);

    void SetTitleId(UINT id) { m_nTitleId = id; }
    // Copies the ids, in order; the number copied.
    size_t SetObjIDV(const std::vector<ObjID>& ids);
    void SetTarget(const RPQELLOBObj& target) { m_target = target; }
    // Runs the dialog modal over the ids, on the target, with the title; true when it ended with OK.
    static bool Run(CWnd* pParent, UINT titleId, const RPQELLOBObj& target, const std::vector<ObjID>& ids);

    // The offset in minutes as chosen (negative for Minus; 0 for 00:00) and its type code.
    int OffsetMinutes() const;
    int OffsetTypeCode() const;
    DateTimePickerWidget* Picker() const;

    BOOL OnInitDialog() override;
    BOOL SaveDialogData() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_nOffsetType = 0;  // 0 start time, 1 duration
    int m_nOffsetSign = 0;  // 0 plus, 1 minus

private:
    void UpdateOKButton();

    RPQELLOBObj m_target;
    std::vector<ObjID> m_ids;
    UINT m_nTitleId = IDS_DEFAULT_TITLE;
};
