/*
 * Draws yes-or-no cells as images and alert-state cells as a colour block followed by text, and
 * formats enumeration values as their labels. Two switches map a column number to its enumeration
 * and to its attribute, so a new column of either kind needs an entry there. The label lookup
 * itself is shared with CSchedChecksListCtrl. Sorting departs from the base list for one column.
 */
#include "CSchedRuleChecksListCtrl.h"

#include <QPainter>

#include "KnownAlertState.h"
#include "CSchedChecksListCtrl.h"
#include "CVeltrixApp.h"
#include "MarkImages.h"
#include "MethodResultRowSorter.h"
#include "QELAbstractApp.h"
#include "QELLightweightLOBObj.h"
#include "StatusViewIds.h"

namespace {
// Lists just the columns that DrawListViewSubItem paints in its own way; null for the others
// spares them the attribute lookup.
const char* AttributeOfColumn(int col)
{
    switch (col) {
    case CSchedRuleChecksListCtrl::kEnabled: return "Enabled";
    case CSchedRuleChecksListCtrl::kElapsed: return "Elapsed";
    case CSchedRuleChecksListCtrl::kModified: return "Modified";
    case CSchedRuleChecksListCtrl::kPassAlertState: return "PassAlertState";
    case CSchedRuleChecksListCtrl::kFailAlertState: return "FailAlertState";
    default: return nullptr;
    }
}
}  // namespace

CSchedRuleChecksListCtrl::CSchedRuleChecksListCtrl()
{
    SetListRowObjectMaker([](QELVFieldV& fields) -> QELAttributeContainer* { return new QELLightweightLOBObj(fields); });
}

CSchedRuleChecksListCtrl::~CSchedRuleChecksListCtrl() = default;

// The names have to match enumerations of the meta database, since EnumText returns empty text for
// one it cannot find. The time columns have no entry and give null.
const char* CSchedRuleChecksListCtrl::EnumerationOfColumn(int col)
{
    switch (col) {
    case kEnabled:
    case kElapsed:
    case kModified: return "YesNo";
    case kThresholdType: return "SCTHTypes";
    case kLastStatus: return "SCCKRunStatus";
    case kPassAlertState:
    case kFailAlertState: return "SCTHAlertStates";
    case kPassPriority:
    case kFailPriority: return "SCTHPriorities";
    case kPassAction:
    case kFailAction: return "SCTHActions";
    default: return nullptr;
    }
}

void CSchedRuleChecksListCtrl::FormatRuleCheckEnum(int, int col, QELString& text, const QELAttributeContainer*,
                                                   const QELVField* f)
{
    // Emptied first, so a null field or a failed conversion leaves a blank cell.
    text.clear();
    try {
        if (f && !f->value().isNull())
            text = CSchedChecksListCtrl::EnumText(EnumerationOfColumn(col), f->value().asLong());
    } catch (...) {
        text.clear();
    }
}

void CSchedRuleChecksListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                                   const QELAttributeContainer* container)
{
    const int col = static_cast<int>(column);
    const char* attr = AttributeOfColumn(col);
    const QELVField* f = attr && container && g_theQELAbstractApp
                             ? container->findAttribute(g_theQELAbstractApp->stringToId(attr))
                             : nullptr;
    // The cell is cleared, the mark is drawn and the base is skipped, which keeps the "YesNo"
    // label out of the cell. The current row gets the selected form of the mark.
    if (col == kEnabled || col == kElapsed || col == kModified) {
        dc.fillRect(rect, dc.background());
        MarkImages::DrawFlag(dc, rect.topLeft(), f, GetCurSel() == static_cast<int>(item));
        return;
    }
    QRect rest = rect;
    // A state of 0 (none), unknown or absent has no colour: never green.
    if (col == kPassAlertState || col == kFailAlertState) {
        // The field is dereferenced only once KnownAlertState has accepted it; everything else
        // takes the colourless branch. Both branches work on the copy in which the base then draws
        // the text.
        if (KnownAlertState(f)) DrawSubItem_AlertStateColor(dc, rest, *f);
        else DrawSubItem_ColorBlock(dc, rest, 0, 1);
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}

// The fail state sorts in reverse of the standard order; the pass state keeps the base order.
int CSchedRuleChecksListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    if (static_cast<int>(key.resultSetCol) == ShownTable().columnDescriptionIndex("FailAlertState"))
        return MethodResultRowSorter::StandardReverseSort(a, b, key);
    // Times and texts by their own values.
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}
