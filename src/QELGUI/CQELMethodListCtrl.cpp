/*
 * Shows the rows of one table of a method result in a sortable list, without storing item texts.
 * LoadMethod hands the result to setMethodResults, which takes it over, gives the sorter its table
 * and maps each row to an object id. Each row's object is made from the row's fields on first
 * need, or during the load when hooks are given, and cached until the result changes. Display
 * positions go through the sorter to table rows, while the caches and maps are indexed by table
 * row, so a caller must know which of the two numbers it holds. Cell texts are computed on demand
 * by GetSubItemText and the column formatters.
 */
#include "CQELMethodListCtrl.h"

#include <QTableView>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "KeyState.h"
#include "ListCtrlMessages.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELAbstractObj.h"
#include "QELAttributeContainerEx.h"
#include "QELException.h"
#include "QELLinkAttribute.h"
#include "QELLog.h"
#include "QELMethodResultRowAttributeSet.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

using namespace ListCtrlMessages;

const char* const CQELMethodListCtrl::kFontStreamName = "CQELMethodListCtrlFont";
const char* const CQELMethodListCtrl::kColumnsStreamName = "CQELMethodListCtrlColumns";

namespace {

const StringTable::Entries s_strings{{{CQELMethodListCtrl::IDS_SORTLIMIT, "Cannot sort more than 99 columns"}},
                                     StringTable::Owner::Library};

// The process-wide attribute ids, looked up once all are known.
enum AttrName { A_ID, A_STATE, A_DESC, A_PRIORITY, A_PRIORITYID, A_ALERTSTATE, A_ALERTSTATEID, A_ALERTSTATE_L,
                A_ALERTSTATEID_L, A_HASOWNERSHIPNOTE, A_COUNT };
// The order must match AttrName, since ensureAttributeIds stores the id of name i in s_attrIds[i].
// Some names differ only in the case of their letters and have their own slots.
const char* const kAttrNames[A_COUNT] = {"id", "State", "Desc", "Priority", "PriorityID", "AlertState",
                                         "AlertStateID", "alertState", "alertStateID", "HasOwnershipNote"};
// 0xFFFFFFFF marks an id that has not been found yet, the same value stringToId gives for an
// unknown name.
uint32_t s_attrIds[A_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
bool s_attrIdsKnown = false;

// Fills s_attrIds from the application and costs one test once all names are known. It stops at
// the first unknown name: the ids before it are stored, the later ones stay 0xFFFFFFFF, and the
// next call starts again from the first name. The formatters that need an id call it too, so a
// name that becomes known after a load is still picked up.
void ensureAttributeIds()
{
    if (s_attrIdsKnown || !g_theQELAbstractApp)
        return;
    for (int i = 0; i < A_COUNT; ++i) {
        uint32_t id = g_theQELAbstractApp->stringToId(kAttrNames[i]);
        if (id == 0xFFFFFFFFu)
            return; // tried again with the next result
        s_attrIds[i] = id;
    }
    s_attrIdsKnown = true;
}

// The maker shared by every list of this class in the process. As a local static it is constructed
// on first use, so SetRowObjectMaker also works during static initialisation. While it is empty,
// makeRowObject falls back to defaultRowObject.
CQELMethodListCtrl::RowObjectMaker& rowObjectMaker()
{
    static CQELMethodListCtrl::RowObjectMaker maker;
    return maker;
}

// The facade's object for the row (the one in memory with the row's fields
// put in, or a lightweight object); without a facade application, a
// container holding copies of the row's fields.
QELAttributeContainer* defaultRowObject(QELVFieldV& attributes)
{
    if (auto* app = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp))
        return app->createObjFromAttributes(attributes).detach();
    auto* c = new QELAttributeContainerEx();
    for (const QELVField& f : attributes)
        c->insert(new QELVField(f));
    return c;
}

void logLine(int line, const QELString& text)
{
    // Tested before the lock is taken, so a switched-off log level costs no locking.
    if (!QELLog::ShouldOutput(0))
        return;
    QELLOBAppLock lock;
    QELLog::Write(0, "QELMethodListCtrl", line, text);
}

} // namespace

