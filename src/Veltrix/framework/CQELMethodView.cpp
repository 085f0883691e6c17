// The method-result view: initial update, the compact bar, layout,
// refresh and timer, loading results (with the large-result dialog), the
// summary, display mode and font, right clicks, and the dependent views.
#include "CQELMethodView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>
#include <map>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CLargeResultSetDlg.h"
#include "CListCtrl.h"
#include "CQELPropertySheet.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELObjectView.h"
#include "CQELMethodListCtrl.h"
#include "CQELMultiDocTemplate.h"
#include "CSpinButtonCtrl.h"
#include "CVeltrixApp.h"
#include "ClipboardFormats.h"
#include "CurrentStateCB.h"
#include "DateTimeExchange.h"
#include "DispatchGuard.h"
#include "ExpandedChoice.h"
#include "KeyState.h"
#include "ListCtrlMessages.h"
#include "LogFont.h"
#include "PopupMenu.h"
#include "PrintService.h"
#include "PromptService.h"
#include "QELException.h"
#include "QtColor.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkV.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "QELObjCB.h"
#include "QELRegKey.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNAMIC(CQELMethodView, CQELFormView)

const UINT WM_QEL_UPDATE_DEPENDENT_VIEWS = RegisterWindowMessage("WM_QEL_UPDATE_DEPENDENT_VIEWS");

namespace {

// On a list placed by the view: the height its template gives it.
constexpr const char* kTemplateHeightProperty = "qelTemplateHeight";

const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");

const StringTable::Entries s_strings{
    {IDS_LARGE_RESULT_TEXT,
     "The requested result set contains %lu objects.  Please select the number of objects to be retrieved."},
    {IDS_LARGE_RESULT_OF, "of %lu objects."},
    {IDS_NO_OBJECT_SELECTED, "No object is currently selected!"},
    {IDS_DELETE_OBJECT, "Are you sure that you want to delete object %s: %s?"},
    {IDS_DELETE_OBJECT_CAPTION, "Delete Object: %s %s"},
    {IDS_DELETE_MULTIPLE, "Delete the selected %d objects?"},
    {IDS_DELETE_MULTIPLE_CAPTION, "Delete Multiple Objects"},
    {IDS_CANNOT_CREATE_THE_OBJECT, "Operation Failed: Cannot create the object."},
    {IDS_CANNOT_CREATE_ACTIVEX_VIEW, "Cannot create ActiveX view for %s: %s"},
    {ID_REFRESH, "Refresh the list now\nRefresh"},
    {IDC_EXPAND, "Show or hide the filter area\nExpand"},
};

QLocale Locale() { return QLocale(); }

// The current local date and time in the locale's default form.
QELString NowText() { return Locale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString(); }

// Row counts and values of a result column, by value.
std::map<long, unsigned long> CountColumn(const QELMethodParam& rows, const char* column)
{
    std::map<long, unsigned long> counts;
    const int col = rows.columnDescriptionIndex(column);
    if (col < 0) return counts;
    for (uint32_t r = 0; r < rows.entries(); ++r) {
        try {
            const QELVariant v = rows.cell(r, static_cast<uint32_t>(col));
            if (!v.isNull()) ++counts[v.asLong()];
        } catch (...) {
        }
    }
    return counts;
}

}  // namespace

CQELMethodView::CQELMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                               UINT nIDMenuMulti)
    : CQELFormView(nIDTemplate),
      m_pRegKey(std::make_unique<QELRegKey>(HKEY_CURRENT_USER, QELString(pszRegKey ? pszRegKey : ""), 1)),
      m_textColor(RGB(0, 0, 0)),
      m_bkColor(RGB(255, 255, 255)),
      m_nIDMenuItem(nIDMenuItem),
      m_nIDMenuBackground(nIDMenuBackground),
      m_nIDMenuMulti(nIDMenuMulti)
{
    m_cfObjectFormat = RegisterClipboardFormat(kClipFormatName);
    m_bExtraColumns = KeyState::IsDown(KeyState::Shift) && KeyState::IsDown(KeyState::Control);
    AddHandlers();
}

CQELMethodView::~CQELMethodView() = default;

