/*
 * Opens a database session and, still inside the constructor, selects the database and runs one
 * query whose rows a callback turns into ObjLinkRow entries in the caller's vector.
 */
#include "SchemaGenConnection.h"

#include "QELDBValue.h"

namespace {
int addDerivedLink(void* context, QELDBRow& row)
{
    // The context is the vector handed to processQuery. Rows are appended and nothing is cleared;
    // a column the row lacks reads as empty text or 0.
    auto* links = static_cast<std::vector<ObjLinkRow>*>(context);
    auto text = [&](size_t i) { return i < row.entries() ? QELDBValue::text(row[i]) : QELString(); };
    auto number = [&](size_t i) { return i < row.entries() ? QELDBValue::number(row[i]) : 0L; };
    ObjLinkRow l;
    l.linkType = text(0);
    l.srcCid = text(1);
    l.dstCid = text(2);
    l.ordinality = static_cast<uint16_t>(number(3));
    l.priority = static_cast<uint16_t>(number(4));
    l.iflags = static_cast<int32_t>(number(5));
    l.flags = static_cast<int32_t>(number(6));
    links->push_back(std::move(l));
    return 1;
}
}  // namespace

SchemaGenConnection::SchemaGenConnection(const QELString& server, const QELString& database, const QELString& user,
                                         const QELString& password, std::vector<ObjLinkRow>& derivedLinks)
    : QELLocalDBC(server, user, password, "schemagen")
{
    // Must come before the query, whose table names carry no database name.
    if (!database.empty()) use(database);
    *this << "select l.link_type, src_cid, dst_cid, l.ordinality, priority, iflags, flags from derived_obj_link l, "
             "link_type t where l.link_type=t.link_type";
    processQuery(&addDerivedLink, nullptr, &derivedLinks);
}
