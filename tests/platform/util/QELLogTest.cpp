/*
 * Tests the line format, level threshold and registry settings of QELLog, and the QELStreamBuf
 * that sends stream output to a file, to stderr or to both. The fixture points the log at a string
 * stream, so a test sets a level, writes, and reads the text back. Stream and level are shared by
 * the whole process, so they have to be put back: TearDown does it for the fixture's tests, the
 * threaded test does it by hand. Time and thread number vary, so afterHeading checks only their
 * shape and hands back the rest for comparison.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "../registry/RegistryTestDir.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELStreamBuf.h"

namespace {

class QELLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_level = QELLog::Level();
        QELLog::SetStream(&m_out);
    }
    void TearDown() override
    {
        // Takes the log off m_out before that member is destroyed with the fixture.
        QELLog::SetStream(nullptr);
        QELLog::SetLevel(m_level);
        QELLog::Shutdown();
    }
    std::ostringstream m_out;
    int m_level = 0;
};

// Relative to a root key, so the same path serves for the user's and the machine's settings.
const char* const kPath = "SOFTWARE\\Maker\\Product\\1.0\\Workstation";

// Checks the head of a log line, "MM/DD/YYYY hh:mm:ss.mmm [thread] ", and
// answers what follows it; false when the head does not have that shape.
bool afterHeading(const std::string& line, std::string& rest)
{
    // A 0 stands for any digit; every other character has to match as it is.
    const std::string shape = "00/00/0000 00:00:00.000 [";
    if (line.size() < shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i])
            return false;
    // The shape is 25 characters long, so for thread 42 the bracket closes at 27 and the rest
    // starts at 29. A bracket that closes right at 25 holds no thread number and is refused.
    size_t close = line.find("] ", shape.size());
    if (close == std::string::npos || close == shape.size())
        return false;
    for (size_t i = shape.size(); i < close; ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return false;
    // Set only on success; a failed check leaves the caller's string as it was.
    rest = line.substr(close + 2);
    return true;
}

// Points file descriptor 2 at a file while the object lives.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::string& path)
    {
        std::cerr.flush();
        // Keeps the old target open under another number, as the dup2 below replaces descriptor 2.
        m_saved = dup(STDERR_FILENO);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        // Descriptor 2 holds the file open by itself now.
        close(fd);
    }
    ~CapturedStderr()
    {
        // Closes the file on descriptor 2 and brings the old target back, after which the saved
        // copy is no longer needed.
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }

private:
    int m_saved = -1;
};

}  // namespace

TEST_F(QELLogTest, LineHeadingThenClassAndMethod)
{
    QELLog::SetLevel(0);
    QELLog::Write(1, "QELClientApp", 42, "QELClientApp::login: return=1");
    {
        // The line is put together from several insertions, so the lock is held until its end to
        // keep other threads' text out of it.
        QELLogLock lock(QELLog::sm_cs);
        QELLog::Stream() << QELLogHeading("qelclientapp.cpp", 7) << "QELClientApp::initialize: begin" << std::endl;
    }
    std::istringstream lines(m_out.str());
    std::string first, second, extra, rest;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    // Neither way of writing may add a blank or extra line.
    EXPECT_FALSE(std::getline(lines, extra));
    ASSERT_TRUE(afterHeading(first, rest)) << first;
    EXPECT_EQ(rest, "QELClientApp(42): QELClientApp::login: return=1");
    ASSERT_TRUE(afterHeading(second, rest)) << second;
    EXPECT_EQ(rest, "qelclientapp.cpp(7): QELClientApp::initialize: begin");
}

TEST_F(QELLogTest, LevelFilter)
{
    // In these rows a level is written when it reaches the threshold and lies between 0 and 6.
    // With threshold 0, level 6 passes while 7 and -1 do not; threshold 7 silences even 6.
    struct Case {
        int threshold;
        int level;
        bool written;
    } cases[] = {
        {0, 0, true}, {0, 6, true}, {0, 7, false}, {0, -1, false}, {2, 1, false},
        {2, 2, true}, {2, 5, true}, {6, 5, false}, {6, 6, true},  {7, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " level " << c.level);
        QELLog::SetLevel(c.threshold);
        // Each row must see only its own output.
        m_out.str("");
        EXPECT_EQ(QELLog::ShouldOutput(c.level), c.written);
        QELLog::Write(c.level, "QELLogTest", 1, "text");
        QELLog::LogNTError("open", 2, ENOENT, c.level);
        EXPECT_EQ(m_out.str().empty(), !c.written);
    }
}

TEST_F(QELLogTest, SystemErrorsCarryTheSystemText)
{
    QELLog::SetLevel(0);
    QELLog::LogNTError("CreateFile failed", 88, ENOENT, 4);
    std::string text = m_out.str();
    // The 2 is the value of ENOENT on Linux. The wording comes from strerror, so the test does not
    // depend on the system's phrasing.
    EXPECT_NE(text.find("(88): CreateFile failed error=2 (" + std::string(strerror(ENOENT)) + ")\n"),
              std::string::npos)
        << text;
}

TEST_F(QELLogTest, InitializeReadsTheLevelFromTheRegistry)
{
    RegistryTestDir dir;
    QELLog::SetLevel(0);
    QELLog::Initialize(kPath);  // no key anywhere: the level stays
    EXPECT_TRUE(QELLog::IsInitialized());
    EXPECT_EQ(QELLog::Level(), 0);

    ASSERT_TRUE(QELRegKey(HKEY_CURRENT_USER, kPath, 1).SetValue("LogLevel", 3));
    QELLog::Initialize(kPath);  // the machine key is missing: the user's
    EXPECT_EQ(QELLog::Level(), 3);

    QELRegKey machine(HKEY_LOCAL_MACHINE, kPath, 1);
    ASSERT_TRUE(machine.SetValue("LogLevel", 2));
    // Both keys exist now, and the machine's 2 wins over the user's 3.
    QELLog::Initialize(kPath);
    EXPECT_EQ(QELLog::Level(), 2);
    // With a root key passed in, the level comes from there, so the user's 3 is back although the
    // machine key still exists.
    QELLog::Initialize(kPath, nullptr, QELRegKey(HKEY_CURRENT_USER));
    EXPECT_EQ(QELLog::Level(), 3);

    // A component's settings key with its "Log" subkey.
    QELRegKey settings(machine, "Components\\Svc\\Settings", 1);
    ASSERT_TRUE(QELRegKey(settings, "Log", 1).SetValue("LogLevel", 4));
    QELLog::Initialize("Log", "Log", settings);
    EXPECT_EQ(QELLog::Level(), 4);
    // The nested key goes before the outer one: its 5 is taken although "Log" still holds 4.
    // Before it existed, the same call fell back to the 4.
    ASSERT_TRUE(QELRegKey(settings, "Log\\Log", 1).SetValue("LogLevel", 5));
    QELLog::Initialize("Log", "Log", settings);
    EXPECT_EQ(QELLog::Level(), 5);
    ASSERT_TRUE(QELRegKey(settings, "Log", 1).SetValue("LogLevel", 99));
    // The null second name leaves the nested key with its 5 out, so the outer 99 is read and cut
    // down to 7.
    QELLog::Initialize("Log", nullptr, settings);
    EXPECT_EQ(QELLog::Level(), 7);
    EXPECT_FALSE(QELLog::ShouldOutput(6));

    QELLog::Shutdown();
    EXPECT_FALSE(QELLog::IsInitialized());
}

TEST(QELStreamBuf, ModesWriteToFileTraceOrBoth)
{
    RegistryTestDir dir;  // a scratch folder
    struct Case {
        int mode;
        bool toFile;
        bool toTrace;
    } cases[] = {{QELStreamBuf::Trace, false, true}, {QELStreamBuf::File, true, false}, {QELStreamBuf::FileAndTrace, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string log = dir.dir() + "/WKS" + std::to_string(c.mode) + ".log";
        const std::string trace = dir.dir() + "/trace" + std::to_string(c.mode);
        std::streambuf* before = std::cerr.rdbuf();
        {
            // Set up before the buffer and ended after its deletion, so even the text written last
            // goes to the trace file.
            CapturedStderr captured(trace);
            auto* buf = new QELStreamBuf(c.mode, log.c_str());
            EXPECT_TRUE(buf->is_open());
            buf->redirectStandardStreams();
            EXPECT_EQ(std::cerr.rdbuf(), buf);
            EXPECT_EQ(std::cout.rdbuf(), buf);
            EXPECT_EQ(std::clog.rdbuf(), buf);
            std::cerr << "error " << 1 << std::endl;
            std::cout << "output\n";
            std::clog << "partial";
            delete buf;  // writes the partial line and puts the streams back
        }
        EXPECT_EQ(std::cerr.rdbuf(), before);
        // The three streams share one buffer, so their text arrives in the order it was written,
        // the unfinished line last and without a newline.
        const std::string expected = "error 1\noutput\npartial";
        EXPECT_EQ(RegistryTestDir::readFile(log), c.toFile ? expected : "");
        EXPECT_EQ(RegistryTestDir::readFile(trace), c.toTrace ? expected : "");
    }
    // The folder does not exist, so the file cannot be created.
    QELStreamBuf unopened(QELStreamBuf::File, (dir.dir() + "/missing/folder/x.log").c_str());
    EXPECT_FALSE(unopened.is_open());
}

TEST(QELStreamBuf, LogLinesOfManyThreadsStayWhole)
{
    RegistryTestDir dir;
    const std::string log = dir.dir() + "/threads.log";
    const int threads = 4, lines = 200;
    // There is no fixture here, so the level is saved and put back by hand.
    int level = QELLog::Level();
    QELLog::SetLevel(0);
    {
        QELStreamBuf buf(QELStreamBuf::File, log.c_str());
        std::ostream out(&buf);
        QELLog::SetStream(&out);
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([t] {
                for (int i = 0; i < lines; ++i)
                    QELLog::Write(0, "Worker", t, QELString("Worker::run: line ") << i);
            });
        for (auto& th : pool)
            th.join();
        // The threads are joined by now, so none still writes. The log has to let go of the stream
        // before it and its buffer end with this block.
        QELLog::SetStream(nullptr);
    }
    QELLog::SetLevel(level);
    std::istringstream in(RegistryTestDir::readFile(log));
    std::string line, rest;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        ASSERT_TRUE(afterHeading(line, rest)) << line;
        // Text of two threads mixed into one line would break the heading or one of these two
        // checks.
        EXPECT_EQ(rest.rfind("Worker(", 0), 0u) << line;
        EXPECT_NE(rest.find("): Worker::run: line "), std::string::npos) << line;
    }
    // 4 threads with 200 lines each make 800.
    EXPECT_EQ(count, threads * lines);
}
