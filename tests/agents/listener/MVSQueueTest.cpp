// The queue of an MVS host instance that could not be opened at start:
// client threads that put events on it open it as soon as its file can be
// opened, and no record taken is lost.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../../fixtures/TempDir.h"
#include "MVSQueue.h"

TEST(MVSQueue, ThreadsThatHoldEventsOpenTheQueueOnceItsFolderExists)
{
    TempDir dir;
    const std::string folder = dir.file("later");
    MVSQueue queue("alpha", folder + "/alpha.q", 10000, 64);
    ASSERT_FALSE(queue.Open());
    EXPECT_EQ(queue.Commit(), QELQ_OK) << "nothing waits";

    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::atomic<int> refused{0};
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string rec = std::to_string(t) + ":" + std::to_string(i);
                // A client holds its event and tries again, as the listener does.
                while (queue.Enqueue(rec.data(), uint32_t(rec.size())) == QELQ_NOT_OPEN) {
                    ++refused;
                    if (std::chrono::steady_clock::now() > giveUp) {
                        ADD_FAILURE() << "the queue was never opened";
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (i % 16 == 15) {
                    EXPECT_EQ(queue.Commit(), QELQ_OK);
                }
            }
            EXPECT_EQ(queue.Commit(), QELQ_OK);
        });
    while (refused < kThreads * 3)
        std::this_thread::yield();
    std::filesystem::create_directory(folder);
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(queue.IsOpen());

    QELFileQueue reader;
    ASSERT_TRUE(reader.openExisting(queue.Path().c_str()));
    std::vector<int> next(kThreads, 0);
    size_t n = reader.forEach([&](const std::string& r) {
        int t = std::stoi(r.substr(0, r.find(':')));
        EXPECT_EQ(std::stoi(r.substr(r.find(':') + 1)), next[t]++) << "records of one thread in order";
        return true;
    });
    EXPECT_EQ(n, size_t(kThreads * kEach));
}
