/*
 * Shows the result of a model method as a tree in a browser control, with filtering, searching,
 * lazy loading, drag and drop and a filter area that lives either in the form or in the frame's
 * bar. BuildTree runs the method, fills the full node table and derives the filtered one, whose
 * items are then attached to the control's nodes. Opening a node may fetch more rows, which are
 * grafted into both tables. Item pointers do not outlive a rebuild, so the current node is
 * remembered by key and object id. While m_building is set, a nested build and the user's mouse
 * actions are ignored.
 */
#include "CHyperView.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <initializer_list>
#include <utility>
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "COleDataObject.h"
#include "COleDataSource.h"
#include "CHyperViewData.h"
#include "CHyperViewDataItem.h"
#include "CHyperViewChildWnd.h"
#include "CHyperViewDialogBar.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELPropertySheet.h"
#include "CVeltrixApp.h"
#include "CVeltrixView.h"
#include "DialogTemplate.h"
#include "HyperViewButtonIcons.h"
#include "HyperViewPictureCache.h"
#include "IStorage.h"
#include "ObjType.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELXmitRecords.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "TreeBrowser.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CHyperView, CQELFormView)

namespace {
// The pictures that label the alert-state check boxes.
constexpr int kRedPicture = 2580, kYellowPicture = 2581, kGreenPicture = 2582;
}  // namespace

// Each Begin opens a nested layout that must be closed by its own End, in reverse order; a missing
// or extra End would move the controls that follow into the wrong box. It uses no view state, so
// BuildForm can call it before any view exists.
void CHyperView::BuildFilterArea(DialogTemplate& t)
{
    t.BeginRow();
    t.BeginGroup(IDC_HYPER_VISIBLE_NODES, "Visible Nodes");
    t.BeginRow();
    t.BeginGroup(IDC_HYPER_ALERT_STATES, "Alert States");
    t.BeginColumn();
    // Each state's box is labelled by the state's picture; its name is the
    // box's tooltip and accessible name.
    struct State {
        int picture;
        UINT icon;
        int check;
        const char* name;
    };
    for (const State& s : {State{kRedPicture, IDI_HYPER_STATE_RED, IDC_HYPER_SHOW_RED, "Red"},
                           State{kYellowPicture, IDI_HYPER_STATE_YELLOW, IDC_HYPER_SHOW_YELLOW, "Yellow"},
                           State{kGreenPicture, IDI_HYPER_STATE_GREEN, IDC_HYPER_SHOW_GREEN, "Green"}}) {
        t.BeginRow();
        QLabel* picture = t.Picture(s.picture, QSize(20, 20));
        picture->setPixmap(HyperViewButtonIcon(s.icon).pixmap(20, 20));
        picture->setToolTip(s.name);
        QCheckBox* box = t.Check(s.check, "");
        box->setToolTip(s.name);
        box->setAccessibleName(s.name);
        t.Stretch();
        t.End();
    }
    t.End();
    t.End();
    t.BeginGroup(IDC_HYPER_PRIORITIES, "Priorities");
    t.BeginForm();
    t.Check(IDC_HYPER_CRITICAL, "Cri&tical");
    t.Check(IDC_HYPER_HIGH, "Hi&gh");
    t.Check(IDC_HYPER_MEDIUM, "Mediu&m");
    t.Check(IDC_HYPER_LOW, "Low");
    t.Check(IDC_HYPER_IGNORE, "Ig&nore");
    t.Check(IDC_HYPER_INHERIT, "Inheri&t");
    t.End();
    t.End();
    // These two close the inner row and the "Visible Nodes" group. The outermost row stays open,
    // so the search column that follows lands beside the group and not below it.
    t.End();
    t.End();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_HYPER_NAME_LABEL, "Search By &Name:");
    t.Edit(IDC_HYPER_NAME_SEARCH);
    t.Static(IDC_HYPER_TYPE_LABEL, "Search By &Type:");
    t.Edit(IDC_HYPER_TYPE_SEARCH);
    t.Static(IDC_HYPER_SPACING_LABEL, "N&ode Spacing:");
    t.Control(new QSlider(Qt::Horizontal), IDC_HYPER_SLIDER, WS_TABSTOP);
    t.End();
    // The commands on one row, the layouts on the next. Home, Refresh and
    // the layouts are picture buttons, named by their tooltips; Expand All
    // and Collapse All carry their captions beside their pictures.
    struct Button {
        int id;
        UINT icon;
        const char* tip;
        bool caption;
    };
    using Buttons = std::initializer_list<Button>;
    for (const Buttons& row : {Buttons{{IDC_HYPER_HOME, IDI_HYPER_HOME, "Home", false},
                                       {IDC_HYPER_REFRESH, IDI_HYPER_REFRESH, "Refresh", false},
                                       {IDC_HYPER_EXPAND_ALL, IDI_HYPER_EXPAND_ALL, "Expand All", true},
                                       {IDC_HYPER_COLLAPSE_ALL, IDI_HYPER_COLLAPSE_ALL, "Collapse All", true}},
                               Buttons{{IDC_HYPER_RADIAL, IDI_HYPER_RADIAL, "Radial", false},
                                       {IDC_HYPER_TOP_BOTTOM, IDI_HYPER_TOP_BOTTOM, "Top to Bottom", false},
                                       {IDC_HYPER_LEFT_RIGHT, IDI_HYPER_LEFT_RIGHT, "Left to Right", false},
                                       {IDC_HYPER_RIGHT_LEFT, IDI_HYPER_RIGHT_LEFT, "Right to Left", false},
                                       {IDC_HYPER_BOTTOM_TOP, IDI_HYPER_BOTTOM_TOP, "Bottom to Top", false}}}) {
        t.BeginRow();
        for (const Button& k : row) {
            QPushButton* b = t.Button(k.id, k.caption ? k.tip : "");
            b->setIcon(HyperViewButtonIcon(k.icon));
            b->setIconSize(QSize(20, 20));
            b->setToolTip(k.tip);
            // Fixed buttons keep their own size; the stretch after them takes up the rest of the
            // row.
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        t.Stretch();
        t.End();
    }
    t.End();
    t.End();
}