void CQELMethodView::AddHandlers()
{
    AddCommand(ID_REFRESH, [this](UINT) { OnRefresh(); });
    AddCommand(IDC_COMPACT_REFRESH, [this](UINT) { OnRefresh(); });
    AddCommand(IDC_EXPAND, [this](UINT) { OnToggleExpand(); });
    AddCommand(ID_FONTS, [this](UINT) { OnFont(); });
    const std::pair<UINT, int> modes[] = {
        {ID_VIEW_LARGEICON, LVS_ICON}, {ID_VIEW_DETAILS, LVS_REPORT}, {ID_VIEW_SMALLICON, LVS_SMALLICON},
        {ID_VIEW_LIST, LVS_LIST}};
    for (auto [id, type] : modes) {
        AddCommand(id, [this, type = type](UINT) { SetListViewType(type); });
        AddUpdateHandler(id, [this, type = type](CCmdUI* ui) {
            ui->SetCheck(static_cast<int>(m_dwViewType) == type ? 1 : 0);
        });
    }
    AddCommand(ID_FILE_PRINT, [this](UINT) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ApplyDefaultPrintOrientation();
        OnFilePrint();
    });
    AddCommand(ID_FILE_PRINT_DIRECT, [this](UINT) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ApplyDefaultPrintOrientation();
        OnFilePrint();
    });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this](UINT) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ApplyDefaultPrintOrientation();
        OnFilePrintPreview();
    });
    AddCommand(ID_OBJ_DELETE, [this](UINT) { OnTreeobjDel(); });
    AddCommand(ID_OBJ_RENAME, [this](UINT) { OnObjRename(); });
    AddCommand(ID_OBJ_PROPERTIES, [this](UINT) { OnObjProperties(); });
    AddCommand(ID_OBJ_NOTES, [this](UINT) { OnViewNotes(); });
    AddCommand(ID_OBJ_NOTE, [this](UINT) { OnInsertNote(); });
    AddCommand(ID_TAKE_OWNERSHIP, [this](UINT) { OnTakeOwnership(); });
    auto rightOfRow = [this](CCmdUI* ui, const char* right) {
        QELLOBObj* obj = GetRowObj(-1);
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        ui->Enable(obj && model && model->getAuthorization(right, nullptr, &obj->objID()) == 0);
    };
    AddUpdateHandler(ID_OBJ_DELETE, [rightOfRow](CCmdUI* ui) { rightOfRow(ui, "object_delete"); });
    AddUpdateHandler(ID_OBJ_RENAME, [rightOfRow](CCmdUI* ui) { rightOfRow(ui, "object_rename"); });
    AddUpdateHandler(ID_OBJ_PROPERTIES, [rightOfRow](CCmdUI* ui) { rightOfRow(ui, "object_view"); });
    AddUpdateHandler(ID_OBJ_NOTES, [this](CCmdUI* ui) { OnUpdateViewNotes(ui); });
    AddUpdateHandler(ID_OBJ_NOTE, [this](CCmdUI* ui) { OnUpdateInsertNote(ui); });
    AddUpdateHandler(ID_TAKE_OWNERSHIP, [this](CCmdUI* ui) { OnUpdateTakeOwnership(ui); });

    AddMessageHandler(ListCtrlMessages::WM_QEL_RBUTTONDOWN, [this](WPARAM w, LPARAM l) { return OnListRButtonDown(w, l); });
    AddMessageHandler(ListCtrlMessages::WM_QEL_BEGINDRAG, [this](WPARAM, LPARAM) {
        OnListBeginDrag();
        return LRESULT(0);
    });
    AddMessageHandler(WM_QEL_UPDATE_DEPENDENT_VIEWS, [this](WPARAM, LPARAM) { return OnUpdateDependentViews(); });
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM) { return OnRequestObjChange(w); });
    AddMessageHandler(WM_QEL_PROPERTYSHEET_CLOSED, [this](WPARAM, LPARAM l) {
        OnPropertySheetClosed(l);
        return LRESULT(0);
    });
}

// The note windows are offered where they exist, for a type that has notes
// (a link to "NOTE" from the type or a class it derives from), with the
// right to see or write them.
void CQELMethodView::UpdateNotesCommand(CCmdUI* ui, bool available, const char* right)
{
    QELLOBObj* obj = GetRowObj(-1);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    bool linked = false;
    if (available && obj && model && obj->objType()) {
        QELLOBAppLock lock;
        const QELMetaDatabase& meta = model->metaDatabase();
        const QELString cid = obj->objType()->asString();
        auto links = meta.objLinkIterator(nullptr, nullptr, "NOTE");
        while (const ObjLinkRow* link = links())
            if ((linked = meta.isKindOf(cid.c_str(), link->srcCid.c_str()))) break;
    }
    ui->Enable(linked && model->getAuthorization(right, nullptr, &obj->objID()) == 0);
}

void CQELMethodView::OnUpdateViewNotes(CCmdUI* ui) { UpdateNotesCommand(ui, HasNotesView(), "notes_view"); }
void CQELMethodView::OnUpdateInsertNote(CCmdUI* ui) { UpdateNotesCommand(ui, HasNoteEditor(), "notes_create"); }
void CQELMethodView::OnUpdateTakeOwnership(CCmdUI* ui) { UpdateOwnershipCommand(ui); }

