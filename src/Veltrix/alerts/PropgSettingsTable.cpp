/*
 * Finds the chain of objects behind the threshold rows, makes the parts that are still absent when
 * there are changes to write, and then leaves the rows to the base class. Reset follows the stored
 * links and keeps what it finds in m_matrix and m_settings; Apply starts from those two and
 * creates an object only where the attribute that should lead to it is empty. Both take the model
 * lock before the tree lock. A link without its object in Reset, or a refused creation in Apply,
 * returns FALSE before the base class handles the rows.
 */
#include "PropgSettingsTable.h"

#include <mutex>

#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "ModelLockScope.h"
#include "ObjType.h"
#include "PropgSettingsRow.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLinkArgV.h"
#include "QELLinkAttribute.h"

namespace {

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Stands for an attribute that is not bound. SetBinding turns an id of 0 into it, so Empty and
// CreateLinked have one value to test.
constexpr uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

PropgSettingsTable::PropgSettingsTable()
{
    // Resolved once, in this order; a name the meta data lacks stays 0.
    for (const char* name : {"ChildEventMatrix", "Count", "Max"}) CQELAttributePage::AttrId(name);
}

PropgSettingsTable::~PropgSettingsTable() { ClearAndDestroy(); }

// Neither form clears m_matrix or m_settings, and Reset follows a link only while its object is
// not held yet. A binding set after that would leave the objects of the earlier holder in use.
BOOL PropgSettingsTable::SetBinding(ObjType* holder, uint32_t matrixAttrId, uint32_t settingsAttrId)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    m_holder = holder;
    m_matrixAttrId = matrixAttrId ? matrixAttrId : kNone;
    m_settingsAttrId = settingsAttrId ? settingsAttrId : kNone;
    return TRUE;
}

BOOL PropgSettingsTable::SetBinding(QELLOBObj* holder, uint32_t matrixAttrId, uint32_t settingsAttrId)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    // The object is kept by a counted reference, while a type set by the other form is kept as a
    // plain pointer and has to outlive its use here.
    m_holder = Counted(holder);
    m_matrixAttrId = matrixAttrId ? matrixAttrId : kNone;
    m_settingsAttrId = settingsAttrId ? settingsAttrId : kNone;
    return TRUE;
}

QELAttributeContainer* PropgSettingsTable::GetHolder() const
{
    if (auto* type = std::get_if<ObjType*>(&m_holder)) return *type;
    if (auto* obj = std::get_if<RPQELLOBObj>(&m_holder)) return obj->get();
    return nullptr;
}

PropgSettingsRow& PropgSettingsTable::operator[](unsigned index)
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return static_cast<PropgSettingsRow&>(QELCtrlObjectV::operator[](index));
}

const PropgSettingsRow& PropgSettingsTable::operator[](unsigned index) const
{
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    return static_cast<const PropgSettingsRow&>(QELCtrlObjectV::operator[](index));
}

QELCtrlObject* PropgSettingsTable::OnNewCtrlObject() const
{
    // The factory is const, but a row needs a table it may change, hence the cast.
    return new PropgSettingsRow(const_cast<PropgSettingsTable&>(*this));
}

QELString PropgSettingsTable::HolderCode() const
{
    if (auto* type = std::get_if<ObjType*>(&m_holder)) return *type ? (*type)->asString() : QELString();
    if (auto* obj = std::get_if<RPQELLOBObj>(&m_holder))
        if (!!*obj && (*obj)->objType()) return (*obj)->objType()->asString();
    return QELString();
}

bool PropgSettingsTable::Empty(const QELAttributeContainer& from, uint32_t attrId)
{
    // An unbound id, a field the container lacks and an empty text all count as empty. For Follow
    // that means there is nothing to follow, for Apply that it may create.
    const QELVField* f = attrId != kNone ? from.findAttribute(attrId) : nullptr;
    return !f || f->asString().empty();
}