namespace {

// The check boxes of the filter, in the order of the node table's selectors.
constexpr int kFilterChecks[9] = {IDC_HYPER_SHOW_GREEN, IDC_HYPER_SHOW_YELLOW, IDC_HYPER_SHOW_RED,
                                  IDC_HYPER_CRITICAL,   IDC_HYPER_HIGH,        IDC_HYPER_MEDIUM,
                                  IDC_HYPER_LOW,        IDC_HYPER_IGNORE,      IDC_HYPER_INHERIT};
// The least first size of the view's frame, and what its border and title
// take beside the form.
const QSize kFirstFrameSize(720, 640);
const QSize kFrameAllowance(40, 40);
// The pictures every picture list starts with.
constexpr unsigned kFirstFixedBitmap = 589, kSecondFixedBitmap = 590;

// The form's filter area, shown above the browser unless the area lives in
// the frame's bar.
constexpr int kFilterArea[] = {IDC_HYPER_VISIBLE_NODES, IDC_HYPER_NAME_LABEL,  IDC_HYPER_NAME_SEARCH,
                               IDC_HYPER_TYPE_LABEL,    IDC_HYPER_TYPE_SEARCH, IDC_HYPER_SPACING_LABEL,
                               IDC_HYPER_SLIDER,        IDC_HYPER_HOME,        IDC_HYPER_REFRESH,
                               IDC_HYPER_RADIAL,        IDC_HYPER_TOP_BOTTOM,  IDC_HYPER_LEFT_RIGHT,
                               IDC_HYPER_RIGHT_LEFT,    IDC_HYPER_BOTTOM_TOP,  IDC_HYPER_EXPAND_ALL,
                               IDC_HYPER_COLLAPSE_ALL};

// The Shrink button is added outside the filter area because it must stay on the form when the
// area is folded away: it is what brings the area back. The browser comes last and takes the room
// below.
void BuildForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    CHyperView::BuildFilterArea(t);
    t.Stretch();
    t.Button(IDC_HYPER_SHRINK, "Shrink>>");
    t.End();
    t.Control(new TreeBrowser(), IDC_HYPER_CONTROL);
    t.End();
}
// Registers the builder during static initialisation, under the same id that the constructor hands
// to the base class.
const DialogTemplate::Registrar s_form(IDD_HYPER_VIEW, &BuildForm);

QELLOBApp* Model()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app ? app->GetModel() : nullptr;
}

// Takes the first parameter that carries a table and ignores later ones. Null without a result or
// without a table, which BuildNodeTable and LoadChildren treat as a failed call.
const tagQELDBTABLE* ResultTable(const tagMETHOD_PARAMS* result)
{
    if (!result)
        return nullptr;
    for (uint32_t i = 0; i < result->count; ++i)
        if (result->params[i].table)
            return result->params[i].table;
    return nullptr;
}

QString Upper(const QELString& s) { return QString::fromStdString(s).toUpper(); }

}  // namespace

CHyperView::CHyperView() : CQELFormView(IDD_HYPER_VIEW)
{
    InstallObjectViewHandlers(*this);
    InstallInsertCommands(*this);
    // Selectors count from 1 while the arrays count from 0: IDC_HYPER_CRITICAL is
    // kFilterChecks[3], selector 4 and m_filters[3]. The index is captured by value, as the loop
    // variable is gone when the handler runs.
    for (int s = 0; s < 9; ++s)
        AddCommand(kFilterChecks[s], [this, s](UINT id) { OnFilterCheck(static_cast<int>(id), s + 1); });
    AddCommand(IDC_HYPER_REFRESH, [this](UINT) { BuildTree(); });
    // One command both starts and stops: a second press during a running expansion cancels it.
    AddCommand(IDC_HYPER_EXPAND_ALL, [this](UINT) {
        if (m_expandAll.running)
            CancelExpandAll();
        else
            ExpandAll();
    });
    AddCommand(IDC_HYPER_COLLAPSE_ALL, [this](UINT) { CollapseAll(); });
    AddCommand(IDC_HYPER_HOME, [this](UINT) {
        if (CHyperViewData* v = VisibleTable())
            FocusItem(v->firstItem());
    });
    AddCommand(IDC_HYPER_RADIAL, [this](UINT) { SetLayout(TreeBrowser::kHyperbolic); });
    AddCommand(IDC_HYPER_TOP_BOTTOM, [this](UINT) { SetLayout(TreeBrowser::kTopDown); });
    AddCommand(IDC_HYPER_LEFT_RIGHT, [this](UINT) { SetLayout(TreeBrowser::kLeftRight); });
    AddCommand(IDC_HYPER_RIGHT_LEFT, [this](UINT) { SetLayout(TreeBrowser::kRightLeft); });
    AddCommand(IDC_HYPER_BOTTOM_TOP, [this](UINT) { SetLayout(TreeBrowser::kBottomUp); });
    AddCommand(IDC_HYPER_SHRINK, [this](UINT) { OnShowControlBar(); });
    AddCommand(ID_HYPER_DOCKABLE_BAR, [this](UINT) { OnDockableControlBar(); });
    AddUpdateHandler(ID_HYPER_DOCKABLE_BAR, [this](CCmdUI* ui) { ui->SetCheck(m_dockable ? 1 : 0); });
    // On the form the mark follows m_hidden. In the docked mode the bar itself is asked, since it
    // can be shown or hidden without the view's flag being changed.
    AddUpdateHandler(IDC_HYPER_SHRINK, [this](CCmdUI* ui) {
        if (!m_dockable)
            ui->SetCheck(m_hidden ? 0 : 1);
        else if (CHyperViewDialogBar* bar = ControlBar())
            ui->SetCheck(bar->IsBarVisible() ? 1 : 0);
    });
    AddNotifyHandler(IDC_HYPER_NAME_SEARCH, EN_CHANGE, [this] { ApplySearch(); });
    AddNotifyHandler(IDC_HYPER_TYPE_SEARCH, EN_CHANGE, [this] { ApplySearch(); });
    InstallUpdateHandlers();
    // "Object Type Names" switches the browser's labels too.
    AddCommand(ID_VIEW_OBJTYPE_NAMES, [this](UINT) { SetTypeNames(!m_showTypeNames); });
    // Takes over the id that RequestObjChange allocated; the unique_ptr frees it on every way out,
    // so no other code may keep or delete that pointer.
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM) -> LRESULT {
        std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
        return id ? GoToObject(*id) : -1;
    });
}

CHyperView::~CHyperView()
{
    UnregisterCallbacks();
    FreeTables();
}

// The expansion is cancelled and the callbacks are removed before the base class tears the window
// down, so neither reaches a view that is half gone.
void CHyperView::OnDestroy()
{
    CancelExpandAll();
    UnregisterCallbacks();
    DestroyOwnedDialogs();
    CQELFormView::OnDestroy();
}

// Every item pointer into the tables ends here. Clearing m_pResult lets this run again without a
// second release, as it does on a failed build and later in the destructor.
void CHyperView::FreeTables()
{
    m_pNodeTable.reset();
    m_pPictures.reset();
    if (m_pResult) {
        XCMETHOD_PARAMS::release(m_pResult);
        m_pResult = nullptr;
    }
}

CHyperViewData* CHyperView::VisibleTable() const { return m_pNodeTable ? m_pNodeTable->GetFilterTable() : nullptr; }

// Looked up by key on each call, so it stays right after the tables are rebuilt. Null when nothing
// is selected or when the filter has dropped the node.
CHyperViewDataItem* CHyperView::CurrentNode() const
{
    CHyperViewData* v = VisibleTable();
    return v && !m_currentKey.empty() ? v->FindByKey(m_currentKey) : nullptr;
}

// Takes the same 1 to 9 selectors as SetFilterFlag; anything outside reads as 0.
int CHyperView::FilterFlag(int selector) const
{
    return selector >= 1 && selector <= 9 ? m_filters[selector - 1] : 0;
}

// Goes from the node to its key and from the key to the item, then checks that the item is
// attached to this very node. A node whose key leads to an item drawn elsewhere therefore gives
// null. Node id 0 means "no node", for instance when a hit test finds nothing.
CHyperViewDataItem* CHyperView::ItemOfNode(int nodeId) const
{
    CHyperViewData* v = VisibleTable();
    if (!v || !m_pControl || !nodeId || !m_pControl->Contains(nodeId))
        return nullptr;
    CHyperViewDataItem* item = v->FindByKey(m_pControl->Key(nodeId).toStdString());
    return item && item->nodeId() == nodeId ? item : nullptr;
}

