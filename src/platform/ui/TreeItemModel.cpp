/*
 * Stores the tree in one vector of slots, linked by parent and child slot numbers, and presents it
 * to Qt as a one-column model. Outside, an item is known by a handle made of its slot and a
 * generation number, so a handle to a removed item stops matching when the slot is reused; Qt
 * indexes carry the slot alone. Freed slots are handed out again by Allocate. Texts, images and
 * child counts marked as callbacks are not stored but asked for through Ask each time.
 */
#include "TreeItemModel.h"

#include <QFont>

namespace {
// Generations stay below this, so that no handle equals a marker
// (TVI_ROOT and its kind have all high bits set).
constexpr uint32_t kMaxGeneration = 0x7FFFFFFFu;
}  // namespace

TreeItemModel::TreeItemModel(QObject* parent) : QAbstractItemModel(parent)
{
    m_items.resize(1);
    // The root slot is live for good but is no item: ItemAt, HandleOf and IndexOf all refuse it.
    m_items[kRoot].live = true;
    m_items[kRoot].generation = 0;
}

HTREEITEM TreeItemModel::HandleOf(uint32_t slot) const
{
    if (slot == kRoot || slot >= m_items.size() || !m_items[slot].live) return nullptr;
    // Generation above, slot below: generation 3 in slot 5 gives 0x0000000300000005. A pointer
    // must have 64 bits to hold both.
    const auto bits = (static_cast<std::uint64_t>(m_items[slot].generation) << 32) | slot;
    return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(bits));
}

// Unpacks a handle and checks it against the slot. If slot 5 was freed and given out again as
// generation 9, a handle with generation 3 yields kNone. A null handle decodes to the root slot
// and yields kNone too.
uint32_t TreeItemModel::SlotOf(HTREEITEM handle) const
{
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    const auto slot = static_cast<uint32_t>(bits & 0xFFFFFFFFu);
    const auto generation = static_cast<uint32_t>(bits >> 32);
    if (slot == kRoot || slot >= m_items.size()) return kNone;
    const Item& item = m_items[slot];
    return item.live && item.generation == generation ? slot : kNone;
}

uint32_t TreeItemModel::SlotOf(const QModelIndex& index) const
{
    // In Qt an invalid index stands for the parent of the top level, hence the root slot and not
    // kNone.
    if (!index.isValid()) return kRoot;
    const auto slot = static_cast<uint32_t>(index.internalId());
    return slot < m_items.size() && m_items[slot].live ? slot : kNone;
}

QModelIndex TreeItemModel::IndexOf(uint32_t slot) const
{
    if (slot == kRoot || slot >= m_items.size() || !m_items[slot].live) return QModelIndex();
    // Uses the stored row, so Renumber must have run after each change among the siblings.
    return createIndex(static_cast<int>(m_items[slot].row), 0, static_cast<quintptr>(slot));
}

const TreeItemModel::Item* TreeItemModel::ItemAt(uint32_t slot) const
{
    return slot != kRoot && slot < m_items.size() && m_items[slot].live ? &m_items[slot] : nullptr;
}

TreeItemModel::Item* TreeItemModel::ItemAt(uint32_t slot)
{
    return slot != kRoot && slot < m_items.size() && m_items[slot].live ? &m_items[slot] : nullptr;
}

// Takes the slot freed last, or grows the vector. Growth moves the items, so pointers and
// references to them must not be kept across this call.
uint32_t TreeItemModel::Allocate()
{
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_items.size());
        m_items.emplace_back();
    }
    Item& item = m_items[slot];
    item = Item();
    item.live = true;
    item.generation = m_nextGeneration;
    // Starts again at 1, since generation 0 belongs to the root.
    m_nextGeneration = m_nextGeneration >= kMaxGeneration ? 1 : m_nextGeneration + 1;
    ++m_count;
    return slot;
}

// Gives up a live slot. It does not unlink the item from its parent, which is left to Remove.
void TreeItemModel::Free(uint32_t slot)
{
    Item& item = m_items[slot];
    item.live = false;
    m_texts.erase(slot);
    // Swapping with an empty vector releases the memory too, which clear would keep.
    std::vector<uint32_t>().swap(item.childSlots);
    m_free.push_back(slot);
    --m_count;
}

