#pragma once
// The rights the request server enforces: the console's 36 operation codes,
// granted by authority level 1 (operators) or 2 (administrators), the right
// each changing call of the request server needs, and the classes whose
// objects other rights create and change.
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
    // The right to create objects of a class, and the right to change their
    // attributes: notes, recipient lists, propagation settings, monitor
    // logins and CICSPlex aggregation rules have rights of their own; other
    // classes need "object_create" and "object_modify".
    static const char* createRight(std::string_view cid);
    static const char* modifyRight(std::string_view cid);
    // The right to delete objects of a class: file status request times
    // are settings, deleted with the right that creates and changes them;
    // other classes need "object_delete".
    static const char* deleteRight(std::string_view cid);
    // True when a user of `level` holds the right `opCode` (exact, case-sensitive).
    static bool grants(int level, std::string_view opCode);
    // Every operation code, in the console's order (36 entries).
    static const std::vector<std::string>& opCodes();
};