// Null for a missing or invalid item, without a model, or when the object found is not a
// QELLOBObj; callers have to test for it.
QELLOBObj* CHyperView::GetNodeObj(const CHyperViewDataItem* item) const
{
    QELLOBApp* model = Model();
    if (!item || !item->valid() || !model)
        return nullptr;
    QELLOBAppLock lock;
    return dynamic_cast<QELLOBObj*>(model->findObj(item->GetObjID()));
}

// ------------------------------------------------------------ object view

QELLOBObj* CHyperView::GetCurObj(ObjType** ppType, LPARAM)
{
    QELLOBObj* obj = GetNodeObj(CurrentNode());
    // The type is looked up only for a caller that passes a place holding null; a type already
    // there is left alone.
    if (obj && ppType && !*ppType) {
        QELLOBAppLock lock;
        if (QELLOBApp* model = Model())
            *ppType = model->findObjType(obj->objTypeID().id());
    }
    return obj;
}

ObjType* CHyperView::GetCurObjType(int index, const ObjTypeID* typeID)
{
    return TypeAtIndexOrOfCurObj(index, typeID);
}

// Posts the request, so the move happens later from the message loop and not inside the caller.
// The id travels as an owned heap copy, which the QELM_REQUESTOBJCHANGE handler frees.
void CHyperView::RequestObjChange(const ObjID& id)
{
    if (id.isNull())
        return;
    PostOwnedMessage(GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::make_unique<ObjID>(id));
}

// One object may be shown at several nodes. An item below parentKey wins; otherwise the first item
// that has a node is taken. Items without a node are passed over, so the result can be used with
// the control at once.
CHyperViewDataItem* CHyperView::ShownItemOf(const ObjID& id, const QELString& parentKey) const
{
    CHyperViewData* v = VisibleTable();
    if (!v || id.isNull())
        return nullptr;
    std::vector<CHyperViewDataItem*> items = v->FindAllByObjID(id);
    // Adds the items that stand for the object under another id. An item found both ways would be
    // listed twice, which does not matter because the first match decides.
    for (CHyperViewData* t = v; t; t = t->childTable())
        for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            if (i->StandsFor() == id)
                items.push_back(i);
    CHyperViewDataItem* any = nullptr;
    for (CHyperViewDataItem* i : items) {
        if (!i->nodeId())
            continue;
        if (!parentKey.empty() && i->parentKey() && parentKey == i->parentKey())
            return i;
        if (!any)
            any = i;
    }
    return any;
}

LRESULT CHyperView::GoToObject(const ObjID& id)
{
    QELLOBApp* model = Model();
    // Returns 0 when the object was reached or handed to an open property sheet, otherwise -1. It
    // refuses to run during a build, when the tables and nodes do not match yet.
    if (id.isNull() || !model || !m_pControl || m_building)
        return -1;
    // Up from the object to the first of its ancestors that is shown.
    std::vector<ObjID> path;
    CHyperViewDataItem* shown = ShownItemOf(id);
    {
        QELLOBAppLock lock;
        ObjID current = id;
        std::set<ObjID> seen;
        // Suppose D lies below C, C below B, and only B is shown. The loop leaves path as [D, C]
        // and shown at B; the descent then takes C and D from the back. If D is shown already,
        // path stays empty. The seen set ends the walk should the parent chain run in a circle.
        while (!shown && seen.insert(current).second) {
            path.push_back(current);
            auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(current));
            const QELAbstractObj* parent = obj ? obj->parent() : nullptr;
            if (!parent)
                break;
            current = parent->objID();
            shown = ShownItemOf(current);
        }
    }
    if (!shown) {
        // Not in this tree: an open property sheet still follows.
        if (CWnd* sheet = GetPropertySheet()) {
            QELLOBAppLock lock;
            if (model->findObj(id)) {
                PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(id));
                return 0;
            }
        }
        return -1;
    }
    // Down again: each node on the way opens (loading its children) until
    // the object's own node is there.
    while (shown && !path.empty()) {
        // The key is copied first because opening the node can load children and change the
        // tables; after that the old item pointer is not used again.
        const QELString key = shown->key();
        if (!m_pControl->IsExpanded(shown->nodeId()))
            m_pControl->SetExpanded(shown->nodeId(), true);
        // Passing the key prefers the occurrence below the node just opened over the same object
        // elsewhere in the tree.
        shown = ShownItemOf(path.back(), key);
        path.pop_back();
    }
    if (!shown)
        return -1;
    // Every ancestor open, the node in focus and current.
    std::vector<int> up;
    // Collected from the node upwards until Parent gives 0, then opened in reverse, so the
    // outermost ancestor opens first.
    for (int p = m_pControl->Parent(shown->nodeId()); p; p = m_pControl->Parent(p))
        up.push_back(p);
    const QELString key = shown->key();
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        if (!m_pControl->IsExpanded(*it))
            m_pControl->SetExpanded(*it, true);
    // The item is looked up afresh, since opening the ancestors may have changed the table.
    shown = VisibleTable() ? VisibleTable()->FindByKey(key) : nullptr;
    if (!shown)
        return -1;
    SetCurrentNode(shown);
    FocusItem(shown);
    // The sheet is told only when the model still has the node's object.
    if (CWnd* sheet = GetPropertySheet())
        if (GetNodeObj(shown))
            PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(id));
    return 0;
}

// ---------------------------------------------------------- initial update

