/*
 * Shows a method result by making the object of a row only when that row is asked for. LoadMethod
 * keeps the hooks and installs the result, and setMethodResult then drops the objects of the
 * previous one. AttributeContainer turns a display position into a result row through the sorter,
 * looks in the object cache and, on a miss, has makeRow run the pre-row hook, a maker and the
 * post-row hook. During a column fit, misses are answered from temporary field copies instead,
 * which are dropped when the outermost fit ends.
 */
#include "CQELVMethodListCtrl.h"

#include <exception>
#include <type_traits>

#include "ModelLockScope.h"
#include "QELAttributeContainerEx.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELMethodResultRowAttributeSet.h"
#include "QELRegistryUpdater.h"

namespace {

// One maker shared by the lists. Being a local static it is constructed on first use, so it can be
// set even during static initialisation.
CQELMethodListCtrl::RowObjectMaker& virtualRowObjectMaker()
{
    static CQELMethodListCtrl::RowObjectMaker maker;
    return maker;
}

void logLine(int line, const QELString& text)
{
    // Checked first so that the model lock is not taken when nothing would be written.
    if (!QELLog::ShouldOutput(0)) return;
    ModelLockScope model;
    QELLog::Write(0, "QELVMethodListCtrl", line, text);
}

// Dropped row objects go under the model lock: a painter holding it may
// still use them.
void releaseUnderModelLock(std::vector<ContainerRef>& refs)
{
    ModelLockScope model;
    refs.clear();
}

// A container of copies of the fields (a new reference).
QELAttributeContainer* copyOfFields(const QELVFieldV& fields)
{
    auto* c = new QELAttributeContainerEx();
    for (const QELVField& f : fields) c->insert(new QELVField(f));
    return c;
}

// The object of a row when no maker was set: the facade's object for the
// row's fields, or, without a facade application, copies of the fields.
QELAttributeContainer* defaultRowObject(QELVFieldV& attributes)
{
    // detach gives up the handle's reference without releasing it; makeRow adopts that reference.
    if (auto* app = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp)) return app->createObjFromAttributes(attributes).detach();
    return copyOfFields(attributes);
}

// The post-row hook gets the row's object as a handle of its own.
template <class Hook>
void callPostHook(CCmdTarget* target, Hook hook, int row, QELAttributeContainer* obj)
{
    // The hook's signature decides at compile time whether it receives a facade handle or the
    // plain container.
    if constexpr (std::is_invocable_v<Hook, CCmdTarget*, int, RPQELLOBObj&>) {
        RPQELLOBObj handle(dynamic_cast<QELLOBObj*>(obj));
        // The handle releases a reference when it goes, so it needs one besides the list's own.
        if (!!handle) handle->AddRef();
        (target->*hook)(row, handle);
    } else {
        (target->*hook)(row, obj);
    }
}

}  // namespace

void CQELVMethodListCtrl::SetVirtualRowObjectMaker(RowObjectMaker maker) { virtualRowObjectMaker() = std::move(maker); }

CQELVMethodListCtrl::CQELVMethodListCtrl(QELRegistryUpdater* updater) : m_updater(updater)
{
    logLine(__LINE__, "CQELVMethodListCtrl(): begin.");
    auto cache = std::make_unique<Cache>(updater ? &updater->key() : nullptr, 64, 100, 1000, 30000, 30000);
    m_rows = std::make_unique<VirtualRowObjects<ContainerRef>>(std::move(cache), &releaseUnderModelLock);
    if (m_updater) m_updater->insert(&m_rows->cache(), &Cache::updateRegistryCallback);
    logLine(__LINE__, "CQELVMethodListCtrl(): end.");
}

CQELVMethodListCtrl::~CQELVMethodListCtrl()
{
    logLine(__LINE__, "~CQELVMethodListCtrl(): begin.");
    m_rows->cache().stopPurgeThread();  // before anything the purge uses goes
    if (m_updater) m_updater->remove(&m_rows->cache(), &Cache::updateRegistryCallback);
    // Must run while m_rows still exists, since dropping the result clears the row objects through
    // it.
    setMethodResults(nullptr);
    m_rows.reset();
    logLine(__LINE__, "~CQELVMethodListCtrl(): return.");
}

