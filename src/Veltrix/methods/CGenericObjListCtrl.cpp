/*
 * Shows the rows of a method result in a list whose columns are described at run time, and gives
 * columns such as alert state, priority and ownership their own text, drawing or sort order.
 * Adding a column records which list column carries a special attribute and which result column
 * feeds it; display and drawing then go from the list position through the sort order to a result
 * cell. Widths and column order outlive the columns: they are kept on removal or read from a
 * workspace, and applied when columns are next added and loaded. Restored sort keys wait until a
 * result is loaded.
 */
#include "CGenericObjListCtrl.h"

#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "CVeltrixApp.h"
#include "IStorage.h"
#include "ObjID.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELListCtrlSortData.h"
#include "QELMetaDatabase.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "subStream.h"

namespace {

constexpr const char* kStreamName = "CGenericObjListCtrl";
// Upper limit for each text list read back from a workspace stream, so a damaged length cannot ask
// for an arbitrarily large string.
constexpr uint32_t kMaxListText = 64 * 1024;
constexpr int kMaxColumnWidth = 32767;
constexpr UINT kOwnershipNoteStrip = 364;
constexpr COLORREF kMagenta = 0xFF00FF;

// The index of a name here is also its index in m_special and its enumerator, so this order must
// stay in step with the enumeration in the class.
const char* const kSpecialNames[CGenericObjListCtrl::kSpecialCount] = {
    "AlertState", "AlertStateID", "Priority", "PriorityID", "HasOwnershipNote", "CurrentStateID", "DesiredStateID"};

bool IsCharacterType(int type) { return type == 0x27 || type == 0x2F; }

// The ok flag tells a real 0 from no number at all: a null value and a failed conversion both
// return 0 with ok false.
unsigned long NumberOf(const QELVariant& v, bool& ok) {
    ok = false;
    if (v.isNull()) return 0;
    try {
        const unsigned long n = v.asULong();
        ok = true;
        return n;
    } catch (...) {
        return 0;
    }
}

// A null value or a failed conversion becomes empty text, so callers that sort, measure or draw
// need no exception handling of their own.
QELString ValueText(const QELVariant& v) {
    if (v.isNull()) return QELString();
    try {
        return v.asString();
    } catch (...) {
        return QELString();
    }
}

QELVariant ValueOf(const void* cell) {
    QELVariant v;
    if (cell) v.fromXmitToTarget(static_cast<const tagQELVARIANT*>(cell));
    return v;
}

// Looks a code up in the metadata and prefers the label, then the name when the label is empty.
// The fallback covers a missing application, an unknown enumeration and an unknown code. The
// returned string is built before the lock is released, so no pointer into the metadata leaves the
// function.
QELString EnumText(const char* enumeration, unsigned long code, const char* fallback) {
    if (!g_theQELAbstractApp) return fallback;
    QELLOBAppLock lock;
    const QELMetaDatabase& db = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* e = db.enumeration(enumeration);
    const EnumValueRow* v = e ? db.enumValue(e->id, static_cast<int32_t>(code)) : nullptr;
    if (!v) return fallback;
    return v->label.empty() ? v->name : v->label;
}

}  // namespace

CGenericObjListCtrl::CGenericObjListCtrl() : CQELVMethodListCtrl(nullptr) {
    // Column 0 is a valid list column, so -1 has to stand for an attribute that is not shown.
    std::fill(std::begin(m_special), std::end(m_special), -1);
}

int CGenericObjListCtrl::SpecialOf(int column) const {
    for (int s = 0; s < kSpecialCount; ++s)
        if (m_special[s] >= 0 && m_special[s] == column) return s;
    return -1;
}

// The mapping is stored before the column exists, under the index it is about to get. AddColDesc
// then finds the vector long enough and leaves the entry alone.
int CGenericObjListCtrl::AddResultColumn(const char* caption, int width, unsigned long attrId, int resultColumn) {
    const int index = GetColDescCount();
    if (m_resultColumns.size() < static_cast<size_t>(index) + 1) m_resultColumns.resize(static_cast<size_t>(index) + 1, -1);
    m_resultColumns[static_cast<size_t>(index)] = resultColumn;
    return AddColDesc(caption, width, attrId, 0, QELV_NONE, 0, nullptr, nullptr);
}