bool CQELMethodView::FilterEvent(QObject* watched, QEvent* event)
{
    const bool swallowed = CQELFormView::FilterEvent(watched, event);
    // Sized, or laid out again (controls shown, hidden or filled): the
    // form's layout has placed the controls by now.
    if (watched == GetWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        ResizeControls();
    // Shown, the list asks only for a few rows.
    if (watched == GetWidget() && event->type() == QEvent::Show && m_openingListHeight) {
        CQELMethodListCtrl* list = GetListCtrl();
        if (QWidget* w = list ? list->GetWidget() : nullptr) w->setMinimumHeight(*m_openingListHeight);
        m_openingListHeight.reset();
    }
    return swallowed;
}

// ---------------------------------------------------------------- set-up

BOOL CQELMethodView::PlaceListCtrl(CQELListCtrl& list, int placeholderId)
{
    QWidget* placeholder = GetDlgItem(placeholderId);
    if (!placeholder || !placeholder->parentWidget()) return FALSE;
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(LVS_REPORT | LVS_SHOWSELALWAYS, &holder, static_cast<UINT>(placeholderId));
    holder.Detach();
    const int templateHeight = placeholder->minimumHeight();
    if (!made || !ReplaceControl(placeholder, list.GetWidget())) return FALSE;
    list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    list.GetWidget()->setProperty(kTemplateHeightProperty, templateHeight);
    return TRUE;
}

void CQELMethodView::DoDataExchange(CDataExchange* pDX)
{
    CQELFormView::DoDataExchange(pDX);
    if (GetDlgItem(IDC_REFRESH_INTERVAL)) {
        if (pDX->m_bSaveAndValidate) {
            // Whatever was typed, the interval is a whole number of minutes in range.
            BOOL ok = FALSE;
            const long typed = GetDlgItemInt(IDC_REFRESH_INTERVAL, &ok);
            const QELString text = GetDlgItemText(IDC_REFRESH_INTERVAL);
            if (ok)
                m_nRefreshInterval = static_cast<int>(std::clamp<long>(typed, 0, kMaxInterval));
            else if (!text.empty() && text.find_first_not_of(" 0123456789") == std::string::npos)
                m_nRefreshInterval = kMaxInterval;  // too long for a number: the top of the range
            else if (!text.empty() && text[0] == '-')
                m_nRefreshInterval = 0;
        } else {
            SetDlgItemInt(IDC_REFRESH_INTERVAL, m_nRefreshInterval);
        }
    }
    // Read-only: the time of the last good refresh, and a failure since.
    if (GetDlgItem(IDC_LAST_REFRESH) && !pDX->m_bSaveAndValidate) SetDlgItemText(IDC_LAST_REFRESH, GetLastRefreshShown());
}

void CQELMethodView::SetRefreshInterval(int minutes) { m_nRefreshInterval = std::clamp(minutes, 0, kMaxInterval); }

void CQELMethodView::ResolveAttributeIds()
{
    static bool resolved = false;
    if (resolved || !g_theQELAbstractApp) return;
    for (const char* name : {"name", "AlertState", "alertState", "AlertStateID", "alertStateID", "Desc", "State",
                             "HasOwnershipNote"})
        if (g_theQELAbstractApp->stringToId(name) == static_cast<uint32_t>(-1)) return;
    resolved = true;
}

void CQELMethodView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    ResolveAttributeIds();
    CQELFormView::OnInitialUpdate();
    CQELMethodListCtrl* list = GetListCtrl();
    if (m_dwViewType == 0) {
        unsigned long last = 0;
        if (m_pRegKey->isValid() && m_pRegKey->GetValue("LastViewType", last) && last <= LVS_TYPEMASK) {
            m_dwViewType = last;
        } else {
            m_dwViewType = LVS_REPORT;
            if (m_pRegKey->isValid()) m_pRegKey->SetValue("LastViewType", static_cast<unsigned long>(LVS_REPORT));
        }
    }
    if (list) {
        list->SetViewType(static_cast<int>(m_dwViewType));
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                               LVS_EX_HEADERDRAGDROP);
        if (QTableView* view = list->GetView()) {
            QObject::connect(view, &QTableView::clicked, view, [this](const QModelIndex& i) {
                DispatchGuard::Run([&] { OnListClick(i.row()); });
            });
            QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
                DispatchGuard::Run([&] { OnListDblClk(i.row()); });
            });
        }
    }
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_REFRESH_SPIN))) spin->setRange(0, kMaxInterval);
    CreateExpandControls();
    // The frame opens with the room the template gives the list, where its
    // area has it; once shown, the list asks only for a few rows.
    if (QWidget* w = list ? list->GetWidget() : nullptr; w && !w->isVisible() && !m_openingListHeight) {
        const int templateHeight = w->property(kTemplateHeightProperty).toInt();
        if (templateHeight > w->minimumHeight()) {
            m_openingListHeight = w->minimumHeight();
            w->setMinimumHeight(templateHeight);
        }
    }
    // The form never scrolls: it takes its pane, the list keeps its rows and
    // its scroll bars in sight, and the filter area gives way.
    SetScrollSizes(QSize(0, 0), LeastWidth());
    ResizeControls();
    m_bInitialized = TRUE;
}

namespace {

// The form's top margin. Expanded, the controls start below the expand
// button, which stands at the top right over the form (a group title there
// would run under it); shrunk, the list starts 5 pixels below the compact bar.
int FormTopMargin(BOOL expanded, int initial, const QWidget* expandButton)
{
    const int button = expandButton ? expandButton->height() : 23;
    return expanded ? std::max(initial, button + 2) : button + 5;
}

// Sets the stretch of the place that holds the control in each box layout
// from the given one down to it; false when the layout does not hold it.
bool StretchPlaceOf(QLayout* layout, const QWidget* control, int stretch)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        QWidget* w = item->widget();
        const bool holds = w ? w == control || w->isAncestorOf(control) : StretchPlaceOf(item->layout(), control, stretch);
        if (!holds) continue;
        if (w && w != control) StretchPlaceOf(w->layout(), control, stretch);
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->setStretch(i, stretch);
        return true;
    }
    return false;
}

}  // namespace

void CQELMethodView::CreateExpandControls()
{
    QWidget* form = GetWidget();
    if (!form || m_pExpandButton) return;
    QFont font = form->font();
    font.setFamily(CFont::MapFaceName("MS Sans Serif"));
    font.setPixelSize(11);
    m_pExpandButton = new QPushButton("&Shrink <<", form);
    m_pCompactRefresh = new QPushButton("&Refresh", form);
    m_pStatusText = new QLabel("Time here", form);
    const struct {
        QWidget* w;
        int id;
    } controls[] = {{m_pExpandButton, IDC_EXPAND}, {m_pCompactRefresh, IDC_COMPACT_REFRESH},
                    {m_pStatusText, IDC_STATUS_TEXT}};
    for (const auto& c : controls) {
        c.w->setFont(font);
        c.w->setFixedHeight(23);
        AddControl(c.w, c.id, WS_TABSTOP);
    }
    m_pExpandButton->setFixedWidth(75);
    m_pCompactRefresh->setFixedWidth(75);
    m_pCompactRefresh->move(1, 1);
    m_pStatusText->move(81, 1);
    m_pCompactRefresh->hide();
    m_pStatusText->hide();
    m_pExpandButton->show();
    m_pExpandButton->raise();
    if (QLayout* layout = form->layout()) {
        m_nInitialTopMargin = layout->contentsMargins().top();
        QMargins m = layout->contentsMargins();
        m.setTop(FormTopMargin(m_bExpanded, m_nInitialTopMargin, m_pExpandButton));
        layout->setContentsMargins(m);
    }
}

namespace {

// A control the form keeps in sight over others that it cuts.
constexpr const char* kStandsOverProperty = "qelStandsOver";

// The place of the Refresh button in its template's layout while the form
// cuts it: it asks for the room the button asks for, and the button, a
// child of the form itself, stands in sight nearer the expand button.
class RefreshPlace : public QWidget {
public:
    RefreshPlace(QWidget* button, QWidget* parent) : QWidget(parent), m_button(button)
    {
        setSizePolicy(button->sizePolicy());
        setMinimumSize(button->minimumSize());
        setMaximumSize(button->maximumSize());
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return m_button ? m_button->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return m_button ? m_button->minimumSizeHint() : QSize(); }

private:
    QPointer<QWidget> m_button;
};

}  // namespace