RPQELLOBObj PropgSettingsTable::Follow(const QELAttributeContainer& from, uint32_t attrId, bool* missing)
{
    *missing = false;
    if (Empty(from, attrId)) return RPQELLOBObj();
    const QELLinkAttribute link(from.findAttribute(attrId)->asString());
    QELLOBApp* model = Model();
    auto* obj = model && !link.dstID().isNull() ? dynamic_cast<QELLOBObj*>(model->findObj(link.dstID())) : nullptr;
    *missing = obj == nullptr;
    return Counted(obj);
}

RPQELLOBObj PropgSettingsTable::CreateLinked(const char* name, const char* typeCode, const char* linkType,
                                             QELLOBObj& parent, QELAttributeContainer& owner, uint32_t attrId,
                                             const QELString& pathHead, const QELVFieldV& fields)
{
    QELLOBApp* model = Model();
    ObjType* type = model ? model->findObjType(typeCode) : nullptr;
    if (!type || attrId == kNone) return RPQELLOBObj();
    QELLinkArgV links;
    links.insert(QELLinkArg(linkType, QELLinkArg::DST, parent.objID(), 1));
    RPQELLOBObj made = Counted(dynamic_cast<QELLOBObj*>(model->createObj(name, *type, fields, links)));
    if (!made) return made;
    const QELString path = pathHead + std::to_string(made->objID().objNum()) + "/T";
    bool kept = false;
    // An exception from the write counts as a refusal, so the deletion below runs in that case
    // too.
    try {
        kept = QELCallResult::WriteHeld(owner[attrId], QELVariant(path));
    } catch (const std::exception&) {
        kept = false;
    }
    if (kept) return made;
    CVeltrixApp::Log(2, __LINE__, QELString("PropgSettingsTable: the link to the new ") + typeCode + " was refused; it goes again.");
    made->deleteObj();
    return RPQELLOBObj();
}

int PropgSettingsTable::Reset()
{
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    bool missing = false;
    if (QELAttributeContainer* holder = GetHolder(); holder && !m_matrix) {
        m_matrix = Follow(*holder, m_matrixAttrId, &missing);
        if (missing) return FALSE;
    }
    if (!!m_matrix && !m_settings) {
        m_settings = Follow(*m_matrix, m_settingsAttrId, &missing);
        if (missing) return FALSE;
    }
    return QELCtrlObjectV::Reset();
}

int PropgSettingsTable::Apply()
{
    ModelLockScope model;
    std::lock_guard<std::recursive_mutex> lock(treeLock());
    if (!IsDirty()) return TRUE;
    QELAttributeContainer* holder = GetHolder();
    // An attribute that holds text is left alone even when no matrix is held: a new one is made
    // only where the attribute is empty, so an existing path is not overwritten.
    if (holder && !m_matrix && Empty(*holder, m_matrixAttrId)) {
        if (!m_root) {
            QELLOBApp* app = Model();
            const ObjClassRow* stcr = app ? app->objClass("STCR") : nullptr;
            // Object number 1 of class STCR. The reference stays in m_root, so a later call skips
            // the lookup.
            if (stcr) m_root = Counted(dynamic_cast<QELLOBObj*>(app->findObj(ObjID(1, stcr->cno))));
            if (!m_root) return FALSE;
        }
        const QELString code = HolderCode();
        if (code.empty()) return FALSE;
        m_matrix = CreateLinked("Matrix", "PRMX", code.c_str(), *m_root, *holder, m_matrixAttrId,
                                code + "/STCR-1/PRMX-");
        if (!m_matrix) return FALSE;
    }
    if (!!m_matrix && !m_settings && Empty(*m_matrix, m_settingsAttrId)) {
        m_settings = CreateLinked("PropagationSetting", "PRST", "ATRC", *m_matrix, *m_matrix, m_settingsAttrId,
                                  "ATRC/PRMX-" + std::to_string(m_matrix->objID().objNum()) + "/PRST-");
        if (!m_settings) return FALSE;
    }
    return QELCtrlObjectV::Apply();
}
