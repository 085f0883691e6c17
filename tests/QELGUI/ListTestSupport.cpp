/*
 * Replaces the global operators new and delete so that tests can count deletions of chosen
 * addresses, and supplies a small application, method results and expected byte strings. Each
 * allocation and deletion passes through take and give, which report the address to a fixed table
 * of slots; DeleteWatch fills and reads that table. The table is shared by the whole program, so
 * only one DeleteWatch should be alive at a time. App() has to run before code that uses the
 * global application pointer.
 */
#include "ListTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The three arrays are parallel, one slot per watched address, and a null address marks a free
// slot. They have a fixed size because they are used inside operator new itself, where a growing
// container would call back into it.
constexpr int kSlots = 256;
std::atomic<const void*> s_watched[kSlots];
std::atomic<int> s_deleted[kSlots];
// Set when the block was handed out again after a deletion: later
// deletions at that address are another object's.
std::atomic<bool> s_reused[kSlots];

// Runs for each deletion in the program, so it does no more than compare addresses and raise a
// counter.
void noteDelete(void* p) noexcept
{
    if (!p)
        return;
    for (int i = 0; i < kSlots; ++i)
        if (s_watched[i].load(std::memory_order_relaxed) == p && !s_reused[i].load())
            s_deleted[i].fetch_add(1);
}

// An address counts as reused only after a counted deletion; without that test, a slot could be
// closed before the watched object's own deletion was seen.
void noteNew(void* p) noexcept
{
    for (int i = 0; i < kSlots; ++i)
        if (s_watched[i].load(std::memory_order_relaxed) == p && s_deleted[i].load() > 0)
            s_reused[i] = true;
}

// Every form of operator new and delete is replaced, so that a block is
// always given back by the allocator that handed it out: the standard
// library mixes forms freely (std::stable_sort takes its buffer with the
// nothrow form), and the address sanitizer reports a block of one allocator
// freed by another. Array blocks start a lead after the start of their
// malloc block: a delete of the wrong form frees a pointer malloc never gave
// out, which the allocator still stops the program for.
constexpr std::size_t kArrayLead = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Returns the address the caller sees, lead bytes into the real block. With a 16-byte default
// alignment, new char[10] asks malloc for 26 bytes and returns block + 16.
void* take(std::size_t size, std::size_t align, std::size_t lead) noexcept
{
    // A request for zero bytes still takes one, since operator new must return a non-null address
    // for it.
    std::size_t total = (size ? size : 1) + lead;
    void* block = nullptr;
    // posix_memalign accepts only powers of two that are multiples of the pointer size; alignments
    // above the default one meet that, and smaller ones are already met by malloc.
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        block = std::malloc(total);
    else if (posix_memalign(&block, align, total) != 0)
        block = nullptr;
    if (!block)
        return nullptr;
    void* p = static_cast<char*>(block) + lead;
    noteNew(p);
    return p;
}

void give(void* p, std::size_t lead) noexcept
{
    if (!p)
        return;
    // The deletion is noted before the block is freed. Afterwards another thread could receive the
    // same address, and its noteNew would run before this deletion was counted.
    noteDelete(p);
    std::free(static_cast<char*>(p) - lead);
}

std::size_t arrayLead(std::size_t align)
{
    // The lead must keep the array as aligned as the block: an alignment of 64 needs a lead of 64,
    // as 16 would move the array off its boundary. New and delete of arrays both take the lead
    // from here, so they agree.
    return align > kArrayLead ? align : kArrayLead;
}

void* takeOrThrow(std::size_t size, std::size_t align, std::size_t lead)
{
    void* p = take(size, align, lead);
    if (!p)
        throw std::bad_alloc();
    return p;
}

constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

} // namespace

