/*
 * Builds the hyper view's filter controls into a dock widget of the frame's window and routes what
 * the user does there to the view. Create makes the dock and its body, fills the body from the
 * template registered here and ties the slider to the view; until it succeeds there is no dock, so
 * ShowBar does nothing and IsBarVisible answers false. View and frame are looked up from their
 * handles at each use.
 */
#include "CHyperViewDialogBar.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSlider>

#include "CDocument.h"
#include "CHyperView.h"
#include "CHyperViewChildWnd.h"
#include "DialogTemplate.h"
#include "ResourceIds.h"

namespace {
void BuildBar(DialogTemplate& t)
{
    t.SetChild();
    CHyperView::BuildFilterArea(t);
}
const DialogTemplate::Registrar s_bar(IDD_HYPER_BAR, &BuildBar);
}  // namespace

CHyperViewDialogBar::~CHyperViewDialogBar()
{
    // The dock widget owns the body; it goes with the frame's window.
    Detach();
}

BOOL CHyperViewDialogBar::Create(CHyperViewChildWnd* frame, CHyperView* view)
{
    QMainWindow* window = frame ? frame->GetClientWindow() : nullptr;
    // A bar holds one dock at a time: a second call while the dock lives answers FALSE and leaves
    // it alone.
    if (!window || m_pDock)
        return FALSE;
    m_hFrame = frame->GetSafeHwnd();
    m_hView = view ? view->GetSafeHwnd() : 0;
    auto* dock = new QDockWidget(window);
    dock->setObjectName(QStringLiteral("hyperViewControlBar"));
    CDocument* doc = view ? view->GetDocument() : nullptr;
    dock->setWindowTitle(QString::fromStdString(doc ? doc->GetTitle() : QELString("HyperView")));
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->hide();
    auto* body = new QWidget(dock);
    dock->setWidget(body);
    // The body is detached before the dock that owns it is deleted. m_pDock is still unset here,
    // so Create can be tried again.
    if (!Attach(body) || !DialogTemplate::Build(IDD_HYPER_BAR, *this)) {
        Detach();
        delete dock;
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(IDC_HYPER_BAR));
    m_nameEdit.SubclassDlgItem(IDC_HYPER_NAME_SEARCH, this);
    m_typeEdit.SubclassDlgItem(IDC_HYPER_TYPE_SEARCH, this);
    if (auto* slider = GetSlider()) {
        slider->setRange(CHyperView::kSliderMin, CHyperView::kSliderMax);
        // The slider is also the connection's context, so the lambda goes when the slider does.
        QObject::connect(slider, &QSlider::valueChanged, slider, [this](int pos) {
            if (CHyperView* view = View())
                view->SetNodeSpacing(pos);
        });
    }
    window->addDockWidget(Qt::TopDockWidgetArea, dock);
    m_pDock = dock;
    return TRUE;
}

QSlider* CHyperViewDialogBar::GetSlider() const { return qobject_cast<QSlider*>(GetDlgItem(IDC_HYPER_SLIDER)); }

CHyperView* CHyperViewDialogBar::View() const { return CWnd::FromHandleAs<CHyperView>(m_hView); }

CHyperViewChildWnd* CHyperViewDialogBar::Frame() const
{
    return CWnd::FromHandleAs<CHyperViewChildWnd>(m_hFrame);
}

BOOL CHyperViewDialogBar::ToggleFromView()
{
    CHyperViewChildWnd* frame = Frame();
    return frame ? frame->ToggleControlBar() : FALSE;
}

// isHidden asks for the dock's own state, so the bar counts as shown even while the frame's window
// is not on screen.
bool CHyperViewDialogBar::IsBarVisible() const { return m_pDock && !m_pDock->isHidden(); }

void CHyperViewDialogBar::ShowBar(bool show)
{
    if (m_pDock)
        m_pDock->setVisible(show);
}

BOOL CHyperViewDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The bar's controls are the view's: their commands go there.
    if (CHyperView* view = View())
        return view->SendMessage(WM_COMMAND, wParam, lParam) != 0;
    return FALSE;
}
