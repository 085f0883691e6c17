#pragma once
// An owner-drawn combo box of rows of the model's meta database: object
// classes of an is-a chain (kind 17, shown by the class's description),
// enumeration values (kind 12, shown by their description, else their
// name) and methods (kind 7, the same). Each item holds a record of its
// kind and row that the box makes and frees when the item goes; the rows
// stay the meta database's.
//
//   CQELMetaDataCB box;
//   box.Create(parent, IDC_ALERTSTATE);
//   box.LoadEnumValues(app->metaDatabase().enumeration("AlertState"), TRUE);
//   const EnumValueRow* value = nullptr;
//   if (box.GetCurItem(value)) ...
#include "QELMetaDatabase.h"
#include "OwnerDrawBox.h"
#include "UiDefs.h"

class CQELMetaDataCB : public QELOwnerDrawCB {
public:
    enum Kind : int { kNamedRow = 7, kEnumValue = 12, kObjType = 17 };

    // The record of an item.
    struct Item {
        int kind;
        const void* row;
    };

    CQELMetaDataCB();
    ~CQELMetaDataCB() override;

    // bReset empties the box first. Adds every row whose object class
    // exists and has a flag of mask; TRUE.
    virtual BOOL LoadObjTypes(QELMetaRowIterator<IsAChainRow>& types, BOOL bReset, DWORD mask);
    // bReset empties the box first. Adds every value of the enumeration;
    // FALSE without an enumeration.
    virtual BOOL LoadEnumValues(const EnumerationRow* enumeration, BOOL bReset);

    virtual BOOL AddItem(const EnumValueRow& row);
    virtual BOOL AddItem(const MethodRow& row);
    virtual BOOL AddItem(const IsAChainRow& row);
    // The row of the current item; FALSE without a selection. The kind of
    // the item is not checked.
    virtual BOOL GetCurItem(const EnumValueRow*& row) const;
    virtual BOOL GetCurItem(const MethodRow*& row) const;
    virtual BOOL GetCurItem(const IsAChainRow*& row) const;
    virtual BOOL GetItem(int index, const EnumValueRow*& row) const;
    virtual BOOL GetItem(int index, const MethodRow*& row) const;
    virtual BOOL GetItem(int index, const IsAChainRow*& row) const;
    virtual int FindItem(const EnumValueRow& row) const;
    virtual int FindItem(const MethodRow& row) const;
    virtual int FindItem(const IsAChainRow& row) const;
    virtual int SelectItem(const EnumValueRow& row);
    virtual int SelectItem(const MethodRow& row);
    virtual int SelectItem(const IsAChainRow& row);

    // An item whose text would be empty is not added (FALSE); FALSE also
    // when the box cannot take it.
    virtual BOOL AddItem(int kind, const void* row);
    // FALSE when the item has no record or no row.
    virtual BOOL GetItem(int index, const void*& row) const;
    virtual BOOL GetCurItem(const void*& row) const;
    // The index of the first item holding the row, -1.
    virtual int FindItem(const void* row) const;
    // Selects the item FindItem gives; its index, or -1 with the selection as it was.
    virtual int SelectItem(const void* row);

    // The text of a record (QELOwnerDraw).
    QELString GetDrawText(std::uintptr_t data) const override;
    // The text an item of the kind and row shows.
    static QELString ItemText(int kind, const void* row);

protected:
    // The record goes with its item.
    void OnDeleteItem(std::uintptr_t data) override;
    // The records of the items still present go before the window.
    void OnDestroy() override;

private:
    static const Item* Record(std::uintptr_t data);
    template <class Row> BOOL TypedGet(int index, const Row*& row) const;
    template <class Row> BOOL TypedGetCur(const Row*& row) const;
};
