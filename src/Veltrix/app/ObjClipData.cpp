/*
 * Packs an object's texts into one byte block and reads such a block back. Make lays the texts out
 * behind a fixed header and records where each starts. Read keeps its own QByteArray, checks the
 * header and every offset against the block's size, and then points its text members into that
 * array. Those pointers are therefore good for as long as the record lives and its block stays
 * unchanged.
 */
#include "ObjClipData.h"

#include <cstring>

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 44 becomes 2C 00 00 00.
void PutUInt32(QByteArray& block, uint32_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) block[offset + static_cast<uint32_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetUInt32(const QByteArray& block, uint32_t offset)
{
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise spread its sign into the higher bits.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(block[offset + static_cast<uint32_t>(i)])) << (8 * i);
    return v;
}

// A text that starts inside the block and ends with a zero byte inside it.
const char* TextAt(const QByteArray& block, uint32_t offset)
{
    const auto size = static_cast<uint32_t>(block.size());
    if (offset < ObjClipData::kHeaderSize || offset >= size) return nullptr;
    const char* start = block.constData() + offset;
    return std::memchr(start, 0, size - offset) ? start : nullptr;
}

}  // namespace

QByteArray ObjClipData::Make(const QELString& name, const QELString& typeId, const QELString& className,
                             const QELString& objIDText, uint32_t picture)
{
    // Each + 1 leaves room for a terminator, which the zero fill of the block supplies, as it does
    // the unused header places. Texts of 1, 1, 1 and 3 bytes start at 44, 46, 48 and 50, in a
    // block of 53 bytes.
    const auto nameOffset = kHeaderSize;
    const auto typeIdOffset = nameOffset + static_cast<uint32_t>(name.size()) + 1;
    const auto classNameOffset = typeIdOffset + static_cast<uint32_t>(typeId.size()) + 1;
    const auto objIDOffset = classNameOffset + static_cast<uint32_t>(className.size()) + 1;
    const auto size = objIDOffset + static_cast<uint32_t>(objIDText.size());
    QByteArray block(static_cast<qsizetype>(size), '\0');
    PutUInt32(block, 0, kHeaderSize);
    PutUInt32(block, 20, static_cast<uint32_t>(objIDText.size()));
    PutUInt32(block, 24, nameOffset);
    PutUInt32(block, 28, typeIdOffset);
    PutUInt32(block, 32, classNameOffset);
    PutUInt32(block, 36, objIDOffset);
    PutUInt32(block, 40, picture);
    std::memcpy(block.data() + nameOffset, name.data(), name.size());
    std::memcpy(block.data() + typeIdOffset, typeId.data(), typeId.size());
    std::memcpy(block.data() + classNameOffset, className.data(), className.size());
    std::memcpy(block.data() + objIDOffset, objIDText.data(), objIDText.size());
    return block;
}

std::unique_ptr<ObjClipData> ObjClipData::Read(const QByteArray& block)
{
    if (block.size() < static_cast<qsizetype>(kHeaderSize)) return nullptr;
    auto record = std::unique_ptr<ObjClipData>(new ObjClipData);
    record->m_block = block;
    // Reading through a const reference keeps QByteArray from detaching, which would move the
    // buffer away from the pointers set below.
    const QByteArray& b = record->m_block;
    record->headerSize = GetUInt32(b, 0);
    if (record->headerSize != kHeaderSize) return nullptr;
    record->objIDLength = GetUInt32(b, 20);
    record->nameOffset = GetUInt32(b, 24);
    record->typeIdOffset = GetUInt32(b, 28);
    record->classNameOffset = GetUInt32(b, 32);
    record->objIDOffset = GetUInt32(b, 36);
    record->reserved = GetUInt32(b, 40);
    record->name = TextAt(b, record->nameOffset);
    record->typeId = TextAt(b, record->typeIdOffset);
    record->className = TextAt(b, record->classNameOffset);
    const auto size = static_cast<uint64_t>(b.size());
    // The sum is taken in 64 bits because in 32 bits an offset of 0xFFFFFFF0 with a length of 0x20
    // would wrap to 0x10 and pass. An empty ObjID text may start exactly at the block's end.
    if (!record->name || !record->typeId || !record->className || record->objIDOffset < kHeaderSize ||
        uint64_t{record->objIDOffset} + record->objIDLength > size)
        return nullptr;
    record->objID = b.constData() + record->objIDOffset;
    return record;
}

ObjID ObjClipData::GetObjID() const
{
    ObjID id;
    // The copy takes its length from the header and gains the terminator that the text in the
    // block lacks.
    if (objID) id.set(QELString(objID, objIDLength).c_str());
    return id;
}
