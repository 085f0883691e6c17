/*
 * Shows an object's attributes as rows of name, value and description, and turns each stored value
 * into display text. Refill looks up the object's class in the meta data, empties the list and has
 * ForRowsDeclaredBy offer the matching attribute rows to the caller's callback, which answers
 * whether it added one. AddRow is the step that writes a row: it gets the text from ValueText,
 * fills the three cells and logs the same text. Create has to come first, since it makes the list
 * and its columns.
 */
#include "AttributeListing.h"

#include <QGroupBox>
#include <QUtf8StringView>
#include <algorithm>
#include <QLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "ListCellText.h"
#include "ListRoom.h"
#include "PageLists.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "LinkVectors.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"
#include "QELClientApp.h"

namespace {

// Null when there is no application object or when it is of another kind; Meta passes that on as
// null.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

const QELMetaDatabase* Meta()
{
    QELLOBApp* model = Model();
    return model && model->clientApp() ? &model->clientApp()->metaDatabase() : nullptr;
}

// Compares the end of the name, with case: "UserPassword" is secret, "PasswordHint" and "password"
// are not. The length test must come first, because the unsigned subtraction would wrap for a name
// shorter than the suffix.
bool IsSecret(const QELString& name)
{
    static const QELString kSuffix = "Password";
    return name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The number of objects a link vector of the object leads to, as text.
QELString LinkCountText(QELLOBObj& obj, uint32_t attrId)
{
    // Held until the return, so finding the vector and walking it happen under one lock.
    QELLOBAppLock lock;
    QELLinkVAttribute* links = ObjLinkVector(obj, attrId);
    // No vector at all reads as missing, while a vector that leads nowhere reads as "0".
    if (!links) return AttributeListing::kMissing;
    QELLinkVIterator it = links->iterator();
    size_t count = 0;
    while (it()) ++count;
    return std::to_string(count);
}

}  // namespace

void AttributeListing::BuildGroup(DialogTemplate& t)
{
    t.BeginGroup(IDC_LISTING_GROUP, "&Attribute Listing:");
    t.End();
}

BOOL AttributeListing::Create(CWnd& page)
{
    auto* group = page.GetDlgItemAs<QGroupBox>(IDC_LISTING_GROUP);
    if (!group || !m_list.Create(LVS_REPORT | LVS_SINGLESEL, &page, IDC_LIST)) return FALSE;
    if (!group->layout()) new QVBoxLayout(group);
    group->layout()->addWidget(m_list.GetWidget());
    // The column order is relied on elsewhere: AddRow writes name, value and description to cells
    // 0, 1 and 2, and the row tip reads column 2. The width of 0 is what hides the description.
    m_list.Init(0, {{"Name", 180, CQELListCtrl::kNoAttr, 0},
                    {"Data", 225, CQELListCtrl::kNoAttr, 0},
                    {"Desc", 0, CQELListCtrl::kNoAttr, 0}});
    if (QTableView* view = m_list.GetView()) {
        // The row's tooltip is the attribute's description, the hidden third column.
        ShowRowTextAsTip(m_list, 2);
        // A screenful of rows (the list keeps its columns whole itself).
        ListRoom::KeepRows(view);
    }
    return TRUE;
}

const ObjClassRow* AttributeListing::ClassOf(QELLOBObj& obj)
{
    const QELMetaDatabase* meta = Meta();
    const RPQELLOBObj physical = PhysicalTarget(&obj);
    return meta && physical ? meta->objClass(physical->objID().classNum()) : nullptr;
}

QELString AttributeListing::ValueText(QELLOBObj& shown, const ObjAttrRow& row, const ValueRule& rule)
{
    // Comes before any lookup, so a secret is masked even when the object does not hold it, and a
    // rule is never handed its value. AddRow logs this same text, which keeps the value out of the
    // log too.
    if (IsSecret(row.name)) return kMasked;
    // On an entry's sheet, every value is of the object the entry stands for.
    const RPQELLOBObj physical = PhysicalTarget(&shown);
    if (!physical) return kMissing;
    QELLOBObj& obj = *physical;
    QELVField* field = obj.findAttribute(row.name.c_str());
    if (!field) {
        // The name, class and number are the object's own, not values it holds.
        if (row.name == "name") return obj.name();
        // When the class is not found, this falls through to the missing text.
        if (row.name == "cid")
            if (const ObjClassRow* cls = ClassOf(obj)) return cls->cid;
        if (row.name == "id") return std::to_string(obj.objID().objNum());
        return kMissing;
    }
    const QELVariant& value = *field;
    // A link's value is the attribute it leads to ("Red" for the alert
    // state), never the path it is stored as; a link vector's is the number
    // of objects it leads to, never its "TYPE:SRC:DST" form.
    QELString text = value.type() == QELV_QELLinkAttribute    ? ListCellText::FieldText(*field, QELV_NONE)
                     : value.type() == QELV_QELLinkVAttribute ? LinkCountText(obj, static_cast<uint32_t>(row.id))
                                                              : value.asString();
    // Bytes that are no text (a UUID, say) are shown in hexadecimal.
    if (value.type() == QELV_QELString && !value.isNull() && IsBinary(text)) text = HexText(text, row.length);
    // Runs before the enumeration lookup, so for an enumerated value with a known code the
    // enumeration's text replaces whatever the rule wrote.
    if (rule) rule(row, value, text);
    const int type = value.type();
    const QELMetaDatabase* meta = Meta();
    const ObjClassRow* cls = ClassOf(obj);
    if ((row.flags & 0x40) && type >= 1 && type <= 5 && !value.isNull() && meta && cls) {
        // Type 5 is read as unsigned and then cast to the signed code the lookup takes: a stored
        // 4294967295 is looked up as -1.
        const int32_t code = type == 5 ? static_cast<int32_t>(value.asULong()) : value.asLong();
        // The range row ties the attribute to its enumeration. If the range or the code is
        // unknown, the text from above stays, so the operator still sees the raw value.
        if (const ObjAttrRangeRow* range = meta->objAttrRange(cls->cid.c_str(), row.id))
            if (const EnumValueRow* e = meta->enumValue(range->enumID, code))
                text = e->label.empty() ? e->name : e->label;
    }
    return text;
}

bool AttributeListing::IsBinary(const QELString& bytes)
{
    // The bytes are read as unsigned because a signed char would make those from 0x80 up negative,
    // hence below 0x20, and every accented letter would count as binary. Such bytes are left to
    // the UTF-8 check. An empty text is not binary.
    for (unsigned char c : bytes)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    return !QUtf8StringView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

QELString AttributeListing::HexText(const QELString& bytes, int32_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    // Bytes 0f a0 01 with a length of 2 give "0fa0"; with a length of 0 or less the result is
    // empty.
    const size_t n = length > 0 ? std::min(bytes.size(), static_cast<size_t>(length)) : 0;
    QELString text;
    text.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The high half of the byte goes first: 0xa7 gives "a", then "7".
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

BOOL AttributeListing::AddRow(QELLOBObj& obj, const ObjAttrRow& row, int index, const char* heading,
                              const ValueRule& rule)
{
    // FALSE means that no cell was written, so a callback that passes this answer on lets the next
    // row use the same index.
    if (!ClassOf(obj)) return FALSE;
    const QELString text = ValueText(obj, row, rule);
    m_list.AddCell(index, 0, (row.label.empty() ? row.name : row.label).c_str(), nullptr, -1, 0);
    m_list.AddCell(index, 1, text.c_str(), nullptr, -1, 0);
    m_list.AddCell(index, 2, row.descr.c_str(), nullptr, -1, 0);
    QELLOBAppLock lock;
    CVeltrixApp::Log(0, __LINE__, QELString(heading) + ": " + row.name + ": " + text);
    return TRUE;
}

void AttributeListing::Refill(QELLOBObj* obj, const std::function<std::vector<QELString>(const ObjClassRow&)>& cids,
                              const std::function<bool(QELLOBObj&, const ObjAttrRow&, int index)>& add)
{
    const ObjClassRow* cls = obj ? ClassOf(*obj) : nullptr;
    if (!cls) return;
    CWaitCursor wait;
    // Painting is off while the list is emptied and filled, so the operator does not see it half
    // built. There is no return between here and the line that turns it on again.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    ForRowsDeclaredBy(*cls, cids(*cls), [&](const ObjAttrRow& row, int index) { return add(*obj, row, index); });
    m_list.SetRedraw(TRUE);
}

void AttributeListing::ForRowsDeclaredBy(const ObjClassRow& cls, const std::vector<QELString>& cids,
                                         const std::function<bool(const ObjAttrRow&, int index)>& add)
{
    const QELMetaDatabase* meta = Meta();
    if (!meta) return;
    // Counts only the rows the callback accepted. If it refuses the second of three, the third is
    // offered index 1 and the list has no gap.
    int index = 0;
    for (const QELString& cid : cids) {
        // The walk over the class's rows starts anew for each cid, which is what groups them in
        // the order of cids. A cid named twice would have its rows offered twice.
        auto it = meta->objAttrIterator(cls.cid.c_str());
        while (const ObjAttrRow* row = it())
            if (row->cid == cid && add(*row, index)) ++index;
    }
}
