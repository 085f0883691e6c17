#pragma once
// The labels of a LOB tree's objects, kept by the view itself: two views
// that show type names differently label the same object differently, so a
// label is never written onto the shared model object.
//
// A label: "Deleted " for a deleted instance, the display name of the
// object's class, and with type names ": " and the object's name; without
// type names the object's name alone (the prefix when the name is empty);
// then " (" + system name + ")" when the object's name differs from the
// name of the object it stands for.
#include <unordered_map>

#include "ObjID.h"
#include "QELString.h"

class QELLOBObj;

class TreeItemLabels {
public:
    // Computes the object's label (model lock held by the caller).
    static QELString Make(const QELLOBObj& obj, bool showTypeNames);
    // Computes and keeps the object's label; answers it.
    const QELString& Update(const QELLOBObj& obj, bool showTypeNames);
    // The kept label, or null.
    const QELString* Find(const ObjID& id) const;
    void Forget(const ObjID& id) { m_labels.erase(id); }
    void Clear() { m_labels.clear(); }

private:
    std::unordered_map<ObjID, QELString> m_labels;
};
