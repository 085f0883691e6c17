#pragma once
// Shared by the tests of the views whose object menus offer Insert › New:
// a menu item found by its path of texts, and the sheet of a new object
// driven as an operator does.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <vector>

#include "CPsObjProperties.h"
#include "CQELAttributePage.h"
#include "QELLOBObj.h"
#include "support/UiTestSupport.h"

namespace viewtest {

// The item at the end of a path of item texts through a popup menu and its
// submenus, each submenu updated as it is on opening; null when the path
// is not there.
inline QAction* MenuItemAt(QMenu& menu, const std::vector<QString>& path)
{
    QMenu* at = &menu;
    QAction* found = nullptr;
    for (const QString& text : path) {
        if (!at) return nullptr;
        found = nullptr;
        for (QAction* a : at->actions())
            if (a->text() == text) found = a;
        if (!found) return nullptr;
        at = found->menu();
        if (at) emit at->aboutToShow();
    }
    return found;
}

// Drives the sheet of Insert › New as an operator does: the new object's
// name typed on the general page, Create, and OK once the sheet has turned
// to the object it made. The made object's id goes to `made`.
inline void CreateInInsertSheet(CDialog& d, const char* name, ObjID& made)
{
    auto* sheet = dynamic_cast<CPsObjProperties*>(&d);
    auto* page = sheet ? dynamic_cast<CQELAttributePage*>(sheet->GetPage(0)) : nullptr;
    if (!page) {
        ADD_FAILURE() << "not the sheet of a new object: " << d.GetWindowText();
        d.EndDialog(IDCANCEL);
        return;
    }
    QLineEdit* edit = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_NAME);
    edit->setFocus();
    for (const QChar ch : QString(name))
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &key);
        }
    auto* ok = d.GetDlgItemAs<QPushButton>(IDOK);
    ok->click();
    if (!uitest::ProcessUntil([&] { return sheet->GetObj() != nullptr; }, 10000)) {
        ADD_FAILURE() << "nothing made";
        d.EndDialog(IDCANCEL);
        return;
    }
    made = sheet->GetObj()->objID();
    uitest::ProcessUntil([&] { return ok->isEnabled(); });
    ok->click();
}

}  // namespace viewtest
