// Object types and meta-data lookups of the application facade, each under
// the model lock, and the native types of method parameters.
#include <algorithm>

#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELMethodParam.h"
#include "XCMETHOD_PARAMS.h"

ObjType* QELLOBApp::findObjType(int32_t objTypeID) const
{
    QELLOBAppLock lock;
    return m_clientApp->findObjType(objTypeID);
}

ObjType* QELLOBApp::findObjType(const char* code) const
{
    QELLOBAppLock lock;
    return m_clientApp->findObjType(code);
}

// The position is checked against the list here, so an index past the end gives null: with 3
// types, indexes 0 to 2 give a type and 3 gives null.
const ObjType* QELLOBApp::findObjTypeAt(unsigned index) const
{
    QELLOBAppLock lock;
    const ObjTypeList& types = m_clientApp->objTypes();
    return index < types.size() ? types[index] : nullptr;
}

// Goes from the class number inside the id to the class row, and from the row's cid to the type.
// An unknown class number gives null.
const ObjType* QELLOBApp::objTypeOf(const ObjID& id) const
{
    QELLOBAppLock lock;
    const ObjClassRow* cls = m_clientApp->metaDatabase().objClass(id.classNum());
    return cls ? m_clientApp->findObjType(cls->cid.c_str()) : nullptr;
}

// Returns the list by value, built while the lock is held, so the caller can walk it after the
// scope has ended. The types it points to are not copied.
ObjTypeList QELLOBApp::objTypeIterator() const
{
    QELLOBAppLock lock;
    return m_clientApp->objTypes();
}

// Looks for the pointer itself, not for an equal type. A type that is not listed gives the list's
// size, so with 3 types the answer 3 means not found.
unsigned QELLOBApp::objTypeIndex(const ObjType* type) const
{
    QELLOBAppLock lock;
    const ObjTypeList& types = m_clientApp->objTypes();
    return static_cast<unsigned>(std::find(types.begin(), types.end(), type) - types.begin());
}

const ObjType* QELLOBApp::objTypeLOB() const
{
    // Looked up on the first call and then kept. A null result is not remembered, so the lookup is
    // tried again until the type is there.
    if (!m_lobType)
        m_lobType = findObjType("LOB");
    return m_lobType;
}

bool QELLOBApp::isBusinessObj(const ObjType& type) const
{
    // Compares type ids and not addresses, so a separate ObjType object with the same id also
    // counts.
    for (const ObjType* t : m_businessTypes)
        if (t->objTypeID() == type.objTypeID())
            return true;
    return false;
}

// ---- meta tables ------------------------------------------------------------------------

#define QEL_META_LOOKUP(ret, name, params, args)                                                                   \
    ret QELLOBApp::name params const                                                                                \
    {                                                                                                               \
        QELLOBAppLock lock;                                                                                         \
        return m_clientApp->metaDatabase().name args;                                                               \
    }

// Each use makes one const method that forwards to the meta database's method of the same name.
// Parameters and arguments come in parentheses, so their commas do not split the macro arguments:
// the first use becomes attrType(int32_t id, const char* name), which returns
// metaDatabase().attrType(id, name). The lock covers the lookup only, not later reads through the
// returned row or iterator.
QEL_META_LOOKUP(const AttrTypeRow*, attrType, (int32_t id, const char* name), (id, name))
QEL_META_LOOKUP(const LinkTypeRow*, linkType, (const char* code), (code))
QEL_META_LOOKUP(const MethodRow*, method, (const char* name), (name))
QEL_META_LOOKUP(const MethodRow*, method, (int32_t id), (id))
QEL_META_LOOKUP(const MethodParamRow*, methodParam, (int32_t methodID, const char* name), (methodID, name))
QEL_META_LOOKUP(const MethodParamRow*, methodParam, (int32_t methodID, int16_t position), (methodID, position))
QEL_META_LOOKUP(const MethodParamTypeRow*, methodParamType, (const char* name), (name))
QEL_META_LOOKUP(const ObjAttrRow*, objAttr, (const char* cid, const char* name), (cid, name))
QEL_META_LOOKUP(const ObjClassRow*, objClass, (uint16_t cno), (cno))
QEL_META_LOOKUP(const ObjClassRow*, objClass, (const char* cid), (cid))
QEL_META_LOOKUP(const ObjLinkRow*, objLink, (const char* linkType, const char* srcCid, const char* dstCid),
                (linkType, srcCid, dstCid))
