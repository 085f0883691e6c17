#pragma once
// An SMS object that hands out child items one by one (Next, Current,
// Rewind) and finds a folder below it by a path of folder ids joined by "|".
#include <cstdint>
#include <memory>
#include <vector>

#include "QELString.h"
#include "SMSObject.h"

class SMSFolder;

class SMSObjectContainer : public SMSObject {
public:
    ~SMSObjectContainer() override;

    bool Close() override;

    // The folder at `path` below this container, or null. The ids of the
    // path lead through sites and domains (folder types 1 and 4), one id a
    // level; a folder of any other type is found by its id equal to the
    // whole path. Case is ignored. A path without ids, or longer than 1023
    // bytes, finds nothing.
    virtual std::unique_ptr<SMSFolder> FindByPath(const QELString& path);
    // The object's id ("" here).
    virtual QELString GetID() const;
    // The object's type number, and its name into `name` (0 here, `name`
    // untouched).
    virtual int32_t GetType(QELString& name) const;
    // The next child as a new item, null when there is none.
    virtual std::unique_ptr<SMSItem> Next() = 0;
    // The child at the cursor as a new item, without moving on.
    virtual std::unique_ptr<SMSItem> Current() = 0;
    // Back to the first child; true when done.
    virtual bool Rewind() = 0;
    // One level of FindByPath: `depth` ids of `components` are matched
    // above this container.
    virtual std::unique_ptr<SMSFolder> FindByPathComponents(const QELString& path, std::vector<QELString> components,
                                                            size_t& depth);

protected:
    explicit SMSObjectContainer(SmsHandle handle = 0) : SMSObject(handle) {}
};
