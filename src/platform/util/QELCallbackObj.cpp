#include "QELCallbackObj.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {
// The callback names of the process, each kept once: a registration holds
// a pointer to its name (the set's nodes do not move).
const std::string* SharedName(const QELString& name)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    return &*names.insert(name).first;
}
} // namespace

namespace {
template <class E> E plainEntry(QELCallbackFunc fn, unsigned long word)
{
    E e;
    e.obj = nullptr;
    e.fn = fn;
    e.word = word;
    return e;
}

// The member functions registered in the process, each kept once (the
// deque's elements do not move); a program registers a few dozen.
const QELCallbackMemberFunc* SharedMember(QELCallbackMemberFunc fn)
{
    static std::mutex mutex;
    static std::deque<QELCallbackMemberFunc> members;
    std::lock_guard<std::mutex> lock(mutex);
    for (const QELCallbackMemberFunc& m : members)
        if (m == fn)
            return &m;
    return &members.emplace_back(fn);
}

template <class E> E memberEntry(QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word)
{
    E e;
    e.obj = obj;
    e.member = SharedMember(fn);
    e.word = word;
    return e;
}
} // namespace

struct QELCallbackObj::List {
    std::atomic<uint32_t> refs{1};
    uint32_t count = 0;
    size_t hash = 0;
    bool shared = false;  // in the table of shared lists

    Named* begin() { return reinterpret_cast<Named*>(this + 1); }
    Named* end() { return begin() + count; }
    Named* find(const QELString& name, const Entry& e)
    {
        return std::find_if(begin(), end(), [&](const Named& n) { return n.entry == e && *n.name == name; });
    }

    static Named* begin(List* l) { return l ? l->begin() : nullptr; }
    static Named* end(List* l) { return l ? l->end() : nullptr; }

    // A list of the registrations of `holder`, shared when one with the
    // same ones is in use already; null for none.
    static List* make(const std::vector<Named>& items, const QELCallbackObj* holder);
    static void addRef(List* l)
    {
        if (l)
            l->refs.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(List* l);

private:
    // Lists of up to this many registrations are shared: the callbacks of
    // fields. Longer ones are an object's own, and so is one that calls its
    // holder (no other object holds the same).
    static constexpr size_t kSharedUpTo = 4;
    struct Table;
    static Table& table();
    static void destroy(List* l)
    {
        l->~List();
        ::operator delete(l);
    }
};

namespace {
size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
} // namespace

struct QELCallbackObj::List::Table {
    struct Hash {
        size_t operator()(const List* l) const { return l->hash; }
    };
    struct Equal {
        bool operator()(List* a, List* b) const
        {
            return a->count == b->count && std::equal(a->begin(), a->end(), b->begin());
        }
    };
    std::mutex mutex;
    std::unordered_set<List*, Hash, Equal> lists;
};

QELCallbackObj::List::Table& QELCallbackObj::List::table()
{
    static Table* t = new Table;  // lives as long as the process: lists may go at exit
    return *t;
}

QELCallbackObj::List* QELCallbackObj::List::make(const std::vector<Named>& items, const QELCallbackObj* holder)
{
    static_assert(sizeof(List) % alignof(Named) == 0, "the registrations follow the list's head");
    if (items.empty())
        return nullptr;
    void* raw = ::operator new(sizeof(List) + items.size() * sizeof(Named));
    List* made = new (raw) List;
    made->count = static_cast<uint32_t>(items.size());
    std::uninitialized_copy(items.begin(), items.end(), made->begin());
    size_t h = items.size();
    for (const Named& n : items) {
        h = Mix(h, reinterpret_cast<uintptr_t>(n.name));
        h = Mix(h, reinterpret_cast<uintptr_t>(n.entry.obj));
        if (n.entry.obj)
            h = Mix(h, reinterpret_cast<uintptr_t>(n.entry.member));
        else
            h = Mix(h, reinterpret_cast<uintptr_t>(n.entry.fn));
        h = Mix(h, n.entry.word);
    }
    made->hash = h;
    if (items.size() > kSharedUpTo ||
        std::any_of(items.begin(), items.end(), [&](const Named& n) { return n.entry.obj == holder; }))
        return made;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.lists.find(made);
    if (it != t.lists.end()) {
        List* known = *it;
        // One whose last holder is letting it go cannot be taken up again:
        // the new list takes its place in the table.
        uint32_t refs = known->refs.load(std::memory_order_relaxed);
        while (refs != 0 && !known->refs.compare_exchange_weak(refs, refs + 1, std::memory_order_relaxed))
            ;
        if (refs != 0) {
            destroy(made);
            return known;
        }
        t.lists.erase(it);
    }
    made->shared = true;
    t.lists.insert(made);
    return made;
}

void QELCallbackObj::List::release(List* l)
{
    if (!l || l->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (l->shared) {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.lists.find(l);
        if (it != t.lists.end() && *it == l)
            t.lists.erase(it);
    }
    destroy(l);
}

QELCallbackObj::~QELCallbackObj() { List::release(list()); }

void QELCallbackObj::setList(List* made)
{
    static_assert(alignof(List) > kDisabled, "the list pointer leaves its low bit free");
    List* old = list();
    m_list = reinterpret_cast<uintptr_t>(made) | (m_list & kDisabled);
    List::release(old);
}

int QELCallbackObj::add(const QELString& name, const Entry& e)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    List* current = list();
    if (current && current->find(name, e) != current->end())
        return 0;
    std::vector<Named> items(List::begin(current), List::end(current));
    items.push_back(Named{SharedName(name), e});
    setList(List::make(items, this));
    return 1;
}

int QELCallbackObj::addCallbacks(std::initializer_list<Registration> all)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    List* current = list();
    std::vector<Named> items(List::begin(current), List::end(current));
    int added = 0;
    for (const Registration& r : all) {
        if (!r.fn)
            continue;
        // Names are kept once: the same name is the same pointer.
        const Named n{SharedName(QELString(r.name)), plainEntry<Entry>(r.fn, r.word)};
        if (std::find(items.begin(), items.end(), n) != items.end())
            continue;
        items.push_back(n);
        ++added;
    }
    if (added)
        setList(List::make(items, this));
    return added;
}