void CQELMethodView::KeepRefreshInSight()
{
    QWidget* form = GetWidget();
    QWidget* button = GetDlgItem(ID_REFRESH);
    if (!form || !button || !FitsPane() || button->isHidden()) return;
    const bool standing = m_pRefreshPlace && button->parentWidget() == form;
    QWidget* held = standing ? m_pRefreshPlace.data() : button;
    QWidget* parent = held->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout || !form->isAncestorOf(held)) return;
    QRect place(held->mapTo(form, QPoint()), held->size());
    const int right = form->width();
    const bool cut = place.right() >= right;
    if (cut && !standing) {
        // The button leaves a place of its size in the layout and stands
        // over the form.
        if (!m_pRefreshPlace) m_pRefreshPlace = new RefreshPlace(button, parent);
        QLayoutItem* item = layout->replaceWidget(button, m_pRefreshPlace, Qt::FindChildrenRecursively);
        if (!item) return;
        delete item;
        m_pRefreshPlace->setGeometry(button->geometry());
        m_pRefreshPlace->show();
        button->setParent(form);
        button->setProperty(kStandsOverProperty, true);
        button->show();
    } else if (!cut && standing) {
        // Its place is in sight again: the layout holds the button there.
        button->setParent(parent);
        button->setProperty(kStandsOverProperty, QVariant());
        QLayoutItem* item = layout->replaceWidget(m_pRefreshPlace, button, Qt::FindChildrenRecursively);
        delete item;
        button->setGeometry(m_pRefreshPlace->geometry());
        m_pRefreshPlace->hide();
        button->show();
        if (QWidget* before = GetDlgItem(IDC_LAST_REFRESH)) QWidget::setTabOrder(before, button);
        return;
    }
    if (!cut) return;
    // It ends beside the expand button, over the filter controls cut there.
    place.moveRight(std::min(right, m_pExpandButton ? m_pExpandButton->x() : right) - 3);
    place.moveLeft(std::max(0, place.left()));
    if (button->geometry() != place) button->setGeometry(place);
    button->raise();
}

int CQELMethodView::LeastWidth() const
{
    // The compact bar, or the list's least width within the margins.
    const int bar = (m_pCompactRefresh ? m_pCompactRefresh->width() + 1 : 0) + 4 +
                    (m_pExpandButton ? m_pExpandButton->width() + 2 : 0);
    CQELMethodListCtrl* list = const_cast<CQELMethodView*>(this)->GetListCtrl();
    const QWidget* w = list ? list->GetWidget() : nullptr;
    const QWidget* form = GetWidget();
    const int margin = w && form && form->isAncestorOf(w) ? std::max(0, w->mapTo(form, QPoint()).x()) : 0;
    return std::max(bar, w ? w->minimumSizeHint().width() + 2 * margin : 0);
}

void CQELMethodView::ResizeControls()
{
    QWidget* form = GetWidget();
    if (!form) return;
    // A form lower or narrower than its controls need is laid out at what
    // they need: the filter area is cut at the form's edges, never pressed
    // together; the list comes back into sight below.
    QLayout* layout = form->layout();
    if (FitsPane() && layout && form->isVisible()) {
        const QSize least = layout->totalMinimumSize();
        if (form->width() < least.width() || form->height() < least.height())
            layout->setGeometry(QRect(QPoint(), form->size().expandedTo(least)));
    }
    // The list ends a margin (its distance from the form's left edge) inside
    // the form's right and bottom edges, and keeps its own scroll bars.
    CQELMethodListCtrl* list = GetListCtrl();
    if (QWidget* w = list ? list->GetWidget() : nullptr; FitsPane() && w && form->isAncestorOf(w)) {
        const QPoint at = w->mapTo(form, QPoint());
        const int margin = std::max(0, at.x());
        const int width = std::min(w->width(), form->width() - margin - at.x());
        const int height = std::min(w->height(), form->height() - margin - at.y());
        if (QSize(width, height) != w->size()) w->resize(std::max(0, width), std::max(0, height));
    }
    const int right = form->width();
    if (m_pExpandButton) {
        m_pExpandButton->move(right - m_pExpandButton->width() - 2, 0);
        m_pExpandButton->raise();
    }
    // The status text ends where the expand button begins.
    const int end = m_pExpandButton ? m_pExpandButton->x() - 4 : right;
    if (m_pStatusText) m_pStatusText->resize(std::max(0, end - m_pStatusText->x()), 23);
    KeepRefreshInSight();
}

void CQELMethodView::OnToggleExpand()
{
    // The operator's choice: a frame made too low later leaves it as it is.
    ExpandedChoice::MarkChosen(GetWidget());
    m_bExpanded = !m_bExpanded;
    SetExpanded(m_bExpanded);
}

void CQELMethodView::SetExpanded(BOOL bExpanded)
{
    m_bExpanded = bExpanded ? TRUE : FALSE;
    QWidget* form = GetWidget();
    if (!form) return;
    CQELMethodListCtrl* list = GetListCtrl();
    QWidget* listWidget = list ? list->GetWidget() : nullptr;
    for (const auto& c : Controls()) {
        QWidget* w = c.data();
        // The results stay: the list, whatever holds it, and what it holds.
        if (!w || w == m_pExpandButton || w == listWidget) continue;
        if (listWidget && (w->isAncestorOf(listWidget) || listWidget->isAncestorOf(w))) continue;
        const bool compact = w == m_pCompactRefresh || w == m_pStatusText;
        const bool show = compact ? !m_bExpanded : m_bExpanded;
        // Shrunk, the filter area gives its room to the results.
        if (!compact) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(m_bExpanded);
            w->setSizePolicy(policy);
        }
        w->setVisible(show);
        w->setEnabled(show);
    }
    if (m_pExpandButton) m_pExpandButton->setText(m_bExpanded ? "&Shrink <<" : "&Expand >>");
    if (QLayout* layout = form->layout(); layout && m_nInitialTopMargin >= 0) {
        QMargins m = layout->contentsMargins();
        m.setTop(FormTopMargin(m_bExpanded, m_nInitialTopMargin, m_pExpandButton));
        layout->setContentsMargins(m);
    }
    // Shrunk, the list takes the form's room: the emptied filter rows would
    // otherwise keep a share of it (their stretches grow with the form).
    if (listWidget) StretchPlaceOf(form->layout(), listWidget, m_bExpanded ? 0 : 1);
    ResizeControls();
    form->update();
}

