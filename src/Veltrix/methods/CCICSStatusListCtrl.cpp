/*
 * Draws and sorts a status list with an alert column: a coloured block with the state's name, a
 * class picture before the region, and bold rows where files are unavailable. Drawing and sorting
 * both turn the state's name into a number with AlertCode, so a new state has to be added there.
 * Other columns go to the base class.
 */
#include "CCICSStatusListCtrl.h"

#include <strings.h>

#include <QPainter>

#include "CVeltrixApp.h"
#include "QELAbstractApp.h"
#include "QELListCtrlSortData.h"
#include "QELVField.h"
#include "StatusViewIds.h"

CCICSStatusListCtrl::~CCICSStatusListCtrl() = default;

namespace {
const QELVField* Field(const QELAttributeContainer* c, const char* name)
{
    return c && g_theQELAbstractApp ? c->findAttribute(g_theQELAbstractApp->stringToId(name)) : nullptr;
}

// A value that cannot be turned into text counts as empty, so an exception does not escape into
// painting.
QELString Text(const QELVField* f)
{
    try {
        return f && !f->value().isNull() ? f->value().asString() : QELString();
    } catch (...) {
        return QELString();
    }
}
}  // namespace

// The codes rise with severity, Green 1, Yellow 2, Red 3, and case is ignored, so "RED" gives 3.
// Any other name gives 0.
long CCICSStatusListCtrl::AlertCode(const QELString& name)
{
    const char* names[] = {"Green", "Yellow", "Red"};
    for (long i = 0; i < 3; ++i)
        if (strcasecmp(name.c_str(), names[i]) == 0) return i + 1;
    return 0;
}

// The bold flag is set before the base class is called, so that it already sees it in the style.
void CCICSStatusListCtrl::OnItemPrePaint(QPainter& dc, const QRect& rect, unsigned item, bool selected,
                                         RowStyle& style)
{
    const QELVField* unavailable = Field(AttributeContainer(static_cast<int>(item)), "UnavailableFiles");
    try {
        if (unavailable && !unavailable->value().isNull() && unavailable->value().asLong() != 0) style.bold = true;
    } catch (...) {
        // a value that is no number: the normal font
    }
    CQELVMethodListCtrl::OnItemPrePaint(dc, rect, item, selected, style);
}

void CCICSStatusListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                              const QELAttributeContainer* container)
{
    if (!container) {
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    QRect rest = rect;
    if (column == kAlertColumn) {
        const long code = AlertCode(Text(Field(container, "alertState")));
        // Only a known alert state has a colour: an unknown one is shown as green text beside no block.
        if (code) {
            QELVField block(0, QELVariant(static_cast<int32_t>(code)));
            DrawSubItem_AlertStateColor(dc, rest, block);
        } else {
            DrawSubItem_ColorBlock(dc, rest, 0, 1);
        }
        DrawItemColumn(dc, code ? Text(Field(container, "alertState")).c_str() : "Green", rest, column);
        return;
    }
    if (column == kRegionColumn) {
        const QSize size =
            CVeltrixApp::DrawResourceStripImage(dc, IDB_CLASS_CICS, rest.topLeft(), 0, 1, RGB(255, 0, 255));
        // The text starts one pixel after the picture: with the cell at 10 and a picture 16 wide,
        // at 27.
        rest.setLeft(rest.left() + size.width() + 1);
    }
    CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, static_cast<const QRect&>(rest), container);
}

// Alert states sort by code, since by text Red would fall between Green and Yellow. Missing, null
// and unknown states count as 0 and come before Green.
int CCICSStatusListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key)
{
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    if (!data || data->col() != kAlertColumn) return CQELVMethodListCtrl::OnSortCompare(a, b, key);
    auto code = [](void* const v) -> long {
        if (!v) return 0;
        QELVariant value;
        value.fromXmitToTarget(static_cast<const tagQELVARIANT*>(v));
        return value.isNull() ? 0 : AlertCode(value.asString());
    };
    const long ca = code(a), cb = code(b);
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}
