/*
 * Keeps a list of time texts that the operator edits in place; the keys and the context menu lead
 * to the same three commands. An edit runs from BeginEdit, which notes the row in m_nEditing, to
 * the editor's callback, which calls EndEdit to take or drop the result. A new row goes in first
 * as a copy of the focused one and stays provisional, marked by m_bInserting, until its edit ends.
 * The listener hears of a time once it stands in the list, while deleting is left to the listener
 * altogether. Attach has to run before an edit can start, since it creates the editor.
 */
#include "CFCTTimesListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "CCmdUI.h"
#include "DateTimeField.h"
#include "DispatchGuard.h"
#include "FCTTimeTable.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "PromptService.h"

namespace {
using L = CFCTTimesListCtrl;
const MenuEntry kTimesMenu[] = {{MenuEntry::Popup, 0, "Times"},
                                {MenuEntry::Item, L::ID_FCT_NEW, "&New"},
                                {MenuEntry::Item, L::ID_FCT_EDIT, "&Edit"},
                                {MenuEntry::Item, L::ID_FCT_DELETE, "&Delete"},
                                {MenuEntry::EndPopup, 0, nullptr},
                                {MenuEntry::End, 0, nullptr}};
const MenuTables::Registrar s_menu(L::IDR_FCT_TIMES, kTimesMenu);

class ListKeys : public QObject {
public:
    ListKeys(QObject* parent, CFCTTimesListCtrl& list) : QObject(parent), m_list(list) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // False passes the key on to the list widget, so a read-only list still gets its ordinary
        // keys; a key handled here returns true and goes no further.
        if (e->type() != QEvent::KeyPress || m_list.IsReadOnly()) return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert: DispatchGuard::Run([&] { m_list.OnNew(); }); return true;
        case Qt::Key_Delete: DispatchGuard::Run([&] { m_list.OnDelete(); }); return true;
        case Qt::Key_F2: DispatchGuard::Run([&] { m_list.OnEdit(); }); return true;
        default: return false;
        }
    }

private:
    CFCTTimesListCtrl& m_list;
};
}  // namespace

CFCTTimesListCtrl::CFCTTimesListCtrl()
{
    AddCommand(ID_FCT_NEW, [this](UINT) { OnNew(); });
    AddCommand(ID_FCT_EDIT, [this](UINT) { OnEdit(); });
    AddCommand(ID_FCT_DELETE, [this](UINT) { OnDelete(); });
    // New and Edit work on one row, Delete on any selected.
    for (UINT id : {ID_FCT_NEW, ID_FCT_EDIT})
        AddUpdateHandler(id, [this](CCmdUI* ui) { ui->Enable(!m_bReadOnly && GetSelectedCount() == 1); });
    AddUpdateHandler(ID_FCT_DELETE, [this](CCmdUI* ui) { ui->Enable(!m_bReadOnly && GetSelectedCount() > 0); });
}

void CFCTTimesListCtrl::Attach()
{
    QTreeWidget* list = GetListWidget();
    if (!list) return;
    list->setHeaderHidden(true);
    // One column of texts as wide as the list: without a column no row shows.
    if (list->columnCount() == 0) list->setColumnCount(1);
    list->header()->setStretchLastSection(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->installEventFilter(new ListKeys(list, *this));
    list->setContextMenuPolicy(Qt::CustomContextMenu);

    // The list widget is also the context of the connection, so Qt drops the handler when the
    // widget goes.
    QObject::connect(list, &QWidget::customContextMenuRequested, list,
                     [this](const QPoint& at) { DispatchGuard::Run([&] { OnRightClick(at); }); });
    // As a child of the viewport the editor shares the coordinates of visualItemRect, and
    // BeginEdit can place it without converting them.
    m_editor.Create(list->viewport(), [this](bool cancelled) { EndEdit(cancelled); });
}

void CFCTTimesListCtrl::OnRightClick(QPoint at)
{
    QTreeWidget* list = GetListWidget();
    if (!list) return;
    list->setFocus();
    QTreeWidgetItem* item = list->itemAt(at);
    if (!item) return;
    const int row = list->indexOfTopLevelItem(item);
    // A hit inside a selection of two or more keeps it, so that Delete can act on all of them; any
    // other hit selects its row alone, which also moves the focus that OnNew and OnEdit go by.
    if (GetSelectedCount() < 2 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) SelectOnly(row);
    PopupMenu::Track(IDR_FCT_TIMES, 0, list->viewport()->mapToGlobal(at), this);
}

int CFCTTimesListCtrl::FindText(const QELString& text) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemText(i, 0) == text) return i;
    return -1;
}

