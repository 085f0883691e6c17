#pragma once
// The mix-in of the console's dialogs and pages: list set-up in one call,
// one list cell, filling a combo box, list box, edit control or object box
// from a list-table cell (its pending value, else its field), the display
// text of a field (link attributes by the value they refer to), a
// diagnostic mode (Shift and Ctrl held when the dialog was made) and the
// base of the help-topic maps.
#include "HelpTopics.h"
#include "QELString.h"

class CQELListCtrl;
class CWnd;
class ListCtrlCell;
class QELObjCB;
class QELObjLB;
class QELVField;

class QELDialogUtil {
public:
    QELDialogUtil();
    virtual ~QELDialogUtil() = default;
    QELDialogUtil(const QELDialogUtil&) = default;
    QELDialogUtil& operator=(const QELDialogUtil&) = default;

    // Records of (caption const char*, width int, attribute id unsigned long,
    // format int), ended by a null caption or a width of -1; then Init.
    static void SetupListCtrl(CQELListCtrl& list, ...);
    static int AddListCtrlCell(CQELListCtrl& list, int row, int column, const char* text);

    virtual void UpdateQELObjCBCtrl(QELObjCB& box, ListCtrlCell& cell);
    virtual void UpdateQELObjLBCtrl(QELObjLB& box, ListCtrlCell& cell);
    // The box's widget is a QComboBox / a QAbstractItemView or QListWidget.
    virtual void UpdateCBCtrl(CWnd& box, ListCtrlCell& cell);
    virtual void UpdateLBCtrl(CWnd& box, ListCtrlCell& cell);
    virtual void UpdateEditCtrl(CWnd& edit, ListCtrlCell& cell);

    QELString CvtQELVFieldToQELString(const QELVField& field) const;
    QELString linkAttrAttrRef(QELVField& field) const;
    int DiagnosticDisplay() const { return m_diagnostic; }

    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

protected:
    virtual const tagHELPTOPIC_MAP* GetHelpTopicMap() const { return &m_HelpTopicMap; }

private:
    // The pending value of a cell, else the display text of its field; false with neither.
    bool cellText(ListCtrlCell& cell, QELString& text) const;

    int m_diagnostic;
};
