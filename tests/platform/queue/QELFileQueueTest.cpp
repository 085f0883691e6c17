/*
 * Exercises a queue of byte records kept in one file, mostly with two QELFileQueue objects on the
 * same path: one puts records in, the other opens the existing file and takes them out. The two
 * share nothing but the file, so counts, limits and free room seen by one must follow what the
 * other did. Deferred records wait in the queue object until a commit or a durable enqueue writes
 * them. Later tests damage the end of the file and reopen it, run eight writing threads against a
 * consumer process, and drive the qelqueue command-line tool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "QELFileQueue.h"

namespace fs = std::filesystem;

namespace {
// Gives each test a new directory and removes it with its contents afterwards, so no queue file
// carries over from one test to the next.
class FileQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qelqueue-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_path = m_dir + "/q.dat";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Lists the records in the file without taking them. The callback returns true to go on to the
    // next record.
    std::vector<std::string> Contents(const QELFileQueue& q)
    {
        std::vector<std::string> out;
        q.forEach([&](const std::string& r) {
            out.push_back(r);
            return true;
        });
        return out;
    }

    std::string m_dir;
    std::string m_path;
};

// Passes the size along with the bytes, so records that are empty or hold zero bytes go in
// unchanged. Durable unless the caller says otherwise.
QELQueueResult Put(QELFileQueue& q, const std::string& s, uint32_t flags = QELFileQueue::kDurable)
{
    return q.enqueue(s.data(), uint32_t(s.size()), flags);
}
}

TEST_F(FileQueueTest, RecordsComeBackInOrderAndTheFileShrinksWhenDrained)
{
    QELFileQueue q;
    ASSERT_TRUE(q.initialize(m_path.c_str(), 100, 64));
    // Covers the edges of the size range: no bytes, one byte, exactly the cell size of 64, and
    // three bytes that begin with a zero.
    std::vector<std::string> recs = {"", "a", std::string(64, 'x'), std::string("\0\1\2", 3)};
    for (auto& r : recs)
        ASSERT_EQ(Put(q, r), QELQ_OK);
    EXPECT_EQ(q.entries(), recs.size());
    EXPECT_EQ(Contents(q), recs);

    QELFileQueue consumer;
    ASSERT_TRUE(consumer.openExisting(m_path.c_str()));
    // The consumer was given no limits; it reads the 100 and 64 set by initialize from the file.
    EXPECT_EQ(consumer.maxEntries(), 100u);
    EXPECT_EQ(consumer.cellSize(), 64u);
    std::string r;
    for (auto& want : recs) {
        ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
        EXPECT_EQ(r, want);
    }
    EXPECT_EQ(consumer.dequeue(r), QELQ_EMPTY);
    // The producer's object sees the takes made through the other one, and the drained file is
    // back to its bare header.
    EXPECT_EQ(q.entries(), 0u);
    EXPECT_EQ(fs::file_size(m_path), QELFileQueue::kHeaderSize);
    // Appending after the cut goes on at the header.
    ASSERT_EQ(Put(q, "next"), QELQ_OK);
    ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
    EXPECT_EQ(r, "next");
}

TEST_F(FileQueueTest, RefusalsAreDefiniteAndTakeNothing)
{
    QELFileQueue closed;
    EXPECT_EQ(Put(closed, "x"), QELQ_NOT_OPEN);
    EXPECT_FALSE(closed.initialize(m_path.c_str(), 0, 10));
    EXPECT_FALSE(closed.initialize(m_path.c_str(), 10, 0));
    EXPECT_FALSE(closed.openExisting((m_dir + "/missing").c_str()));

    QELFileQueue q;
    ASSERT_TRUE(q.initialize(m_path.c_str(), 3, 8));
    // Nine bytes against a cell size of eight. The refused record uses up no entry: three more
    // still fit below.
    EXPECT_EQ(Put(q, std::string(9, 'y')), QELQ_TOO_LARGE);
    ASSERT_EQ(Put(q, "1"), QELQ_OK);
    ASSERT_EQ(Put(q, "2", QELFileQueue::kDefer), QELQ_OK);  // pending records count too
    ASSERT_EQ(Put(q, "3"), QELQ_OK);
    EXPECT_EQ(Put(q, "4"), QELQ_FULL);
    EXPECT_EQ(Contents(q), (std::vector<std::string>{"1", "2", "3"}));

    // Once a consumer (another open file) takes one, there is room again.
    QELFileQueue consumer;
    ASSERT_TRUE(consumer.openExisting(m_path.c_str()));
    std::string r;
    ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
    // Three less one taken leaves two, so "4" brings the queue back to its limit of three and "5"
    // is refused.
    EXPECT_EQ(Put(q, "4"), QELQ_OK);
    EXPECT_EQ(Put(q, "5"), QELQ_FULL);
    EXPECT_EQ(Contents(q), (std::vector<std::string>{"2", "3", "4"}));
}

TEST_F(FileQueueTest, DeferredRecordsReachTheFileAtCommit)
{
    QELFileQueue q;
    ASSERT_TRUE(q.initialize(m_path.c_str(), 100, 16));
    ASSERT_EQ(Put(q, "a", QELFileQueue::kDefer), QELQ_OK);
    ASSERT_EQ(Put(q, "b", QELFileQueue::kDefer), QELQ_OK);
    // Until the commit, deferred records are counted by entries() but not listed by forEach, which
    // shows what is in the file.
    EXPECT_TRUE(Contents(q).empty());
    EXPECT_EQ(q.entries(), 2u);
    ASSERT_EQ(q.commit(), QELQ_OK);
    EXPECT_EQ(Contents(q), (std::vector<std::string>{"a", "b"}));
    // A durable enqueue writes earlier deferred records with it, in order.
    ASSERT_EQ(Put(q, "c", QELFileQueue::kDefer), QELQ_OK);
    ASSERT_EQ(Put(q, "d"), QELQ_OK);
    EXPECT_EQ(Contents(q), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FileQueueTest, TornTailIsCutOnOpenAndTheHeadIsKept)
{
    struct Tail {
        const char* what;
        // Held as a string with an explicit length, because the bytes contain zeros that would end
        // a C string.
        std::string bytes;
    };
    // A record starts with eight bytes, a little-endian length and a check value, followed by its
    // data. The second tail announces five bytes and brings two; the last one announces
    // 0x7fffffff. The literals are split before "ab" because a and b are hex digits and would
    // otherwise be read as part of the \x escape.
    const std::vector<Tail> tails = {
        {"half a record head", std::string("\x05\x00\x00", 3)},
        {"head without its bytes", std::string("\x05\x00\x00\x00\x11\x22\x33\x44" "ab", 10)},
        {"bad check value", std::string("\x02\x00\x00\x00\x00\x00\x00\x00" "ab", 10)},
        {"length beyond the file", std::string("\xff\xff\xff\x7f\x00\x00\x00\x00", 8)},
    };
    for (const auto& t : tails) {
        SCOPED_TRACE(t.what);
        // Each tail starts from a new file, so nothing is left from the round before.
        fs::remove(m_path);
        {
            QELFileQueue q;
            ASSERT_TRUE(q.initialize(m_path.c_str(), 100, 16));
            for (const char* s : {"one", "two", "three"})
                ASSERT_EQ(Put(q, s), QELQ_OK);
            QELFileQueue consumer;
            ASSERT_TRUE(consumer.openExisting(m_path.c_str()));
            std::string r;
            // One of the three records is taken before the tail is added; the other two must still
            // come out after it, and then the queue must read as empty.
            ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
            // The consumer sees no record in a torn tail.
            FILE* f = std::fopen(m_path.c_str(), "ab");
            std::fwrite(t.bytes.data(), 1, t.bytes.size(), f);
            std::fclose(f);
            ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
            ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
            EXPECT_EQ(consumer.dequeue(r), QELQ_EMPTY);
        }
        // Put back two records' worth of history: reopen with one taken.
        QELFileQueue q;
        ASSERT_TRUE(q.initialize(m_path.c_str(), 100, 16));
        // The three whole records were taken above and the tail counts for nothing. If its bytes
        // stayed in the file, "four" would land behind them and the listing below would not reach
        // it.
        EXPECT_EQ(q.entries(), 0u);
        ASSERT_EQ(Put(q, "four"), QELQ_OK);
        EXPECT_EQ(Contents(q), (std::vector<std::string>{"four"}));
    }
}

TEST_F(FileQueueTest, ReopeningKeepsWhatWasNotTaken)
{
    {
        QELFileQueue q;
        ASSERT_TRUE(q.initialize(m_path.c_str(), 100, 16));
        for (const char* s : {"1", "2", "3", "4", "5"})
            ASSERT_EQ(Put(q, s), QELQ_OK);
        QELFileQueue consumer;
        ASSERT_TRUE(consumer.openExisting(m_path.c_str()));
        std::string r;
        ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
        ASSERT_EQ(consumer.dequeue(r), QELQ_OK);
        // A cut in the middle of the last record.
        ASSERT_EQ(truncate(m_path.c_str(), off_t(fs::file_size(m_path) - 1)), 0);
    }
    QELFileQueue q;
    // Reopened with a limit of 3 in place of 100, which the last two puts test.
    ASSERT_TRUE(q.initialize(m_path.c_str(), 3, 16));
    // Five records, less two taken, less the last one that lost its final byte, leaves "3" and
    // "4".
    EXPECT_EQ(q.entries(), 2u);
    EXPECT_EQ(Contents(q), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(Put(q, "6"), QELQ_OK);
    EXPECT_EQ(Put(q, "7"), QELQ_FULL);  // the new limit holds
}

TEST_F(FileQueueTest, ManyThreadsAndAConsumerProcessLoseNothing)
{
    constexpr int kThreads = 8, kPerThread = 400;
    {
        // The file has to exist before the fork, since the child opens it with openExisting and
        // does not create it.
        QELFileQueue init;
        ASSERT_TRUE(init.initialize(m_path.c_str(), 1000000, 32));
    }
    std::string taken = m_dir + "/taken.txt";
    // Forked before the writer threads are started, so the child does not inherit locks held by
    // threads that do not exist in it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The consumer: takes until it has seen every record, writes them out.
        QELFileQueue c;
        // The child leaves through _exit so that it never runs the rest of the test program or the
        // TearDown that deletes the directory. Its codes tell the parent what went wrong: 3 for
        // the open, 4 for a failed dequeue, 5 for too few records.
        if (!c.openExisting(m_path.c_str()))
            _exit(3);
        FILE* out = std::fopen(taken.c_str(), "w");
        std::vector<std::string> batch;
        int got = 0;
        // idle counts empty answers in a row. With a sleep of 500 microseconds each, 20000 of them
        // mean at least ten seconds without a record before the child gives up, so a lost record
        // fails the test instead of hanging it.
        for (int idle = 0; got < kThreads * kPerThread && idle < 20000;) {
            // The batch is not cleared here, so the counting depends on dequeue replacing its
            // content with at most 100 new records.
            QELQueueResult res = c.dequeue(batch, 100);
            if (res == QELQ_OK) {
                for (const auto& r : batch)
                    std::fprintf(out, "%s\n", r.c_str());
                got += int(batch.size()), idle = 0;
            } else if (res == QELQ_EMPTY) {
                ++idle;
                usleep(500);
            } else {
                _exit(4);
            }
        }
        // _exit does not flush stdio buffers, so the file must be closed first or the last lines
        // would be missing.
        std::fclose(out);
        _exit(got == kThreads * kPerThread ? 0 : 5);
    }
    QELFileQueue q;
    ASSERT_TRUE(q.initialize(m_path.c_str(), 1000000, 32));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                std::string s = std::to_string(t) + ":" + std::to_string(i);
                // One record in three is deferred, among them the last one, since 399 is divisible
                // by 3. The commit after the loop makes sure that it is written.
                if (Put(q, s, i % 3 == 0 ? QELFileQueue::kDefer : QELFileQueue::kDurable) != QELQ_OK)
                    ++failures;
            }
            if (q.commit() != QELQ_OK)
                ++failures;
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    int status = 0;
    // The list of taken records is complete once the child has ended, so it is read only after
    // this wait.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // Each thread's records arrive once each and in the order it queued them.
    std::vector<int> next(kThreads, 0);
    FILE* in = std::fopen(taken.c_str(), "r");
    char line[64];
    int lines = 0;
    while (std::fgets(line, sizeof line, in)) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line, "%d:%d", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
        ++lines;
    }
    std::fclose(in);
    // The per-thread check cannot see records missing at the end of a sequence; the total of 8 *
    // 400 = 3200 lines does.
    EXPECT_EQ(lines, kThreads * kPerThread);
}

TEST_F(FileQueueTest, DumpToolListsAndTakesRecords)
{
    const std::string tool = std::string(VELTRIX_BINARY_DIR) + "/src/platform/queue/qelqueue";
    // Runs the tool through the shell and answers its exit code with its output, error output
    // included. The code is -1 if the tool could not be started or did not exit normally.
    auto run = [&](const std::string& args) {
        std::string out;
        FILE* p = popen((tool + " " + args + " 2>&1").c_str(), "r");
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p))
            out += buf;
        int rc = p ? pclose(p) : -1;
        return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out);
    };
    EXPECT_EQ(run("put " + m_path + " 'ab c'").first, 0);
    // The shell's printf puts a real line feed between x and y, making a record of three bytes.
    EXPECT_EQ(run("put " + m_path + " \"$(printf 'x\\ny')\"").first, 0);
    EXPECT_EQ(run("count " + m_path), std::make_pair(0, std::string("2\n")));
    // Each line holds the position, the length and the data. With --text, the line feed is shown
    // as \x0a, which keeps one record on one line.
    EXPECT_EQ(run("dump " + m_path + " --text"), std::make_pair(0, std::string("0 4 ab c\n1 3 x\\x0ay\n")));
    // Without --text the data comes in hex: "ab c" is 61 62 20 63.
    EXPECT_EQ(run("take " + m_path + " 1"), std::make_pair(0, std::string("0 4 61622063\n")));
    EXPECT_EQ(run("count " + m_path), std::make_pair(0, std::string("1\n")));
    // A missing file answers 1 and an unknown command 2, so scripts can tell them apart.
    EXPECT_EQ(run("count " + m_dir + "/none").first, 1);
    EXPECT_EQ(run("bogus " + m_path).first, 2);
}
