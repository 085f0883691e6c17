/*
 * Checks the trace file: whether it is written at all, its exact text, its mode, and what happens
 * when it can't be opened or several threads write at once. The fixture points TMPDIR at a
 * temporary folder, and the tests turn the trace on or off with SetTraceSwitch before they log.
 * The switch and TMPDIR belong to the whole process, so TearDown puts both back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../fixtures/TempDir.h"
#include "TraceLog.h"

namespace {
class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("TMPDIR", m_dir.file("").c_str(), 1); }
    void TearDown() override
    {
        SetTraceSwitch(0);
        unsetenv("TMPDIR");
    }
    std::string Contents()
    {
        std::ifstream in(TraceFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir m_dir;
};
}

TEST_F(TraceLogTest, SwitchedOffWritesNoFile)
{
    SetTraceSwitch(0);
    TraceLog("in Final Release");
    TraceLogf("integer %d\n", 5);
    EXPECT_FALSE(std::filesystem::exists(TraceFilePath()));
}

TEST_F(TraceLogTest, EveryTextIsOneLineWithABlank)
{
    SetTraceSwitch(1);
    EXPECT_EQ(TraceFilePath(), m_dir.file("trace.log"));
    TraceLog("in Final Release");
    TraceLogf("about to shutdown thread number %d\n", 3);
    TraceLog("");
    // Every call adds a blank and a line end after its text. The second text brings its own line
    // end, so its blank lands on a line alone; the empty text gives another such line.
    EXPECT_EQ(Contents(), "in Final Release \nabout to shutdown thread number 3\n \n \n");
    struct stat st;
    ASSERT_EQ(stat(TraceFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // event data is for its owner only
}

TEST_F(TraceLogTest, UnusableFileWritesNothingAndDoesNotFail)
{
    // The switch stays on throughout, so a missing line comes from the unusable path.
    SetTraceSwitch(1);
    // The directory is missing: it is not created.
    setenv("TMPDIR", m_dir.file("missing").c_str(), 1);
    TraceLog("lost");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("missing")));

    // A link in the shared directory is not followed.
    setenv("TMPDIR", m_dir.file("").c_str(), 1);
    const std::string target = m_dir.file("elsewhere");
    std::ofstream(target) << "untouched\n";
    ASSERT_EQ(symlink(target.c_str(), TraceFilePath().c_str()), 0);
    TraceLog("redirected");
    std::ifstream in(target);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "untouched");
    // A second line here would mean that the text was appended through the link.
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(TraceLogTest, LinesOfThreadsNeverMix)
{
    SetTraceSwitch(1);
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                TraceLogf("thread %d line %d %s", t, i, std::string(100, char('a' + t)).c_str());
        });
    for (auto& t : threads)
        t.join();
    std::ifstream in(TraceFilePath());
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        // The line is rebuilt from the two numbers just read, including the blank that ends each
        // text, so foreign characters anywhere in it fail the test.
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                            std::string(100, char('a' + t)) + " ");
    }
    // 4 threads of 200 lines make 800; fewer would mean that lines were lost.
    EXPECT_EQ(count, kThreads * kLines);
}