void TreeItemModel::Renumber(Item& parent, size_t from)
{
    for (size_t i = from; i < parent.childSlots.size(); ++i) m_items[parent.childSlots[i]].row = static_cast<uint32_t>(i);
}

uint32_t TreeItemModel::Insert(uint32_t parent, HTREEITEM after, const TVITEM& fields)
{
    if (parent != kRoot && !ItemAt(parent)) return kNone;
    // The end is the default: it serves TVI_LAST, null, and a sibling that is unknown or has
    // another parent. After a sibling in row 2 the new item gets row 3.
    size_t position = m_items[parent].childSlots.size();
    if (after == TVI_FIRST) {
        position = 0;
    } else if (after != TVI_LAST && after) {
        const uint32_t sibling = SlotOf(after);
        if (sibling != kNone && m_items[sibling].parent == parent) position = m_items[sibling].row + 1;
    }
    const QModelIndex parentIndex = IndexOf(parent);
    // Qt must hear of the insertion before the data changes, with the row it will get.
    beginInsertRows(parentIndex, static_cast<int>(position), static_cast<int>(position));
    const uint32_t slot = Allocate();
    // Taken after Allocate, which may have moved the vector.
    Item& item = m_items[slot];
    item.parent = parent;
    if (fields.mask & TVIF_TEXT) SetText(slot, fields.pszText);
    if (fields.mask & TVIF_IMAGE) item.image = fields.iImage;
    if (fields.mask & TVIF_SELECTEDIMAGE) item.selectedImage = fields.iSelectedImage;
    if (fields.mask & TVIF_CHILDREN) item.children = fields.cChildren;
    // A new item starts neither expanded nor selected; the widget sets these bits when it performs
    // the change.
    if (fields.mask & TVIF_STATE) item.state = fields.state & fields.stateMask & ~(TVIS_EXPANDED | TVIS_SELECTED);
    if (fields.mask & TVIF_PARAM) item.data = fields.lParam;
    Item& owner = m_items[parent];
    owner.childSlots.insert(owner.childSlots.begin() + static_cast<std::ptrdiff_t>(position), slot);
    Renumber(owner, position);
    endInsertRows();
    return slot;
}

