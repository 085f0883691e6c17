#pragma once
// A grid of model objects, one a row in their order, each with its name and
// a "Go To" button; the button asks the grid's parent window to move the
// operator to that object (QELM_REQUESTOBJCHANGE with a heap ObjID that the
// receiver owns; nothing is posted to a parent without a handler for it). An object is listed once
// and stays listed for the life of the grid.
#include <vector>

#include "CGridWnd.h"
#include "RPQELLOBObj.h"

class CCICSPlexGridWnd : public CGridWnd {
public:
    CCICSPlexGridWnd();

    // Takes the place of the dialog item id of parent.
    BOOL InitFromDlgItem(int id, CWnd* parent);
    // True when the object was listed already (nothing is added).
    bool AddCICSPlex(const RPQELLOBObj& obj);
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    // The object of grid row r (from 1); empty beyond the rows.
    RPQELLOBObj GetRowObj(int row) const;
    // The Go To of grid row r: posts the row's object id to the parent.
    void OnGoTo(int row);

private:
    void ShowNames();

    std::vector<RPQELLOBObj> m_objects;  // ordered by object id
    CWnd* m_pParent = nullptr;
};