CQELMethodListCtrl::CQELMethodListCtrl() : m_sorter(makeRowSorter())
{
    m_headerFont = QFont("Arial");
    m_headerFont.setPixelSize(8);
    m_headerFont.setWeight(QFont::Normal);
    // The keys are read once, here: Shift and Control must be down while the control is
    // constructed, and InitEx later uses the answer.
    m_showHidden = (KeyState::IsDown(KeyState::Shift) && KeyState::IsDown(KeyState::Control)) ? 1 : 0;
}

// The result and the row objects go first, while the sorter that setMethodResults updates still
// exists. The model is then taken off the view before the window is destroyed, so the view asks
// for no more cells while it is being torn down.
CQELMethodListCtrl::~CQELMethodListCtrl()
{
    clearSortKeys(*m_sorter);
    setMethodResults(nullptr);
    if (QTableView* v = GetView()) {
        v->setModel(nullptr);
        DestroyWindow();
    }
}

void CQELMethodListCtrl::SetRowObjectMaker(RowObjectMaker maker) { rowObjectMaker() = std::move(maker); }

// ---- columns ---------------------------------------------------------------

int CQELMethodListCtrl::InitEx(unsigned long flags, std::initializer_list<ColumnRecordEx> columns)
{
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    // Init gets no records, because its record type cannot carry value type, format or formatter;
    // the columns are added one by one below.
    Init(flags, {});
    for (const ColumnRecordEx& r : columns) {
        // A null caption or a width of -1 ends the whole list, so records after it are not looked
        // at.
        if (!r.caption || r.width == -1)
            break;
        // A skipped column gets no descriptor, so later columns move up. Of the records A, hidden
        // B, C, the last is the second column added normally and the third when hidden columns are
        // shown. Column numbers must therefore not be taken from record positions.
        if (r.hidden && !m_showHidden)
            continue;
        AddColDesc(r.caption, r.width, r.attrId, r.hidden, r.vType, r.format, r.formatter, r.target);
    }
    return 1;
}

// -1 means there is no view yet, as distinct from 0 for a view without columns.
int CQELMethodListCtrl::GetNumCols() const { return GetView() ? GetHeaderItemCount() : -1; }

int CQELMethodListCtrl::GetColumnOrderArray(std::vector<int>& order) const
{
    order = GetColumnOrder();
    return static_cast<int>(order.size());
}

int CQELMethodListCtrl::SetItemStateEx(int item, unsigned state, unsigned mask) { return SetItemState(item, state, mask); }

// ---- result and row objects ------------------------------------------------

void CQELMethodListCtrl::releaseRowObjects()
{
    for (QELAttributeContainer*& o : m_rowObjects)
        if (o) {
            o->Release();
            o = nullptr;
        }
    m_rowObjects.clear();
    m_rowTried.clear();
}

// Drops both directions of the id map and the cached row objects as well, so pointers obtained
// from GetItemData or AttributeContainer must not be used afterwards unless the caller holds its
// own reference.
void CQELMethodListCtrl::clearObjIDItemMaps()
{
    m_rowToObj.clear();
    m_rowMapped.clear();
    m_objToRow.clear();
    m_objToRowValid = false;
    releaseRowObjects();
}

// Maps a table row, not a display position, to an object id, replacing an earlier id of that row.
// The vectors grow as needed: mapping row 5 into empty maps makes six entries, of which rows 0 to
// 4 stay marked as unmapped. The sorted index is only marked stale here, so many rows can be added
// before FindItem rebuilds it once.
int CQELMethodListCtrl::AddObjIDItemMap(const ObjID& id, int row)
{
    if (row < 0)
        return 0;
    if (static_cast<size_t>(row) >= m_rowToObj.size()) {
        m_rowToObj.resize(static_cast<size_t>(row) + 1);
        m_rowMapped.resize(static_cast<size_t>(row) + 1, 0);
    }
    m_rowToObj[static_cast<size_t>(row)] = id;
    m_rowMapped[static_cast<size_t>(row)] = 1;
    m_objToRowValid = false;
    return 1;
}

