/*
 * Lists the current child events of an object and lets the user move to a child or back to the
 * parent. One column table drives both the list's headings and the mapping from method result
 * columns to row attributes. Loading runs "FindChildEvents" on the object, hands the result to the
 * list, frees it and then lets the base page load its part. Navigation here only requests an
 * object change.
 */
#include "CPgChildEvents.h"

#include <QPainter>

#include "ButtonPictures.h"
#include "CQELAttributePage.h"
#include "ImageResources.h"
#include "PromptService.h"
#include "DialogTemplate.h"
#include "KeyState.h"
#include "ObjID.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELVField.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
void Build(DialogTemplate& t)
{
    CPgObjPropgThreshholds::BuildObjectPage(t, "ChildEvents", CPgChildEvents::IDC_LABEL, "&Current Child Events:",
                                            CPgChildEvents::IDC_LIST, true);
}
const DialogTemplate::Registrar s_template(CPgChildEvents::IDD, &Build);

// The button's glyph: an arrow that climbs, then turns back to the left.
void BackOneLevel(QPainter& p)
{
    // The two bars overlap at the corner (x 13 to 15, y 7 to 9), and the head, from y 3 to 13, is
    // centred on y 8 like the horizontal bar.
    p.fillRect(QRect(13, 7, 3, 10), p.brush());
    p.fillRect(QRect(7, 7, 9, 3), p.brush());
    p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 3), QPoint(8, 13)}));
}
QImage BackOneLevelPicture(ButtonPictures::State state) { return ButtonPictures::Make(&BackOneLevel, state); }
const ImageResources::NamedEntries s_pictures{
    {"BACKONELEVELU", [] { return BackOneLevelPicture(ButtonPictures::State::Up); }},
    {"BACKONELEVELD", [] { return BackOneLevelPicture(ButtonPictures::State::Down); }}};

// A null caption marks a column shown in raw mode only. resultColumn is the attribute's column in
// the method result, not its place in the table: AlertState stands first and comes from result
// column 9.
struct EventColumn {
    const char* caption;
    int width;
    const char* rawCaption;
    int rawWidth;
    const char* attr;
    unsigned long resultColumn;
};
// The seven columns shown normally, then the seven more of the raw mode.
constexpr EventColumn kColumns[] = {
    {"AlertState", 75, "AlertState", 75, "AlertState", 9},   {"Priority", 50, "Priority", 50, "Priority", 10},
    {"Child Type", 100, "LinkedCID", 75, "LinkedCID", 14},   {"Child Name", 75, "ChildName", 75, "ChildName", 4},
    {"Event Type", 100, "EventCID", 100, "EventCID", 5},     {"Event Detail", 225, "EventDetail", 75, "EventDetail", 6},
    {"Event Count", 75, "EventCount", 75, "EventCount", 7},  {nullptr, 0, "LinkedID", 75, "LinkedID", 15},
    {nullptr, 0, "ChildCID", 100, "ChildCID", 2},            {nullptr, 0, "ChildID", 75, "ChildID", 3},
    {nullptr, 0, "Direction", 75, "Direction", 8},           {nullptr, 0, "NumOwned", 75, "NumOwned", 11},
    {nullptr, 0, "nCHVH", 75, "nCHVH", 12},                  {nullptr, 0, "SumDirection", 75, "SumDirection", 13}};

unsigned long Id(const char* name) { return static_cast<unsigned long>(CQELAttributePage::AttrId(name)); }
}  // namespace

// Dynamic creation uses the default constructor, so raw mode is read from the keyboard there:
// Shift and Control must both be down at that moment. m_list is built from m_bRaw, which must
// therefore be declared before it.
IMPLEMENT_DYNCREATE(CPgChildEvents, CPgObjPropgThreshholds)

