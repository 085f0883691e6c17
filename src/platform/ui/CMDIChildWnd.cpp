#include "CMDIChildWnd.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "CDocument.h"
#include "CMDIFrameWnd.h"
#include "CView.h"
#include "CWinApp.h"
#include "ImageResources.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwStyle, pParentWnd ? pParentWnd : AfxGetMainWnd(), pContext);
}

QWidget* CMDIChildWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    QMdiArea* area = mdiFrame ? mdiFrame->GetMdiArea() : nullptr;
    if (!area) return nullptr;
    auto* sub = new QMdiSubWindow;
    // Made without a parent: the sub-window lays out only a widget it adopts.
    m_pInner = new QMainWindow;
    m_pInner->setWindowFlags(Qt::Widget);
    sub->setWidget(m_pInner);
    sub->resize(480, 320);
    // The picture of the document's resource, else the main window's.
    QIcon icon = ImageResources::LoadIcon(m_nIDResource);
    sub->setWindowIcon(icon.isNull() ? mdiFrame->GetWidget()->windowIcon() : icon);
    area->addSubWindow(sub);
    sub->hide();
    return sub;
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const { return qobject_cast<QMdiSubWindow*>(GetWidget()); }

QMainWindow* CMDIChildWnd::GetClientWindow() const { return m_pInner; }

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(GetParentFrame()); }

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }

void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // The frame opens large enough for its views' controls, and inside the
    // MDI area, as far as the area allows. A side the area cannot give them
    // scrolls, so the other side takes room for that scroll bar too.
    QMdiSubWindow* sub = GetSubWindow();
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (sub && area && !sub->isVisible()) {
        const QRect room = area->viewport()->rect();
        QSize least = sub->minimumSizeHint();
        const int bar = sub->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sub);
        const bool narrow = least.width() > room.width(), low = least.height() > room.height();
        if (narrow) least.rheight() += bar;
        if (low) least.rwidth() += bar;
        const QSize wanted = sub->size().expandedTo(least).boundedTo(room.size());
        if (wanted != sub->size()) sub->resize(wanted);
        const QRect at = sub->geometry();
        sub->move(std::clamp(at.x(), 0, std::max(0, room.width() - at.width())),
                  std::clamp(at.y(), 0, std::max(0, room.height() - at.height())));
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnClose()
{
    // The last frame of a document closes the document (and so itself).
    CDocument* doc = GetActiveDocument();
    if (!doc)
        for (CView* v : GetViews())
            if ((doc = v->GetDocument())) break;
    if (doc) {
        bool other = false;
        for (CView* v : doc->GetViews())
            if (v->GetParentFrame() != this) other = true;
        if (!other) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CMDIChildWnd::OnDestroy()
{
    // The active frame hands the activation to the frame activated before
    // it, which the area maximises when this one is maximised; left to
    // itself, the area would activate the next frame made, restored, once
    // this one is hidden.
    QMdiSubWindow* sub = GetSubWindow();
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area && sub->isVisible() && area->currentSubWindow() == sub) {
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            if (*it != sub && !(*it)->isHidden()) {
                area->setActiveSubWindow(*it);
                break;
            }
    }
    CFrameWnd::OnDestroy();
}

bool CMDIChildWnd::FilterEvent(QObject* watched, QEvent* event)
{
    if (watched == GetWidget() && event->type() == QEvent::Close) {
        event->ignore();
        OnClose();
        return true;
    }
    return CFrameWnd::FilterEvent(watched, event);
}
