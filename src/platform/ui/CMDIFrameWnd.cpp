#include "CMDIFrameWnd.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "CMDIChildWnd.h"

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

QMdiArea* CMDIFrameWnd::GetMdiArea() const { return m_pMdiArea.data(); }

void CMDIFrameWnd::SetMdiArea(QMdiArea* area)
{
    m_pMdiArea = area;
    if (!area) return;
    // Windows larger than the area (tiled, or opened large) scroll in it: the
    // area never asks the frame to grow past its screen for them.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const HWND self = GetSafeHwnd();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [self](QMdiSubWindow* sub) {
        auto* frame = FromHandleAs<CMDIFrameWnd>(self);
        if (frame) frame->OnMDIActivated(dynamic_cast<CMDIChildWnd*>(FromWidget(sub)));
    });
}

void CMDIFrameWnd::OnMDIActivated(CMDIChildWnd*) {}

namespace {

// A child the operator sees: shown, and not minimised.
bool InSight(const QMdiSubWindow* sub) { return sub && sub->isVisible() && !sub->isMinimized(); }

}  // namespace

// The area's active child when it is in sight; while the frame is not the
// active window (a sheet or a box was, a moment ago), the child in front of
// the others that is in sight. Never a child the area merely remembers as
// current: that may be covered, minimised or hidden.
QMdiSubWindow* CMDIFrameWnd::ActiveSubWindowInSight() const
{
    if (!m_pMdiArea) return nullptr;
    if (QMdiSubWindow* active = m_pMdiArea->activeSubWindow()) return InSight(active) ? active : nullptr;
    const QList<QMdiSubWindow*> order = m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (InSight(*it)) return *it;
    return nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    QMdiSubWindow* sub = ActiveSubWindowInSight();
    auto* child = dynamic_cast<CMDIChildWnd*>(FromWidget(sub));
    if (pbMaximized) *pbMaximized = child && sub->isMaximized();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pChild)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(pChild ? pChild->GetWidget() : nullptr);
    if (m_pMdiArea && sub) m_pMdiArea->setActiveSubWindow(sub);
}

// Windows from the back to the front, each a title bar below and right of
// the one behind it, so that every title shows; the active window in front.
// All take one size, the area less the steps, and at least three fifths of
// it (the area's own cascade gives each window the size it asks for, which
// is its title bar alone for a view that asks for none, a browser).
namespace {

// The windows that Cascade and Tile arrange (neither minimised nor hidden)
// from the back to the front, the active one in front.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area, QMdiSubWindow* active)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isMinimized() && !sub->isHidden()) windows.push_back(sub);
    if (active && windows.removeOne(active)) windows.push_back(active);
    return windows;
}

}  // namespace

void CMDIFrameWnd::MDICascade()
{
    if (!m_pMdiArea) return;
    QMdiSubWindow* active = ActiveSubWindowInSight();
    const QList<QMdiSubWindow*> windows = ArrangedWindows(m_pMdiArea, active);
    if (windows.isEmpty()) return;
    const QSize area = m_pMdiArea->viewport()->size();
    const int step = windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) + 4;
    const int steps = static_cast<int>(windows.size()) - 1;
    const QSize size(std::max(area.width() * 3 / 5, area.width() - steps * step),
                     std::max(area.height() * 3 / 5, area.height() - steps * step));
    // Past the corner the steps start again from the top left.
    const int room = std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) / step + 1);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        if (sub->isMaximized()) sub->showNormal();
        const int offset = (i % room) * step;
        sub->setGeometry(QRect(QPoint(offset, offset), size));
        sub->raise();
    }
    if (active) m_pMdiArea->setActiveSubWindow(active);
}

// Windows side by side in columns that fill the area, the active window
// first: n windows in ceil(sqrt(n)) columns, the first columns holding one
// window fewer when they do not divide evenly. Every window takes its tile,
// also one whose view asks for more (the view scrolls in it), so that each
// frame and its buttons stay in sight (the area's own tiling grows every
// tile to the largest window's least size, past the area's edge).
void CMDIFrameWnd::MDITile()
{
    if (!m_pMdiArea) return;
    QMdiSubWindow* active = ActiveSubWindowInSight();
    QList<QMdiSubWindow*> windows = ArrangedWindows(m_pMdiArea, active);
    if (windows.isEmpty()) return;
    std::reverse(windows.begin(), windows.end());
    // The room the area has once no window lies past its edge: no scroll bars.
    const QSize room = m_pMdiArea->contentsRect().size();
    const int n = static_cast<int>(windows.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int fuller = n % columns;  // the last columns that hold one window more
    int next = 0;
    for (int c = 0; c < columns; ++c) {
        const int rows = n / columns + (c >= columns - fuller ? 1 : 0);
        const int left = c * room.width() / columns, right = (c + 1) * room.width() / columns;
        for (int r = 0; r < rows && next < n; ++r) {
            QMdiSubWindow* sub = windows[next++];
            if (sub->isMaximized()) sub->showNormal();
            const int top = r * room.height() / rows, bottom = (r + 1) * room.height() / rows;
            sub->setGeometry(QRect(left, top, right - left, bottom - top));
        }
    }
    if (active) m_pMdiArea->setActiveSubWindow(active);
}

void CMDIFrameWnd::MDIIconArrange()
{
    if (!m_pMdiArea) return;
    // Minimised children line up along the bottom of the area.
    int x = 0;
    const int bottom = m_pMdiArea->viewport()->height();
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> children;
    if (!m_pMdiArea) return children;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(FromWidget(sub))) children.push_back(child);
    return children;
}

void CMDIFrameWnd::AppendWindowList(QMenu* popup)
{
    const std::vector<CMDIChildWnd*> children = GetChildFrames();
    if (!popup || children.empty()) return;
    popup->addSeparator();
    const CMDIChildWnd* active = MDIGetActive();
    const HWND self = GetSafeHwnd();
    for (size_t i = 0; i < children.size() && i < 9; ++i) {
        QString title = QString::fromStdString(children[i]->GetWindowText());
        title.replace('&', "&&");
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(title), popup);
        action->setCheckable(true);
        action->setChecked(children[i] == active);
        const HWND child = children[i]->GetSafeHwnd();
        QObject::connect(action, &QAction::triggered, popup, [self, child] {
            auto* frame = FromHandleAs<CMDIFrameWnd>(self);
            if (CWnd* wnd = FromHandle(child); frame && wnd) frame->MDIActivate(wnd);
        });
        popup->addAction(action);
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->RouteChildCmdMsg(id, pCmdUI)) return TRUE;
    return RouteCmdMsg(id, pCmdUI, true);
}

const AcceleratorTable& CMDIFrameWnd::GetDefaultAccelerator() const
{
    if (CMDIChildWnd* child = MDIGetActive(); child && !child->GetAccelTable().IsEmpty()) return child->GetAccelTable();
    return m_accelTable;
}
