// The world of the storm benchmarks, small: the servers in a process of
// their own, the console with an expanded tree, the change driver's storm
// run once; then the world ends in order, each part cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>

#include "CVeltrixView.h"
#include "StormWorld.h"

TEST(StormWorld, AStormRunsOnceAndTheWorldEndsInOrder)
{
    StormWorld world(StormWorld::Size{1, 300, 8});
    ASSERT_TRUE(world.ready) << world.why;
    CVeltrixView* tree = world.StormTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->GetTreeCtrl().GetCount(), 10u);

    // RATE MS COUNT OBJECTS CHANGERS USER PASSWORD
    const std::string connected = world.servers.Ask("driver 100 1500 150 300 4 admin admin-demo");
    ASSERT_EQ(connected.rfind("connected ", 0), 0u) << connected;
    const uint64_t before = tree->NoticesApplied();
    std::atomic<bool> finished{false};
    std::string made;
    std::thread storm([&] {
        made = world.servers.Ask("run");
        finished = true;
    });
    const bool ran = ProcessUntil([&] { return finished.load(); }, std::chrono::seconds(30));
    if (!ran) world.servers.Send("stop");
    ProcessUntil([&] { return finished.load(); }, std::chrono::seconds(30));
    storm.join();
    ASSERT_TRUE(ran);
    EXPECT_GT(BenchServers::Made(made), 0u) << made;
    // The console follows: notices reach the tree.
    EXPECT_TRUE(ProcessUntil([&] { return tree->NoticesApplied() > before; }, std::chrono::seconds(10)));

    std::string why;
    EXPECT_TRUE(world.End(why)) << why;
}
