#pragma once
// Data exchange between a dialog's controls and its members. DoDataExchange
// calls the DDX_ functions for its controls and DDV_ checks after them; in
// the saving direction a text that does not convert, or a value out of its
// range, is refused: the framework's prompt tells the range (through the
// prompt service), the focus goes back to the control and UpdateData
// returns FALSE. Before any control is read, a time or date field of the
// window that holds an entry it refused (or one not complete) refuses the
// whole exchange: it beeps and takes the focus, and no member is written
// (DateTimeField::EntriesHeld).
#include <stdexcept>

#include "QELString.h"
#include "UiDefs.h"

class CWnd;
class QWidget;

struct DataExchangeFailure : std::runtime_error {
    DataExchangeFailure() : std::runtime_error("data exchange refused") {}
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control of the id (remembered for Fail); a missing control fails.
    QWidget* PrepareCtrl(int nIDC);
    QWidget* PrepareEditCtrl(int nIDC);
    // Focus back to the last control prepared, then ends the exchange.
    [[noreturn]] void Fail();

    // Runs a window's DoDataExchange in one direction; FALSE when a check
    // refused the data (UpdateData of dialogs and form views).
    template <class DoDataExchange>
    static BOOL Run(CWnd* pWnd, BOOL bSaveAndValidate, DoDataExchange doDataExchange)
    {
        if (bSaveAndValidate && !EntriesHeld(pWnd)) return FALSE;
        CDataExchange dx(pWnd, bSaveAndValidate);
        try {
            doDataExchange(&dx);
        } catch (const DataExchangeFailure&) {
            return FALSE;
        }
        return TRUE;
    }

    // False when a time or date field of the window refuses its entry (it
    // beeped and has the focus).
    static bool EntriesHeld(CWnd* pWnd);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

class CWnd;

void DDX_Text(CDataExchange* pDX, int nIDC, QELString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button in the radio group that starts at nIDC;
// -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, QELString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Binds a window object to the control (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

void DDV_MaxChars(CDataExchange* pDX, const QELString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