RPQELLOBObj CQELMethodView::HoldObj(QELLOBObj* borrowed)
{
    RPQELLOBObj held(borrowed);
    if (borrowed) borrowed->AddRef();
    return held;
}

void CQELMethodView::SetViewObject(const RPQELLOBObj& obj)
{
    m_viewObj = obj;
    if (obj) m_viewObjID = obj->objID();
}

// ---------------------------------------------------------------- refresh

bool CQELMethodView::IsRefreshAllowed() const { return !m_bRefreshing && !m_bInModalResultDialog; }

void CQELMethodView::OnTimer(UINT id)
{
    CQELFormView::OnTimer(id);
    // A tick that comes while a refresh runs (or its dialog is up) is dropped;
    // the next one comes at its time.
    if (id == m_nTimer && m_nTimer != 0 && IsRefreshAllowed()) OnRefresh();
}

void CQELMethodView::OnRefresh()
{
    if (!IsRefreshAllowed()) return;
    // The search goes out as the fields show it: a field holding an entry
    // it refused (it beeps and takes the focus, and the exchange writes no
    // member) stops the refresh, which would send the value held before it;
    // the rows stay as they are.
    if (!UpdateData(TRUE)) return;
    CQELBusyCursor busy(*this);
    m_bRefreshing = true;
    CQELMethodListCtrl* list = GetListCtrl();
    // Whatever happens below, the list paints again and the next refresh may run.
    struct Done {
        CQELMethodView& v;
        CQELMethodListCtrl* list;
        ~Done()
        {
            if (list) list->SetRedraw(TRUE);
            v.m_bRefreshing = false;
        }
    } done{*this, list};
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (m_nRefreshInterval > 0)
        m_nTimer = SetTimer(kRefreshTimerId, static_cast<UINT>(m_nRefreshInterval) * 60000u);
    EnsureServerBoxes();
    if (list) list->SetRedraw(FALSE);
    BOOL ran = FALSE;
    try {
        ran = RunMethod(m_viewObjID);
    } catch (...) {
        SetStale(true);  // the dispatch reports what went wrong
        throw;
    }
    // Without an object nothing was run: the list shows nothing. A method
    // that failed for the object (its reporter gave the reason) leaves the
    // rows and the time of the last good refresh, marked stale, and the
    // views fed by this one as they are.
    if (!ran && GetViewObject()) {
        SetStale(true);
        return;
    }
    if (!ran) SetMethodResult(0, nullptr);
    if (list) list->SortByColumn(-1);
    RestoreSelection();
    if (list) {
        list->SetRedraw(TRUE);
        list->RedrawItems(0, list->GetItemCount());
    }
    m_strLastRefresh = NowText();
    SetStale(false);
    PostMessage(WM_QEL_UPDATE_DEPENDENT_VIEWS, 0, 0);
}

void CQELMethodView::EnsureServerBoxes()
{
    if (m_bServerBoxesLoaded) return;
    m_bServerBoxesLoaded = true;  // a load that runs into this again does not start another
    bool loaded = false;
    struct Done {
        bool& flag;
        const bool& loaded;
        ~Done() { flag = loaded; }
    } done{m_bServerBoxesLoaded, loaded};
    loaded = LoadServerBoxes();
}

bool CQELMethodView::LoadObjectBox(QELObjCB& box, const char* path, unsigned long attribute, int initial)
{
    // A box filled again keeps the object chosen in what it had; a box filled
    // at last takes the choice it kept while it was empty.
    const ObjID chosen = box.GetCurID();
    bool read = false;
    const QSignalBlocker quiet(box.Combo());
    try {
        read = box.Load(path, attribute) != 0;
    } catch (const QELException&) {
        // an object that cannot be read: the box lists what came before it
    }
    box.SetCurSel(initial < box.GetCount() ? initial : -1);
    if (!chosen.isNull()) box.SelectID(chosen);
    return read && box.GetCount() > 0;
}

void CQELMethodView::SetStale(bool stale)
{
    CQELMethodListCtrl* list = GetListCtrl();
    if (stale) {
        m_strFailedAt = NowText();
        // The rows stay, drawn grey until a refresh holds again.
        if (list && !m_bStale) {
            m_freshTextColor = list->GetTextColor();
            list->SetTextColor(ToColorRef(QPalette().color(QPalette::Disabled, QPalette::Text)));
        }
    } else if (list && m_bStale) {
        list->SetTextColor(m_freshTextColor);
    }
    m_bStale = stale;
    UpdateData(FALSE);
    if (!m_pStatusText) return;
    const QString rows = QString("%1 items refreshed at %2")
                             .arg(static_cast<unsigned long>(m_dwRowCount))
                             .arg(QString::fromStdString(m_strLastRefresh));
    if (!m_bStale)
        m_pStatusText->setText(rows);
    else if (m_strLastRefresh.empty())
        m_pStatusText->setText(QString("Refresh failed at %1").arg(QString::fromStdString(m_strFailedAt)));
    else
        m_pStatusText->setText(QString("%1; refresh failed at %2").arg(rows, QString::fromStdString(m_strFailedAt)));
}

QELString CQELMethodView::GetLastRefreshShown() const
{
    if (!m_bStale) return m_strLastRefresh;
    if (m_strLastRefresh.empty()) return "Refresh failed at " + m_strFailedAt;
    return m_strLastRefresh + " (refresh failed at " + m_strFailedAt + ")";
}