void CHyperView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    CQELFormView::OnInitialUpdate();
    m_nameEdit.SubclassDlgItem(IDC_HYPER_NAME_SEARCH, this);
    m_typeEdit.SubclassDlgItem(IDC_HYPER_TYPE_SEARCH, this);
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    // Restoring comes before the method name and root are read from the document and before the
    // fields below are written into the controls, so whatever it sets there takes effect in this
    // first build.
    if (doc)
        if (IStorage* storage = doc->GetViewStorage(this))
            RestoreWorkspace(storage);
    m_methodName = doc ? doc->GetViewName(this) : QELString();
    m_root = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    m_pControl = dynamic_cast<TreeBrowser*>(GetDlgItem(IDC_HYPER_CONTROL));
    if (m_pControl) {
        m_pControl->setMinimumSize(200, 200);
        m_pControl->onExpanding = [this](int node) { OnNodeExpanding(node); };
        m_pControl->onCollapsed = [this](int node) { OnNodeCollapsed(node); };
        m_pControl->onMouseDown = [this](int b, int s, float x, float y) { OnMouseDown(b, s, x, y); };
        m_pControl->onMouseUp = [this](int b, int s, float x, float y) { OnMouseUp(b, s, x, y); };
        // The double click only arms a flag; the action follows in OnMouseUp, when the button is
        // released.
        m_pControl->onDblClick = [this] { m_dblClickArmed = true; };
        m_pControl->onStartDrag = [this](DROPEFFECT& effect) { return OnStartDrag(effect); };
        m_pControl->onCompleteDrag = [](DROPEFFECT) { SetDragSource(ObjID()); };
        // Answers with the same test that the drop itself uses, so the cursor promises a copy just
        // where DropTargetAt would accept one.
        m_pControl->onDragOver = [this](const COleDataObject&, DROPEFFECT& effect, int button, int, float x,
                                        float y) {
            effect = DropTargetAt(button, x, y) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
            return effect != DROPEFFECT_NONE;
        };
        // The dragged object comes from the shared drag source and not from the data object. Both
        // it and the target must still be found in the model, or the drop is refused. Clearing the
        // source afterwards makes DropTargetAt reject further drops until a new drag begins.
        m_pControl->onDragDrop = [this](const COleDataObject&, DROPEFFECT& effect, int button, int, float x,
                                        float y) {
            CWaitCursor wait;
            CHyperViewDataItem* target = DropTargetAt(button, x, y);
            QELLOBObj* dragged = nullptr;
            if (QELLOBApp* model = Model(); model && target) {
                QELLOBAppLock lock;
                dragged = dynamic_cast<QELLOBObj*>(model->findObj(DragSource()));
            }
            QELLOBObj* onto = GetNodeObj(target);
            if (!dragged || !onto)
                return false;
            OnDropLOBObj(dragged, onto);
            effect = DROPEFFECT_COPY;
            SetDragSource(ObjID());
            return true;
        };
        InitControlAppearance();
    }
    if (doc) {
        // An empty name is treated as kDescendents for the title alone; m_methodName is filled in
        // by InvokeTreeMethod. The rfind test asks whether the title already starts with the
        // words: "Orders" becomes "HyperView - Orders", while "HyperView - Orders" stays as it is
        // and does not gain a second prefix.
        const QELString method = m_methodName.empty() ? QELString(kDescendents) : m_methodName;
        const QELString title = doc->GetTitle();
        QELString prefix;
        if (method == kDescendents && title.rfind("HyperView", 0) != 0)
            prefix = "HyperView - ";
        else if (method == kDependencies && title.rfind("Business Impact", 0) != 0)
            prefix = "Business Impact - ";
        doc->SetTitle(prefix + title);
    }
    for (int s = 0; s < 9; ++s)
        CheckDlgButton(kFilterChecks[s], m_filters[s]);
    // Range and position are set before the signal is connected, so this setup does not count as a
    // move and leaves m_spacing alone. With the slider as context, the connection ends with it.
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(IDC_HYPER_SLIDER))) {
        slider->setRange(kSliderMin, kSliderMax);
        slider->setValue(m_sliderPos);
        QObject::connect(slider, &QSlider::valueChanged, slider, [this](int pos) { SetNodeSpacing(pos); });
    }
    // The frame's bar is made hidden; it shows when the area lives there.
    if (auto* frame = dynamic_cast<CHyperViewChildWnd*>(GetParentFrame()); frame && frame->CreateControlBar(this)) {
        // Must follow the check boxes and slider above, whose values are what the bar receives.
        CopyFilterControls(*this, *frame->GetControlBar());
        if (m_dockable && !m_hidden)
            frame->ToggleControlBar();
    }
    // Without a bar the area can live only in the form, whatever mode was wanted.
    if (!ControlBar())
        m_dockable = false;
    ShowFormControls(!m_dockable);
    FitFrameToForm();
    // On failure m_dockable is cleared first because OnDockableControlBar flips it, which ends in
    // the docked mode when there is a bar. Without one that call returns at once, and
    // OnShowControlBar, finding m_hidden false, folds the form's own area away.
    if (!BuildTree()) {
        ShowError();
        // The filter area goes into the hidden bar; the browser fills the view.
        m_dockable = false;
        OnDockableControlBar();
        m_hidden = false;
        OnShowControlBar();
    }
}

// Only enlarges the frame. With a width hint of 700 the wish is 740 by 640; in an area 600 high it
// becomes 740 by 600; a frame of 800 by 500 then grows to 800 by 600, keeping its larger width.
void CHyperView::FitFrameToForm()
{
    CFrameWnd* frame = GetParentFrame();
    QWidget* view = GetWidget();
    QWidget* outer = frame ? frame->GetWidget() : nullptr;
    if (!outer || !view)
        return;
    // The filter area at its natural size with a browser of some room below
    // it, and the frame's border and title; never beyond the area the frame
    // lives in.
    QSize want(std::max(view->sizeHint().width() + kFrameAllowance.width(), kFirstFrameSize.width()),
               kFirstFrameSize.height());
    if (QWidget* area = outer->parentWidget())
        want = want.boundedTo(area->size());
    const QSize grown = outer->size().expandedTo(want);
    if (grown != outer->size())
        outer->resize(grown);
}

// The setting lives in three places: this view's field, the base class's flag and the control. The
// base offers a toggle, so it is called only when its flag differs; calling it regardless would
// turn the names off again.
void CHyperView::SetTypeNames(bool on)
{
    m_showTypeNames = on ? 1 : 0;
    if (GetShowTypeNames() != on)
        ToggleShowTypeNames();
    if (m_pControl) {
        m_pControl->SetShowTypeLabels(on);
        m_pControl->Refresh();
    }
}

// Needs m_pControl, which the caller has checked. Blank labels with white on white keep the root
// from showing anything until InsertNodes attaches the first item to it.
void CHyperView::InitControlAppearance()
{
    SetTypeNames(m_showTypeNames != 0);
    m_pControl->SetSpacing(m_spacing);
    const int root = m_pControl->Root();
    m_pControl->SetLabel(root, "");
    m_pControl->SetTypeLabel(root, "");
    m_pControl->SetFillColor(root, 0xFFFFFF);
    m_pControl->SetTextColor(root, 0xFFFFFF);
}

// Writes on the root because a failed build removes every other node.
void CHyperView::ShowError()
{
    if (!m_pControl)
        return;
    const int root = m_pControl->Root();
    m_pControl->SetLabel(root, "Error");
    m_pControl->SetTypeLabel(root, "Error");
    m_pControl->SetFillColor(root, 0x0000FF);
    m_pControl->SetTextColor(root, 0xFFFFFF);
    m_pControl->Refresh();
}

// ------------------------------------------------------------------- build

BOOL CHyperView::BuildTree()
{
    // Running the method can show a message box, whose message loop might start another build; the
    // flag turns that one away.
    if (m_building || !m_pControl)
        return FALSE;
    CancelExpandAll();
    m_building = true;
    // The object id is the one part of the selection that outlives the tables. The selection is
    // cleared before they are freed, while the old item can still be drawn in its normal colours.
    const ObjID reselect = m_currentObjID;
    SetCurrentNode(nullptr);
    FreeTables();
    // The steps need no check in between: without a result BuildNodeTable finds no table, and
    // without a node table LoadNodeImages returns FALSE. One test below covers them all and leaves
    // just the bare root.
    const BOOL invoked = InvokeTreeMethod(m_root.get(), m_pResult, 0);
    const BOOL built = BuildNodeTable();
    const BOOL pictures = LoadNodeImages();
    if (!invoked || !built || !pictures) {
        FreeTables();
        m_pControl->RemoveAllButRoot();
        m_building = false;
        return FALSE;
    }
    m_pNodeTable->SetFilter(m_filters[0], m_filters[1], m_filters[2], m_filters[3], m_filters[4], m_filters[5],
                            m_filters[6], m_filters[7], m_filters[8]);
    // Only the id is put back, without a key. ApplyFilter reads it, and selects and focuses the
    // object if the new visible table has it.
    m_currentObjID = reselect;
    ApplyFilter();
    m_building = false;
    RegisterCallbacks();
    return TRUE;
}

