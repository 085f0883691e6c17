#pragma once
// The configured MVS host instances: each a Netid (kept in upper case) and
// the durable file queue its events go to. Built once at start; read by every
// client thread afterwards without a lock (a queue guards its own opening).
#include <memory>
#include <vector>

#include "MVSQueue.h"
#include "QELString.h"

class MVSInstanceList {
public:
    // Reads Settings\Queue (CellSize, MaxEntries) and one subkey of Instances
    // per host (Netid, QueuePath), and opens the queues. False on a missing
    // or invalid setting; the entries read before it stay. A queue that
    // cannot be opened keeps its entry and is opened with its next event.
    bool Initialize();
    // The queue of the first entry whose Netid equals netid ignoring case.
    MVSQueue* Find(const char* netid) const;
    size_t Size() const { return m_entries.size(); }

    static MVSInstanceList& Global();

private:
    struct Entry {
        QELString netid;
        std::unique_ptr<MVSQueue> queue;
    };
    std::vector<Entry> m_entries;
    unsigned long m_cellSize = 0;
    unsigned long m_maxEntries = 0;
};

// The lookup every client thread gets: Find on the global list.
MVSQueue* FindMVSQueue(const char* netid);