QEL_META_LOOKUP(const ObjMethodRow*, objMethod, (const char* cid, int32_t methodID), (cid, methodID))
QEL_META_LOOKUP(const ObjAttrRow*, objStatic, (const char* cid, const char* name), (cid, name))
QEL_META_LOOKUP(QELMetaRowIterator<AttrTypeRow>, attrTypeIterator, (), ())
QEL_META_LOOKUP(QELMetaRowIterator<LinkTypeRow>, linkTypeIterator, (), ())
QEL_META_LOOKUP(QELMetaRowIterator<MethodRow>, methodIterator, (), ())
QEL_META_LOOKUP(QELMetaRowIterator<MethodParamRow>, methodParamIterator, (int32_t methodID), (methodID))
QEL_META_LOOKUP(QELMetaRowIterator<MethodParamTypeRow>, methodParamTypeIterator, (), ())
QEL_META_LOOKUP(QELMetaRowIterator<ObjAttrRow>, objAttrIterator, (const char* cid), (cid))
QEL_META_LOOKUP(QELMetaRowIterator<ObjClassRow>, objClassIterator, (), ())
QEL_META_LOOKUP(QELMetaRowIterator<ObjLinkRow>, objLinkIterator,
                (const char* linkType, const char* srcCid, const char* dstCid), (linkType, srcCid, dstCid))
QEL_META_LOOKUP(QELMetaRowIterator<ObjMethodRow>, objMethodIterator, (const char* cid, int32_t methodID),
                (cid, methodID))
QEL_META_LOOKUP(QELMetaRowIterator<ObjAttrRow>, objStaticIterator, (const char* cid), (cid))

#undef QEL_META_LOOKUP

// ---- native types of method parameters -----------------------------------------------------

int32_t QELLOBApp::methodParamNativeType(uint32_t methodID, uint32_t paramID)
{
    // The table of all pairs is fetched with one server query and kept; later calls only search
    // it. An empty answer leaves the map empty, so the next call asks again.
    if (m_nativeTypes.empty()) {
        tagMETHOD_PARAMS* out = nullptr;
        try {
            uint32_t query = methodAndParamNameToID("ExecSQL", "Query");
            QELTreeObj* root = rootObj();
            if (!root)
                return -1;
            unsigned long status = 0;
            QELString error;
            QELVariant text("qelsp_methodparamnativetypes");
            root->invokeMethod("ExecSQL", &out, &status, &error, query, &text, 0u);
            if (out && out->count > 0) {
                QELMethodParam table(&out->params[0]);
                for (uint32_t row = 0; row < table.entries(); ++row) {
                    uint32_t m = static_cast<uint32_t>(table.cell(row, 0).asLong());
                    // The cell is a signed short, but ids above 32767 must match the caller's
                    // unsigned paramID: a stored -25536 becomes 40000, where a direct widening
                    // would give 4294941760.
                    uint32_t p = static_cast<uint16_t>(table.cell(row, 1).asShort());
                    // An empty cell gives -1 as an unlisted pair does, not 0: the
                    // method grid takes -1 for a parameter whose type the server
                    // does not know and tells the operator so; 0 would pass it
                    // as a known type.
                    QELVariant nativeCell = table.cell(row, 2);
                    int32_t native = nativeCell.isNull() ? -1 : nativeCell.asLong();
                    m_nativeTypes.emplace(ParamKey{m, p}, native);
                }
            }
        } catch (...) {
            XCMETHOD_PARAMS::release(out);
            return -1;
        }
        // The rows are in the map by now and the table object is out of scope, so the answer can
        // go back.
        XCMETHOD_PARAMS::release(out);
    }
    auto it = m_nativeTypes.find(ParamKey{methodID, paramID});
    return it == m_nativeTypes.end() ? -1 : it->second;
}