// Each new below must use the same lead as the delete that matches it, because give subtracts the
// lead to find the start of the block again.
void* operator new(std::size_t size) { return takeOrThrow(size, kPlain, 0); }
void* operator new[](std::size_t size) { return takeOrThrow(size, kPlain, kArrayLead); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size, kPlain, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return take(size, kPlain, kArrayLead); }
void* operator new(std::size_t size, std::align_val_t a)
{
    return takeOrThrow(size, static_cast<std::size_t>(a), 0);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return takeOrThrow(size, static_cast<std::size_t>(a), arrayLead(static_cast<std::size_t>(a)));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return take(size, static_cast<std::size_t>(a), 0);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return take(size, static_cast<std::size_t>(a), arrayLead(static_cast<std::size_t>(a)));
}

void operator delete(void* p) noexcept { give(p, 0); }
void operator delete(void* p, std::size_t) noexcept { give(p, 0); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p, 0); }
// The alignment can be ignored here: single objects have no lead, and free takes blocks of
// posix_memalign as well as those of malloc.
void operator delete(void* p, std::align_val_t) noexcept { give(p, 0); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { give(p, 0); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p, 0); }
void operator delete[](void* p) noexcept { give(p, kArrayLead); }
void operator delete[](void* p, std::size_t) noexcept { give(p, kArrayLead); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p, kArrayLead); }
// Here the alignment is needed, since it decides how far the array lies from the start of its
// block.
void operator delete[](void* p, std::align_val_t a) noexcept { give(p, arrayLead(static_cast<std::size_t>(a))); }
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept
{
    give(p, arrayLead(static_cast<std::size_t>(a)));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept
{
    give(p, arrayLead(static_cast<std::size_t>(a)));
}

namespace listtest {

ListTestApp::ListTestApp()
{
    const char* names[] = {"id",         "cid",          "name",       "State",        "Desc",
                           "Priority",   "PriorityID",   "AlertState", "AlertStateID", "alertState",
                           "alertStateID", "HasOwnershipNote", "size", "when"};
    // Ids follow the order of the list, so a new name belongs at the end; one put in the middle
    // would shift the ids after it. Names differing only in case, such as "AlertState" and
    // "alertState", are separate entries.
    uint32_t id = 1;
    for (const char* n : names) {
        m_ids[n] = id;
        m_names[id] = n;
        ++id;
    }
    auto cls = [this](const char* cid, uint16_t cno, const char* label) {
        ObjClassRow r;
        r.cid = cid;
        r.cno = cno;
        r.label = label;
        m_classes[cid] = r;
    };
    cls("HOST", 7, "Host");
    cls("DSET", 9, "Dataset");
    cls("STTP", 20, "State type");
    cls("ALRS", 21, "Alert state");
}

uint32_t ListTestApp::stringToId(const char* name) const
{
    // Only a digit after the c makes a generic name: "c12" gives 1012, while "cid" goes on to the
    // table. A null or unknown name gives 0xFFFFFFFF.
    if (name && name[0] == 'c' && name[1] >= '0' && name[1] <= '9')
        return 1000u + static_cast<uint32_t>(std::atoi(name + 1));
    auto it = name ? m_ids.find(name) : m_ids.end();
    return it == m_ids.end() ? 0xFFFFFFFFu : it->second;
}

const char* ListTestApp::idToString(uint32_t id) const
{
    if (id >= 1000 && id < 2000) {
        // The static map owns the text, so the returned pointer outlives the call. Id 1003 gives
        // "c3"; an id in neither range nor table gives null.
        static std::map<uint32_t, std::string> generic;
        std::string& n = generic[id];
        n = "c" + std::to_string(id - 1000);
        return n.c_str();
    }
    auto it = m_names.find(id);
    return it == m_names.end() ? nullptr : it->second.c_str();
}

const ObjClassRow* ListTestApp::objClass(const char* cid) const
{
    // The result points into m_classes, which is filled in the constructor only, so it stays valid
    // as long as the application. A null or unknown cid gives null.
    auto it = cid ? m_classes.find(cid) : m_classes.end();
    return it == m_classes.end() ? nullptr : &it->second;
}

ListTestApp& App()
{
    // The lambda runs on the first call only and installs the object globally; later calls return
    // the same one. Being held by a pointer, it is not destroyed with the static objects at exit.
    static ListTestApp* app = [] {
        auto* a = new ListTestApp();
        g_theQELAbstractApp = a;
        return a;
    }();
    return *app;
}

tagMETHOD_PARAMS* MakeResult(QELDBTableBuilder& table)
{
    auto* result = new tagMETHOD_PARAMS{};
    result->count = 1;
    // The struct comes from new but its array from QELXmit::alloc, so the result needs the release
    // function named in the header, not a plain delete.
    result->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    result->params[0].id = 1;
    result->params[0].type = METHOD_PARAM_DBTABLE;
    result->params[0].table = table.take();
    return result;
}

tagMETHOD_PARAMS* MakeNumberedResult(int columns, std::initializer_list<std::vector<int32_t>> rows)
{
    QELDBTableBuilder b;
    // The names are all stored before the first c_str() is taken, because a growing vector moves
    // its strings and would invalidate pointers to short ones.
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c)
        names.push_back("c" + std::to_string(c));
    for (const std::string& n : names)
        b.column(n.c_str(), 56);
    for (const auto& r : rows) {
        std::vector<QELVariant> values;
        for (int32_t v : r)
            values.emplace_back(v);
        b.row(values);
    }
    return MakeResult(b);
}

tagMETHOD_PARAMS* MakeHostResult(std::initializer_list<HostRow> rows)
{
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    for (const HostRow& r : rows)
        b.row({QELVariant(r.id), QELVariant(r.cid), QELVariant(r.name), QELVariant(r.size)});
    return MakeResult(b);
}

void le32(Bytes& b, uint32_t v)
{
    // Lowest byte first: 700 is 0x2BC and becomes BC 02 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void text(Bytes& b, std::string_view s)
{
    // The length counts the closing zero, so "0,3,2,1" is stored as 8, seven characters and a
    // zero, 12 bytes in all. An empty text still takes five bytes.
    le32(b, static_cast<uint32_t>(s.size() + 1));
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// The counts are written as given and not compared with the lists, so a test can also build a
// layout whose count and lists disagree.
Bytes columnsBytes(uint32_t n, const char* positions, const char* widths, uint32_t keys, const char* cols,
                   const char* rsCols, const char* dirs)
{
    Bytes b;
    le32(b, n);
    text(b, positions);
    text(b, widths);
    le32(b, keys);
    text(b, cols);
    text(b, rsCols);
    text(b, dirs);
    return b;
}

std::string hexOf(const Bytes& b)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t v : b) {
        // High half first, so 0x2C becomes "2c".
        out.push_back(digits[v >> 4]);
        out.push_back(digits[v & 15]);
    }
    return out;
}

// Clears the whole table, including anything an earlier watch left behind.
DeleteWatch::DeleteWatch()
{
    for (int i = 0; i < kSlots; ++i) {
        s_watched[i] = nullptr;
        s_deleted[i] = 0;
        s_reused[i] = false;
    }
}

DeleteWatch::~DeleteWatch()
{
    // Clearing the addresses is enough to stop the counting; the counters are reset when a slot is
    // taken again.
    for (int i = 0; i < kSlots; ++i)
        s_watched[i] = nullptr;
}

void DeleteWatch::watch(const void* p)
{
    for (int i = 0; i < kSlots; ++i)
        if (!s_watched[i].load()) {
            s_deleted[i] = 0;
            s_reused[i] = false;
            // The address is stored last, so that counting starts on cleared counters. When all
            // 256 slots are taken nothing is stored, and deletions then answers -1 for the
            // address.
            s_watched[i] = p;
            return;
        }
}

int DeleteWatch::deletions(const void* p) const
{
    for (int i = 0; i < kSlots; ++i)
        if (s_watched[i].load() == p)
            return s_deleted[i].load();
    // -1 means the address is not watched, as distinct from 0 for a watched block that has not
    // been deleted.
    return -1;
}

} // namespace listtest
