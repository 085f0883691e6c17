#pragma once
// A cell of a report list bound to an attribute field: a dialog hands it a
// new value (SetUserData), which shows in the list at once and marks the
// cell modified; Apply writes the value into the field under the model lock.
#include <memory>

#include "QELCtrlCell.h"
#include "QELString.h"

class ListCtrlCell : public QELCtrlCell {
public:
    // The record SetUserData takes: the text to show, the value to write on
    // Apply (heap; the cell takes it over), and the list item and column.
    struct UserData {
        QELString text;
        QELString* value = nullptr;
        int row = 0;
        int column = 0;
    };

    explicit ListCtrlCell(QELCtrlObject& parent) : QELCtrlCell(parent) {}
    ListCtrlCell(const ListCtrlCell& other);
    ListCtrlCell& operator=(const ListCtrlCell& other);

    virtual void SetUserData(void* record);
    // The pending value (a QELString*), or null.
    virtual void* GetUserData() const { return m_userData.get(); }
    int Reset() override;
    int Apply() override;

private:
    std::unique_ptr<QELString> m_userData;
};
