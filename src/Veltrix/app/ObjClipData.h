#pragma once
// The record in which model objects travel between the console's windows
// (and between consoles) by drag and drop: clipboard format
// "VeltrixQELLOBObj", little-endian, a 44-byte header and four texts.
//
//   offset  field
//    0      header size (44)
//    4..16  four 32-bit places for the addresses of the texts in the
//           writer's memory: they mean nothing to a reader, and addresses
//           of this platform do not fit them, so they are written as 0
//   20      length of the ObjID text (no terminator)
//   24..36  offsets of the name, type-id, class-name and ObjID texts
//   40      reserved: a picture of the object (a bitmap resource id), 0 for none
//   44      name\0 type-id\0 class-name\0 ObjID-text (no terminator)
//
// A reader works from the offsets only, and takes a record only when every
// text lies inside the block.
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "ObjID.h"
#include "QELString.h"

class ObjClipData {
public:
    static constexpr uint32_t kHeaderSize = 44;
    static constexpr const char* kFormatName = "VeltrixQELLOBObj";

    // The block of a record.
    static QByteArray Make(const QELString& name, const QELString& typeId, const QELString& className,
                           const QELString& objIDText, uint32_t picture = 0);
    // The record of a block; null when the block is not a whole record.
    static std::unique_ptr<ObjClipData> Read(const QByteArray& block);

    // The header as it is in the block.
    uint32_t headerSize = 0;
    uint32_t objIDLength = 0;
    uint32_t nameOffset = 0;
    uint32_t typeIdOffset = 0;
    uint32_t classNameOffset = 0;
    uint32_t objIDOffset = 0;
    uint32_t reserved = 0;
    // The texts in the reader's copy of the block (the ObjID text has no terminator).
    const char* name = nullptr;
    const char* typeId = nullptr;
    const char* className = nullptr;
    const char* objID = nullptr;

    // The object's identity from its text; the null ObjID when it does not read.
    ObjID GetObjID() const;
    const QByteArray& Block() const { return m_block; }

private:
    QByteArray m_block;
};
