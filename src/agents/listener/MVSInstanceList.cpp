/*
 * Builds the table that leads from a host's Netid to its event queue, and looks queues up in it.
 * Initialize checks the queue limits first, because each queue is constructed with them, then adds
 * one entry per instance subkey. Client threads come in through FindMVSQueue, which asks the one
 * global list.
 */
#include "MVSInstanceList.h"

#include "ListenerLog.h"
#include "ListenerRegistry.h"
#include "QELRegKey.h"

MVSInstanceList& MVSInstanceList::Global()
{
    static MVSInstanceList list;
    return list;
}

MVSQueue* FindMVSQueue(const char* netid) { return MVSInstanceList::Global().Find(netid); }

MVSQueue* MVSInstanceList::Find(const char* netid) const
{
    if (!netid)
        return nullptr;
    // With two entries of the same Netid the first added wins. An unknown Netid gives null, which
    // ZRNClient reports as a host that is not configured.
    for (const Entry& e : m_entries)
        if (e.netid.equalsNoCase(netid))
            return e.queue.get();
    return nullptr;
}

bool MVSInstanceList::Initialize()
{
    QELRegKey settings(HKEY_LOCAL_MACHINE, ListenerRegistry::Path("Settings"));
    QELRegKey queue(settings, "Queue");
    if (!settings.isValid() || !queue.isValid()) {
        ZRN_LOG(4, "Required key Queue is missing");
        return false;
    }
    if (!queue.GetValue("CellSize", m_cellSize)) {
        ZRN_LOG(4, "Required key CellSize is missing");
        return false;
    }
    if (!queue.GetValue("MaxEntries", m_maxEntries)) {
        ZRN_LOG(4, "Required key MaxEntries is missing");
        return false;
    }
    if (m_maxEntries == 0) {
        ZRN_LOG(4, "Invalid Value for maximum queue entries (Registry)");
        return false;
    }
    if (m_cellSize == 0) {
        ZRN_LOG(4, "Invalid Value for queue cell size (Registry)");
        return false;
    }
    const QELString instancesPath = QELString::format("%s\\Components\\%s\\Instances", ListenerRegistry::kRoot,
                                                      ListenerRegistry::kServiceName);
    QELRegKey instances(HKEY_LOCAL_MACHINE, instancesPath);
    if (!instances.isValid()) {
        ZRN_LOG(4, QELString::format("Could not open registry subkey [%s]=0x%8.8lX", instancesPath.c_str(), 2ul));
        return false;
    }
    for (const QELString& name : instances.SubKeyNames()) {
        QELRegKey sub(instances, name);
        const QELString subPath = instancesPath + "\\" + name;
        if (!sub.isValid()) {
            ZRN_LOG(4, QELString::format("Could not open subkey [%s]=0x%8.8lX", instancesPath.c_str(), 2ul));
            return false;
        }
        QELString netid, queuePath;
        // A Netid over 1024 characters counts as missing; one of exactly 1024 passes.
        if (!sub.GetValue("Netid", netid) || netid.size() > 1024) {
            ZRN_LOG(4, QELString::format("Could not locate Netid for instance [%s]=0x%8.8lX", subPath.c_str(), 2ul));
            return false;
        }
        if (!sub.GetValue("QueuePath", queuePath) || queuePath.size() > 1024) {
            ZRN_LOG(4,
                    QELString::format("Could not locate QueuePath for instance [%s]=0x%8.8lX", subPath.c_str(), 2ul));
            return false;
        }
        Entry e;
        e.netid = netid.toUpper();
        e.queue = std::make_unique<MVSQueue>(name, queuePath, uint32_t(m_maxEntries), uint32_t(m_cellSize));
        // The result is left unchecked because Enqueue calls Open again.
        e.queue->Open();
        // The entry owns its queue through a pointer, so the queue stays at its address when the
        // vector grows.
        m_entries.push_back(std::move(e));
        // The entry was moved from above, so the Netid is read back from the list.
        ZRN_LOG(0, "Adding Netid to the MVS Instance list [" << m_entries.back().netid << ":" << name << "]");
    }
    return true;
}