// Called by setMethodResults with the new table, or null, after the sorter has it and before the
// row maps are rebuilt. Does nothing here.
void CQELMethodListCtrl::setMethodResult(QELMethodParam*) {}

// Takes ownership of the result, which must come from new, and releases the one held before.
// Passing the pointer already held keeps it and rebuilds the maps and row caches; null empties the
// list.
void CQELMethodListCtrl::setMethodResults(tagMETHOD_PARAMS* result)
{
    if (result)
        ensureAttributeIds();
    // Looked up on each call, also for null. If the class is not found, the number from an earlier
    // call stays.
    if (g_theQELAbstractApp)
        if (const ObjClassRow* cls = g_theQELAbstractApp->objClass("STTP"))
            m_stateTypeClass = cls->cno;
    if (m_result && m_result != result) {
        XCMETHOD_PARAMS::free(m_result);
        delete m_result;
    }
    m_result = result;
    m_table = result ? QELMethodParam(result, m_tableIndex) : QELMethodParam();
    // The sorter gets the address of the member m_table, which stays the same from one result to
    // the next, or null when there are no rows to sort.
    QELMethodParam* view = result ? &m_table : nullptr;
    m_sorter->setMethodResult(view);
    setMethodResult(view);
    clearObjIDItemMaps();
    if (result) {
        const uint32_t n = m_table.entries();
        m_rowObjects.assign(n, nullptr);
        m_rowTried.assign(n, 0);
        const int idCol = m_table.columnDescriptionIndex("id");
        const int cidCol = m_table.columnDescriptionIndex("cid");
        // Ids can be mapped only when the table has both columns. Otherwise the maps stay empty,
        // FindItem gives -1 and FindObjID a default ObjID, unless rows are added by
        // AddObjIDItemMap.
        if (idCol >= 0 && cidCol >= 0 && g_theQELAbstractApp) {
            m_rowToObj.assign(n, ObjID());
            m_rowMapped.assign(n, 0);
            QELString prevCode;
            bool first = true;
            const ObjClassRow* cls = nullptr;
            for (uint32_t i = 0; i < n; ++i) {
                const tagQELVARIANT* cid = m_table(i, static_cast<uint32_t>(cidCol));
                QELString code;
                // The text is read up to its first zero byte, but never beyond count, so it need
                // not be terminated.
                if (cid && (cid->type == QELV_QELString) && cid->u.string && cid->u.string->text)
                    code.assign(cid->u.string->text, strnlen(cid->u.string->text, cid->u.string->count));
                else if (cid)
                    code = m_table.cell(i, static_cast<uint32_t>(cidCol)).asString();
                // The class is looked up only when the code changes from the row before: codes A,
                // A, B, B cost two look-ups. The flag is needed because an empty code in row 0
                // would equal the initial prevCode and skip the first look-up.
                if (first || code != prevCode) {
                    cls = g_theQELAbstractApp->objClass(code.c_str());
                    prevCode = code;
                    first = false;
                }
                if (!cls)
                    continue;
                uint32_t num = 0;
                try {
                    num = m_table.cell(i, static_cast<uint32_t>(idCol)).asULong();
                } catch (...) {
                    // A row whose id does not convert to a number stays unmapped, like one of an
                    // unknown class; it is still shown.
                    continue;
                }
                m_rowToObj[i] = ObjID(num, cls->cno);
                m_rowMapped[i] = 1;
            }
        }
    }
    // Comes last, so that the view reads rows again only when table, sorter and maps all belong to
    // the new result.
    ItemsReset();
}