int CGenericObjListCtrl::AddColDesc(const char* caption, int width, unsigned long attrId, int hidden,
                                    tagQELVARIANT_TYPE vType, int format, Formatter formatter, CCmdTarget* target) {
    const int index = GetColDescCount();
    // The new entry is -1, which makes ResultColumnOf ask the base class for the result column.
    if (m_resultColumns.size() < static_cast<size_t>(index) + 1) m_resultColumns.resize(static_cast<size_t>(index) + 1, -1);
    QELString shownCaption = caption ? caption : "";
    if (g_theQELAbstractApp && attrId != kNoAttr) {
        for (int s = 0; s < kSpecialCount; ++s) {
            // Special columns are recognised by attribute id, not by caption. If two columns carry
            // the same attribute, the later one takes the entry in m_special.
            if (g_theQELAbstractApp->stringToId(kSpecialNames[s]) != attrId) continue;
            m_special[s] = index;
            if (s == HasOwnershipNote) {
                shownCaption = "Ownership";
                formatter = static_cast<Formatter>(&CQELMethodListCtrl::GetDisplayText_HasOwnershipNote);
                target = this;
            }
        }
    }
    // A kept width goes by column index and overrides the caller's width. With kept widths 80 and
    // 120, the first two columns get those and a third keeps the width passed in.
    if (static_cast<size_t>(index) < m_keptWidths.size()) width = m_keptWidths[static_cast<size_t>(index)];
    return CQELVMethodListCtrl::AddColDesc(shownCaption.c_str(), width, attrId, hidden, vType, format, formatter,
                                           target);
}

int CGenericObjListCtrl::RemoveColDesc(int index, const char* caption, unsigned long attrId) {
    const int r = CQELVMethodListCtrl::RemoveColDesc(index, caption, attrId);
    for (int& s : m_special)
        if (s == index) s = -1;
    if (index >= 0 && static_cast<size_t>(index) < m_resultColumns.size())
        m_resultColumns.erase(m_resultColumns.begin() + index);
    return r;
}

int CGenericObjListCtrl::RemoveColDescs() {
    // What the operator arranged is kept for the columns of the next result.
    if (GetView()) {
        // The order has to be read here, while the columns still exist; the base class call at the
        // end removes them.
        const std::vector<int> order = GetColumnOrder();
        if (!order.empty()) m_keptOrder = order;
    }
    std::fill(std::begin(m_special), std::end(m_special), -1);
    m_textWidths.clear();
    // Without a loaded result the present widths say nothing about the operator's choice, so
    // widths kept earlier, for example from a workspace, are left as they are.
    if (GetMethodResult()) {
        m_keptWidths.clear();
        for (int c = 0; c < GetHeaderItemCount(); ++c) m_keptWidths.push_back(std::max(0, GetColumnWidth(c)));
    }
    m_resultColumns.clear();
    return CQELVMethodListCtrl::RemoveColDescs();
}

// Measures the longest text in each character column before handing the table to the base class.
// Other types get 0, and a character column gets at least 10, so a column of short or empty texts
// still receives a share in AutoSizeColumns. A null table just clears the measurements.
void CGenericObjListCtrl::setMethodResult(QELMethodParam* table) {
    m_textWidths.clear();
    if (table) {
        for (uint32_t c = 0; c < table->columns(); ++c) {
            const tagQELCOLUMNDESC* d = table->columnDescription(c);
            int width = 0;
            if (d && IsCharacterType(d->type)) {
                width = 10;
                for (uint32_t r = 0; r < table->entries(); ++r)
                    width = std::max<int>(width, static_cast<int>(ValueText(table->cell(r, c)).size()));
            }
            m_textWidths.push_back(width);
        }
    }
    CQELVMethodListCtrl::setMethodResult(table);
}

