#pragma once
// The owner-data method-result list: shows a result of any size without
// making its rows' objects up front. The object of a row is made the first
// time the row is asked for (painting, AttributeContainer) and kept in a
// most-recently-used cache of the list's own; the cache's purge thread drops
// objects beyond MaxEntries (1000) and those unused for ExpirationInterval
// (30 s) down to MinEntries (100), and a dropped row is made again, with the
// load's hooks, when it is next needed.
//
// Rows are kept by result row, so look-ups follow the display order after a
// sort. Dropped objects are released under the model lock, never while the
// cache or the row maps are locked; the pointer AttributeContainer answers
// stays valid while the caller holds the model lock (painting does). The
// purge thread ends before the list frees anything it uses.
//
// With a registry updater the limits follow "Settings\MRU" under the
// updater's key while the program runs.
#include <memory>
#include <unordered_map>

#include "CQELMethodListCtrl.h"
#include "ContainerRef.h"
#include "VirtualRowObjects.h"

class QELRegistryUpdater;

class CQELVMethodListCtrl : public CQELMethodListCtrl {
public:
    using Cache = QELMRUCache<ContainerRef>;

    explicit CQELVMethodListCtrl(QELRegistryUpdater* updater = nullptr);
    ~CQELVMethodListCtrl() override;

    // Takes the result over and shows its rows; makes no object. Returns 1.
    int LoadMethod(tagMETHOD_PARAMS* result, CCmdTarget* target = nullptr, PreRowHook pre = nullptr,
                   PostRowHook post = nullptr) override;
    // The object of the row at a display position (-1: the focused row), made on demand.
    QELAttributeContainer* AttributeContainer(int position) const override;
    // The object already made for a display position (-1 gives none); makes nothing.
    ContainerRef findObj(int position) const;
    // The display position of an object's row, or -1; on success the
    // argument becomes the reference held by the list.
    int findObj(ContainerRef& obj) const;
    void SetItemCount(int count);

    // Makes the object of a row from its fields (a new reference, or null).
    // The console makes facades through the application; without a maker a
    // row gets a container of copies of its fields.
    static void SetVirtualRowObjectMaker(RowObjectMaker maker);
    // The maker of this list's row objects, ahead of the one of every list
    // (null: that one). A list whose rows are not objects of their own (one
    // object in many rows, each with other fields) makes them here.
    void SetListRowObjectMaker(RowObjectMaker maker) { m_listRowMaker = std::move(maker); }

    Cache& ObjectCache() const { return m_rows->cache(); }

protected:
    void setMethodResult(QELMethodParam* table) override;
    // While a column fit reads, a row without an object is read from a
    // copy of its fields as the result has them: the fit makes no object,
    // calls no hook and touches no cached object.
    void BeginFitRead() const override { ++m_fitReads; }
    void EndFitRead() const override;

private:
    void clearObjMap();
    ContainerRef makeRow(int row) const;
    QELAttributeContainer* fieldsOfRow(int row) const;

    QELRegistryUpdater* m_updater;
    RowObjectMaker m_listRowMaker;
    std::unique_ptr<VirtualRowObjects<ContainerRef>> m_rows;
    CCmdTarget* m_target = nullptr;
    PreRowHook m_pre = nullptr;
    PostRowHook m_post = nullptr;
    const QELMethodParam* m_shown = nullptr;
    // The rows a fit under way read from their fields, by result row.
    mutable int m_fitReads = 0;
    mutable std::unordered_map<int, ContainerRef> m_fitRows;
};