// Leaves result null unless the call gets as far as setting it, so callers can test it and release
// it. A null object, a refused class or a failed call gives FALSE.
BOOL CHyperView::InvokeTreeMethod(QELLOBObj* obj, tagMETHOD_PARAMS*& result, int depth, const QELString& objects)
{
    result = nullptr;
    if (!obj)
        return FALSE;
    ++m_treeRequests;
    QELString cid;
    {
        QELLOBAppLock lock;
        cid = obj->objTypeID().asString();
    }
    // The default is stored in the member, so later calls and the test below see the same name.
    if (m_methodName.empty())
        m_methodName = kDescendents;
    if (cid == "BUSC" || cid == "LOBC" || cid == "ROOT") {
        PromptService::MessageBox(GetWidget(), "The " + cid + " object cannot execute the method " + m_methodName,
                                  QELString(), MB_OK);
        return FALSE;
    }
    if (m_methodName != kDescendents)
        m_structureUpdates = 0;
    std::vector<QELVariant> values;
    // The arguments go by position, so an object list needs a depth in front of it even when none
    // is wanted. Depth 2 with objects "a b" sends 2 and "a b"; depth 0 with objects sends 0 and
    // the list; depth 0 or 1 without objects sends nothing.
    if (depth > 1 || !objects.empty())
        values.push_back(QELVariant(static_cast<uint16_t>(depth > 1 ? depth : 0)));
    if (!objects.empty())
        values.push_back(QELVariant(objects));
    // Reports a method the model does not define, and a failed call, itself.
    return StatusMethodCall::Run(*obj, m_methodName.c_str(), values, result) && result;
}

// A table without rows still succeeds with an empty node table, which InsertNodes shows as a blank
// root. Parents are marked once, after the last row is in.
BOOL CHyperView::BuildNodeTable()
{
    const tagQELDBTABLE* table = ResultTable(m_pResult);
    if (!table)
        return FALSE;
    m_pNodeTable = std::make_unique<CHyperViewData>();
    for (uint32_t r = 0; r < table->rowCount; ++r)
        m_pNodeTable->AddRow(table->rows[r]);
    m_pNodeTable->MarkParents();
    return TRUE;
}

// The control's images are dropped before a new cache starts to fill it. The pictures of all
// levels are then asked for in advance, filtered-out nodes included, so a later change of filter
// finds them ready.
BOOL CHyperView::LoadNodeImages()
{
    if (!m_pControl || !m_pNodeTable)
        return FALSE;
    m_pControl->ClearImages();
    m_pPictures = std::make_unique<HyperViewPictureCache>(m_pControl);
    m_pPictures->AddFirstFixedPicture(kFirstFixedBitmap);
    m_pPictures->AddSecondFixedPicture(kSecondFixedBitmap);
    for (CHyperViewData* t = m_pNodeTable.get(); t; t = t->childTable())
        for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            m_pPictures->GetPicture(i, false);
    return TRUE;
}

void CHyperView::ApplyFilter()
{
    CWaitCursor wait;
    // Saved here because clearing the selection also clears m_currentObjID. If the filter drops
    // the object, nothing is found below and the view stays without a current node.
    const ObjID keep = m_currentObjID;
    SetCurrentNode(nullptr);
    if (!m_pNodeTable)
        return;
    m_pNodeTable->BuildFilterTable();
    FillControl();
    // The search comes after the filling because its marks belong to control nodes, and those have
    // just been made anew.
    ApplySearch();
    if (!keep.isNull())
        if (CHyperViewData* v = VisibleTable())
            if (CHyperViewDataItem* item = v->FindByObjID(keep)) {
                SetCurrentNode(item);
                FocusItem(item);
            }
}

void CHyperView::FillControl()
{
    SetCurrentNode(nullptr);
    m_pControl->RemoveAllButRoot();
    CHyperViewData* v = VisibleTable();
    if (!v)
        return;
    // The control's nodes are gone, so their ids must go too: InsertNodes skips each item that
    // still has an id, and the tree would stay empty.
    v->ClearNodeIds();
    InsertNodes(v);
    if (!m_reexpandPending) {
        // Without pending expansions, the list is rebuilt from the nodes whose children came with
        // the result.
        m_expanded.clear();
        for (int node : m_pControl->Nodes())
            if (CHyperViewDataItem* item = ItemOfNode(node); item && item->hasChildren() && item->childrenLoaded())
                m_expanded.push_back(item->GetObjID());
    } else {
        // A workspace's expansions: the loaded nodes close, the listed ones
        // open again in order, loading their children.
        m_reexpandPending = false;
        for (int node : m_pControl->Nodes())
            if (CHyperViewDataItem* item = ItemOfNode(node);
                item && node != m_pControl->Root() && item->hasChildren() && item->childrenLoaded())
                m_pControl->SetExpanded(node, false);
        ReexpandNodes();
    }
    m_pControl->Refresh();
}

void CHyperView::ReexpandNodes()
{
    m_expanded.clear();
    // The list is moved out before the loop, so it is used for one fill only.
    const std::vector<ObjID> wanted = std::move(m_reexpand);
    m_reexpand.clear();
    for (const ObjID& id : wanted) {
        CHyperViewData* v = VisibleTable();
        CHyperViewDataItem* item = v ? v->FindByObjID(id) : nullptr;
        if (!item || !item->nodeId())
            continue;
        const int node = item->nodeId();
        const int parent = m_pControl->Parent(node);
        // A node below a closed parent is skipped. The list therefore works when parents stand
        // before their children, which is the order in which OnNodeExpanding records them.
        if (parent && !m_pControl->IsExpanded(parent))
            continue;
        if (m_pControl->IsExpanded(node))
            m_expanded.push_back(id);
        else
            m_pControl->SetExpanded(node, true);
    }
    if (CHyperViewData* v = VisibleTable(); v && !m_currentObjID.isNull())
        if (CHyperViewDataItem* item = v->FindByObjID(m_currentObjID)) {
            SetCurrentNode(item);
            FocusItem(item);
        }
}

// Adds nodes just for items that have none, so LoadChildren can call it again after grafting and
// the nodes already drawn stay untouched.
void CHyperView::InsertNodes(CHyperViewData* table)
{
    if (!table || !m_pControl)
        return;
    const int root = m_pControl->Root();
    CHyperViewDataItem* top = table->firstItem();
    if (!top) {
        m_pControl->SetLabel(root, "");
        m_pControl->SetTypeLabel(root, "");
        m_pControl->SetFillColor(root, 0xFFFFFF);
        return;
    }
    // The first item of the top level takes the control's existing root; no node is added for it.
    if (!top->nodeId())
        top->AttachToNode(root, *m_pControl, m_pPictures.get());
    // Levels are taken from the top down, so a parent has its node before its children are
    // reached. An item whose parent is not drawn is skipped, and so, level by level, is everything
    // below it.
    for (CHyperViewData* level = table->childTable(); level; level = level->childTable())
        for (CHyperViewDataItem* item = level->firstItem(); item; item = item->next()) {
            if (item->nodeId())
                continue;
            CHyperViewDataItem* parent = level->FindParent(item);
            if (!parent || !parent->nodeId())
                continue;
            const int node = m_pControl->AddChild(parent->nodeId());
            item->AttachToNode(node, *m_pControl, m_pPictures.get());
            if (item->hasChildren() && !item->childrenLoaded()) {
                item->AttachPlaceholder(m_pControl->AddChild(node), *m_pControl);
                m_pControl->SetExpanded(node, false);
            }
        }
    // A root whose children the method did not give waits for them too.
    if (top->hasChildren() && !top->childrenLoaded() && !top->placeholderNodeId() && m_pControl->Children(root).empty()) {
        top->AttachPlaceholder(m_pControl->AddChild(root), *m_pControl);
        m_pControl->SetExpanded(root, false);
    }
}