int CGenericObjListCtrl::LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target, PreRowHook pre, PostRowHook post) {
    // A kept order fits only when it is an order of exactly these columns.
    const int n = GetHeaderItemCount();
    if (!m_keptOrder.empty() && static_cast<int>(m_keptOrder.size()) == n) {
        // Sorting a copy and comparing it with 0, 1, 2 and so on proves that each column occurs
        // once: 2, 0, 1 passes for three columns, while 0, 0, 2 is refused.
        std::vector<int> sorted = m_keptOrder;
        std::sort(sorted.begin(), sorted.end());
        bool permutation = true;
        for (int i = 0; i < n; ++i) permutation = permutation && sorted[static_cast<size_t>(i)] == i;
        if (permutation) SetColumnOrder(m_keptOrder);
    }
    const int r = CQELVMethodListCtrl::LoadMethod(result, target, pre, post);
    // Restored sort keys are applied after the base class has loaded the rows they are to order.
    // Clearing the count afterwards makes this happen once, so a later load does not bring the old
    // keys back over a newer sort.
    if (m_pendingKeyCount && !m_pendingKeyColumns.empty() && !m_pendingKeyResultColumns.empty() &&
        !m_pendingKeyDirections.empty())
        CreateSortKeysFromStrings(m_pendingKeyCount, m_pendingKeyColumns, m_pendingKeyResultColumns,
                                  m_pendingKeyDirections);
    m_pendingKeyCount = 0;
    return r;
}

// Returns the object with a reference added, which the caller must release. The reference is taken
// while the application lock is still held. The result is null when nothing is selected, the row
// has no id, or the object found is of another type.
QELLOBObj* CGenericObjListCtrl::GetSelectedObj() const {
    const int position = GetNextItem(-1, LVNI_SELECTED);
    if (position < 0 || !g_theQELAbstractApp) return nullptr;
    const ObjID id = FindObjID(position);
    if (id.isNull()) return nullptr;
    QELLOBAppLock lock;
    auto* obj = dynamic_cast<QELLOBObj*>(g_theQELAbstractApp->findObj(id));
    if (obj) obj->AddRef();
    return obj;
}

// Gives a relative weight, not pixels. Text types use the longest measured text, or the declared
// size when nothing was measured, with 1 as the minimum so the weight never drops to zero. Types
// not listed weigh 30.
int CGenericObjListCtrl::WeightOfNativeType(int type, int textWidth, int declaredSize) {
    switch (type) {
    case 0x26: case 0x38: return 8;
    case 0x27: case 0x2F: return textWidth > 0 ? textWidth : std::max(declaredSize, 1);
    case 0x30: return 4;
    case 0x34: return 6;
    case 0x3B: case 0x3E: case 0x6D: return 10;
    default: return 30;
    }
}

// Shares the viewport width among the columns in proportion to their weights. Weights 8 and 32 in
// a viewport of 400 pixels give 80 and 320. It does nothing once widths are kept, so an
// arrangement by the operator is not overwritten.
void CGenericObjListCtrl::AutoSizeColumns() {
    if (!m_keptWidths.empty() || !GetMethodResult() || !GetView()) return;
    const QELMethodParam& table = ShownTable();
    // The measurements are indexed by result column and fit only a table with the same number of
    // columns; otherwise the declared sizes are used.
    const bool textWidthsWhole = m_textWidths.size() == table.columns();
    std::vector<std::pair<int, int>> weights;  // (list column, weight)
    double sum = 0;
    for (int c = 0; c < GetColDescCount(); ++c) {
        const int rc = ResultColumnOf(c);
        const tagQELCOLUMNDESC* d = rc >= 0 ? table.columnDescription(static_cast<uint32_t>(rc)) : nullptr;
        if (!d) continue;
        const QELString name = d->name ? d->name : "";
        // Identifier columns take no share and keep the width they have.
        if (name == "id" || name == "cid") continue;
        const int w = WeightOfNativeType(d->type, textWidthsWhole ? m_textWidths[static_cast<size_t>(rc)] : 0, d->size);
        weights.emplace_back(c, w);
        sum += w;
    }
    if (sum <= 0) return;
    const double width = GetView()->viewport()->width();
    for (const auto& [c, w] : weights) {
        // Rounding down keeps the sum of the shares within the viewport.
        const int px = static_cast<int>(w * width / sum);
        SetColumnWidth(c, px);
        if (ColDesc* d = GetColDesc(c)) d->width = px;
    }
}

