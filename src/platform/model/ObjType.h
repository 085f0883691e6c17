#pragma once
// A model object type: its four-letter code, description and id, the types
// that may be its parents and children (from the permitted links of the
// meta database, made by initialize), and its type-wide (static) attributes
// as an attribute container.
#include <vector>

#include "ObjTypeID.h"
#include "QELAttributeContainer.h"

class ObjType;
class QELAbstractApp;
using ObjTypeList = std::vector<ObjType*>;

class ObjType : public QELAttributeContainer {
public:
    ObjType() = default;
    explicit ObjType(const ObjTypeID& id) : m_id(id) {}

    // The four-letter code.
    QELString asString() const { return m_id.asString(); }
    const QELString& descr() const { return m_id.descr(); }
    const ObjTypeID& objTypeID() const { return m_id; }

    // Finds the parent and child types among the application's types by the
    // permitted links of its meta database (g_theQELAbstractApp when null).
    virtual void initialize(const QELAbstractApp* app = nullptr);
    const ObjTypeList& parentTypes() const { return m_parents; }
    const ObjTypeList& childTypes() const { return m_children; }

    friend bool operator==(const ObjType& a, const ObjType& b) { return a.m_id == b.m_id; }

protected:
    // The application's lock (the one its lookups of static attributes
    // take), as for the model's objects; null without an application.
    std::recursive_mutex* fieldsMutex() const override;

private:
    ObjTypeID m_id;
    ObjTypeList m_parents;
    ObjTypeList m_children;
};