BOOL CQELMethodView::InvokeViewMethod(const char* methodName, tagMETHOD_PARAMS* in)
{
    if (!m_viewObj || !g_theQELAbstractApp) return FALSE;
    const MethodRow* method = nullptr;
    {
        QELLOBAppLock lock;
        method = g_theQELAbstractApp->metaDatabase().method(methodName);
    }
    if (!method) return FALSE;
    const int32_t methodId = method->id;
    tagMETHOD_PARAMS* out = nullptr;
    m_viewObj->invokeMethod(static_cast<uint32_t>(methodId), in, &out);
    SetMethodResult(methodId, out);
    return TRUE;
}

BOOL CQELMethodView::LoadLargeResult(long methodId, tagMETHOD_PARAMS*& result)
{
    // A notice: three entries, the first without a value, then "matchCount"
    // and "handle" by the method's parameter numbers.
    if (!m_viewObj || !result || result->count != 3 || !g_theQELAbstractApp) return TRUE;
    const tagMETHOD_PARAM& first = result->params[0];
    const tagMETHOD_PARAM& count = result->params[1];
    const tagMETHOD_PARAM& handle = result->params[2];
    int matchId = -1, handleId = -1;
    {
        QELLOBAppLock lock;
        const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
        if (const MethodParamRow* p = meta.methodParam(static_cast<int32_t>(methodId), "matchCount")) matchId = p->position;
        if (const MethodParamRow* p = meta.methodParam(static_cast<int32_t>(methodId), "handle")) handleId = p->position;
    }
    if (first.type != METHOD_PARAM_NONE || count.type != METHOD_PARAM_VALUE || handle.type != METHOD_PARAM_VALUE ||
        count.id != matchId || handle.id != handleId)
        return TRUE;
    unsigned long matches = 0, handleValue = 0;
    try {
        matches = QELMethodParam(count).value().asULong();
        handleValue = QELMethodParam(handle).value().asULong();
    } catch (...) {
        return TRUE;  // not a notice after all: loaded as it is
    }
    XCMETHOD_PARAMS::release(result);
    result = nullptr;
    CLargeResultSetDlg dlg(nullptr);
    dlg.m_dwCount = static_cast<uint32_t>(std::min<unsigned long>(matches, 0xFFFFFFFFul));
    m_bInModalResultDialog = true;
    INT_PTR answer = IDCANCEL;
    {
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_bInModalResultDialog};
        answer = dlg.DoModal();
    }
    const uint32_t chosen = answer == IDOK ? dlg.m_dwChosen : 0;
    // The second call fetches the rows, or (0) gives the handle back.
    int limitId = 1;
    {
        QELLOBAppLock lock;
        if (const MethodParamRow* limit =
                g_theQELAbstractApp->metaDatabase().methodParam(static_cast<int32_t>(methodId), "rowLimit"))
            limitId = limit->position;
    }
    QELMethodParamV in;
    in.append(static_cast<uint16_t>(limitId), QELVariant(static_cast<uint32_t>(chosen)));
    in.append(static_cast<uint16_t>(handleId), QELVariant(static_cast<uint32_t>(handleValue)));
    tagMETHOD_PARAMS* again = nullptr;
    tagMETHOD_PARAMS* params = nullptr;
    struct Free {
        tagMETHOD_PARAMS*& p;
        ~Free() { XCMETHOD_PARAMS::release(p); }
    } freeParams{params};
    // A method the server refused is shown by the method-exception reporter
    // (the server's status and reason), any other exception by its own.
    if (!ReportedCall([&]() -> BOOL {
            params = in.toXmit();
            m_viewObj->invokeMethod(static_cast<uint32_t>(methodId), params, &again);
            return TRUE;
        })) {
        XCMETHOD_PARAMS::release(again);
        return FALSE;
    }
    if (chosen == 0) {
        XCMETHOD_PARAMS::release(again);
        return FALSE;
    }
    result = again;
    return TRUE;
}

void CQELMethodView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    CQELBusyCursor busy(*this);
    m_dwRowCount = 0;
    CQELMethodListCtrl* list = GetListCtrl();
    // Nothing fetched (the large-result dialog cancelled, 0 rows asked, or
    // the fetch refused): the list shows no rows, as the count says, and
    // the summary keeps what it showed.
    if (!LoadLargeResult(methodId, result)) {
        if (list) ShowInList(*list, nullptr);
        return;
    }
    const QELMethodParam rows(result, 0);
    // A result without column descriptions cannot be shown: it is freed here.
    if (result && !rows.columnDescriptions()) {
        XCMETHOD_PARAMS::release(result);
        result = nullptr;
    }
    if (result) m_dwRowCount = rows.entries();
    UpdateStatusSummary(result);
    if (!list) {
        XCMETHOD_PARAMS::release(result);
        return;
    }
    ShowInList(*list, result);
}

void CQELMethodView::ShowInList(CQELMethodListCtrl& list, tagMETHOD_PARAMS* result)
{
    // No result: the list shows an empty one (and lets its last one go).
    if (!result) result = new tagMETHOD_PARAMS{};
    using Pre = CQELMethodListCtrl::PreRowHook;
    using Post = CQELMethodListCtrl::PostRowHook;
    list.LoadMethod(result, this, static_cast<Pre>(&CQELMethodView::OnLoadRowFields),
                    static_cast<Post>(&CQELMethodView::OnLoadRowObject));
}

void CQELMethodView::OnLoadRowFields(int, QELVFieldV&) {}
void CQELMethodView::OnLoadRowObject(int, RPQELLOBObj&) {}

void CQELMethodView::UpdateStatusSummary(tagMETHOD_PARAMS* result)
{
    if (!m_pSummary || !m_pSummary->GetWidget()) return;
    QWidget* w = m_pSummary->GetWidget();
    w->setUpdatesEnabled(false);
    m_pSummary->DeleteAllItems();
    try {
        if (result) FillSummary(result);
    } catch (...) {
        // the summary stays as far as it got
    }
    w->setUpdatesEnabled(true);
    w->update();
}