bool CGenericObjListCtrl::ResortByColumn(int column) {
    if (column == -1) column = m_lastClicked;
    if (column < 0) return SortByColumn(-1) != 0;
    SetColumnWidth(column, GetColumnWidth(column));
    return true;
}

void CGenericObjListCtrl::OnColumnClick(int column) {
    const unsigned before = GetNumSortKeys();
    const int key = column >= 0 ? GetSortKeyColumn(0) : -1;
    CQELVMethodListCtrl::OnColumnClick(column);
    // The column is remembered if the click changed the number of keys or the first key, or if the
    // column is now a sort key. A click that had no effect on sorting leaves the earlier column in
    // place.
    if (GetNumSortKeys() != before || GetSortKeyColumn(0) != key || ColumnSortKey(column)) m_lastClicked = column;
}

void CGenericObjListCtrl::GetAlertStateText(unsigned long code, QELString& text) const {
    text = EnumText("AlertState", code, "Green");
}

void CGenericObjListCtrl::GetPriorityText(unsigned long code, QELString& text) const {
    text = EnumText("ObjectPriority", code, "Unknown");
}

// A state id is the number of an object of class STTP, whose State attribute holds the text. The
// text is cleared first, so it stays empty if the class, the object or the attribute is not found.
void CGenericObjListCtrl::GetStateText(unsigned long state, QELString& text) const {
    text.clear();
    if (!g_theQELAbstractApp) return;
    QELLOBAppLock lock;
    const ObjClassRow* cls = g_theQELAbstractApp->objClass("STTP");
    if (!cls) return;
    QELAbstractObj* obj = g_theQELAbstractApp->findObj(ObjID(static_cast<uint32_t>(state), cls->cno));
    auto* container = dynamic_cast<QELAttributeContainer*>(obj);
    if (const QELVField* f = container ? container->findAttribute("State") : nullptr) text = ValueText(f->value());
}

// Text without a slash is left to the base class. Otherwise the state is the number after ALRS-:
// "GENC/STCR-12/ALRS-3/T/Desired" gives 3.
unsigned long CGenericObjListCtrl::CvtAlertStateStringToVField(const QELString& text, QELVField& field) const {
    if (text.find('/') == QELString::npos) return CQELMethodListCtrl::CvtAlertStateStringToVField(text, field);
    unsigned long container = 0, state = 0;
    char tail[2];
    // The trailing %1s makes sscanf confirm that something follows "Des"; only then are three
    // items converted. The count must be 3, because a partial match may already have filled in
    // state; in that case it is set to 1.
    if (std::sscanf(text.c_str(), "GENC/STCR-%lu/ALRS-%lu/T/Des%1s", &container, &state, tail) != 3) state = 1;
    if (g_theQELAbstractApp) field.setId(g_theQELAbstractApp->stringToId("id"));
    field.setValueSilently(QELVariant(static_cast<uint32_t>(state)));
    return state;
}

// Ranks by severity, since alphabetical order would put Red before Yellow. Case is ignored, and
// unknown or empty text ranks 0, ahead of Green.
int CGenericObjListCtrl::AlertStateRank(const QELString& text) {
    if (strcasecmp(text.c_str(), "Green") == 0) return 1;
    if (strcasecmp(text.c_str(), "Yellow") == 0) return 2;
    if (strcasecmp(text.c_str(), "Red") == 0) return 3;
    return 0;
}

