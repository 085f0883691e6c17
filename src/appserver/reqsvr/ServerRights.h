#pragma once
// The rights the request server enforces: the console's 36 operation codes,
// granted by authority level 1 (operators) or 2 (administrators), and the
// right each changing call of the request server needs.
#include <string>
#include <string_view>
#include <vector>

enum class ServerOp {
    CreateObj, DeleteObj, RenameObj, MoveObj, CopyObj, SetObjAttr, SetObjTypeAttr,
    CreateLink, DeleteLink, InvokeMethod
};

class ServerRights {
public:
    // The operation code a call needs ("object_create" ...).
    static const char* rightFor(ServerOp op);
    // True when a user of `level` holds the right `opCode` (exact, case-sensitive).
    static bool grants(int level, std::string_view opCode);
    // Every operation code, in the console's order (36 entries).
    static const std::vector<std::string>& opCodes();
};