// --------------------------------------------------------------- expansion

void CHyperView::OnNodeExpanding(int nodeId)
{
    if (m_building)
        return;
    CHyperViewDataItem* shown = ItemOfNode(nodeId);
    if (!shown)
        return;
    // Recorded in the order of opening. A node without a placeholder has nothing left to fetch and
    // is done after this.
    m_expanded.push_back(shown->GetObjID());
    if (!shown->placeholderNodeId())
        return;
    LoadChildren({shown});
    m_pControl->Refresh();
}

// Asks for the children of several nodes with one call and grafts the answer into both tables.
// True when a table came back or there was nothing to ask; false lets ExpandAllStep stop. Keys are
// kept in place of item pointers, since the tables may change while the method runs.
bool CHyperView::LoadChildren(const std::vector<CHyperViewDataItem*>& shown)
{
    // The placeholders go first: a node asks once, whatever the answer.
    std::vector<QELString> keys;
    QELString objects;
    for (CHyperViewDataItem* item : shown) {
        if (!item->placeholderNodeId())
            continue;
        m_pControl->RemoveNode(item->placeholderNodeId());
        item->ResetPlaceholder();
        // An item without a counterpart in the full table has nowhere to graft children, so it is
        // not asked about.
        if (!m_pNodeTable->FindItem(item))
            continue;
        keys.push_back(item->key());
        if (!objects.empty())
            objects += " ";
        // The ids form one text separated by single spaces, so three nodes still cost one request.
        objects += item->GetObjID().asString();
    }
    if (keys.empty())
        return true;
    CWaitCursor wait;
    tagMETHOD_PARAMS* result = nullptr;
    m_building = true;  // its messages must not re-enter
    const BOOL ran = InvokeTreeMethod(m_root.get(), result, 2, objects);
    m_building = false;
    const tagQELDBTABLE* table = ran ? ResultTable(result) : nullptr;
    // The method may have shown a message; the tables may have changed meanwhile.
    if (table && m_pNodeTable) {
        // A key that is no longer in the table leaves a null here, which the loop that marks the
        // loaded items passes over.
        std::vector<CHyperViewDataItem*> full;
        for (const QELString& key : keys)
            full.push_back(m_pNodeTable->FindByKey(key));
        // New rows go into the full table in any case, but into the visible one only if they pass
        // the filter. Changing the filter later can then bring them out without another request.
        for (CHyperViewDataItem* added :
             m_pNodeTable->GraftChildren(*table, std::vector<const CHyperViewDataItem*>(full.begin(), full.end()))) {
            if (m_pPictures)
                m_pPictures->GetPicture(added, false);
            if (m_pNodeTable->PassesFilter(added))
                m_pNodeTable->AddToFilterTable(added);
        }
        for (CHyperViewDataItem* item : full)
            if (item)
                item->SetChildrenLoaded(1);
        m_pNodeTable->MarkParents();
        // The visible table has items of its own, found by the same keys, and they need the loaded
        // mark too. Without it InsertNodes would give them a new placeholder.
        if (CHyperViewData* v = VisibleTable()) {
            for (const QELString& key : keys)
                if (CHyperViewDataItem* s = v->FindByKey(key))
                    s->SetChildrenLoaded(1);
            v->MarkParents();
            InsertNodes(v);
        }
    }
    // Released last because table points into the result, and also when the call failed but left
    // one behind.
    if (result)
        XCMETHOD_PARAMS::release(result);
    return table != nullptr;
}

void CHyperView::OnNodeCollapsed(int nodeId)
{
    if (CHyperViewDataItem* shown = ItemOfNode(nodeId)) {
        const ObjID id = shown->GetObjID();
        // Takes out every entry with this id: [A, B, A] becomes [B] when A closes.
        m_expanded.erase(std::remove(m_expanded.begin(), m_expanded.end(), id), m_expanded.end());
    }
}

// Works one level per timer step, so the window can handle input in between and the user can
// cancel.
void CHyperView::ExpandAll()
{
    if (m_expandAll.running || m_building || !VisibleTable() || !m_pControl)
        return;
    m_expandAll.running = true;
    m_expandAll.level = 0;
    ScheduleExpandStep();
}

// Raising the run number voids a step that is already queued. If run 3 has one waiting and a
// cancel is followed by a new start, the new step carries 4 and the old one does nothing.
void CHyperView::CancelExpandAll()
{
    m_expandAll.running = false;
    ++m_expandAll.run;
}

void CHyperView::ScheduleExpandStep()
{
    const unsigned run = m_expandAll.run;
    // The widget is the timer's context, so a step that is still waiting is dropped when the
    // widget is destroyed.
    QTimer::singleShot(0, GetWidget(), [this, run] {
        if (m_expandAll.running && m_expandAll.run == run)
            ExpandAllStep();
    });
}

// Level 0 is the top table; a number past the deepest level gives null, which is how ExpandAllStep
// knows it has finished.
CHyperViewData* CHyperView::VisibleLevel(int level) const
{
    CHyperViewData* t = VisibleTable();
    for (int l = 0; t && l < level; ++l)
        t = t->childTable();
    return t;
}

void CHyperView::ExpandAllStep()
{
    CHyperViewData* level = VisibleLevel(m_expandAll.level);
    if (!level || !m_pControl) {
        // Past the deepest level: done.
        CancelExpandAll();
        if (m_pControl)
            m_pControl->Refresh();
        return;
    }
    // The nodes of the level that wait for their children load them with
    // one request; then the level opens at once.
    std::vector<CHyperViewDataItem*> waiting;
    // Only closed nodes with a placeholder are worth asking about. The list may be empty, and
    // LoadChildren then returns true without a request.
    for (CHyperViewDataItem* item = level->firstItem(); item; item = item->next())
        if (item->nodeId() && item->placeholderNodeId() && !m_pControl->IsExpanded(item->nodeId()))
            waiting.push_back(item);
    const unsigned run = m_expandAll.run;
    if (!LoadChildren(waiting)) {
        CancelExpandAll();
        m_pControl->Refresh();
        return;
    }
    // The level is fetched again because loading may have changed the tables. The run is compared
    // because the user may have cancelled, or a rebuild begun, while the method ran.
    level = VisibleLevel(m_expandAll.level);
    if (!m_expandAll.running || m_expandAll.run != run || !level)
        return;
    for (CHyperViewDataItem* item = level->firstItem(); item; item = item->next()) {
        const int node = item->nodeId();
        // Nodes without children are left alone, for opening them would show nothing.
        if (node && !m_pControl->IsExpanded(node) && !m_pControl->Children(node).empty())
            m_pControl->SetExpanded(node, true);
    }
    // Children just loaded form the next level, so the steps go on until a level adds nothing
    // below it.
    ++m_expandAll.level;
    ScheduleExpandStep();
}