int CGenericObjListCtrl::OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) {
    const auto* data = static_cast<const QELListCtrlSortData*>(key.data);
    if (data && m_special[AlertState] >= 0 && data->col() == m_special[AlertState]) {
        // Missing cells sort before present ones, and two missing cells are equal, which keeps the
        // ordering consistent.
        if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
        const QELString ta = ValueText(ValueOf(a)), tb = ValueText(ValueOf(b));
        // Only plain colour names can be ranked; text in the path form goes on to the base class
        // comparison.
        if (ta.find('/') == QELString::npos) {
            const int ra = AlertStateRank(ta), rb = AlertStateRank(tb);
            return ra < rb ? -1 : (ra > rb ? 1 : 0);
        }
    }
    return CQELVMethodListCtrl::OnSortCompare(a, b, key);
}

// An explicit mapping from AddResultColumn wins; otherwise the base class derives the result
// column from the description. A negative return means the column has no cell in the result, and
// the display and drawing code then defers to the base class.
int CGenericObjListCtrl::ResultColumnOf(int column) const {
    if (column < 0) return -1;
    if (static_cast<size_t>(column) < m_resultColumns.size() && m_resultColumns[static_cast<size_t>(column)] >= 0)
        return m_resultColumns[static_cast<size_t>(column)];
    const ColDesc* d = GetColDesc(column);
    // The qualified call is essential: the override of resultSetColumnOf calls this method, so a
    // virtual call here would recurse without end.
    return d ? CQELVMethodListCtrl::resultSetColumnOf(*d) : -1;
}

int CGenericObjListCtrl::resultSetColumnOf(const ColDesc& d) const {
    // The description is matched by address to recover its list index, which the explicit mapping
    // needs. A description that is not in the list, such as a copy, gets the base class answer.
    for (int c = 0; c < GetColDescCount(); ++c)
        if (GetColDesc(c) == &d) return ResultColumnOf(c);
    return CQELVMethodListCtrl::resultSetColumnOf(d);
}

const tagQELVARIANT* CGenericObjListCtrl::Cell(int position, int column) const {
    const int rc = ResultColumnOf(column);
    if (rc < 0 || position < 0 || position >= GetItemCount()) return nullptr;
    // Positions are rows as displayed, so they must pass through the sorted index to reach the row
    // in the result table.
    return ShownTable()(static_cast<uint32_t>(GetSortedIndex(position)), static_cast<uint32_t>(rc));
}

QELString CGenericObjListCtrl::CellText(int position, int column) const {
    const tagQELVARIANT* cell = Cell(position, column);
    if (!cell) return QELString();
    const QELVariant v = ValueOf(cell);
    bool ok = false;
    QELString text;
    switch (SpecialOf(column)) {
    // For the id columns a null or unreadable value gives empty text. The fallbacks Green and
    // Unknown therefore appear only for a number the enumeration does not know.
    case AlertStateID:
        if (const unsigned long n = NumberOf(v, ok); ok) GetAlertStateText(n, text);
        return text;
    case PriorityID:
        if (const unsigned long n = NumberOf(v, ok); ok) GetPriorityText(n, text);
        return text;
    case CurrentStateID:
    case DesiredStateID:
        if (const unsigned long n = NumberOf(v, ok); ok) GetStateText(n, text);
        return text;
    case HasOwnershipNote:
        return NumberOf(v, ok) != 0 ? "Owned" : "";
    default:
        return ValueText(v);
    }
}

QELString CGenericObjListCtrl::DisplayText(int position, int column) const {
    if (ResultColumnOf(column) < 0) return CQELVMethodListCtrl::DisplayText(position, column);
    return CellText(position, column);
}

