#pragma once
// The links that end at an object and at its parents, from the server's
// "FindParentLinks": one row per link (link type, the parent's class code,
// class number and object number, the link's flags, the child's class
// number and object number, the parent's name, the child's name).
#include <cstdint>
#include <functional>

class CWnd;
class QELAbstractObj;
class QELMethodParam;

// Asks the server for the parent links of the object, up to that many
// generations, and hands the rows to read. A failed call (a model exception
// or a negative status) and an answer that is not a table of rows are told
// once in a warning box titled "Parent Link Retrieval Error" over the owner;
// false then, and when no answer came back.
bool ReadParentLinks(QELAbstractObj& obj, const std::function<void(const QELMethodParam&)>& read,
                     int32_t generations, CWnd* owner = nullptr);