// Makes the object of a table row. The pre hook sees the row's fields before the object is made
// from them; the post hook sees the finished object, or an empty handle when it is not a
// QELLOBObj. The reference returned belongs to the caller, and exceptions from the maker or the
// hooks pass through.
QELAttributeContainer* CQELMethodListCtrl::makeRowObject(unsigned row, CCmdTarget* target, PreRowHook pre,
                                                         PostRowHook post) const
{
    QELMethodResultRowAttributeSet attributes(m_table, row);
    if (target && pre)
        (target->*pre)(static_cast<int>(row), attributes);
    QELAttributeContainer* obj = rowObjectMaker() ? rowObjectMaker()(attributes) : defaultRowObject(attributes);
    if (obj && target && post) {
        RPQELLOBObj handle(dynamic_cast<QELLOBObj*>(obj));
        if (!!handle)
            handle->AddRef();
        (target->*post)(static_cast<int>(row), handle);
    }
    return obj;
}

// Gives the cached object of a table row, making it without hooks on first need. The pointer is
// borrowed: the cache keeps the reference. The answer is null without a result, beyond the last
// row, or when making the object failed.
QELAttributeContainer* CQELMethodListCtrl::rowObject(unsigned row) const
{
    if (!m_result || row >= m_rowObjects.size())
        return nullptr;
    if (!m_rowTried[row]) {
        // Set before the attempt, so a row that fails is logged once and not tried again at every
        // repaint.
        m_rowTried[row] = 1;
        try {
            m_rowObjects[row] = makeRowObject(row, nullptr, nullptr, nullptr);
        } catch (const std::exception& e) {
            QELLog::Write(2, "QELMethodListCtrl", __LINE__,
                          QELString("CQELMethodListCtrl::rowObject: no object for row ") << row << ": " << e.what());
        }
    }
    return m_rowObjects[row];
}

// Returns 1 when no row failed and 0 otherwise, even if the user chose to continue past the
// failure. A null result returns 0 and leaves the current rows alone.
int CQELMethodListCtrl::LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target, PreRowHook pre, PostRowHook post)
{
    logLine(__LINE__, "CQELMethodListCtrl::LoadMethod: begin.");
    if (!result)
        return 0;
    int ret = 1;
    // Painting stays off while rows are being made, so each way out below has to switch it on
    // again.
    SetRedraw(FALSE);
    setMethodResults(result);
    const uint32_t n = m_table.entries();
    // With hooks every row's object is made now, in row order, so that the
    // hooks see every row; otherwise each is made when first needed.
    if (target && (pre || post)) {
        for (uint32_t i = 0; i < n; ++i) {
            QELString message;
            try {
                // Marked as tried before the hooks run, so a row that fails here stays without an
                // object instead of being made later without them.
                m_rowTried[i] = 1;
                m_rowObjects[i] = makeRowObject(i, target, pre, post);
                continue;
            } catch (const QELException& e) {
                for (const QELException::Entry& m : e.messages()) {
                    if (!message.empty())
                        message << '\n';
                    message << m.text;
                }
            } catch (...) {
                message = "Unknown exception";
            }
            ret = 0;
            message << "\nContinue?";
            // Answering No stops the loop but leaves the result installed. Rows not reached are
            // still untried, so rowObject makes them on demand, without the hooks.
            if (AfxMessageBox(message, MB_YESNO) == IDNO) {
                logLine(__LINE__, QELString("CQELMethodListCtrl::LoadMethod: return=.") << ret);
                SetRedraw(TRUE);
                return 0;
            }
        }
    }
    SetRedraw(TRUE);
    logLine(__LINE__, QELString("CQELMethodListCtrl::LoadMethod: return=.") << ret);
    return ret;
}

// ---- rows ------------------------------------------------------------------

int CQELMethodListCtrl::GetItemCount() const { return m_result ? static_cast<int>(m_table.entries()) : 0; }

