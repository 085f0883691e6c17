/*
 * Holds one node of the hyper view: what it shows, where it stands in the tree and which object it
 * names. An item is filled from a row of a tree method's answer or from an object in memory; both
 * constructors set m_valid as their last step, so an item lacking something needed is told by
 * valid(). Label and type text belong together, which is why BuildLabel follows changes of the
 * name or type. AttachToNode ties the item to a node of the TreeBrowser, and ApplyColours paints
 * that node from the alert state.
 */
#include "CHyperViewDataItem.h"

#include <QApplication>
#include <QPalette>
#include <cctype>
#include <cstdlib>

#include "HyperViewPictureCache.h"
#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELVField.h"
#include "QELVariant.h"
#include "QELXmitRecords.h"
#include "QtColor.h"
#include "TreeBrowser.h"

namespace {

// Columns of a tree method's row, counted from 0.
enum Column : uint32_t {
    // kLinkedNumber lies just past the full row, at index 13. A row of 13 columns lacks it, and
    // Cell then reports no value.
    kKey, kLevel, kClass, kNumber, kTypeText, kName, kAlert, kIcon, kOwnership, kPriority, kChildCount,
    kTypeClass, kDeleted, kColumns, kLinkedNumber = kColumns
};
// Columns 0 to 10 are required of every row; the later ones are read for LOB rows.
constexpr uint32_t kMinColumns = kChildCount + 1;

bool IsText(const QELVariant& v)
{
    return !v.isNull() && (v.type() == QELV_QELString || v.type() == QELV_QELLinkAttribute ||
                           v.type() == QELV_QELLinkVAttribute);
}

// Relies on the numeric types lying together between QELV_BYTE and QELV_DOUBLE.
bool IsNumber(const QELVariant& v) { return !v.isNull() && v.type() >= QELV_BYTE && v.type() <= QELV_DOUBLE; }

// The common gate to a cell: a short row, a missing value, a failed conversion and a null all come
// out as false.
bool Cell(const tagQELDBROW* row, uint32_t col, QELVariant& out)
{
    if (!row || col >= row->count || !row->values || !row->values[col])
        return false;
    return out.fromXmitToTarget(row->values[col]) && !out.isNull();
}

bool CellText(const tagQELDBROW* row, uint32_t col, QELString& out)
{
    QELVariant v;
    if (!Cell(row, col, v) || !IsText(v))
        return false;
    out = v.text();
    return true;
}

bool CellNumber(const tagQELDBROW* row, uint32_t col, int64_t& out)
{
    QELVariant v;
    if (!Cell(row, col, v) || !IsNumber(v))
        return false;
    // The way through double keeps whole numbers exact up to 2 to the power of 53.
    out = static_cast<int64_t>(v.asDouble());
    return true;
}

// A number given as a number or as a decimal text; a text that does not
// start with a digit is refused.
bool CellCount(const tagQELDBROW* row, uint32_t col, int32_t& out)
{
    int64_t n = 0;
    if (CellNumber(row, col, n)) {
        out = static_cast<int32_t>(n);
        return true;
    }
    QELString text;
    if (!CellText(row, col, text) || text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    // Reading stops at the first non-digit, so a text such as "3 high" gives 3.
    out = static_cast<int32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

// "#311" names a picture among the console's own (from blob 0), "311" one
// stored in the model (from blob 1). False when no number follows.
bool ParseIcon(const QELString& text, uint32_t& number, int& fromBlob)
{
    size_t at = 0;
    int blob = 1;
    if (!text.empty() && text[0] == '#') {
        blob = 0;
        at = 1;
    }
    // number and fromBlob are written on success alone, so a caller that ignores the result keeps
    // the icon it had.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    number = static_cast<uint32_t>(std::strtoul(text.c_str() + at, nullptr, 10));
    fromBlob = blob;
    return true;
}

bool TypeAttributeText(const ObjType* type, const char* name, QELString& out)
{
    if (!type)
        return false;
    const QELVField* f = type->findAttribute(name);
    if (!f || !IsText(f->value()))
        return false;
    out = f->value().text();
    return true;
}

// The number after a marker of a link text ("GENC/STCR-1/ALRS-3/T/Desc"
// after "ALRS-" is 3); `otherwise` without one.
int32_t NumberAfter(const QELString& text, const char* marker, int32_t otherwise)
{
    const size_t at = text.find(marker);
    if (at == QELString::npos)
        return otherwise;
    const char* start = text.c_str() + at + std::char_traits<char>::length(marker);
    char* end = nullptr;
    const long n = std::strtol(start, &end, 10);
    // A marker with no number behind it leaves end at start and counts as not found.
    return end == start ? otherwise : static_cast<int32_t>(n);
}

COLORREF SystemColour(QPalette::ColorRole role)
{
    // The Active group is named so that the colour does not depend on whether the window has the
    // focus.
    return ToColorRef(QApplication::palette().color(QPalette::Active, role));
}

}  // namespace

CHyperViewDataItem::CHyperViewDataItem(const tagQELDBROW* row)
{
    if (!row || row->count < kMinColumns)
        return;
    QELString key, icon;
    int64_t level = 0, number = 0, ownership = 0, children = 0;
    // One unreadable cell ends the constructor before m_valid is set. Some fields may be filled by
    // then, so they mean nothing without valid().
    if (!CellText(row, kKey, key) || !CellNumber(row, kLevel, level) || !CellText(row, kClass, m_classCode) ||
        !CellNumber(row, kNumber, number) || !CellText(row, kTypeText, m_typeText) || !CellText(row, kName, m_name) ||
        !CellCount(row, kAlert, m_alertState) || !CellText(row, kIcon, icon) ||
        !ParseIcon(icon, m_iconNumber, m_iconFromBlob) || !CellNumber(row, kOwnership, ownership) ||
        !CellCount(row, kPriority, m_priority) || !CellNumber(row, kChildCount, children))
        return;
    // The parent's key is all that precedes the last dot: 00009.00003.00001 has the parent
    // 00009.00003. A key without a dot is a top and is marked as having no parent.
    size_t dot = key.rfind('.');
    SetKeys(dot == QELString::npos ? QELString() : QELString(key.substr(0, dot)), dot != QELString::npos, key);
    m_level = static_cast<uint32_t>(level < 0 ? 0 : level);
    m_objectNumber = static_cast<uint32_t>(number);
    m_hasOwnershipNote = ownership ? 1 : 0;
    m_childCount = children > 0 ? static_cast<uint32_t>(children) : 0;
    m_hasChildren = m_childCount > 0;
    BuildLabel();
    if (m_classCode == "LOB") {
        if (row->count < kColumns)
            return;
        int64_t deleted = 0, linked = 0;
        // These cells may be empty: a failed read leaves deleted and linked at 0.
        CellNumber(row, kDeleted, deleted);
        CellText(row, kTypeClass, m_linkedClass);
        if (CellNumber(row, kLinkedNumber, linked) && linked > 0)
            m_linkedNumber = static_cast<uint32_t>(linked);
        if (deleted) {
            QELString typeClass, deletedIcon;
            const ObjType* type = nullptr;
            if (CellText(row, kTypeClass, typeClass) && g_theQELAbstractApp)
                type = g_theQELAbstractApp->findObjType(typeClass.c_str());
            // A deleted entry takes its icon from its type; without the type or this attribute the
            // item stays invalid.
            if (!TypeAttributeText(type, "LargeDeletedIconName", deletedIcon))
                return;
            // If the text holds no number, the icon read from the row stays.
            ParseIcon(deletedIcon, m_iconNumber, m_iconFromBlob);
            m_typeText = "Deleted " + m_typeText;
            // The label was built before the prefix was added, so it is built again.
            BuildLabel();
        }
    }
    m_valid = 1;
}

CHyperViewDataItem::CHyperViewDataItem(const char* parentKey, const char* key, uint32_t level, const QELLOBObj* obj)
{
    if (!parentKey || !key || !obj || !g_theQELAbstractApp)
        return;
    SetKeys(parentKey, true, key);
    m_level = level;
    const QELMetaDatabase& md = g_theQELAbstractApp->metaDatabase();
    const ObjClassRow* own = md.objClass(obj->objID().classNum());
    const QELLOBObj* physical = obj->GetPhysicalObj();
    // The object's own class gives the code for look-ups, while the class of its physical object
    // gives the description shown. Without either the item stays invalid.
    const ObjClassRow* shown = physical ? md.objClass(physical->objID().classNum()) : nullptr;
    if (!own || !shown)
        return;
    m_classCode = own->cid;
    m_objectNumber = obj->objID().objNum();
    const bool deleted = obj->isInstanceDeleted();
    m_typeText = deleted ? QELString("Deleted " + shown->descr) : shown->descr;
    m_name = obj->name();
    BuildLabel();
    // Stands until the type's icon is read below, and remains when that fails.
    m_iconNumber = kDefaultIcon;
    m_iconFromBlob = 0;
    // The numeric attribute goes first; otherwise the number is cut from the link text, where
    // ALRS-3 gives 3. With neither, m_alertState keeps its initial value.
    if (const QELVField* f = obj->findAttribute("AlertStateID"); f && IsNumber(f->value()))
        m_alertState = static_cast<int32_t>(f->value().asULong());
    else if (const QELVField* t = obj->findAttribute("AlertState"); t && IsText(t->value()))
        m_alertState = NumberAfter(t->value().text(), "ALRS-", m_alertState);
    // The priority follows the same order: PriorityID, then the number after OPRI-.
    if (const QELVField* f = obj->findAttribute("PriorityID"); f && IsNumber(f->value()))
        m_priority = static_cast<int32_t>(f->value().asULong());
    else if (const QELVField* t = obj->findAttribute("Priority"); t && IsText(t->value()))
        m_priority = NumberAfter(t->value().text(), "OPRI-", m_priority);
    QELString icon;
    if (TypeAttributeText(obj->objType(), deleted ? "LargeDeletedIconName" : "LargeIconName", icon))
        ParseIcon(icon, m_iconNumber, m_iconFromBlob);
    m_childCount = static_cast<uint32_t>(obj->numChildren());
    m_hasChildren = m_childCount > 0;
    m_valid = 1;
}

// m_next and the node ids are left out on purpose of the list: a copy is a loose item, linked to
// no successor and tied to no node. CHyperViewData sets the node id itself where a copy needs it.
CHyperViewDataItem::CHyperViewDataItem(const CHyperViewDataItem& o)
    : m_level(o.m_level), m_objectNumber(o.m_objectNumber), m_iconNumber(o.m_iconNumber),
      m_pictureIndex(o.m_pictureIndex), m_classCode(o.m_classCode), m_name(o.m_name), m_typeText(o.m_typeText),
      m_label(o.m_label), m_key(o.m_key), m_parentKey(o.m_parentKey), m_hasParentKey(o.m_hasParentKey),
      m_alertState(o.m_alertState), m_priority(o.m_priority), m_childCount(o.m_childCount),
      m_hasOwnershipNote(o.m_hasOwnershipNote), m_hasChildren(o.m_hasChildren), m_childrenLoaded(o.m_childrenLoaded),
      m_valid(o.m_valid), m_iconFromBlob(o.m_iconFromBlob), m_linkedClass(o.m_linkedClass),
      m_linkedNumber(o.m_linkedNumber)
{
}

CHyperViewDataItem::~CHyperViewDataItem()
{
    // The chain is taken apart in a loop. Otherwise each item would destroy its successor from
    // within its own destructor, and a long list could exhaust the stack.
    std::unique_ptr<CHyperViewDataItem> rest = std::move(m_next);
    while (rest)
        rest = std::move(rest->m_next);
}

// To be called before the item goes into a table, because the table's key map is not updated from
// here.
void CHyperViewDataItem::SetKeys(const QELString& parentKey, bool hasParent, const QELString& key)
{
    m_parentKey = parentKey;
    m_hasParentKey = hasParent;
    m_key = key;
}

void CHyperViewDataItem::BuildLabel() { m_label = m_typeText + ": " + m_name; }

void CHyperViewDataItem::SetName(const char* name)
{
    // Null gives an empty name, whereas SetTypeText ignores null and keeps the old text.
    m_name = name ? name : "";
    BuildLabel();
}

void CHyperViewDataItem::SetTypeText(const char* text)
{
    if (!text)
        return;
    m_typeText = text;
    BuildLabel();
}

int CHyperViewDataItem::SetHasOwnershipNote(int value)
{
    // Brought to 0 or 1 first, so that 5 after 1 is no change.
    value = value ? 1 : 0;
    if (m_hasOwnershipNote == value)
        return 0;
    m_hasOwnershipNote = value;
    return 1;
}

int CHyperViewDataItem::SetAlertState(int32_t value)
{
    if (m_alertState == value)
        return 0;
    m_alertState = value;
    return 1;
}

int CHyperViewDataItem::SetPriority(int32_t value)
{
    if (m_priority == value)
        return 0;
    m_priority = value;
    return 1;
}

int CHyperViewDataItem::SetIcon(uint32_t iconNumber, int iconFromBlob)
{
    // Number and source count together: 311 from blob 0 and 311 from blob 1 are different
    // pictures.
    if (m_iconNumber == iconNumber && m_iconFromBlob == iconFromBlob)
        return 0;
    m_iconNumber = iconNumber;
    m_iconFromBlob = iconFromBlob;
    return 1;
}

int CHyperViewDataItem::SetEntryDeleted(bool deleted, const QELString& typeClass)
{
    if (m_classCode != "LOB" || typeClass.empty() || !g_theQELAbstractApp)
        return 0;
    QELString iconText;
    uint32_t icon = 0;
    int fromBlob = 0;
    // SetIcon comes last, after the checks, and gives 0 when the icon is set already. A repeated
    // call therefore ends here and does not add the prefix a second time.
    if (!TypeAttributeText(g_theQELAbstractApp->findObjType(typeClass.c_str()),
                           deleted ? "LargeDeletedIconName" : "LargeIconName", iconText) ||
        !ParseIcon(iconText, icon, fromBlob) || !SetIcon(icon, fromBlob))
        return 0;
    if (deleted) {
        m_typeText = "Deleted " + m_typeText;
    } else {
        // On the way back the text is taken afresh from the class row, not by cutting off the
        // prefix; an unknown class gives an empty text.
        const ObjClassRow* row = g_theQELAbstractApp->metaDatabase().objClass(typeClass.c_str());
        m_typeText = row ? row->descr : QELString();
    }
    BuildLabel();
    return 1;
}

void CHyperViewDataItem::SetChildCount(uint32_t count)
{
    m_childCount = count;
    // This overrides an earlier SetHasChildren: a count of 0 clears the flag.
    m_hasChildren = count > 0;
}

ObjID CHyperViewDataItem::GetObjID() const
{
    if (!g_theQELAbstractApp)
        return ObjID();
    // The item keeps its class as a code, while an ObjID needs the class number, so the meta
    // database translates. An unknown class gives a default ObjID, and CHyperViewData files the
    // item under that.
    const ObjClassRow* row = g_theQELAbstractApp->metaDatabase().objClass(m_classCode.c_str());
    return row ? ObjID(m_objectNumber, row->cno) : ObjID();
}

ObjID CHyperViewDataItem::StandsFor() const
{
    // A default ObjID means that the item stands for no other object.
    if (m_classCode != "LOB" || !m_linkedNumber || m_linkedClass.empty() || !g_theQELAbstractApp)
        return ObjID();
    const ObjClassRow* row = g_theQELAbstractApp->metaDatabase().objClass(m_linkedClass.c_str());
    return row ? ObjID(m_linkedNumber, row->cno) : ObjID();
}

void CHyperViewDataItem::AttachToNode(int32_t nodeId, TreeBrowser& control, HyperViewPictureCache* pictures)
{
    // Set first, because ApplyColours does nothing while m_nodeId is 0.
    m_nodeId = nodeId;
    control.SetLabel(nodeId, QString::fromStdString(m_name + "  "));
    control.SetTypeLabel(nodeId, QString::fromStdString(m_label + "  "));
    control.SetImageIndex(nodeId, m_pictureIndex);
    // Each child adds 0.01, so 25 children give 0.25.
    control.SetSizeValue(nodeId, m_childCount * 0.01);
    control.SetSecondText(nodeId, QString::fromStdString(m_label));
    control.SetKey(nodeId, QString::fromStdString(m_key));
    ApplyColours(control, pictures, false);
}

void CHyperViewDataItem::AttachPlaceholder(int32_t nodeId, TreeBrowser& control)
{
    if (!nodeId)
        return;
    // Kept apart from m_nodeId, so an item can hold its own node and a placeholder at the same
    // time.
    m_placeholderNodeId = nodeId;
    control.SetLabel(nodeId, "Child");
    control.SetTypeLabel(nodeId, "Child");
    control.SetFillColor(nodeId, 0x000000);
    control.SetTextColor(nodeId, 0xFFFFFF);
    control.SetBorderColor(nodeId, 0x000000);
}

void CHyperViewDataItem::ApplyColours(TreeBrowser& control, HyperViewPictureCache* pictures, bool selected)
{
    if (!m_nodeId)
        return;
    // A COLORREF is laid out as 0x00BBGGRR, so 0x0000FF is red, 0x00FFFF yellow and 0xFFFF00 cyan.
    // The values set here remain for states outside 1 to 3.
    COLORREF fill = 0x000000, text = 0xFFFFFF, border = 0x000000;
    switch (m_alertState) {
    case 1:
        if (m_hasOwnershipNote)
            fill = 0xFFFF00, text = 0x000000, border = 0xFFFF00;
        else
            fill = 0xFFFFFF, text = 0x000000, border = 0x000000;
        break;
    case 2: fill = 0x00FFFF, text = 0x000000, border = 0x00FFFF; break;
    case 3: fill = 0x0000FF, text = 0xFFFFFF, border = 0x0000FF; break;
    default: break;
    }
    // Selection replaces fill and text but not the border, which keeps the colour of the state.
    if (selected) {
        fill = SystemColour(QPalette::Highlight);
        text = SystemColour(QPalette::HighlightedText);
    }
    control.SetFillColor(m_nodeId, fill);
    control.SetTextColor(m_nodeId, text);
    control.SetBorderColor(m_nodeId, border);
    control.SetLabel(m_nodeId, QString::fromStdString(m_name + "  "));
    control.SetTypeLabel(m_nodeId, QString::fromStdString(m_label + "  "));
    if (pictures) {
        // The cache is given the item itself, so m_pictureIndex is read after this call.
        pictures->GetPicture(this, false);
        control.SetImageIndex(m_nodeId, m_pictureIndex);
    }
}
