// qelqueue: looks into and drains durable file queues.
//
//   qelqueue count <queue>            number of records waiting
//   qelqueue dump <queue> [--text]    every waiting record, none taken
//   qelqueue take <queue> [n]         takes n records (all when absent) and prints them
//   qelqueue put <queue> <text>       appends a record (creates the queue when missing)
//
// A record prints as its index, its length and its bytes in hexadecimal (or,
// with --text, as text with every byte outside printable ASCII escaped).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "QELFileQueue.h"

namespace {
int Usage()
{
    std::fprintf(stderr,
                 "usage: qelqueue count <queue>\n"
                 "       qelqueue dump <queue> [--text]\n"
                 "       qelqueue take <queue> [n]\n"
                 "       qelqueue put <queue> <text>\n");
    return 2;
}

void Print(uint64_t index, const std::string& rec, bool text)
{
    std::printf("%llu %zu ", static_cast<unsigned long long>(index), rec.size());
    for (unsigned char c : rec) {
        if (!text)
            std::printf("%02x", c);
        else if (c >= 0x20 && c < 0x7F && c != '\\')
            std::putchar(c);
        else
            std::printf("\\x%02x", c);
    }
    std::putchar('\n');
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string cmd = argv[1];
    const char* path = argv[2];
    QELFileQueue q;
    if (cmd == "put") {
        if (argc != 4)
            return Usage();
        if (!q.initialize(path, 1u << 20, 1u << 16)) {
            std::fprintf(stderr, "qelqueue: %s\n", q.lastError().c_str());
            return 1;
        }
        QELQueueResult r = q.enqueue(argv[3], uint32_t(std::strlen(argv[3])), QELFileQueue::kDurable);
        if (r != QELQ_OK) {
            std::fprintf(stderr, "qelqueue: record not queued (%s)\n",
                         r == QELQ_FULL ? "queue full" : r == QELQ_TOO_LARGE ? "record too large"
                                                                             : q.lastError().c_str());
            return 1;
        }
        return 0;
    }
    if (!q.openExisting(path)) {
        std::fprintf(stderr, "qelqueue: %s\n", q.lastError().c_str());
        return 1;
    }
    if (cmd == "count") {
        std::printf("%llu\n", static_cast<unsigned long long>(q.entries()));
        return 0;
    }
    if (cmd == "dump") {
        bool text = argc > 3 && std::strcmp(argv[3], "--text") == 0;
        uint64_t i = 0;
        q.forEach([&](const std::string& rec) {
            Print(i++, rec, text);
            return true;
        });
        return 0;
    }
    if (cmd == "take") {
        char* end = nullptr;
        unsigned long long n = argc > 3 ? std::strtoull(argv[3], &end, 10) : ~0ull;
        if (argc > 3 && (end == argv[3] || *end))
            return Usage();
        std::vector<std::string> batch;
        for (unsigned long long i = 0; i < n;) {
            QELQueueResult r = q.dequeue(batch, size_t(std::min(n - i, 1000ull)));
            if (r == QELQ_EMPTY)
                break;
            if (r != QELQ_OK) {
                std::fprintf(stderr, "qelqueue: %s\n", q.lastError().c_str());
                return 1;
            }
            for (const std::string& rec : batch)
                Print(i++, rec, false);
        }
        return 0;
    }
    return Usage();
}
