/*
 * Keeps row marks by object id, so a mark follows its object when the row number changes. Clicks
 * and the mark commands all end in SetRowMark, which changes the set, then the row's "checked"
 * field, then redraws the row. The commands turn the selection into ids first and look up each row
 * again before marking it.
 */
#include "StatusRowMarks.h"

#include "CCmdTarget.h"
#include "CCmdUI.h"
#include "CQELMethodListCtrl.h"
#include "KeyState.h"
#include "QELAbstractApp.h"
#include "QELAttributeContainer.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELVField.h"
#include "StatusViewIds.h"

int StatusRowMarks::IsRowMarked(int row) const { return IsMarked(m_list.FindObjID(row)) ? 1 : 0; }

int StatusRowMarks::GetSelectionMarkState() const
{
    int marked = 0, count = 0;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        ++count;
        marked += IsRowMarked(row);
    }
    // Tested first, because with nothing selected marked == count would hold and answer 1. Two
    // marked rows out of five give 2.
    if (count == 0) return 2;
    return marked == count ? 1 : marked == 0 ? 0 : 2;
}

void StatusRowMarks::PutDisplayField(QELAttributeContainer& row, const char* name, const QELVariant& value)
{
    const uint32_t id = g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
    // Without an application or a known name the row is left as it is.
    if (id == QELAttributeContainer::kNoID) return;
    auto* field = new QELVField(id, value);
    field->setName(name);
    // Inserted, not assigned: no callback of the object sees it. The row is
    // a model object that model threads change too: under the model lock.
    QELLOBAppLock lock;
    row.insertAttribute(field);
}

void StatusRowMarks::PutChecked(QELAttributeContainer& row, const ObjID& id) const
{
    PutDisplayField(row, "checked", QELVariant(static_cast<uint8_t>(IsMarked(id) ? 1 : 0)));
}

int StatusRowMarks::SetRowMark(int row, int mode)
{
    // The toggle is settled to 0 or 1 before anything changes, because OnClick hands the returned
    // state on to other rows.
    if (mode == 3) mode = IsRowMarked(row) ? 0 : 1;
    const ObjID id = m_list.FindObjID(row);
    if (!id.isNull() && mode != 0) m_marked.insert(id.asString());
    else if (!id.isNull()) m_marked.erase(id.asString());
    // This has to follow the change of the set: PutChecked reads the mark back from there. A row
    // without an object has no field to update.
    if (QELAttributeContainer* obj = m_list.AttributeContainer(row)) PutChecked(*obj, id);
    m_list.RedrawItems(row, row);
    return mode;
}

bool StatusRowMarks::SelectionGranted(const char* right, bool every) const
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const std::vector<ObjID> ids = SelectedIds();
    // An empty selection must leave here, or the loop would be skipped and `every` answered with
    // true.
    if (!model || ids.empty()) return false;
    // An answer of 0 means granted. With `every` the first refusal returns false; without it the
    // first grant returns true. When the loop runs out, nothing contradicted `every`, so it is
    // itself the answer.
    for (const ObjID& id : ids)
        if ((model->getAuthorization(right, nullptr, &id) == 0) != every) return !every;
    return every;
}

std::vector<ObjID> StatusRowMarks::SelectedIds() const
{
    std::vector<ObjID> ids;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        const ObjID id = m_list.FindObjID(row);
        if (!id.isNull()) ids.push_back(id);
    }
    return ids;
}

void StatusRowMarks::MarkSelectedRows(int mode)
{
    // Marks live in the view: nothing reaches the server.
    for (const ObjID& id : SelectedIds()) {
        // The row is found by id at the moment of marking; an object no longer in the list is
        // skipped.
        const int row = m_list.FindItem(id);
        if (row >= 0) SetRowMark(row, mode);
    }
}

void StatusRowMarks::OnClick(int row, int column)
{
    if (row < 0 || column != kMarkColumn) return;
    const ObjID clicked = m_list.FindObjID(row);
    const int state = SetRowMark(row, 3);
    // Shift spreads the mark only from a row that is itself selected. The others take the clicked
    // row's new state instead of toggling: if the click unmarked it, they are all unmarked.
    if (!KeyState::IsDown(KeyState::Shift) || !(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return;
    for (const ObjID& id : SelectedIds()) {
        if (id == clicked) continue;
        if (const int at = m_list.FindItem(id); at >= 0) SetRowMark(at, state);
    }
}

void StatusRowMarks::AddCommands(CCmdTarget& view)
{
    // The handlers capture this object, so it must live as long as the view can call them.
    view.AddCommand(ID_MARK, [this](UINT) { MarkSelectedRows(1); });
    view.AddCommand(ID_UNMARK, [this](UINT) { MarkSelectedRows(0); });
    view.AddCommand(ID_TOGGLE_MARK, [this](UINT) { MarkSelectedRows(3); });
    // A mixed or empty selection gives 2, which leaves both Mark and Unmark unchecked.
    view.AddUpdateHandler(ID_MARK, [this](CCmdUI* ui) { ui->SetCheck(GetSelectionMarkState() == 1); });
    view.AddUpdateHandler(ID_UNMARK, [this](CCmdUI* ui) { ui->SetCheck(GetSelectionMarkState() == 0); });
    view.AddUpdateHandler(ID_TOGGLE_MARK,
                          [this](CCmdUI* ui) { ui->SetText(GetSelectionMarkState() == 1 ? "&Unmark" : "&Mark"); });
}