int QELCallbackObj::remove(const QELString& name, const Entry& e)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    List* current = list();
    Named* pos = current ? current->find(name, e) : nullptr;
    if (!pos || pos == current->end())
        return 0;
    std::vector<Named> items(current->begin(), pos);
    items.insert(items.end(), pos + 1, current->end());
    setList(List::make(items, this));
    return 1;
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    if (!fn)
        return 0;
    return add(name, plainEntry<Entry>(fn, word));
}

int QELCallbackObj::addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                unsigned long word)
{
    if (!obj || !fn)
        return 0;
    return add(name, memberEntry<Entry>(obj, fn, word));
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word)
{
    if (!fn)
        return 0;
    return remove(name, plainEntry<Entry>(fn, word));
}

int QELCallbackObj::removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                                   unsigned long word)
{
    if (!obj || !fn)
        return 0;
    return remove(name, memberEntry<Entry>(obj, fn, word));
}

int QELCallbackObj::removeAllCallbacks(const QELString& name)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    List* current = list();
    std::vector<Named> kept;
    for (const Named* n = List::begin(current); n != List::end(current); ++n)
        if (*n->name != name)
            kept.push_back(*n);
    const int removed = current ? int(current->count - kept.size()) : 0;
    if (removed)
        setList(List::make(kept, this));
    return removed;
}

bool QELCallbackObj::shareCallbacksOf(const QELCallbackObj& other)
{
    if (&other == this)
        return false;
    std::scoped_lock lock(m_mutex, other.m_mutex);
    if (list())
        return false;
    List* l = other.list();
    List::addRef(l);
    setList(l);
    return true;
}

bool QELCallbackObj::willCall(const QELString& name) const
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    if (!enabled() || !list())
        return false;
    List* l = list();
    return std::any_of(l->begin(), l->end(), [&](const Named& n) { return *n.name == name; });
}

int QELCallbackObj::callCallbacks(const QELString& name, void* data)
{
    // The wider lock is taken only when there is something to call: most
    // calls (a field's value read) find no callback of the name.
    std::recursive_mutex* outer = callbackOuterMutex(name);
    if (!outer)
        return callHeld(name, data);
    if (!willCall(name))
        return 0;
    std::lock_guard<std::recursive_mutex> wide(*outer);
    return callHeld(name, data);
}

int QELCallbackObj::callHeld(const QELString& name, void* data)
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    if (!enabled() || !list())
        return 0;
    // The list as it is now stays while the callbacks run, whatever they
    // add or remove.
    List* held = list();
    List::addRef(held);
    int called = 0;
    try {
        for (const Named* n = held->begin(); n != held->end(); ++n) {
            if (*n->name != name)
                continue;
            const Entry e = n->entry;
            // Skip what a callback before this one removed.
            List* now = list();
            if (now != held && (!now || now->find(name, e) == now->end()))
                continue;
            if (e.obj)
                (e.obj->*(*e.member))(e.word, data, this);
            else
                e.fn(e.word, data, this);
            ++called;
            if (!enabled())
                break;
        }
    } catch (...) {
        List::release(held);
        throw;
    }
    List::release(held);
    return called;
}

void QELCallbackObj::enableCallbacks()
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    m_list &= ~kDisabled;
}

void QELCallbackObj::disableCallbacks()
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    m_list |= kDisabled;
}

int QELCallbackObj::callbacksEnabled() const
{
    std::lock_guard<QELRecursiveLock> lock(m_mutex);
    return enabled() ? 1 : 0;
}
