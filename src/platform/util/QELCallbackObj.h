#pragma once
// Named callback lists. A callback is registered under a name (matched
// exactly, case included) with a registration word; callCallbacks(name,
// data) calls every callback of that name in the order they were added with
// (word, data, this object).
//
//   obj.addCallback("QELAbstractObj::maintenanceNotify", &onChange, 0);
//   obj.addCallback("co", this, &MyView::onCreate, 0);   // member form
//
// The same function (and object) with the same word is registered once; a
// second add answers FALSE. While disabled, callCallbacks calls nothing.
// The lists are guarded by a re-entrant lock that is held while callbacks
// run, so a callback may add or remove callbacks (a callback removed during
// a call is not called afterwards), and once removeCallback has returned on
// another thread the callback is not running and will not run.
// A class whose callbacks take a wider lock (an application's) names it in
// callbackOuterMutex: callCallbacks takes it before the list's own lock,
// so the order is always the wider lock first, also for a thread that holds
// it and adds or removes callbacks.
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>

#include "QELObject.h"
#include "QELRecursiveLock.h"
#include "QELString.h"

class QELCallbackObj;
using QELCallbackFunc = void (*)(unsigned long word, void* data, QELCallbackObj* source);
using QELCallbackMemberFunc = void (QELCallbackObj::*)(unsigned long word, void* data, QELCallbackObj* source);

class QELCallbackObj : public QELObject {
public:
    explicit QELCallbackObj(QELObject* container = nullptr) : QELObject(container) {}
    // A copy starts with no callbacks, enabled.
    QELCallbackObj(const QELCallbackObj& other) : QELObject(other) {}
    QELCallbackObj& operator=(const QELCallbackObj& other)
    {
        QELObject::operator=(other);
        return *this;
    }
    ~QELCallbackObj() override;

    virtual int addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word);
    virtual int addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word);
    template <class T>
    int addCallback(const QELString& name, T* obj, void (T::*fn)(unsigned long, void*, QELCallbackObj*),
                    unsigned long word)
    {
        return addCallback(name, static_cast<QELCallbackObj*>(obj), static_cast<QELCallbackMemberFunc>(fn), word);
    }
    // A plain function's registration, for addCallbacks.
    struct Registration {
        const char* name;
        QELCallbackFunc fn;
        unsigned long word;
    };
    // Registers the functions as addCallback would one after the other (one
    // registered already is left as it is), the object's list made once.
    // Answers how many were registered.
    virtual int addCallbacks(std::initializer_list<Registration> all);
    // TRUE when the callback was registered.
    virtual int removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word);
    virtual int removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                               unsigned long word);
    template <class T>
    int removeCallback(const QELString& name, T* obj, void (T::*fn)(unsigned long, void*, QELCallbackObj*),
                       unsigned long word)
    {
        return removeCallback(name, static_cast<QELCallbackObj*>(obj), static_cast<QELCallbackMemberFunc>(fn), word);
    }
    // Answers how many were removed.
    virtual int removeAllCallbacks(const QELString& name);
    // Answers how many callbacks were called.
    virtual int callCallbacks(const QELString& name, void* data);
    // Takes the registrations of other when this object has none: both then
    // hold the same list (lists never change in place; adding or removing
    // on either makes that one a new list). Answers whether it took them.
    // Objects made in their thousands with the same callbacks (the fields
    // of a record) register once on a model object and share its list.
    bool shareCallbacksOf(const QELCallbackObj& other);

    virtual void enableCallbacks();
    virtual void disableCallbacks();
    virtual int callbacksEnabled() const;

protected:
    // The lock the callbacks of the name take, when they take one wider
    // than the list's; null for none.
    virtual std::recursive_mutex* callbackOuterMutex(const QELString& /*name*/) const { return nullptr; }

private:
    struct Entry {
        // Null for a plain function.
        QELCallbackObj* obj = nullptr;
        union {
            QELCallbackFunc fn;
            // A pointer to a member takes two words: each member function
            // is kept once per process, and a registration points to it.
            const QELCallbackMemberFunc* member;
        };
        unsigned long word = 0;
        bool operator==(const Entry& o) const
        {
            return obj == o.obj && word == o.word && (obj ? member == o.member : fn == o.fn);
        }
    };
    // One registration; the name is shared by all lists of the process.
    struct Named {
        const std::string* name;
        Entry entry;
        bool operator==(const Named& o) const { return name == o.name && entry == o.entry; }
    };
    // A list: registrations in the order they were added, never changed
    // once made (a change makes a new list). Every model object and each
    // of its fields carries callbacks, mostly the same few for all the
    // fields of an object, so short lists are shared by everyone who holds
    // the same registrations.
    struct List;
    int add(const QELString& name, const Entry& e);
    // Whether a callback of the name would be called now.
    bool willCall(const QELString& name) const;
    int callHeld(const QELString& name, void* data);
    int remove(const QELString& name, const Entry& e);
    // Replaces the list (null: empty).
    void setList(List* list);
    List* list() const { return reinterpret_cast<List*>(m_list & ~kDisabled); }
    bool enabled() const { return !(m_list & kDisabled); }

    mutable QELRecursiveLock m_mutex;
    // The list, with kDisabled set while the callbacks are disabled: the
    // flag rides in the pointer's low bit (lists are word-aligned), so a
    // callback object takes no more than its lock and one word.
    static constexpr uintptr_t kDisabled = 1;
    uintptr_t m_list = 0;
};