void CQELMethodView::FillSummary(tagMETHOD_PARAMS* result)
{
    std::vector<std::pair<QELString, unsigned long>> labels;  // first-seen order
    auto put = [&labels](const QELString& label, unsigned long count) {
        for (auto& l : labels)
            if (l.first == label) {
                l.second = count;
                return;
            }
        labels.emplace_back(label, count);
    };
    put("NumItems", m_dwRowCount);
    const QELMethodParam rows(result, 0);
    const auto alert = CountColumn(rows, "AlertStateID");
    const auto current = CountColumn(rows, "CurrentStateID");
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (model) {
        // The alert states are the objects that "STCR-1" holds by "GENC" links.
        QELLinkV links;
        if (const ObjClassRow* types = model->objClass("STCR"))
            model->findLinks("GENC", ObjID(1, types->cno).asString().c_str(), nullptr, links);
        for (const auto& link : links) {
            const ObjID dst = link.dst();
            if (const ObjClassRow* cls = model->objClass("ALRS"); !cls || dst.classNum() != cls->cno) continue;
            RPQELLOBObj state = HoldObj(dynamic_cast<QELLOBObj*>(model->findObj(dst)));
            const QELVField* desc = state ? state->findAttribute("Desc") : nullptr;
            if (!desc) continue;
            auto it = alert.find(static_cast<long>(dst.objNum()));
            put(desc->value().asString(), it == alert.end() ? 0 : it->second);
        }
    }
    if (m_pCurrentStateCB) {
        for (int i = 0; i < m_pCurrentStateCB->GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            if (!m_pCurrentStateCB->GetItem(i, obj) || !obj) continue;
            const QELVField* state = obj->findAttribute("State");
            if (!state) continue;
            auto it = current.find(static_cast<long>(obj->objID().objNum()));
            put(state->value().asString(), it == current.end() ? 0 : it->second);
        }
    }
    int row = 0;
    for (const auto& [label, count] : labels) {
        if (label.empty()) continue;
        const int item = m_pSummary->InsertItem(row++, label.c_str());
        m_pSummary->SetItemText(item, 1, std::to_string(count).c_str());
    }
}

// ---------------------------------------------------------------- list look

void CQELMethodView::SetListViewType(int nType)
{
    CQELBusyCursor busy(*this);
    CQELMethodListCtrl* list = GetListCtrl();
    if (!list || !list->GetWidget() || list->GetViewType() == nType) return;
    list->SetViewType(nType);
    if (m_pRegKey->isValid()) m_pRegKey->SetValue("LastViewType", static_cast<unsigned long>(nType & LVS_TYPEMASK));
    m_dwViewType = static_cast<DWORD>(nType & LVS_TYPEMASK);
}

void CQELMethodView::OnFont()
{
    CQELBusyCursor busy(*this);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model || model->getAuthorization("wkspcFont_modify") != 0) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE);
        return;
    }
    CQELMethodListCtrl* list = GetListCtrl();
    if (!list) return;
    QFont font = list->GetListFont();
    COLORREF colour = m_textColor;
    if (!PromptService::ChooseFontAndColor(GetWidget(), font, colour)) return;
    m_textColor = colour;
    list->SetListFont(font);
    // Stale rows stay grey; the colour is theirs once a refresh holds.
    if (m_bStale) m_freshTextColor = m_textColor;
    else list->SetTextColor(m_textColor);
}

// ---------------------------------------------------------------- mouse

int CQELMethodView::ClickedRow(LPARAM point, QPoint& at)
{
    CQELMethodListCtrl* list = GetListCtrl();
    QTableView* view = list ? list->GetView() : nullptr;
    at = QPoint(static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF));
    return view ? view->indexAt(at).row() : -1;
}

int CQELMethodView::SelectedCount(CQELMethodListCtrl& list)
{
    int selected = 0;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) ++selected;
    return selected;
}

void CQELMethodView::SelectOnlyRow(CQELMethodListCtrl& list, int row)
{
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT CQELMethodView::ShowRowObjectMenu(LPARAM point, CQELObjectView& objects)
{
    CQELMethodListCtrl* list = GetListCtrl();
    QTableView* view = list ? list->GetView() : nullptr;
    if (!view) return 0;
    QPoint at;
    const int row = ClickedRow(point, at);
    if (row >= 0) {
        if (SelectedCount(*list) > 1) return 0;
        SelectOnlyRow(*list, row);
        if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) doc->SetSelectedObj(HoldObj(GetRowObj(row)), this);
    }
    if (objects.GetCurObj()) objects.ShowObjectMenu(view->viewport()->mapToGlobal(at));
    return 0;
}

LRESULT CQELMethodView::OnListRButtonDown(WPARAM, LPARAM point)
{
    CQELMethodListCtrl* list = GetListCtrl();
    QTableView* view = list ? list->GetView() : nullptr;
    if (!view) return 0;
    QPoint at;
    const int row = ClickedRow(point, at);
    UINT menuId = m_nIDMenuBackground;
    if (row >= 0) {
        if (SelectedCount(*list) >= 2 && (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            menuId = m_nIDMenuMulti;
        } else {
            menuId = m_nIDMenuItem;
            SelectOnlyRow(*list, row);
        }
    }
    OnListRClick();
    if (menuId == 0) return 0;
    // The menu's commands go along the active view's route: this view first.
    CWnd* frame = AfxGetMainWnd();
    CCmdTarget* owner = frame ? static_cast<CCmdTarget*>(frame) : this;
    PopupMenu::Track(menuId, 0, view->viewport()->mapToGlobal(at), owner, [this, menuId](QMenu* menu) {
        m_pTrackedMenu = menu;
        m_nTrackedMenuId = menu ? menuId : 0;
        if (menu) DispatchGuard::Run([&] { OnContextMenuShown(menu, menuId); });
    });
    return 0;
}

void CQELMethodView::OnListDblClk(int row)
{
    if (row >= 0) OnObjProperties();
}

void CQELMethodView::OnListClick(int) { PostMessage(WM_QEL_UPDATE_DEPENDENT_VIEWS, 0, 0); }

// ---------------------------------------------------------------- dependent views

LRESULT CQELMethodView::OnUpdateDependentViews()
{
    if (CDocument* doc = GetDocument()) doc->UpdateAllViews(this);
    return 1;
}

void CQELMethodView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    if (pSender == this || !m_bInitialized) return;
    CDocument* doc = GetDocument();
    auto* tmpl = doc ? dynamic_cast<CQELMultiDocTemplate*>(doc->GetDocTemplate()) : nullptr;
    if (!tmpl) return;
    // Each view refreshes after the view right before it in the chain; the
    // views after it follow its own refresh. So every view of the chain runs
    // once per refresh of the first.
    int mine = -1, senders = -1;
    for (int i = 0; i < tmpl->GetViewClassCount(); ++i) {
        const CRuntimeClass* cls = tmpl->GetViewClass(i);
        if (mine < 0 && cls == GetRuntimeClass()) mine = i;
        if (senders < 0 && pSender && cls == pSender->GetRuntimeClass()) senders = i;
    }
    const bool follows = pSender ? (mine > 0 && senders == mine - 1) : mine <= 0;
    if (follows) OnRefresh();
}