// Takes a table row and does not go through the sorter, unlike AttributeContainer, which takes a
// display position. The pointer is borrowed, and asking for it may make the object.
LPARAM CQELMethodListCtrl::GetItemData(int item) const
{
    if (item < 0)
        return 0;
    return reinterpret_cast<LPARAM>(rowObject(static_cast<unsigned>(item)));
}

// Replaces the object of a table row. The list takes its own reference and gives back the one on
// the old object, so the caller keeps its reference.
BOOL CQELMethodListCtrl::SetItemData(int item, LPARAM data)
{
    if (item < 0 || static_cast<size_t>(item) >= m_rowObjects.size())
        return FALSE;
    auto* obj = reinterpret_cast<QELAttributeContainer*>(data);
    QELAttributeContainer*& slot = m_rowObjects[static_cast<size_t>(item)];
    if (slot == obj)
        return TRUE;
    if (obj)
        obj->AddRef();
    if (slot)
        slot->Release();
    slot = obj;
    // Also set when null is stored, so rowObject leaves the slot empty rather than making an
    // object for it.
    m_rowTried[static_cast<size_t>(item)] = 1;
    return TRUE;
}

// This override answers nothing for any cell; the texts shown come from DisplayText.
QELString CQELMethodListCtrl::GetItemText(int, int) const { return QELString(); }

QELString CQELMethodListCtrl::DisplayText(int position, int column) const
{
    if (position < 0 || column < 0)
        return QELString();
    return GetSubItemText(static_cast<unsigned>(position), static_cast<unsigned>(column), nullptr);
}

// Only resets the view. The row count comes from the method result, so rows go away when
// setMethodResults installs another result or null.
BOOL CQELMethodListCtrl::DeleteAllItems()
{
    ItemsReset();
    return TRUE;
}

int CQELMethodListCtrl::AddCell(int row, int column, const char*, const QELAttributeContainer* container, int,
                                int)
{
    // The container belongs to the whole row, so only the first column's call stores it; the other
    // columns succeed without doing anything.
    if (column != 0)
        return 1;
    if (row < 0 || static_cast<size_t>(row) >= m_rowObjects.size()) {
        AfxMessageBox(QELString("Could not insert item for row ") << row << "\n", MB_ICONHAND);
        return 0;
    }
    // An object already in the slot wins over the container passed in.
    if (!m_rowObjects[static_cast<size_t>(row)])
        SetItemData(row, reinterpret_cast<LPARAM>(container));
    return 1;
}

// Takes a display position, with -1 for the current selection. GetCurSel may find none, so the
// range is checked after it. The sorter turns the position into a table row: if its order is 2, 0,
// 1, position 0 gives the object of row 2.
QELAttributeContainer* CQELMethodListCtrl::AttributeContainer(int position) const
{
    if (position == -1)
        position = GetCurSel();
    if (!m_result || position < 0 || position >= GetItemCount())
        return nullptr;
    return rowObject((*m_sorter)[static_cast<unsigned>(position)]);
}

// The table row shown at a display position, or at the selection for -1; -1 when there is none.
int CQELMethodListCtrl::GetSortedIndex(int position) const
{
    if (position == -1)
        position = GetCurSel();
    if (!m_result || position < 0 || position >= GetItemCount())
        return -1;
    return static_cast<int>((*m_sorter)[static_cast<unsigned>(position)]);
}

