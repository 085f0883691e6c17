#pragma once
// The attribute values of one object as a record brought them, kept in one
// block of bytes until each is made into its field (QELVField). An object
// read from the server carries a score of attributes while a window shows a
// few of them; a field costs several times its value, so a container keeps
// the values packed and makes a field only when it is first asked for.
//
// The values are in attribute-id order, one per id (a record that repeats
// an id gives its last value). A value taken out is marked taken and not
// answered again; left() counts those not taken.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "QELVariant.h"
#include "QELXmitRecords.h"

class QELFieldPack {
public:
    struct Free {
        void operator()(QELFieldPack* p) const;
    };
    using Ptr = std::unique_ptr<QELFieldPack, Free>;

    // Packs the values of a record's fields: null for a record without any,
    // and null with ok false when a value has a type the model does not
    // know (the record then is not read at all).
    static Ptr make(const tagQELVFIELDV& record, bool& ok);

    uint32_t left() const { return m_left; }
    // Copies the value of the attribute into value when it is there and
    // not taken.
    bool peek(uint32_t id, QELVariant& value) const;
    // Takes the value of the attribute out; false when it is not there or
    // was taken.
    bool take(uint32_t id, QELVariant& value);
    // Takes every value not taken, in id order: fn(id, value) for each.
    template <class Fn>
    void takeAll(Fn fn)
    {
        unsigned char* at = bytes();
        uint32_t id = 0;
        for (uint32_t i = 0; i < m_count && m_left; ++i) {
            Entry e = entryAt(at, id);
            if (!e.taken) {
                QELVariant v;
                read(e, v);
                markTaken(e);
                fn(e.id, v);
            }
            id = e.id;
            at = e.next;
        }
    }

private:
    QELFieldPack() = default;

    // One value in the bytes: its attribute id, type, whether null or
    // taken, and where it, its payload and the next value begin.
    struct Entry {
        uint32_t id;
        uint8_t type;
        bool null;
        bool taken;
        unsigned char* flags;
        const unsigned char* payload;
        unsigned char* next;
    };
    // The value at `at`, the one before it having the id `previous`.
    static Entry entryAt(unsigned char* at, uint32_t previous);
    static void read(const Entry& e, QELVariant& value);
    void markTaken(const Entry& e);
    // The value of the attribute when it is there and not taken.
    bool find(uint32_t id, Entry& e) const;
    unsigned char* bytes() const { return reinterpret_cast<unsigned char*>(const_cast<QELFieldPack*>(this) + 1); }

    uint32_t m_count = 0;
    uint32_t m_left = 0;
    // The last id looked for in vain: a pack never gains a value, so it is
    // not there the next time either (a miss is often asked for twice).
    mutable uint32_t m_missed = 0;
};
