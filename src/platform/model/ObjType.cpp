/*
 * Derives a type's parents and children from the meta database's link rows, and supplies the lock
 * for its fields.
 */
#include "ObjType.h"

#include <algorithm>

#include "QELAbstractApp.h"
#include "QELMetaDatabase.h"

void ObjType::initialize(const QELAbstractApp* app)
{
    // Starting from empty lists lets initialize run again without keeping old entries.
    m_parents.clear();
    m_children.clear();
    if (!app)
        app = g_theQELAbstractApp;
    if (!app)
        return;
    const QELMetaDatabase& md = app->metaDatabase();
    const QELString code = asString();
    auto add = [](ObjTypeList& list, ObjType* t) {
        if (t && std::find(list.begin(), list.end(), t) == list.end())
            list.push_back(t);
    };
    // Both tests run for each row, so a type linked to itself becomes its own parent and child.
    for (const ObjLinkRow& r : md.objLinks()) {
        if (r.srcCid == code)
            add(m_children, app->findObjType(r.dstCid.c_str()));
        if (r.dstCid == code)
            add(m_parents, app->findObjType(r.srcCid.c_str()));
    }
}

std::recursive_mutex* ObjType::fieldsMutex() const
{
    QELAbstractApp* app = g_theQELAbstractApp ? g_theQELAbstractApp->instance() : nullptr;
    return app ? &app->mutex() : nullptr;
}
