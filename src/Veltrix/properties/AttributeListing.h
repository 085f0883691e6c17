#pragma once
// The "Attribute Listing" of the listing pages: one list row per attribute
// row of the meta data, with the attribute's label (or name), its value as
// text and its description (a hidden column). An attribute the object does
// not hold is shown as missing; the values of attributes named "...Password"
// are masked, in the list and in the log; an enumerated value shows its
// enumeration text; a link shows the value it leads to and a link vector
// the number of objects it leads to.
#include <functional>

#include "CQELListCtrl.h"
#include "QELString.h"

class CWnd;
class DialogTemplate;
class QELLOBObj;
struct ObjAttrRow;
struct ObjClassRow;

class AttributeListing {
public:
    enum : int { IDC_LIST = 2227, IDC_LISTING_GROUP = 2228 };
    static constexpr const char* kMissing = "<not set>";
    static constexpr const char* kMasked = "********";

    // The group box that holds the list, in a page template.
    static void BuildGroup(DialogTemplate& t);
    // Makes the list inside the page's group box, with its three columns.
    BOOL Create(CWnd& page);
    CQELListCtrl& List() { return m_list; }

    // The object's class row, or null; of a line-of-business entry, the
    // class of the object it stands for.
    static const ObjClassRow* ClassOf(QELLOBObj& obj);
    // The text of the attribute's value as the list shows it (of an entry,
    // the value the object it stands for holds); a rule may replace the raw
    // text of a present value first.
    using ValueRule = std::function<void(const ObjAttrRow& row, const QELVariant& value, QELString& text)>;
    static QELString ValueText(QELLOBObj& obj, const ObjAttrRow& row, const ValueRule& rule = nullptr);
    // Whether a text value holds bytes that are no text (control bytes, not UTF-8).
    static bool IsBinary(const QELString& bytes);
    // Two lower-case hexadecimal digits per byte, at most length bytes (none for 0 or less).
    static QELString HexText(const QELString& bytes, int32_t length);
    // Adds the row at index; logs "name: value" under the heading.
    BOOL AddRow(QELLOBObj& obj, const ObjAttrRow& row, int index, const char* heading,
                const ValueRule& rule = nullptr);
    // The rows of the class (through its lineage) whose declaring class is
    // one of cids, cids in this order, each group in the meta data's order.
    // The callback answers whether a row was added.
    static void ForRowsDeclaredBy(const ObjClassRow& cls, const std::vector<QELString>& cids,
                                  const std::function<bool(const ObjAttrRow&, int index)>& add);
    // Empties the list and fills it with the object's rows declared by the
    // classes cids names; without the object's class the list stays.
    void Refill(QELLOBObj* obj, const std::function<std::vector<QELString>(const ObjClassRow&)>& cids,
                const std::function<bool(QELLOBObj&, const ObjAttrRow&, int index)>& add);

private:
    CQELListCtrl m_list;
};
