#pragma once
// The scalars of one SMS folder, handed out as new SMSScalar items. The
// folder is not owned; a container without one hands out nothing.
#include "SMSObjectContainer.h"

class SMSScalarContainer : public SMSObjectContainer {
public:
    explicit SMSScalarContainer(SMSFolder* folder = nullptr) : m_folder(folder) {}
    ~SMSScalarContainer() override;

    bool Close() override;
    // The next scalar, null after the last one and at the first that cannot
    // be read (it and the rest are left out).
    std::unique_ptr<SMSItem> Next() override;
    // Always null: scalars are read only by Next.
    std::unique_ptr<SMSItem> Current() override;
    // Back to the folder's first scalar; false without a folder or when the
    // folder cannot be rewound.
    bool Rewind() override;

private:
    SMSFolder* m_folder;
};