// For an item A with children B and C, where B holds D, the result is D, B, C, A.
void TreeItemModel::Subtree(uint32_t slot, std::vector<uint32_t>& out) const
{
    // Depth first, each item after its children, without recursion.
    struct Frame {
        uint32_t slot;
        size_t next;
    };
    std::vector<Frame> stack{{slot, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const Item& item = m_items[top.slot];
        if (top.next < item.childSlots.size()) {
            // The counter moves on before push_back, which can move the frames and end the use of
            // this reference.
            const uint32_t child = item.childSlots[top.next++];
            stack.push_back({child, 0});
        } else {
            out.push_back(top.slot);
            stack.pop_back();
        }
    }
}

void TreeItemModel::Remove(uint32_t slot)
{
    if (!ItemAt(slot)) return;
    const uint32_t parent = m_items[slot].parent;
    const uint32_t row = m_items[slot].row;
    std::vector<uint32_t> gone;
    Subtree(slot, gone);
    // Announced while all items are still live, since views may read the old rows at this point.
    beginRemoveRows(IndexOf(parent), static_cast<int>(row), static_cast<int>(row));
    for (uint32_t s : gone) Free(s);
    Item& owner = m_items[parent];
    // Only the top of the branch needs unlinking; the child lists below it went with their slots.
    owner.childSlots.erase(owner.childSlots.begin() + row);
    Renumber(owner, row);
    endRemoveRows();
}

void TreeItemModel::Clear()
{
    beginResetModel();
    // The generation counter is not reset, so old handles do not match new items in the same
    // slots.
    m_items.resize(1);
    m_items[kRoot].childSlots.clear();
    m_texts.clear();
    m_free.clear();
    m_count = 0;
    endResetModel();
}

void TreeItemModel::Changed(uint32_t slot)
{
    const QModelIndex index = IndexOf(slot);
    if (index.isValid()) emit dataChanged(index, index);
}

void TreeItemModel::SetText(uint32_t slot, const char* text)
{
    Item* item = ItemAt(slot);
    if (!item) return;
    // The callback marker is a special pointer value, compared but never read as a string.
    item->textCallback = text == LPSTR_TEXTCALLBACK;
    // An empty text is stored as no entry. No change is signalled here; that is up to Changed.
    if (item->textCallback || !text || !*text) m_texts.erase(slot);
    else m_texts[slot] = QString::fromUtf8(text);
}

// Adds the handle, data and state to the caller's question. The slot must be live. Without a
// callback the item comes back with the caller's defaults.
void TreeItemModel::Ask(uint32_t slot, TVITEM& item) const
{
    item.hItem = HandleOf(slot);
    item.lParam = m_items[slot].data;
    item.state = m_items[slot].state;
    if (m_ask) m_ask(item);
}

QString TreeItemModel::Text(uint32_t slot) const
{
    const Item* item = ItemAt(slot);
    if (!item) return QString();
    if (!item->textCallback) {
        auto own = m_texts.find(slot);
        return own == m_texts.end() ? QString() : own->second;
    }
    TVITEM ask;
    ask.mask = TVIF_TEXT;
    Ask(slot, ask);
    // No answer, or the marker itself, counts as an empty text. The answer is copied into a
    // QString at once, so the handler's buffer is not kept.
    return ask.pszText && ask.pszText != LPSTR_TEXTCALLBACK ? QString::fromUtf8(ask.pszText) : QString();
}

int TreeItemModel::Image(uint32_t slot, bool selected) const
{
    const Item* item = ItemAt(slot);
    if (!item) return -1;
    const int own = selected ? item->selectedImage : item->image;
    if (own != I_IMAGECALLBACK) return own;
    TVITEM ask;
    ask.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    // Set beforehand, so an unanswered question returns this marker.
    ask.iImage = ask.iSelectedImage = I_IMAGECALLBACK;
    Ask(slot, ask);
    return selected ? ask.iSelectedImage : ask.iImage;
}

int TreeItemModel::ChildCount(uint32_t slot) const
{
    const Item* item = ItemAt(slot);
    if (!item) return 0;
    // This is the count the owner declared, not the number of inserted children.
    if (item->children != I_CHILDRENCALLBACK) return item->children;
    TVITEM ask;
    ask.mask = TVIF_CHILDREN;
    ask.cChildren = 0;
    Ask(slot, ask);
    return ask.cChildren == I_CHILDRENCALLBACK ? 0 : ask.cChildren;
}

bool TreeItemModel::HasChildren(uint32_t slot) const
{
    if (slot == kRoot) return !m_items[kRoot].childSlots.empty();
    const Item* item = ItemAt(slot);
    // Inserted children settle it without asking the owner. A declared count alone is enough for a
    // button, so children can be added on first expansion.
    return item && (!item->childSlots.empty() || ChildCount(slot) != 0);
}

QModelIndex TreeItemModel::index(int row, int column, const QModelIndex& parent) const
{
    const uint32_t owner = SlotOf(parent);
    if (column != 0 || row < 0 || owner == kNone) return QModelIndex();
    const auto& children = m_items[owner].childSlots;
    if (static_cast<size_t>(row) >= children.size()) return QModelIndex();
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<size_t>(row)]));
}

QModelIndex TreeItemModel::parent(const QModelIndex& child) const
{
    const uint32_t slot = SlotOf(child);
    if (slot == kNone || slot == kRoot) return QModelIndex();
    // For a top-level item this is the root slot, for which IndexOf gives the invalid index Qt
    // expects.
    return IndexOf(m_items[slot].parent);
}

int TreeItemModel::rowCount(const QModelIndex& parent) const
{
    const uint32_t slot = SlotOf(parent);
    // Counts inserted children only, so it can be 0 where hasChildren is true.
    return slot == kNone || parent.column() > 0 ? 0 : static_cast<int>(m_items[slot].childSlots.size());
}

int TreeItemModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeItemModel::hasChildren(const QModelIndex& parent) const
{
    const uint32_t slot = SlotOf(parent);
    return slot != kNone && HasChildren(slot);
}

QVariant TreeItemModel::data(const QModelIndex& index, int role) const
{
    const uint32_t slot = SlotOf(index);
    if (slot == kNone || slot == kRoot) return QVariant();
    // Only text is served here; the widget's delegate fetches the images itself.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return Text(slot);
    return QVariant();
}

Qt::ItemFlags TreeItemModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