int CFCTTimesListCtrl::InsertSorted(const QELString& text)
{
    // Relies on the rows being in order already: with 08:00:00 and 10:00:00 listed, 09:30:00 stops
    // at the second row and goes in at index 1.
    int at = 0;
    while (at < GetItemCount() && GetItemText(at, 0) < text) ++at;
    return InsertItem(at, text.c_str());
}

void CFCTTimesListCtrl::SelectOnly(int index)
{
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFCTTimesListCtrl::AddTime(const QELString& text)
{
    // The search goes by the text as shown, so a second "00:00:00" finds the NOW row, which is
    // selected without a word to the listener.
    const QELString shown = text == "00:00:00" ? QELString("NOW") : text;
    if (int row = FindText(shown); row >= 0) {
        SelectOnly(row);
        return;
    }
    SelectOnly(InsertSorted(shown));
    if (m_listener.added) m_listener.added(shown);
}

void CFCTTimesListCtrl::OnNew()
{
    if (m_bReadOnly) return;
    int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused < 0) focused = 0;
    if (focused >= GetItemCount()) return;  // nothing to copy, nothing to edit
    const QELString text = GetItemText(focused, 0);
    // The copy stands right below its original whatever the order says; EndEdit moves it to its
    // place once its time is known.
    const int row = InsertItem(focused + 1, text.c_str());
    SelectOnly(row);
    m_bInserting = true;
    // BeginEdit takes the focused row, so SelectOnly has to come first. If no edit starts, the
    // copy is removed again, or the list would show the same time twice.
    if (!BeginEdit()) {
        DeleteItem(row);
        m_bInserting = false;
    }
}

void CFCTTimesListCtrl::OnEdit()
{
    if (!m_bReadOnly) BeginEdit();
}

void CFCTTimesListCtrl::OnDelete()
{
    if (!m_bReadOnly && m_listener.deleteSelected) m_listener.deleteSelected();
}

bool CFCTTimesListCtrl::BeginEdit()
{
    m_nEditing = GetNextItem(-1, LVNI_FOCUSED);
    QTreeWidget* list = GetListWidget();
    if (m_bReadOnly || m_nEditing < 0 || !list || !m_editor.Edit()) return false;
    int h = 0, m = 0, s = 0;
    FCTTimeTable::ParseTimeText(GetItemText(m_nEditing, 0), h, m, s);
    const QRect label = list->visualItemRect(list->topLevelItem(m_nEditing));
    // The field is ten average characters wide for the eight of a time, and half as high again as
    // its row: 24 pixels over a row of 16.
    const int width = list->fontMetrics().averageCharWidth() * 10;
    m_editor.Begin(QTime(h, m, s), QRect(label.left(), label.top(), width, label.height() * 3 / 2));
    return true;
}

void CFCTTimesListCtrl::EndEdit(bool cancelled)
{
    const QTime t = m_editor.Time();
    const QELString text = FCTTimeTable::TimeText(t.hour(), t.minute(), t.second());
    const int row = m_nEditing;
    // Both marks are taken and reset before the list changes or the listener is called, so no way
    // out of here leaves an edit half open.
    m_nEditing = -1;
    const bool inserting = m_bInserting;
    m_bInserting = false;
    if (row < 0 || row >= GetItemCount()) return;
    const QELString old = GetItemText(row, 0);
    bool duplicate = false;
    // The row itself is passed over, but the original of a new copy is not: New on 08:30:00
    // followed at once by Enter finds 08:30:00 in the row above, beeps and drops the copy.
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != row && GetItemText(i, 0) == text) duplicate = true;
    // An entry no time holds was refused as it was typed: it is not taken.
    const bool refused = !DateTimeField::Holds(m_editor.Edit());
    if (cancelled || duplicate || refused || (!inserting && text == old)) {
        if ((duplicate || refused) && !cancelled) MessageBeep(MB_OK);
        if (inserting) {
            DeleteItem(row);
            // The row that moved up is selected, or the last one: a copy at index 2 of three rows
            // leaves two, and min(2, 1) selects index 1.
            if (GetItemCount() > 0) SelectOnly(std::min(row, GetItemCount() - 1));
        }
        return;
    }
    // The old row goes before the new text is placed, because a copy standing out of order would
    // mislead InsertSorted. The listener is called last and finds the list in its final state.
    DeleteItem(row);
    SelectOnly(InsertSorted(text));
    if (inserting) {
        if (m_listener.added) m_listener.added(text);
    } else if (m_listener.changed) {
        m_listener.changed(text, old);
    }
}
