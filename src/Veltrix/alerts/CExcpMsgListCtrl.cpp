/*
 * Draws alert rows and turns their state and priority numbers into text and colour. AddRow stores
 * each row's number pair under the container's address, and the highlight test compares that
 * stored pair with the one pair set as highlighted. Painting reads the numbers from the row again
 * and resolves them to words through vocabulary objects found in the application model.
 */
#include "CExcpMsgListCtrl.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTableView>

#include "CQELAttributePage.h"
#include "QELAttributeContainer.h"
#include "QELLOBApp.h"
#include "QELLinkAttribute.h"
#include "QELVField.h"
#include "QtColor.h"

namespace {

QELLOBApp* TheModel() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

}  // namespace

CExcpMsgListCtrl::CExcpMsgListCtrl()
{
    m_rows.reserve(64);
    for (const char* name : {"AlertState", "Priority", "Desc"}) CQELAttributePage::AttrId(name);
}

CExcpMsgListCtrl::~CExcpMsgListCtrl() = default;

// Zero covers a zero id, a missing attribute, a real 0 and text that throws a std::exception while
// it is converted, so callers cannot tell these apart. A link to object PRI6-5 and a plain field
// holding 5 both give 5.
uint32_t CExcpMsgListCtrl::NumberOf(const QELAttributeContainer& row, uint32_t attrId)
{
    const QELVField* field = attrId ? row.findAttribute(attrId) : nullptr;
    if (!field) return 0;
    try {
        const QELString text = field->asString();
        // A link attribute names its object: the number is the object's.
        if (text.find('/') != QELString::npos) return QELLinkAttribute(text).refID().objNum();
        return field->asULong();
    } catch (const std::exception&) {
        return 0;
    }
}

int CExcpMsgListCtrl::AddRow(const QELAttributeContainer& container, int row, ListCtrlRow* tableRow, int atTop)
{
    // Adding the same container again overwrites its pair. The key is the address, so lookups must
    // pass the very container that was added.
    m_rows[&container] = Pair{NumberOf(container, CQELAttributePage::AttrId("AlertState")),
                              NumberOf(container, CQELAttributePage::AttrId("Priority"))};
    return CQELListCtrl::AddRow(container, row, tableRow, atTop);
}

bool CExcpMsgListCtrl::RowPair(const QELAttributeContainer* container, Pair& pair) const
{
    auto it = container ? m_rows.find(container) : m_rows.end();
    if (it == m_rows.end()) return false;
    pair = it->second;
    return true;
}

bool CExcpMsgListCtrl::IsHighlighted(const QELAttributeContainer* container) const
{
    Pair pair;
    return m_highlight != Pair{0, 0} && RowPair(container, pair) && pair == m_highlight;
}

// Number 2 with "GENC/STCR-1/ALRS-%lu/T/Desc" makes the link text "GENC/STCR-1/ALRS-2/T/Desc"; the
// object it names is looked up in the model and attr is read from that object. The format must
// hold exactly one %lu, to match the cast argument.
QELString CExcpMsgListCtrl::VocabularyText(const char* pathFormat, uint32_t number, const char* attr)
{
    QELLOBApp* model = TheModel();
    if (!model || number == 0) return "Unknown";
    const QELLinkAttribute link(QELString::format(pathFormat, static_cast<unsigned long>(number)));
    QELAbstractObj* obj = link.refID().isNull() ? nullptr : model->findObj(link.refID());
    auto* container = dynamic_cast<QELAttributeContainer*>(obj);
    const QELVField* field = container ? container->findAttribute(CQELAttributePage::AttrId(attr)) : nullptr;
    return field ? field->asString() : QELString("Unknown");
}

QELString CExcpMsgListCtrl::AlertStateText(uint32_t state, uint32_t priority)
{
    if (state == 0) return priority != 0 ? "Info" : "Unknown";
    return VocabularyText("GENC/STCR-1/ALRS-%lu/T/Desc", state, "Desc");
}

QELString CExcpMsgListCtrl::DetailAlertStateText(uint32_t state, uint32_t priority)
{
    if (state == 0) return priority == 5 ? "Info" : "Unknown";
    return AlertStateText(state, priority);
}

// State 0 splits on priority as AlertStateText does, so blue goes with "Info" and black with
// "Unknown"; states above 3 are black too.
COLORREF CExcpMsgListCtrl::AlertStateColor(uint32_t state, uint32_t priority)
{
    switch (state) {
    case 0: return priority != 0 ? RGB(0, 0, 255) : RGB(0, 0, 0);
    case 1: return RGB(0, 255, 0);
    case 2: return RGB(255, 255, 0);
    case 3: return RGB(255, 0, 0);
    default: return RGB(0, 0, 0);
    }
}

QELString CExcpMsgListCtrl::PriorityText(uint32_t priority)
{
    return VocabularyText("GENC/STCR-1/PRI6-%lu/T/Priority", priority, "Priority");
}

double CExcpMsgListCtrl::ScreenRatio(int width, int height)
{
    return width > 0 && height > 0 ? static_cast<double>(width) / height : 1.0;
}

void CExcpMsgListCtrl::DrawSwatch(QPainter& dc, QRect& rect, COLORREF color)
{
    dc.fillRect(rect, dc.background());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const double ratio = ScreenRatio(area.width(), area.height());
    // For a cell at x 0, 20 high, with a screen area of 1920 by 1080, the swatch starts at 2, is
    // 16 high and 28 wide (16 * 1.78, cut) and ends at 29, and the text area starts at 32.
    QRect swatch = rect.adjusted(2, 2, -2, -2);
    swatch.setWidth(static_cast<int>(swatch.height() * ratio));
    if (swatch.width() > 0 && swatch.height() > 0) dc.fillRect(swatch, ToQColor(color));
    rect.setLeft(swatch.right() + 1 + 2);
}

// The painter keeps the changed background, so each caller must set the returned brush again, or
// the next cell would be drawn highlighted.
QBrush CExcpMsgListCtrl::UseRowBackground(QPainter& dc, const QELAttributeContainer* container) const
{
    const QBrush background = dc.background();
    if (IsHighlighted(container)) {
        const QPalette pal = GetView() ? GetView()->palette() : QPalette();
        dc.setBackground(pal.color(QPalette::Button));
    }
    return background;
}

void CExcpMsgListCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                           const QELAttributeContainer* container)
{
    // Set before the branch, so that the columns drawn by the base class are highlighted too; both
    // paths restore it.
    const QBrush background = UseRowBackground(dc, container);
    if (column >= 2 || !container) {
        CQELListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        dc.setBackground(background);
        return;
    }
    const uint32_t state = NumberOf(*container, CQELAttributePage::AttrId("AlertState"));
    const uint32_t priority = NumberOf(*container, CQELAttributePage::AttrId("Priority"));
    QELString text;
    if (column == 0) {
        text = AlertStateText(state, priority);
        // This moves the left edge of rect, so it must run before the text is drawn.
        DrawSwatch(dc, rect, AlertStateColor(state, priority));
    } else {
        text = PriorityText(priority);
    }
    DrawItemColumn(dc, text.c_str(), rect, column);
    dc.setBackground(background);
}
