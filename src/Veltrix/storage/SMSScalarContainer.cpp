/*
 * Reads a folder's scalars one at a time through the folder's handle and turns each into an
 * SMSScalar by its type. The position is kept behind that handle, not here, so Rewind and Next
 * have nothing of their own to reset.
 */
#include "SMSScalarContainer.h"

#include <sstream>

#include "SMSFolder.h"
#include "SMSLog.h"
#include "SMSScalar.h"

namespace {
// Buffer sizes of one scalar read.
constexpr uint32_t kNameSize = 50;
constexpr uint32_t kTextSize = 2048;
constexpr uint32_t kDataSize = 2048;
}

SMSScalarContainer::~SMSScalarContainer() { SMSScalarContainer::Close(); }

bool SMSScalarContainer::Close() { return true; }

std::unique_ptr<SMSItem> SMSScalarContainer::Current() { return nullptr; }

bool SMSScalarContainer::Rewind()
{
    if (!m_folder)
        return false;
    SmsStatus r = SmsRewind(m_folder->GetHandle(), kSmsRewindScalars);
    if (r != kSmsOk) {
        std::ostringstream handle;
        handle << std::hex << std::showbase << m_folder->GetHandle();
        SMSLog(4, __LINE__, "Could not rewind RW_SCALAR on folder: " + handle.str());
        return false;
    }
    return true;
}

std::unique_ptr<SMSItem> SMSScalarContainer::Next()
{
    if (!m_folder)
        return nullptr;
    char name[kNameSize] = {};
    char text[kTextSize] = {};
    uint8_t data[kDataSize] = {};
    SmsScalarRecord record{};
    record.name = name;
    record.nameSize = kNameSize;
    record.text = text;
    record.textSize = kTextSize;
    record.data = data;
    // One less than the buffer, 2047 of 2048 bytes, so a read within this limit leaves the last
    // byte zero.
    record.dataLength = kDataSize - 1;
    SmsStatus r = SmsGetNextScalar(m_folder->GetHandle(), &record);
    if (r == kSmsMoreData) {
        SMSLog(4, __LINE__, "Could not obtain scalar as buffer length is insufficient.");
        return nullptr;
    }
    // The regular end of the list and the other failures both come here and end the walk without a
    // log line.
    if (r != kSmsOk)
        return nullptr;
    switch (record.type) {
    case kSmsScalarString:
        return std::make_unique<SMSScalar>(name, QELVariant(text));
    case kSmsScalarInteger:
        return std::make_unique<SMSScalar>(name, QELVariant(record.integerValue));
    // The time itself is not converted; each time scalar gets this fixed text.
    case kSmsScalarTime:
        return std::make_unique<SMSScalar>(name, QELVariant("Unknown Time"));
    // Only the length is kept, not the bytes: a dataLength of 16 gives "Binary data (size=16)".
    case kSmsScalarBinary: {
        QELString size("Binary data (size=");
        size << static_cast<unsigned long>(record.dataLength) << ")";
        return std::make_unique<SMSScalar>(name, QELVariant(size));
    }
    // A null ends the caller's walk, so a scalar of another type also hides those after it.
    default:
        return nullptr;
    }
}