// Draws columns backed by the result; others go to the base class. Alert columns get a colour
// block with the text drawn after it, and ownership shows an image instead of its text.
void CGenericObjListCtrl::DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                                              const QELAttributeContainer* container) {
    const int col = static_cast<int>(column);
    if (ResultColumnOf(col) < 0) {
        CQELVMethodListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    const int position = static_cast<int>(item);
    QRect r = rect;
    const int special = SpecialOf(col);
    QELString text = CellText(position, col);
    if (special == AlertStateID || special == AlertState) {
        const QELVariant v = ValueOf(Cell(position, col));
        bool ok = false;
        unsigned long code = 0;
        // The id column holds the alert code itself, while the text column has to be converted to
        // a code first, so both end in the same colour lookup.
        if (special == AlertStateID) {
            code = NumberOf(v, ok);
        } else {
            QELVField field;
            code = CvtAlertStateStringToVField(ValueText(v), field);
            ok = true;
        }
        COLORREF colour = 0;
        if (ok && AlertStateColor(code, colour)) DrawSubItem_ColorBlock(dc, r, colour, 0);
        else DrawSubItem_ColorBlock(dc, r, 0, 1);
    } else if (special == HasOwnershipNote) {
        // An empty rectangle means no image was drawn, and the word "Owned" is then drawn as text.
        // Cells without a note skip the image.
        if (!text.empty() &&
            !CVeltrixApp::DrawResourceStripImage(dc, kOwnershipNoteStrip, r.topLeft(), 0, 1, kMagenta).isEmpty())
            return;
    }
    DrawItemColumn(dc, text.c_str(), r, column);
}

// Writes the number of columns and then one width for each, the layout RestoreWorkspace reads. The
// kept widths are refreshed at the same time, so columns rebuilt later start from the stored
// arrangement.
int CGenericObjListCtrl::StoreWorkspace(IStorage* storage) {
    if (IStream* s = ViewWorkspace::OpenForWriting(storage, kStreamName)) {
        const int n = GetHeaderItemCount();
        writeStreamUInt32(s, static_cast<uint32_t>(n));
        m_keptWidths.clear();
        for (int c = 0; c < n; ++c) {
            const int w = std::max(0, GetColumnWidth(c));
            m_keptWidths.push_back(w);
            writeStreamInt32(s, w);
        }
        ViewWorkspace::CommitAndRelease(s);
    }
    return CQELVMethodListCtrl::StoreWorkspace(storage);
}

int CGenericObjListCtrl::RestoreWorkspace(IStorage* storage) {
    if (IStream* s = subStream(storage, kStreamName, 0)) {
        uint32_t count = 0;
        if (readStreamUInt32(s, count) && count <= static_cast<uint32_t>(kMaxKeptColumns)) {
            std::vector<int> widths;
            for (uint32_t i = 0; i < count; ++i) {
                int32_t w = 0;
                // A stream that ends early keeps the widths read so far: a count of 5 followed by
                // three numbers restores three columns.
                if (!readStreamInt32(s, w)) break;
                // Clamping keeps a damaged value from becoming a negative or huge column width.
                widths.push_back(std::clamp<int32_t>(w, 0, kMaxColumnWidth));
            }
            m_keptWidths = std::move(widths);
            if (!m_keptWidths.empty()) KeepColumnWidths();
        }
        s->Release();
    }
    if (IStream* s = subStream(storage, kColumnsStreamName, 0)) {
        uint32_t count = 0, keys = 0;
        std::string positions, widths, c, rc, d;
        // The reads must follow the order of the stream, and the chain stops at the first failure
        // or excessive count. Nothing is taken over unless all fields were read, so order and sort
        // keys never come from half a record. The widths text is read only to reach the fields
        // behind it; widths come from the stream above.
        if (readStreamUInt32(s, count) && count <= static_cast<uint32_t>(kMaxKeptColumns) &&
            readStreamText(s, positions, kMaxListText) && readStreamText(s, widths, kMaxListText) &&
            readStreamUInt32(s, keys) && keys <= kMaxSortKeys && readStreamText(s, c, kMaxListText) &&
            readStreamText(s, rc, kMaxListText) && readStreamText(s, d, kMaxListText)) {
            if (count > 1 && !positions.empty()) m_keptOrder = SplitNumbers(positions, count);
            // The keys are only stored here; LoadMethod turns them into a sort once there are
            // rows.
            m_pendingKeyCount = keys;
            m_pendingKeyColumns = c;
            m_pendingKeyResultColumns = rc;
            m_pendingKeyDirections = d;
        }
        s->Release();
    }
    return CQELVMethodListCtrl::RestoreWorkspace(storage);
}
