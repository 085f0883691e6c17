#pragma once
// The table of alert-propagation thresholds that the threshold pages bind to
// their edit and spin controls: one row per alert level (PropgSettingsRow),
// five cells per row for the priorities Critical, High, Medium, Low, Ignore.
//
// The thresholds of a holder (an object type, or a model object) hang in a
// chain of model objects that is found on Reset and made on the first Apply
// that has something to write:
//   holder's matrix attribute  -> "Matrix" (PRMX), linked under STCR-1 by
//                                 the holder's type code,
//   matrix's settings attribute -> "PropagationSetting" (PRST), ATRC link,
//   settings' "Red"/"Yellow"/"Green" -> "PropagationBucketArray" (PRBA) per
//                                 changed row (PropgSettingsRow).
// Each link attribute holds the path of the object it leads to
// ("MVSS/STCR-1/PRMX-4/T", "ATRC/PRMX-4/PRST-9/T", "ATRC/PRST-9/PRBA-2/T").
//
// The chain is held by counted references. An object is made together with
// its link in one server call; when the link attribute that should lead to
// it is then refused, the new object is deleted again, so that a refusal
// leaves no object nothing refers to.
#include <variant>

#include "QELCtrlTable.h"
#include "QELVFieldV.h"
#include "RPQELLOBObj.h"
#include "UiDefs.h"

class ObjType;
class PropgSettingsRow;
class QELAttributeContainer;

class PropgSettingsTable : public QELCtrlTable {
public:
    PropgSettingsTable();
    ~PropgSettingsTable() override;

    // The holder and the ids of its matrix attribute (on the holder) and of
    // the settings attribute (on the matrix); pages set them before the
    // first Reset. TRUE.
    BOOL SetBinding(ObjType* holder, uint32_t matrixAttrId, uint32_t settingsAttrId);
    BOOL SetBinding(QELLOBObj* holder, uint32_t matrixAttrId, uint32_t settingsAttrId);
    QELAttributeContainer* GetHolder() const;

    PropgSettingsRow& operator[](unsigned index);
    const PropgSettingsRow& operator[](unsigned index) const;

    QELCtrlObject* OnNewCtrlObject() const override;
    int Reset() override;
    int Apply() override;

    QELLOBObj* GetMatrix() const { return m_matrix.get(); }
    QELLOBObj* GetSettings() const { return m_settings.get(); }

    // The object a link attribute of the container leads to: null when the
    // attribute is missing or empty (*missing false), or when its object
    // cannot be found (*missing true).
    static RPQELLOBObj Follow(const QELAttributeContainer& from, uint32_t attrId, bool* missing);
    // Makes an object of the type, named name, linked to parent by linkType
    // (the parent being the link's source), then writes "<pathHead><number>/T"
    // into owner's attribute; null when either step is refused (a new object
    // whose link attribute is refused is deleted again).
    static RPQELLOBObj CreateLinked(const char* name, const char* typeCode, const char* linkType, QELLOBObj& parent,
                                    QELAttributeContainer& owner, uint32_t attrId, const QELString& pathHead,
                                    const QELVFieldV& fields = QELVFieldV());

private:
    QELString HolderCode() const;
    static bool Empty(const QELAttributeContainer& from, uint32_t attrId);

    std::variant<std::monostate, ObjType*, RPQELLOBObj> m_holder;
    RPQELLOBObj m_matrix;
    RPQELLOBObj m_settings;
    RPQELLOBObj m_root;  // the type-settings root, STCR-1
    uint32_t m_matrixAttrId = 0xFFFFFFFFu;
    uint32_t m_settingsAttrId = 0xFFFFFFFFu;
};
