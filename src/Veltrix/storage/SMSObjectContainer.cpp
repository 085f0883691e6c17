/*
 * Supplies the defaults for containers and the search by path, which splits the path into ids and
 * goes down one level of folders per matched id. Each level walks its children through an
 * SMSObjectIterator, which starts from the first child whatever an earlier walk left behind.
 */
#include "SMSObjectContainer.h"

#include "SMSFolder.h"
#include "SMSObjectIterator.h"
#include "SMSPathText.h"

SMSObjectContainer::~SMSObjectContainer() { SMSObjectContainer::Close(); }

bool SMSObjectContainer::Close() { return true; }

QELString SMSObjectContainer::GetID() const { return QELString(); }

int32_t SMSObjectContainer::GetType(QELString&) const { return 0; }

std::unique_ptr<SMSFolder> SMSObjectContainer::FindByPath(const QELString& path)
{
    std::vector<QELString> components;
    if (!SMSPathText::Split(path, components) || components.empty())
        return nullptr;
    size_t depth = 0;
    return FindByPathComponents(path, std::move(components), depth);
}

// For "A01|PELMORA|A0100001" the site A01 matches at depth 0 and the domain PELMORA at depth 1;
// below it, a folder of another type must have the whole path as its id. For "A01|PELMORA" depth
// reaches 2, the number of ids, and the domain itself is the result.
std::unique_ptr<SMSFolder> SMSObjectContainer::FindByPathComponents(const QELString& path,
                                                                    std::vector<QELString> components, size_t& depth)
{
    if (components.size() < depth)
        return nullptr;
    SMSObjectIterator it(*this);
    while (std::unique_ptr<SMSItem> item = it.Next()) {
        auto* child = dynamic_cast<SMSFolder*>(item.get());
        if (!child)
            continue;
        QELString typeName;
        int32_t type = child->GetType(typeName);
        QELString id = child->GetID();
        if (type != kSmsSiteFolder && type != kSmsDomainFolder) {
            if (SMSPathText::SameID(path, id)) {
                // item and child point to the same object, so item must give it up before the new
                // pointer takes it over.
                item.release();
                return std::unique_ptr<SMSFolder>(child);
            }
            continue;
        }
        if (depth >= components.size() || !SMSPathText::SameID(components[depth], id))
            continue;
        if (++depth == components.size()) {
            item.release();
            return std::unique_ptr<SMSFolder>(child);
        }
        if (std::unique_ptr<SMSFolder> found = child->FindByPathComponents(path, components, depth))
            return found;
        // depth is shared by all levels; undoing the step lets the next sibling be compared with
        // the same id.
        --depth;
    }
    return nullptr;
}