// Builds a vector of id and row pairs sorted by id, so that FindItem can search it by halves.
// Unmapped rows are left out, as their default ObjID could otherwise be found.
void CQELMethodListCtrl::buildObjectIndex() const
{
    m_objToRow.clear();
    m_objToRow.reserve(m_rowToObj.size());
    for (size_t r = 0; r < m_rowToObj.size(); ++r)
        if (m_rowMapped[r])
            m_objToRow.emplace_back(m_rowToObj[r], static_cast<int>(r));
    // Equal ids keep row order: the last row of an id is the one mapped.
    std::stable_sort(m_objToRow.begin(), m_objToRow.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_objToRowValid = true;
}

// Gives the display position of an object, not its table row; -1 when no row is mapped to it.
int CQELMethodListCtrl::FindItem(const ObjID& id) const
{
    if (!m_objToRowValid)
        buildObjectIndex();
    // upper_bound stops just past the last pair with this id, so the pair before it is the wanted
    // one. With an id in rows 2 and 5, the answer is row 5.
    auto it = std::upper_bound(m_objToRow.begin(), m_objToRow.end(), id,
                               [](const ObjID& v, const auto& e) { return v < e.first; });
    if (it == m_objToRow.begin() || !((it - 1)->first == id))
        return -1;
    return m_sorter->indexOf(static_cast<unsigned>((it - 1)->second));
}

// Takes a display position, but unlike AttributeContainer gives -1 no special meaning: any
// negative position yields a default ObjID, as does an unmapped row.
ObjID CQELMethodListCtrl::FindObjID(int position) const
{
    if (position < 0 || !m_result || position >= GetItemCount())
        return ObjID();
    const unsigned row = (*m_sorter)[static_cast<unsigned>(position)];
    if (row >= m_rowMapped.size() || !m_rowMapped[row])
        return ObjID();
    return m_rowToObj[row];
}

void CQELMethodListCtrl::OnDestroy()
{
    // The row objects stay referenced until the result changes or the
    // control object goes.
}

// ---- cell texts ------------------------------------------------------------

const QELString CQELMethodListCtrl::GetSubItemText(unsigned item, unsigned column,
                                                   const QELAttributeContainer* container) const
{
    QELString text;
    if (!container)
        container = AttributeContainer(static_cast<int>(item));
    ColDesc* d = GetColDesc(static_cast<int>(column));
    if (!d)
        return text;
    const QELVField* field = nullptr;
    if (container && d->attrId != kNoAttr) {
        field = container->findAttribute(static_cast<uint32_t>(d->attrId));
        // An attribute the object does not have gives an empty cell, and the formatter is not
        // called.
        if (!field)
            return text;
        const tagQELVARIANT_TYPE type = d->vType != QELV_NONE ? d->vType : field->value().type();
        if (type == QELV_QELLinkAttribute)
            CvtQELLinkAttribToQELString(*field, text);
        else
            text = CellText(*field, type);
    }
    // The formatter gets the text made so far and may leave it as it is. The item's own text is
    // used only for a column that has neither attribute nor formatter.
    if (d->hasFormatter())
        d->Format(static_cast<int>(item), static_cast<int>(column), text, container, field);
    else if (d->attrId == kNoAttr)
        text = CQELListCtrl::GetItemText(static_cast<int>(item), static_cast<int>(column));
    return text;
}

// Turns an object number into an attribute text of that object. A value that is not an integer, is
// null or does not convert leaves the text as it came, so the cell keeps what GetSubItemText made
// of it.
void CQELMethodListCtrl::GetDisplayText_FromObjID(QELString& text, const QELVField& field, const char* classCode,
                                                  unsigned long attrId)
{
    const QELVariant& v = field.value();
    if ((v.type() != QELV_LONG && v.type() != QELV_ULONG) || v.isNull())
        return;
    uint32_t num = 0;
    try {
        num = v.asULong();
    } catch (...) {
        return;
    }
    if (num == 0 && std::string_view(classCode) == "ROOT") {
        text.clear();
        return;
    }
    MethodResultRowSorter::ObjectAttributeText(num, classCode, attrId, text);
}

void CQELMethodListCtrl::GetDisplayText_StateType(int, int, QELString& text, const QELAttributeContainer*,
                                                  const QELVField* f)
{
    ensureAttributeIds();
    if (!f)
        return;
    // State number 0 is an object without that state: nothing to show.
    const QELVariant& v = f->value();
    if ((v.type() == QELV_LONG || v.type() == QELV_ULONG) && !v.isNull() && v.asULong() == 0) {
        text.clear();
        return;
    }
    GetDisplayText_FromObjID(text, *f, "STTP", s_attrIds[A_STATE]);
}

// Text that is still empty after the look-up gets a default from the row's PriorityID: 0 gives
// "Unknown", while any other number, a missing attribute or a value that does not convert gives
// "Info".
void CQELMethodListCtrl::GetDisplayText_AlertState(int, int, QELString& text, const QELAttributeContainer* c,
                                                   const QELVField* f)
{
    ensureAttributeIds();
    if (f)
        GetDisplayText_FromObjID(text, *f, "ALRS", s_attrIds[A_DESC]);
    if (!text.empty())
        return;
    const QELVField* pri = c ? c->findAttribute(s_attrIds[A_PRIORITYID]) : nullptr;
    bool zero = false;
    if (pri) {
        try {
            zero = pri->value().asULong() == 0;
        } catch (...) {
        }
    }
    text = zero ? "Unknown" : "Info";
}

void CQELMethodListCtrl::GetDisplayText_ObjectPriority(int, int, QELString& text, const QELAttributeContainer*,
                                                       const QELVField* f)
{
    ensureAttributeIds();
    if (f)
        GetDisplayText_FromObjID(text, *f, "OPRI", s_attrIds[A_PRIORITY]);
}

void CQELMethodListCtrl::GetDisplayText_Priority(int, int, QELString& text, const QELAttributeContainer*,
                                                 const QELVField* f)
{
    ensureAttributeIds();
    if (f)
        GetDisplayText_FromObjID(text, *f, "PRI6", s_attrIds[A_PRIORITY]);
}

void CQELMethodListCtrl::GetDisplayText_CID(int, int, QELString& text, const QELAttributeContainer*,
                                            const QELVField* f)
{
    if (!f || f->value().type() != QELV_QELString || !g_theQELAbstractApp)
        return;
    // A code without a known class stays in the cell unchanged.
    if (const ObjClassRow* cls = g_theQELAbstractApp->objClass(f->value().text().c_str()))
        text = cls->label;
}

void CQELMethodListCtrl::GetDisplayText_HasOwnershipNote(int, int, QELString& text, const QELAttributeContainer*,
                                                         const QELVField* f)
{
    if (!f)
        return;
    uint8_t owned = 0;
    try {
        owned = f->value().asByte();
    } catch (...) {
        // A value that does not convert to a byte counts as owned unless it is null.
        owned = f->value().isNull() ? 0 : 1;
    }
    text = owned ? "Owned" : "";
}

namespace {
// The link attribute a field holds, from a link value or a text.
bool readLink(const QELVField& field, QELLinkAttribute& link)
{
    const QELVariant& v = field.value();
    if (v.type() != QELV_QELLinkAttribute && v.type() != QELV_QELString)
        return false;
    link = v.text();
    return true;
}
} // namespace

// There are three outcomes: a field that holds no link leaves the text alone, a set link gives the
// text of the attribute it points to, and an unset link in one of the alert state fields gives
// "Green". If reading the target throws, the text stays as it was.
void CQELMethodListCtrl::CvtQELLinkAttribToQELString(const QELVField& field, QELString& text) const
{
    QELLinkAttribute link;
    if (!readLink(field, link))
        return;
    if (!link.asString().empty() && link.attrID() != 0xFFFFFFFFu) {
        try {
            const QELVField& target = link;
            text = target.asString();
        } catch (...) {
        }
        return;
    }
    const uint32_t id = field.id();
    if (id == s_attrIds[A_ALERTSTATE] || id == s_attrIds[A_ALERTSTATE_L] || id == s_attrIds[A_ALERTSTATEID] ||
        id == s_attrIds[A_ALERTSTATEID_L])
        if (id != 0xFFFFFFFFu)
            text = "Green";
}

// Writes the id only for a link that is set, so the caller must give it a starting value to
// recognise the other cases.
void CQELMethodListCtrl::CvtQELLinkAttribToRefID(const QELVField& field, ObjID& id) const
{
    QELLinkAttribute link;
    if (!readLink(field, link))
        return;
    if (!link.asString().empty() && link.attrID() != 0xFFFFFFFFu)
        id = link.refID();
}

// Gives the part of the state type's name after its first underscore: "AB_CD_EF" becomes "CD_EF",
// while "AB" and "AB_" give an empty text. The object's class number is the one setMethodResults
// stored.
const QELString CQELMethodListCtrl::GetStateTypeName(unsigned long stateType) const
{
    if (stateType == 0 || !g_theQELAbstractApp)
        return QELString();
    // Held until the name has been copied, because findObj hands out a plain pointer.
    QELLOBAppLock lock;
    QELAbstractObj* obj = g_theQELAbstractApp->findObj(ObjID(static_cast<uint32_t>(stateType), m_stateTypeClass));
    if (!obj)
        return QELString();
    const QELString name = obj->name();
    const size_t us = name.find('_');
    if (us == QELString::npos || us + 1 >= name.size())
        return QELString();
    return name.substr(us + 1);
}

// An empty answer can mean no application, no such object, no such attribute or an empty value;
// callers cannot tell these apart.
const QELString CQELMethodListCtrl::GetAttributeAsString(ObjID& id, unsigned long attrId) const
{
    if (!g_theQELAbstractApp)
        return QELString();
    QELLOBAppLock lock;
    QELAbstractObj* obj = g_theQELAbstractApp->findObj(id);
    if (!obj)
        return QELString();
    const QELVField* f = obj->findAttribute(static_cast<uint32_t>(attrId));
    return f ? f->value().asString() : QELString();
}

// Compares without regard to case and numbers the states 1 to 3; any other text gives 0. The field
// is overwritten in each case, 0 included, but keeps its id.
unsigned long CQELMethodListCtrl::CvtAlertStateStringToVField(const QELString& text, QELVField& field) const
{
    unsigned long state = 0;
    if (text.equalsNoCase("Green"))
        state = 1;
    else if (text.equalsNoCase("Yellow"))
        state = 2;
    else if (text.equalsNoCase("Red"))
        state = 3;
    field = QELVField(field.id(), QELVariant(static_cast<int32_t>(state)));
    return state;
}

// Passes a right click on to the parent window and leaves other buttons to the view. The click
// counts as handled even when there is no parent.
bool CQELMethodListCtrl::OnRowsMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (button != Qt::RightButton)
        return false;
    WPARAM keys = 0x0002; // the right button
    if (modifiers.testFlag(Qt::ShiftModifier))
        keys |= 0x0004;
    if (modifiers.testFlag(Qt::ControlModifier))
        keys |= 0x0008;
    // Packs x into the low and y into the high 16 bits: the point 10, 20 becomes 0x0014000A.
    const LPARAM at = static_cast<LPARAM>((point.x() & 0xFFFF) | ((point.y() & 0xFFFF) << 16));
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_QEL_RBUTTONDOWN, keys, at);
    return true;
}

// Lets the parent run the drag. SendMessage returns only after the parent has handled it. Without
// a parent or a valid row the answer is false, so no drag is reported as started.
bool CQELMethodListCtrl::OnRowsBeginDrag(int row)
{
    CWnd* parent = GetParent();
    if (!parent || row < 0)
        return false;
    parent->SendMessage(WM_QEL_BEGINDRAG, static_cast<WPARAM>(row), 0);
    return true;
}

// Scopes may nest: the counter makes only the outermost one switch the wait cursor on, and the
// destructor switches it off when the count is back at 0, also when an exception leaves the scope.
CQELMethodListCtrl::BusyScope::BusyScope(CQELMethodListCtrl& c) : m_c(c)
{
    if (++m_c.m_busy == 1)
        PromptService::BeginWaitCursor();
}

CQELMethodListCtrl::BusyScope::~BusyScope()
{
    if (--m_c.m_busy == 0)
        PromptService::EndWaitCursor();
}
