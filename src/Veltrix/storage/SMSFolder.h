#pragma once
// One SMS folder: a site, domain, machine or inventory group. Its children
// are its sub-folders; its scalars are reached through GetScalarIterator.
//
// A folder owns its handle and closes it with Close, except a folder made
// on a handle that another object keeps: the container's top-level folders
// (which the container closes) and the folders that Current hands out.
#include <ostream>

#include "SMSObjectContainer.h"
#include "SMSObjectIterator.h"
#include "SMSScalarContainer.h"

class SMSFolder : public SMSObjectContainer {
public:
    explicit SMSFolder(SmsHandle folder, bool ownsHandle = true);
    ~SMSFolder() override;

    bool Close() override;
    // The folder's id; "" when it cannot be read.
    QELString GetID() const override;
    // The folder's type number and name; 0 (and `name` untouched) when they
    // cannot be read.
    int32_t GetType(QELString& name) const override;
    // The next sub-folder, null after the last.
    std::unique_ptr<SMSItem> Next() override;
    // The sub-folder that Next gave last, as a folder that does not own its
    // handle (the one from Next does); null before the first Next.
    std::unique_ptr<SMSItem> Current() override;
    // Back to the first sub-folder.
    bool Rewind() override;

    // Numbers of sub-folders and of scalars; 0 when they cannot be read.
    uint32_t GetFolderCount() const;
    uint32_t GetScalarCount() const;
    // An iterator over the folder's scalars, rewound to the first.
    SMSObjectIterator GetScalarIterator();

private:
    SmsHandle m_lastSubFolder = 0;
    SMSScalarContainer m_scalars;
    bool m_ownsHandle;
};

// Diagnostic text: "id=..., type=N(name), numFolders=N, numScalars=N.".
std::ostream& operator<<(std::ostream& os, const SMSFolder& folder);
