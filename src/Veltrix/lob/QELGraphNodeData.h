#pragma once
// The values a graph node takes from one row of the graph method's result
// (QELGraphNode::SetData).
#include "ObjID.h"
#include "QELString.h"

struct QELGraphNodeData {
    ObjID objID;              // the object the node stands for
    ObjID parentID;           // its parent in the result; the null ObjID for none
    unsigned long alertState = 0;
    unsigned long priority = 0;
    long rowValue = 0;        // carried along, not interpreted
    bool ownershipNote = false;
    QELString name;
    QELString label;          // the text under the node's picture
    QELString iconName;       // "#" and a bitmap resource id, or an image object's name
    QELString childMethod;    // the server method of the node's child graph
};
