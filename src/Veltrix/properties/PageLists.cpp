#include "PageLists.h"

#include <QSizePolicy>
#include <QWidget>

bool PlacePageList(CWnd& page, CQELListCtrl& list, int id, DWORD style)
{
    QWidget* placeholder = page.GetDlgItem(id);
    if (!placeholder || !placeholder->parentWidget()) return false;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(style, &holder, UINT(id));
    holder.Detach();
    if (!made || !CWnd::ReplaceControl(placeholder, list.GetWidget())) return false;
    list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return true;
}