void CQELMethodView::RestoreSelection()
{
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    CQELMethodListCtrl* list = GetListCtrl();
    if (!doc || !list) return;
    RPQELLOBObj selected = doc->GetSelectedObj(this);
    if (!selected) return;
    const int row = list->FindItem(selected->objID());
    if (row < 0) return;
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(row);
}

void CQELMethodView::RefreshRow(int nRow)
{
    CQELMethodListCtrl* list = GetListCtrl();
    const int row = nRow >= 0 ? nRow : (list ? list->GetNextItem(-1, LVNI_FOCUSED) : -1);
    if (row < 0) {
        OnRefresh();
        return;
    }
    list->RedrawItems(row, row);
}

QELLOBObj* CQELMethodView::GetRowObj(int nRow)
{
    CQELMethodListCtrl* list = GetListCtrl();
    return list ? dynamic_cast<QELLOBObj*>(list->AttributeContainer(nRow)) : nullptr;
}

QELString CQELMethodView::GetViewTitle()
{
    CDocument* doc = GetDocument();
    return doc ? doc->GetTitle() : QELString();
}

void CQELMethodView::OnDestroy()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    m_bDestroying = true;
    // The sheet goes before the view and deletes itself as it goes.
    if (CWnd* sheet = GetPropertySheet()) sheet->DestroyWindow();
    m_hPropertySheet = 0;
    m_sheetObj = RPQELLOBObj();
    CQELFormView::OnDestroy();
}

void CQELMethodView::AppendComboFilter(CQELMetaDataCB& combo, QELString& expr)
{
    const EnumValueRow* value = nullptr;
    if (combo.GetCurItem(value) && value && value->value >= 0) expr += "=" + std::to_string(value->value);
}

void CQELMethodView::GetEnumValueName(const char* enumeration, int value, QELString& text)
{
    if (!g_theQELAbstractApp || !enumeration) return;
    QELLOBAppLock lock;
    const QELMetaDatabase& db = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* e = db.enumeration(enumeration);
    if (const EnumValueRow* v = e ? db.enumValue(e->id, value) : nullptr) text = v->descr;
}

// ---------------------------------------------------------------- dates and times

BOOL CQELMethodView::ShowDateTime(const QELVariant& value, SGSDateTimeCtrl& field, QDateTime& out, BOOL bLocked)
{
    return ShowSystemTimeValue(value, field, out, bLocked != FALSE) ? TRUE : FALSE;
}

namespace {
// A model time: a wall-clock date and time of the server, with no zone.
struct NaiveTime {
    QDate date;
    QTime time;
    bool isValid() const { return date.isValid() && time.isValid(); }
};

// A system time text ("YYYY-MM-DD hh:mm:ss[.mmm]" or "mm/dd/YYYY hh:mm:ss[:mmm]"),
// read as the wall-clock time it names: a time that does not exist in the
// local zone (the gap of the clocks) is kept. Invalid for anything else.
NaiveTime ParseSystemTime(const QELString& text)
{
    const QString t = QString::fromStdString(text).trimmed();
    const qsizetype blank = t.indexOf(' ');
    if (blank < 0) return NaiveTime();
    const QString day = t.left(blank), clock = t.mid(blank + 1);
    for (const auto& [dateForm, timeForms] :
         {std::pair{"yyyy-MM-dd", std::pair{"hh:mm:ss.zzz", "hh:mm:ss"}},
          std::pair{"MM/dd/yyyy", std::pair{"hh:mm:ss:zzz", "hh:mm:ss"}}}) {
        const QDate date = QDate::fromString(day, dateForm);
        if (!date.isValid()) continue;
        for (const char* timeForm : {timeForms.first, timeForms.second})
            if (const QTime time = QTime::fromString(clock, timeForm); time.isValid()) return NaiveTime{date, time};
    }
    return NaiveTime();
}

// The locale's long time form without its zone: model times have none.
QString TimeOfDayFormat()
{
    QString form = Locale().timeFormat(QLocale::LongFormat);
    form.remove(QRegularExpression("\\s*t+"));
    return form.trimmed();
}
}  // namespace

QELString CQELMethodView::FormatDate(const QELString& systemTime)
{
    const NaiveTime d = ParseSystemTime(systemTime);
    return d.isValid() ? Locale().toString(d.date, QLocale::ShortFormat).toStdString() : QELString("-");
}

QELString CQELMethodView::FormatTime(const QELString& systemTime)
{
    const NaiveTime d = ParseSystemTime(systemTime);
    return d.isValid() ? Locale().toString(d.time, TimeOfDayFormat()).toStdString() : QELString("-");
}

QELString CQELMethodView::FormatDateTime(const QELString& systemTime)
{
    const NaiveTime d = ParseSystemTime(systemTime);
    if (!d.isValid()) return "-";
    return FormatDate(systemTime) + " " + FormatTime(systemTime);
}