void CHyperView::CollapseAll()
{
    CancelExpandAll();
    if (!m_pControl)
        return;
    // With four levels the loop visits 2 and then 1: the deepest has no level below it to fold,
    // and level 0 is the root. The size is cast to int before subtracting, so none or one gives a
    // negative start and no pass.
    std::vector<CHyperViewData*> levels;
    for (CHyperViewData* t = VisibleTable(); t; t = t->childTable())
        levels.push_back(t);
    // From the level above the deepest up to level 1; the root stays open.
    for (int l = static_cast<int>(levels.size()) - 2; l >= 1; --l)
        for (CHyperViewDataItem* item = levels[static_cast<size_t>(l)]->firstItem(); item; item = item->next())
            if (item->nodeId() && m_pControl->IsExpanded(item->nodeId())) {
                m_pControl->SetExpanded(item->nodeId(), false);
                // Called directly so that the id leaves m_expanded in any case; removing it a
                // second time would do no harm.
                OnNodeCollapsed(item->nodeId());
            }
    m_pControl->Refresh();
}

// ---------------------------------------------------- current node, search

void CHyperView::SetCurrentNode(const CHyperViewDataItem* item)
{
    // The old node is recoloured before the key changes, since CurrentNode finds it through that
    // key.
    if (CHyperViewDataItem* previous = CurrentNode(); previous && m_pControl)
        previous->ApplyColours(*m_pControl, nullptr, false);
    // Key and id are kept together: the key picks the exact node in the present table, while the
    // id finds the object again after a rebuild, when keys are looked up anew. A null item clears
    // both.
    m_currentKey = item ? item->key() : QELString();
    m_currentObjID = item ? item->GetObjID() : ObjID();
    if (CHyperViewDataItem* now = CurrentNode(); now && m_pControl)
        now->ApplyColours(*m_pControl, nullptr, true);
    if (m_pControl)
        m_pControl->Refresh();
}

void CHyperView::FocusItem(const CHyperViewDataItem* item)
{
    if (item && item->nodeId() && m_pControl)
        m_pControl->FocusNode(item->nodeId());
}

void CHyperView::ApplySearch()
{
    if (!m_pControl)
        return;
    CWnd* host = FilterHost();
    // The texts are read from whichever place holds the live filter controls and are cut to
    // kMaxSearchLength.
    m_nameSearch = host->GetDlgItemText(IDC_HYPER_NAME_SEARCH).substr(0, kMaxSearchLength);
    m_typeSearch = host->GetDlgItemText(IDC_HYPER_TYPE_SEARCH).substr(0, kMaxSearchLength);
    m_pControl->ClearFound();
    CHyperViewData* v = VisibleTable();
    if (v && (!m_nameSearch.empty() || !m_typeSearch.empty())) {
        const QString name = Upper(m_nameSearch), type = Upper(m_typeSearch);
        for (int node : m_pControl->Nodes()) {
            CHyperViewDataItem* item = ItemOfNode(node);
            // Both texts must be contained, whatever their case, and an empty one matches
            // everything: name "pay" with no type marks "Payroll" of any type. With both empty
            // this loop is skipped, so that not every node is marked.
            if (item && Upper(item->name()).contains(name) && Upper(item->typeText()).contains(type))
                m_pControl->SetFound(node, true);
        }
    }
    m_pControl->Refresh();
}

// ------------------------------------------------------- filter, spacing

void CHyperView::OnFilterCheck(int id, int selector)
{
    SetFilterFlag(selector, FilterHost()->IsDlgButtonChecked(id) != 0);
}

// The flag is stored first, so it holds even before a table exists; BuildTree hands all nine to
// the next one. Setting the box as well keeps it in step when the change did not come from a
// click.
void CHyperView::SetFilterFlag(int selector, bool shown)
{
    if (selector < 1 || selector > 9)
        return;
    m_filters[selector - 1] = shown ? 1 : 0;
    FilterHost()->CheckDlgButton(kFilterChecks[selector - 1], shown ? 1 : 0);
    if (!m_pNodeTable)
        return;
    m_pNodeTable->SetFilterFlag(shown ? 1 : 0, selector);
    ApplyFilter();
}

void CHyperView::SetNodeSpacing(int position)
{
    position = std::clamp(position, kSliderMin, kSliderMax);
    if (position == m_sliderPos)
        return;
    // Each slider step scales the spacing by 1.1, so the change depends on the distance moved:
    // from 3 to 5 a spacing of 50 becomes 60.5, and moving back divides twice to return to about
    // 50. m_sliderPos and m_spacing must therefore change together.
    for (int p = m_sliderPos; p < position; ++p)
        m_spacing *= 1.1;
    for (int p = m_sliderPos; p > position; --p)
        m_spacing /= 1.1;
    m_sliderPos = position;
    if (m_pControl) {
        m_pControl->SetSpacing(m_spacing);
        m_pControl->Refresh();
    }
}

void CHyperView::SetLayout(int layout)
{
    if (!m_pControl)
        return;
    m_pControl->SetLayout(layout);
    m_pControl->Refresh();
}

// ------------------------------------------------------------ control bar

CHyperViewDialogBar* CHyperView::ControlBar() const
{
    auto* frame = dynamic_cast<CHyperViewChildWnd*>(GetParentFrame());
    return frame ? frame->GetControlBar() : nullptr;
}

// There are two sets of filter controls and this picks the one in use. If the docked mode is on
// but the bar is missing, the form's own set serves.
CWnd* CHyperView::FilterHost()
{
    CHyperViewDialogBar* bar = m_dockable ? ControlBar() : nullptr;
    return bar ? static_cast<CWnd*>(bar) : this;
}

// Two conditions work together: show says whether the form holds the area at all, and m_hidden
// whether it is folded. While the area is docked the Shrink button goes too; while it is merely
// folded the button stays, captioned "<<Expand".
void CHyperView::ShowFormControls(bool show)
{
    // A hidden control gives its room to the browser.
    auto showControl = [this](int id, bool visible) {
        if (QWidget* w = GetDlgItem(id)) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            w->setSizePolicy(policy);
            w->setVisible(visible);
        }
    };
    showControl(IDC_HYPER_SHRINK, show);
    SetDlgItemText(IDC_HYPER_SHRINK, m_hidden ? "<<Expand" : "Shrink>>");
    for (int id : kFilterArea)
        showControl(id, show && !m_hidden);
}

void CHyperView::OnShowControlBar()
{
    if (!m_dockable) {
        m_hidden = !m_hidden;
        ShowFormControls(true);
    } else if (CHyperViewDialogBar* bar = ControlBar()) {
        // ToggleFromView reports whether the bar is now shown, hence the negation.
        m_hidden = !bar->ToggleFromView();
    }
}

