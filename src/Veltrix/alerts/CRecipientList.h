#pragma once
// "Recipient List": the recipient lists ("NRCE" objects linked by "ATRC")
// of one object, each naming the descendants it covers (a class, and one
// object of it or all of them) and the recipients, separated by ';'. Add
// and Delete change the server at once; Close only ends the dialog. A user
// without "recipientList_modify" sees the lists but has neither button.
//
// A descendant's id is typed in the text form of object ids (ObjID::
// asString: the object number in six to eight hexadecimal digits, then the
// class number in four); "0" covers every object of the chosen type. Any
// other text is refused: it never stands for all objects.
#include <vector>

#include "CHexEditCtrl.h"
#include "CQELDialog.h"
#include "CRecipientListCtrl.h"
#include "QELObjTypeCB.h"
#include "RPQELLOBObj.h"

class ObjID;
struct ObjClassRow;

class CRecipientList : public CQELDialog {
public:
    CRecipientList(CWnd* pParent, QELLOBObj* obj);
    ~CRecipientList() override;

    BOOL OnInitDialog() override;
    BOOL LoadDialogData() override;
    BOOL SaveDialogData() override { return TRUE; }

    void OnAdd();
    void OnDelete();
    void OnChangeObjectID();
    void OnChangeRecipients();
    void OnSelChangeObjectType();
    // Shows a row in the fields (-1 or past the end: clears them); FALSE
    // when the row's class or type is not known.
    BOOL ShowEntry(int row);
    // The id of a text in ObjID::asString form with a non-zero object and
    // class number, and the class row of that number (when asked for).
    static BOOL ParseObjectID(const QELString& text, ObjID& id, const ObjClassRow** cls = nullptr);

    CRecipientListCtrl& GetList() { return m_list; }
    QELObjTypeCB& GetTypeBox() { return m_types; }

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

    // The longest id text: eight digits of the object number, four of the class.
    static constexpr int kMaxIdText = 12;

private:
    struct Updating;
    void SelectRow(int row);
    void Refused(const char* text);
    static RPQELLOBObj ListOwner(QELLOBObj* obj);

    CRecipientListCtrl m_list;
    CHexEditCtrl m_objectId;  // takes hexadecimal digits only
    QELObjTypeCB m_types;
    std::vector<RPQELLOBObj> m_rows;
    int m_nUpdating = 0;
};