CPgChildEvents::CPgChildEvents()
    : CPgObjPropgThreshholds(IDD, 0),
      m_bRaw(KeyState::IsDown(KeyState::Shift) && KeyState::IsDown(KeyState::Control) ? TRUE : FALSE),
      m_list(m_bRaw)
{
    for (const char* name : {"ChildEventMatrix", "ExceptionMatrix", "Count", "Max", "ChildEvents", "ChildCID", "ChildID",
                             "ChildName", "EventCID", "EventDetail", "EventCount", "Direction", "AlertState", "Priority",
                             "NumOwned", "nCHVH", "SumDirection", "LinkedCID", "LinkedID"})
        CQELAttributePage::AttrId(name);
    m_pTable = &m_thresholds;
    m_pCounts = &m_counts;
    AddNotifyHandler(IDC_BACK_ONE_LEVEL, BN_CLICKED, [this] { OnBackOneLevel(); });
}

// Released in the destructor body, while the page's members still exist.
CPgChildEvents::~CPgChildEvents() { ReleaseTable(); }

BOOL CPgChildEvents::OnInitDialog()
{
    CWaitCursor wait;
    // The tables are bound before the base class initialises. The results of both guarded steps
    // are dropped, so OnInitDialog returns TRUE even when one of them answers FALSE.
    Guarded([this] {
        BindTables("ChildEventMatrix");
        return TRUE;
    });
    CPgObjPropgThreshholds::OnInitDialog();
    m_backButton.AutoLoad(IDC_BACK_ONE_LEVEL, this);
    Guarded([this] {
        if (!PlaceList(m_list, IDC_LIST)) return FALSE;
        for (const EventColumn& c : kColumns) {
            // Normal mode stops at the first null caption, so the raw-only columns must stay at
            // the end of the table.
            if (!m_bRaw && !c.caption) break;
            m_list.AddColDesc(m_bRaw ? c.rawCaption : c.caption, m_bRaw ? c.rawWidth : c.width, Id(c.attr), 0,
                              QELV_NONE, 0, nullptr, nullptr);
        }
        return TRUE;
    });
    return TRUE;
}

BOOL CPgChildEvents::LoadPage()
{
    CWaitCursor wait;
    const RPQELLOBObj obj = AlertObj();
    if (!obj) return LoadNothing();
    const uint32_t events = CQELAttributePage::AttrId("ChildEvents");
    if (!events || !obj->findAttribute(events)) return FALSE;
    if (!HasMatrix("ChildEventMatrix")) return LoadNothing();
    tagMETHOD_PARAMS* result = nullptr;
    if (!StatusMethodCall::Run(*obj, "FindChildEvents", std::vector<QELVariant>{}, result) || !result) return FALSE;
    auto pair = [](unsigned i) { return CQELListCtrl::ColumnPair{Id(kColumns[i].attr), kColumns[i].resultColumn}; };
    BOOL loaded = FALSE;
    try {
        // The list takes the rows' values; the result stays the page's to free.
        loaded = m_list.Load(result, nullptr, 0,
                             {pair(0), pair(1), pair(2), pair(3), pair(4), pair(5), pair(6), pair(7), pair(8),
                              pair(9), pair(10), pair(11), pair(12), pair(13)})
                     ? TRUE
                     : FALSE;
    } catch (...) {
        // Frees the result before passing the exception on; the normal path has its own release
        // below, so each path frees it once.
        XCMETHOD_PARAMS::release(result);
        throw;
    }
    XCMETHOD_PARAMS::release(result);
    // The base page is loaded only after the list has taken the rows.
    return loaded ? CPgObjPropgThreshholds::LoadPage() : FALSE;
}

void CPgChildEvents::OnRowDoubleClick(int)
{
    const QELAttributeContainer* row = m_list.AttributeContainer(-1);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!row || !model) return;
    const QELVField* cid = row->findAttribute(static_cast<uint32_t>(Id("ChildCID")));
    const QELVField* id = row->findAttribute(static_cast<uint32_t>(Id("ChildID")));
    if (!cid || !id) return;
    // The row holds the child's class as text; the model turns it into the class number, which
    // together with ChildID makes the ObjID. A missing piece ends the double click without a
    // request.
    const ObjClassRow* cls = model->objClass(cid->asString().c_str());
    if (!cls) return;
    RequestObjChange(ObjID(id->asULong(), cls->cno));
}

void CPgChildEvents::OnBackOneLevel()
{
    if (QELLOBObj* parent = GetSheetParentObj()) RequestObjChange(parent->objID());
}