void CHyperView::CopyFilterControls(CWnd& from, CWnd& to)
{
    for (int id : kFilterChecks)
        to.CheckDlgButton(id, from.IsDlgButtonChecked(id));
    auto* source = qobject_cast<QSlider*>(from.GetDlgItem(IDC_HYPER_SLIDER));
    auto* target = qobject_cast<QSlider*>(to.GetDlgItem(IDC_HYPER_SLIDER));
    if (source && target) {
        // Blocked so that copying is not taken for the user moving the slider or typing. Otherwise
        // the change handlers could run while just part of the controls had been copied;
        // OnDockableControlBar searches once at its end instead.
        QSignalBlocker quiet(target);
        target->setRange(kSliderMin, kSliderMax);
        target->setValue(source->value());
    }
    for (int id : {IDC_HYPER_NAME_SEARCH, IDC_HYPER_TYPE_SEARCH}) {
        QSignalBlocker quiet(to.GetDlgItem(id));
        to.SetDlgItemText(id, from.GetDlgItemText(id).substr(0, kMaxSearchLength));
    }
}

void CHyperView::OnDockableControlBar()
{
    CHyperViewDialogBar* bar = ControlBar();
    if (!bar)
        return;
    // Flipped before anything else, because the steps below and FilterHost go by the new mode.
    m_dockable = !m_dockable;
    // Going back to the form, the bar's visibility becomes the form's folded state, so an area
    // that was out of sight stays so. The values are copied from the side being left to the side
    // being entered.
    if (!m_dockable) {
        if (!bar->IsBarVisible()) {
            m_hidden = true;
        } else {
            bar->ShowBar(false);
            m_hidden = false;
        }
        CopyFilterControls(*bar, *this);
    } else {
        // Going to the bar, a folded area stays hidden there too.
        if (!bar->IsBarVisible() && !m_hidden)
            bar->ShowBar(true);
        CopyFilterControls(*this, *bar);
    }
    ShowFormControls(!m_dockable);
    // Runs last, so it reads the texts from the new host.
    ApplySearch();
}

// ----------------------------------------------------------- drag and drop

namespace {
// One source for all views of the program, so a drag can begin in one and end in another. A null
// id means that no drag is under way.
ObjID s_dragSource;
}

const ObjID& CHyperView::DragSource() { return s_dragSource; }

void CHyperView::SetDragSource(const ObjID& id) { s_dragSource = id; }

// Accepts a node only while the left button is held, a source is set and the node's class code is
// "LOB". A drag that did not set the source is turned down.
CHyperViewDataItem* CHyperView::DropTargetAt(int button, float x, float y) const
{
    if (!(button & TreeBrowser::kLeftButton) || s_dragSource.isNull() || !m_pControl)
        return nullptr;
    CHyperViewDataItem* item = ItemOfNode(m_pControl->HitTest(QPointF(x, y)));
    return item && item->classCode() == "LOB" ? item : nullptr;
}

bool CHyperView::OnStartDrag(DROPEFFECT& effect)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    QELLOBObj* obj = CurrentNode() ? GetCurObj() : nullptr;
    if (!app || !obj)
        return false;
    const QByteArray record = app->CreateObjectClipData(obj);
    if (record.isEmpty())
        return false;
    // Set before DoDragDrop, which returns only when the drag is over; the drag-over and drop
    // handlers read the source during that call.
    SetDragSource(m_currentObjID);
    COleDataSource source;
    source.CacheGlobalData(app->GetObjectClipFormat(), record);
    effect = source.DoDragDrop(m_pControl, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    return true;
}

// ------------------------------------------------------------------- mouse

void CHyperView::OnMouseDown(int button, int shift, float x, float y)
{
    if (m_building || !VisibleTable())
        return;
    CHyperViewDataItem* item = ItemOfNode(m_pControl->HitTest(QPointF(x, y)));
    if (button == TreeBrowser::kRightButton && item) {
        // The node becomes current before the menu opens, because the object commands act on the
        // current node.
        SetCurrentNode(item);
        ShowObjectMenu(QCursor::pos());
    } else if (button == TreeBrowser::kLeftButton && item) {
        SetCurrentNode(item);
        PostToMainFrame(&m_currentObjID, nullptr);
        // Ctrl with the click brings the node to the centre.
        if (shift & TreeBrowser::kCtrlKey)
            FocusItem(item);
    } else if (button == TreeBrowser::kRightButton) {
        ShowViewPopup(QCursor::pos());
    } else if (button == TreeBrowser::kLeftButton) {
        // A left click on empty ground clears the selection.
        SetCurrentNode(nullptr);
    }
}

namespace {
QAction* AddChecked(QMenu* menu, UINT id, const char* text, bool checked, CCmdTarget* target)
{
    QAction* a = MenuTables::AppendItem(menu, id, text, target);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}
}  // namespace

void CHyperView::ShowViewPopup(QPoint screenPos)
{
    // The bar may have been shown or hidden by other means, so the flag is brought up to date
    // before it decides the check mark.
    if (CHyperViewDialogBar* bar = m_dockable ? ControlBar() : nullptr)
        m_hidden = !bar->IsBarVisible();
    QMenu menu;
    AddChecked(&menu, IDC_HYPER_SHRINK, "Show Control Bar", !m_hidden, this);
    AddChecked(&menu, ID_HYPER_DOCKABLE_BAR, "Dockable Control Bar", m_dockable, this);
    AddChecked(&menu, ID_VIEW_OBJTYPE_NAMES, "Object Type Names", m_showTypeNames != 0, this);
    PopupMenu::TrackMenu(menu, screenPos, this);
}

void CHyperView::BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu)
{
    CQELObjectView::BuildViewMenu(popup, index, bSysMenu);
    if (!popup)
        return;
    // These entries report to the main window, unlike those of the popup above, which report to
    // the view.
    CCmdTarget* target = AfxGetMainWnd();
    if (CHyperViewDialogBar* bar = m_dockable ? ControlBar() : nullptr)
        m_hidden = !bar->IsBarVisible();
    const std::pair<QAction*, int> items[] = {
        {AddChecked(popup, IDC_HYPER_SHRINK, "Show Control Bar", !m_hidden, target), 0},
        {AddChecked(popup, ID_HYPER_DOCKABLE_BAR, "Dockable Control Bar", m_dockable, target), 1}};
    // The entries were appended at the end and now move to the front. [A, B, Show, Dock] becomes
    // [Show, A, B, Dock] and then [Show, Dock, A, B]. In a shorter menu value() gives null, and
    // insertAction then appends.
    for (auto [item, position] : items) {
        popup->removeAction(item);
        popup->insertAction(popup->actions().value(position), item);
    }
}

void CHyperView::OnMouseUp(int button, int, float x, float y)
{
    if (!m_dblClickArmed)
        return;
    // Disarmed before the other tests, so a double click that leads nowhere cannot act on a later
    // release.
    m_dblClickArmed = false;
    if (m_building || button != TreeBrowser::kLeftButton || !m_pControl)
        return;
    CHyperViewDataItem* item = ItemOfNode(m_pControl->HitTest(QPointF(x, y)));
    if (!item)
        return;
    // OnProperties gets no argument, so the node under the pointer is made current first.
    SetCurrentNode(item);
    if (CVeltrixApp* app = CVeltrixApp::Instance())
        app->OnProperties();
}

