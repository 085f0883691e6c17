#pragma once
// Shared by the list-control tests: an application that knows a few
// attribute names and object classes, method results built from rows, and
// a watch on the deletion of chosen heap blocks.
#include <initializer_list>
#include <map>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QELApp.h"
#include "QELDBTableBuilder.h"
#include "QELMetaRows.h"

namespace listtest {

// Attribute ids: "id" 1, "cid" 2, "name" 3, "State" 4, "Desc" 5,
// "Priority" 6, "PriorityID" 7, "AlertState" 8, "AlertStateID" 9,
// "alertState" 10, "alertStateID" 11, "HasOwnershipNote" 12, "size" 13,
// "when" 14, and "cN" 1000 + N for any N below 1000. Classes: "HOST" 7, "DSET" 9, "STTP" 20, "ALRS" 21.
class ListTestApp : public QELApp {
public:
    ListTestApp();
    uint32_t stringToId(const char* name) const override;
    const char* idToString(uint32_t id) const override;
    const ObjClassRow* objClass(const char* cid) const override;

private:
    std::map<std::string, uint32_t> m_ids;
    std::map<uint32_t, std::string> m_names;
    std::map<std::string, ObjClassRow> m_classes;
};

// The application of the test program (made once, installed as the
// process's application).
ListTestApp& App();

// A method result whose first parameter is the table (allocated as the
// request server's results are: free it with XCMETHOD_PARAMS::release).
tagMETHOD_PARAMS* MakeResult(QELDBTableBuilder& table);
// A result with the whole-number columns c0, c1, ... and the rows given.
tagMETHOD_PARAMS* MakeNumberedResult(int columns, std::initializer_list<std::vector<int32_t>> rows);
// A result with the columns id, cid, name, size and one row per entry.
struct HostRow {
    int32_t id;
    const char* cid;
    const char* name;
    int32_t size;
};
tagMETHOD_PARAMS* MakeHostResult(std::initializer_list<HostRow> rows);

// Bytes of the saved list layouts: 32-bit little-endian words, texts as
// their length (characters + 1), the characters and a zero.
using Bytes = std::vector<uint8_t>;
void le32(Bytes& b, uint32_t v);
void text(Bytes& b, std::string_view s);
Bytes columnsBytes(uint32_t n, const char* positions, const char* widths, uint32_t keys, const char* cols,
                   const char* rsCols, const char* dirs);
std::string hexOf(const Bytes& b);

// Counts how often the blocks at chosen addresses are given back with
// operator delete.
class DeleteWatch {
public:
    DeleteWatch();
    ~DeleteWatch();
    void watch(const void* p);
    int deletions(const void* p) const;
};

} // namespace listtest
