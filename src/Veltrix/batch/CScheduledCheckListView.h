#pragma once
// The common part of the scheduled checks views: a server method of the
// view's object (taken anew from the document at every run) lists the
// checks, searched by a text pattern and by enumeration filter boxes, each
// filled with "MethodParamAllValue" and then its own enumeration. A box
// sends "=" and the chosen value's code; nothing for no choice or a
// negative code. The pattern goes by its own name when not empty. A view
// with an evaluation range sends "minTime" and "maxTime", each a date
// from its date picker and a time of day from the picker beside it, as
// "YYYY-MM-DD hh:mm:ss"; a cleared date picker sends none.
//
// Workspace: each box's choice in the stream named after it, and the
// pattern in the view's own stream as a 32-bit count (the text and its
// zero) and the bytes. Registry: the boxes and the pattern under "Filter".
#include <memory>
#include <vector>

#include "CQELMetaDataCB.h"
#include "CQELVMethodView.h"
#include "QELSystemTime.h"
#include "StatusMethodCall.h"

class DateTimePickerWidget;

class CScheduledCheckListView : public CQELVMethodView {
    DECLARE_DYNAMIC(CScheduledCheckListView)
public:
    struct FilterBox {
        UINT control;
        const char* enumeration;
        const char* param;
        const char* savedAs;
    };
    struct Setup {
        const char* method;
        const char* streamName;
        std::vector<FilterBox> filters;  // in the order their parameters go
        UINT patternControl;
        const char* patternParam;
        const char* patternSavedAs;
        bool patternFirst;  // the pattern goes before the boxes
        bool bounds;        // the view has an evaluation range
        UINT listControl;
    };
    using Parameters = StatusMethodCall::Parameters;
    static constexpr uint32_t kMaxPattern = 1024;

    // The parameters of the next run, in the order they are sent.
    Parameters BuildParameters();
    size_t BoxCount() const { return m_boxes.size(); }
    CQELMetaDataCB& Box(size_t i) { return *m_boxes[i]; }
    // Selects the box's entry of that code; false when it has none.
    bool SelectCode(size_t box, long code);
    // The evaluation range's bound; null for none.
    QELSystemTime Bound(bool maximum) const;
    DateTimePickerWidget* DatePicker(bool maximum) const;
    DateTimePickerWidget* TimePicker(bool maximum) const;

    QELString m_strPattern;

    BOOL RunMethod(const ObjID& target) override;
    int GetPrintWidth() override { return IsExtraColumnMode() ? 208 : 159; }
    // The printed alert column is as wide as its heading.
    BOOL GetSortAttribute(int nCol, QELString& sample, int*) override
    {
        if (nCol != 0) return FALSE;
        sample = "AlertState";
        return TRUE;
    }
    BOOL StoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreWorkspace(IStorage* pStorage) override;
    BOOL RestoreFromRegistry(QELRegKey& key, long unused) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    enum : UINT {
        IDC_MIN_DATE = 2469, IDC_MIN_TIME = 2470, IDC_MAX_DATE = 2427, IDC_MAX_TIME = 2430
    };

protected:
    CScheduledCheckListView(UINT nIDTemplate, const char* pszRegKey, Setup setup);
    // The list's columns, before the base's initial update.
    virtual void InitColumns() = 0;

private:
    Setup m_setup;
    std::vector<std::unique_ptr<CQELMetaDataCB>> m_boxes;
};