void CQELVMethodListCtrl::setMethodResult(QELMethodParam* table)
{
    m_shown = table;
    // Objects are kept by row number, so old ones would otherwise be taken for rows of the new
    // result.
    if (m_rows) clearObjMap();
    CQELMethodListCtrl::setMethodResult(table);
}

void CQELVMethodListCtrl::clearObjMap()
{
    m_rows->clear();
    m_fitRows.clear();
}

void CQELVMethodListCtrl::EndFitRead() const
{
    // Fits may nest: after two BeginFitRead calls the first end leaves the copies and the second
    // drops them.
    if (m_fitReads > 0 && --m_fitReads == 0) m_fitRows.clear();
}

QELAttributeContainer* CQELVMethodListCtrl::fieldsOfRow(int row) const
{
    ContainerRef& fields = m_fitRows[row];
    if (!fields) fields = ContainerRef::adopt(copyOfFields(QELMethodResultRowAttributeSet(*m_shown, static_cast<unsigned>(row))));
    return fields.get();
}

int CQELVMethodListCtrl::LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target, PreRowHook pre, PostRowHook post)
{
    BusyScope busy(*this);
    logLine(__LINE__, "CQELVMethodListCtrl::LoadMethod: begin.");
    // The hooks are set before the result, because rows may be asked for as soon as it is in
    // place.
    m_target = target;
    m_pre = pre;
    m_post = post;
    SetRedraw(FALSE);
    setMethodResults(result);
    if (!result) {
        SetRedraw(TRUE);
        logLine(__LINE__, "CQELVMethodListCtrl::LoadMethod: return=0");
        return 1;
    }
    SetItemCount(static_cast<int>(m_shown ? m_shown->entries() : 0));
    SetRedraw(TRUE);
    logLine(__LINE__, "CQELVMethodListCtrl::LoadMethod: return=1");
    return 1;
}

void CQELVMethodListCtrl::SetItemCount(int) { ItemsReset(); }

ContainerRef CQELVMethodListCtrl::findObj(int position) const
{
    if (position < 0 || !m_shown || position >= GetItemCount()) return ContainerRef();
    // If a sort puts result row 7 at position 0, position 0 looks up the object kept for row 7.
    return m_rows->find(static_cast<int>(RowSorter()[static_cast<unsigned>(position)]));
}

int CQELVMethodListCtrl::findObj(ContainerRef& obj) const
{
    const int row = m_rows->rowOf(obj);
    return row < 0 ? -1 : RowSorter().indexOf(static_cast<unsigned>(row));
}

ContainerRef CQELVMethodListCtrl::makeRow(int row) const
{
    QELMethodResultRowAttributeSet attributes(*m_shown, static_cast<unsigned>(row));
    // Runs before the maker, so changes the hook makes to the attributes reach the new object.
    if (m_target && m_pre) (m_target->*m_pre)(row, attributes);
    QELAttributeContainer* made = nullptr;
    try {
        made = m_listRowMaker            ? m_listRowMaker(attributes)
               : virtualRowObjectMaker() ? virtualRowObjectMaker()(attributes)
                                         : defaultRowObject(attributes);
    } catch (const std::exception& e) {
        // A maker that throws costs only this row: made stays null, nothing is cached, and the
        // next request tries again.
        QELLog::Write(2, "QELVMethodListCtrl", __LINE__,
                      QELString("CQELVMethodListCtrl::AttributeContainer: no object for row ") << row << ": " << e.what());
    }
    ContainerRef ref = ContainerRef::adopt(made);
    if (ref) {
        // Added before the post-row hook, so a hook that asks for this row finds the object
        // instead of making another.
        m_rows->add(row, ref);
        if (m_target && m_post) callPostHook(m_target, m_post, row, ref.get());
    }
    return ref;
}

QELAttributeContainer* CQELVMethodListCtrl::AttributeContainer(int position) const
{
    if (position == -1) position = GetCurSel();
    if (!m_shown || position < 0 || position >= GetItemCount()) return nullptr;
    ContainerRef ref = findObj(position);
    if (ref) {
        if (!m_fitReads) m_rows->touch(ref);
        return ref.get();
    }
    const int row = static_cast<int>(RowSorter()[static_cast<unsigned>(position)]);
    // The reference makeRow returns ends with this statement; the one held by the cache keeps the
    // pointer valid.
    return m_fitReads ? fieldsOfRow(row) : makeRow(row).get();
}
