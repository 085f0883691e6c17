/*
 * Fills a list with the notes linked to one object and paints a check mark on those written under
 * the login name. ShowNotesOf makes the columns once, drops the old rows and passes the link
 * vector to LoadNotes, which loads it and takes a reference for each row. Painting goes through
 * DrawListViewSubItem, which consults IsUsersNote for the first column while m_pObj is set.
 */
#include "CViewNotesListCtrl.h"

#include <strings.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "CVeltrixApp.h"
#include "HeldRows.h"
#include "ImageResources.h"
#include "LinkVectors.h"
#include "QELDialogUtil.h"
#include "QELLOBApp.h"
#include "QELLinkVAttribute.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

const UINT WM_QEL_VIEWNOTES_SETNEWOBJECT = RegisterWindowMessage("WM_QEL_VIEWNOTES_SETNEWOBJECT");

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The background has to stay equal to kMagenta, which is passed along when the image is drawn.
// QPainter does not smooth lines by default, so no blended pixels appear around the mark.
QImage CheckMark(QColor color)
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(QPen(color, 2));
    p.drawLine(1, 6, 4, 9);
    p.drawLine(4, 9, 10, 2);
    return image;
}

const ImageResources::Entries s_images{{IDB_NOTE_AUTHOR, [] { return CheckMark(QColor(0, 0, 255)); }},
                                       {IDB_NOTE_AUTHOR_SELECTED, [] { return CheckMark(Qt::white); }}};

}  // namespace

CViewNotesListCtrl::CViewNotesListCtrl()
{
    AddMessageHandler(WM_QEL_VIEWNOTES_SETNEWOBJECT, [this](WPARAM w, LPARAM l) { return OnSetNewObject(w, l); });
}

// Changes only the object that GetObj returns and the painting tests for; the rows are not loaded
// again, and no reference is taken.
LRESULT CViewNotesListCtrl::OnSetNewObject(WPARAM, LPARAM lParam)
{
    m_pObj = reinterpret_cast<QELLOBObj*>(lParam);
    return 0;
}

int CViewNotesListCtrl::LoadNotes(QELLinkVAttribute& notes)
{
    const int loaded = Load(notes, nullptr, 1);
    // The references are collected from the rows, so this has to follow the load.
    m_rows = HoldRows(*this);
    return loaded;
}

int CViewNotesListCtrl::ShowNotesOf(QELLOBObj* obj)
{
    m_pObj = obj;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!m_columnsMade) {
        auto id = [model](const char* name) { return model ? model->stringToId(name) : CQELListCtrl::kNoAttr; };
        const char* const kEnd = nullptr;
        // Each column is a title, a width, an attribute id and one more number, with a null
        // pointer ending the list. Author has no attribute because its cell shows the mark instead
        // of a value.
        QELDialogUtil::SetupListCtrl(*this, "Author", 50, CQELListCtrl::kNoAttr, 0, "Date", 75, id("Date"), 0, "Time",
                                     75, id("Time"), 0, "Type", 75, id("Type"), 0, "Status", 100, id("Status"), 0,
                                     "Subject", 150, id("Subject"), 0, "User", 50, id("UserID"), 0, "AuthorCID", 100,
                                     id("CreatorCID"), 0, "AuthorObjID", 100, id("CreatorObjID"), 0, kEnd);
        m_columnsMade = true;
    }
    // The rows go before the references, so that no row is left pointing at a note already
    // released.
    DeleteAllItems();
    m_rows.clear();
    if (!obj || !model) return 0;
    // Held to the end of the function: it covers finding the link vector as well as loading from
    // it.
    QELLOBAppLock lock;
    QELLinkVAttribute* notes = ObjLinkVector(*obj, model->stringToId("Notes"));
    return notes ? LoadNotes(*notes) : 0;
}

bool CViewNotesListCtrl::IsUsersNote(const QELAttributeContainer* note)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    // Without a login name no note counts as the user's, so a blank UserID cannot match a blank
    // login.
    if (!note || !app || app->GetLoginUserName().empty()) return false;
    QELLOBAppLock lock;
    const QELVField* author = note->findAttribute("UserID");
    // Case is ignored: "OPER1" matches "oper1". A missing or null UserID gives false.
    return author && !author->isNull() &&
           strcasecmp(author->asString().c_str(), app->GetLoginUserName().c_str()) == 0;
}

void CViewNotesListCtrl::DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                                             const QELAttributeContainer* container)
{
    if (column != 0 || !m_pObj || !IsUsersNote(container)) {
        CQELListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
        return;
    }
    // The cell holds the mark alone (the User column names the writer):
    // centred across the cell, at its top.
    CQELListCtrl::DrawListViewSubItem(dc, item, column, rect, container);
    const bool selected = GetItemState(item, LVIS_SELECTED) != 0;
    // Drawn after the base cell, so the mark lies on top. In a cell 50 wide the 12-pixel mark
    // starts (50 - 12) / 2 = 19 from the left; in one narrower than 12 it starts at the left edge.
    CVeltrixApp::DrawResourceStripImage(dc, selected ? IDB_NOTE_AUTHOR_SELECTED : IDB_NOTE_AUTHOR,
                                        QPoint(rect.left() + std::max(0, (rect.width() - 12) / 2), rect.top() + 1), 0,
                                        1, kMagenta);
}
