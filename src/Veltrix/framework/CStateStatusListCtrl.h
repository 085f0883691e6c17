#pragma once
// The list of the status views whose rows carry an object's alert state,
// priority and current and desired states (datasets, catalogues, logical
// volumes, dataset dependants): a known alert state as a coloured block (an
// unknown one, 0 included, as none), the
// ownership mark, class icons in front of the name where the view asks for
// them; the priority sorted from the highest down and the states by their
// names.
#include "CQELVMethodListCtrl.h"

class CStateStatusListCtrl : public CQELVMethodListCtrl {
public:
    // The columns that are drawn or sorted in their own way; -1: none.
    struct Layout {
        int alert = 0;
        int ownership = -1;
        int priority = -1;
        int currentState = -1;
        int desiredState = -1;
        int classIcons = -1;  // a class icon in front of the text
        int classLabel = -1;  // class codes, sorted by their class labels
    };

    CStateStatusListCtrl() = default;
    ~CStateStatusListCtrl() override;

    void SetLayout(const Layout& layout) { m_layout = layout; }
    const Layout& GetLayout() const { return m_layout; }
    // The bitmap of a class's icon (exact class code), 0 for none.
    static UINT ClassIcon(const QELString& cid);

    using CQELVMethodListCtrl::DrawListViewSubItem;
    void DrawListViewSubItem(QPainter& dc, unsigned item, unsigned column, const QRect& rect,
                             const QELAttributeContainer* container) override;

protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override;

private:
    Layout m_layout;
};
