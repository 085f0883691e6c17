/*
 * Exercises registry keys backed by hive files, one for the user root and one for the machine
 * root, in a directory that RegistryTestDir provides. Keys are opened by root and path or from a
 * parent key, and a last argument of 1 creates what is missing. Many checks go past the key object
 * and read the file itself, or have another process read and write it, because the file is what
 * the processes share. Permission tests run their checks in a child that is not the super-user.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "QELLog.h"
#include "QELRegDocument.h"
#include "QELRegKey.h"
#include "RegistryTestDir.h"

namespace {

const char* const kPath = "SOFTWARE\\Maker\\Product\\1.0\\Workstation";
const uid_t kOtherUser = 65534;

// Runs `check` in a child process that is not the super-user (who may write
// anything) and answers its exit code.
template <class F>
int asOtherUser(F check)
{
    // The result is -1 if the child could not be started or did not exit normally, 10 if it could
    // not change its user, and otherwise what check returned. Checks use codes from 11 up to name
    // the step that failed.
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. A run that is not the super-user keeps its own user.
        if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
            _exit(10);
        // _exit keeps the child from returning into the test program and running the fixture's
        // cleanup.
        _exit(check());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class QELRegKeyTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so each one gets its own RegistryTestDir.
    RegistryTestDir m_dir;
};

}  // namespace

TEST_F(QELRegKeyTest, ValuesKeepTheirKindInTheFile)
{
    QELRegKey key(HKEY_CURRENT_USER, kPath, 1);
    ASSERT_TRUE(key.isValid());
    EXPECT_TRUE(key.SetValue("Directory", QELString("/var/log/veltrix")));
    EXPECT_TRUE(key.SetValue("OutputToLog", 1));
    EXPECT_TRUE(key.SetValue("Negative", -2L));
    EXPECT_TRUE(key.SetValue("Blob", std::vector<unsigned char>{1, 2, 3}));

    QELRegDocument doc("HKEY_CURRENT_USER", "HKCU");
    // Parsed from the file by a separate document, so the kinds are checked as stored and not as
    // the key object might remember them.
    doc.parse(RegistryTestDir::readFile(m_dir.userFile()));
    EXPECT_TRUE(doc.errors().empty());
    EXPECT_EQ(doc.findValue(kPath, "Directory")->kind, QELRegValue::Text);
    EXPECT_EQ(doc.findValue(kPath, "OutputToLog")->kind, QELRegValue::Number);
    // Numbers are stored in 32 bits, so -2 becomes 0xfffffffe.
    EXPECT_EQ(doc.findValue(kPath, "Negative")->number, 0xfffffffeu);
    EXPECT_EQ(doc.findValue(kPath, "Blob")->kind, QELRegValue::Binary);

    long asLong = 0;
    unsigned long asUnsigned = 0;
    // The same stored bits are read both ways: the signed read has to extend the sign where long
    // is wider than 32 bits, and the unsigned read must not.
    EXPECT_TRUE(key.GetValue("Negative", asLong));
    EXPECT_TRUE(key.GetValue("Negative", asUnsigned));
    EXPECT_EQ(asLong, -2L);
    EXPECT_EQ(asUnsigned, 0xfffffffeUL);
    // Nothing but the hive file and its lock file stays in the folder.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.dir())) {
        ++files;
        EXPECT_TRUE(e.path().filename() == "user.reg" || e.path().filename() == "user.reg.lock") << e.path();
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(QELRegKeyTest, GetValueAnswersOnlyForTheKindAskedAndLeavesTheTargetOtherwise)
{
    QELRegKey key(HKEY_CURRENT_USER, kPath, 1);
    // The text "12" looks like a number on purpose: kinds are not converted into each other.
    ASSERT_TRUE(key.SetValue("Text", QELString("12")));
    ASSERT_TRUE(key.SetValue("Number", 12));
    ASSERT_TRUE(key.SetValue("Binary", std::vector<unsigned char>{12}));

    struct Case {
        const char* name;
        bool asNumber, asText, asBinary;
    } cases[] = {
        {"Text", false, true, false},
        {"Number", true, false, false},
        {"Binary", false, false, true},
        {"Missing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values differ from anything stored, so a failed read that writes to its
        // target shows up.
        long n = 777;
        unsigned long u = 777;
        QELString t = "untouched";
        std::vector<unsigned char> b{7, 7};
        EXPECT_EQ(key.GetValue(c.name, n), c.asNumber);
        EXPECT_EQ(key.GetValue(c.name, u), c.asNumber);
        EXPECT_EQ(key.GetValue(c.name, t), c.asText);
        EXPECT_EQ(key.GetValue(c.name, b), c.asBinary);
        EXPECT_EQ(n, c.asNumber ? 12 : 777);
        EXPECT_EQ(u, c.asNumber ? 12u : 777u);
        EXPECT_EQ(t, c.asText ? "12" : "untouched");
        EXPECT_EQ(b, c.asBinary ? std::vector<unsigned char>{12} : std::vector<unsigned char>({7, 7}));
    }
    // A key made without a root is not valid; reading through it fails and leaves the number
    // alone, and writing fails too.
    QELRegKey invalid;
    long n = 5;
    EXPECT_FALSE(invalid.GetValue("Number", n));
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(invalid.SetValue("Number", 1));
}

TEST_F(QELRegKeyTest, OpensByRootAndPathOrByParentWithOrWithoutCreate)
{
    // Nothing has been created yet, so an open without the create argument fails.
    EXPECT_FALSE(QELRegKey(HKEY_LOCAL_MACHINE, kPath).isValid());
    QELRegKey root(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(root.isValid());  // the root of a hive always exists

    QELRegKey created(root, kPath, 1);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(created.path(), kPath);
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "software\\MAKER\\product\\1.0\\workstation").isValid());
    // A leading, a doubled and a trailing separator are all ignored.
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\\\Maker\\").isValid());
    EXPECT_FALSE(QELRegKey(HKEY_CURRENT_USER, kPath).isValid());  // the other hive

    EXPECT_FALSE(QELRegKey(created, "Notification").isValid());
    QELRegKey sub(created, "Notification", 1);
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.path(), QELString(kPath) + "\\Notification");
    // The create argument does not help when the parent itself is not valid.
    EXPECT_FALSE(QELRegKey(QELRegKey(), "Notification", 1).isValid());

    sub.Close();
    EXPECT_FALSE(sub.isValid());
}

TEST_F(QELRegKeyTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    QELRegKey key(HKEY_CURRENT_USER, kPath, 1);
    ASSERT_TRUE(key.SetValue("PollingInterval", 500));
    ASSERT_TRUE(key.SetValue("POLLINGINTERVAL", 1000));
    unsigned long v = 0;
    // The path is given in upper case here and the name in lower case; both still lead to the
    // value written above.
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, QELString(kPath).toUpper()).GetValue("pollinginterval", v));
    EXPECT_EQ(v, 1000u);
    // The second write changed the existing value and did not add another, and the name keeps the
    // spelling of the first.
    EXPECT_EQ(key.ValueNames(), std::vector<QELString>{"PollingInterval"});

    EXPECT_TRUE(key.DeleteValue("pollingINTERVAL"));
    // The value is already gone, so a second delete reports false.
    EXPECT_FALSE(key.DeleteValue("PollingInterval"));
    EXPECT_FALSE(key.GetValue("PollingInterval", v));
}

TEST_F(QELRegKeyTest, EnumeratesValuesAndSubkeysInAStableOrder)
{
    QELRegKey key(HKEY_CURRENT_USER, "Views", 1);
    for (const char* name : {"b", "C", "a"}) {
        ASSERT_TRUE(key.SetValue(name, 1));
        // Opening 002\b with create also makes 002 on the way.
        ASSERT_TRUE(QELRegKey(key, QELString("002\\") + name, 1).isValid());
    }
    ASSERT_TRUE(QELRegKey(key, "001", 1).isValid());
    ASSERT_TRUE(QELRegKey(key, "Alpha", 1).isValid());
    // "alpha" finds the existing "Alpha", so no second key appears in the listing below.
    ASSERT_TRUE(QELRegKey(key, "alpha\\Deeper", 1).isValid());

    // Values are listed in the order they were first written.
    EXPECT_EQ(key.ValueNames(), (std::vector<QELString>{"b", "C", "a"}));
    // Subkeys are sorted without regard to case instead. In the next check plain byte order would
    // put C before a and b.
    EXPECT_EQ(key.SubKeyNames(), (std::vector<QELString>{"001", "002", "Alpha"}));
    EXPECT_EQ(QELRegKey(key, "002").SubKeyNames(), (std::vector<QELString>{"a", "b", "C"}));
    EXPECT_EQ(key.SubKeyNames(), key.SubKeyNames());
    EXPECT_TRUE(QELRegKey(key, "Empty", 1).SubKeyNames().empty());
}

TEST_F(QELRegKeyTest, TwoProcessesAndAThreadWritingAtOnceLoseNothing)
{
    const int count = 40;
    QELRegKey key(HKEY_CURRENT_USER, "Shared", 1);
    ASSERT_TRUE(key.isValid());
    pid_t a = RegistryTestDir::startHelper({"fill", "HKCU", "Shared", "A", std::to_string(count)});
    // This writer fills a subkey while the others fill the key above it. They all change the same
    // hive file, so a writer that saved an outdated picture would wipe out values of the others.
    pid_t b = RegistryTestDir::startHelper({"fill", "HKCU", "Shared\\Sub", "B", std::to_string(count)});
    std::thread writer([&] {
        // The thread opens a key object of its own, so it shares the hive with the main thread but
        // not the key.
        QELRegKey mine(HKEY_CURRENT_USER, "Shared", 1);
        for (int i = 0; i < count; ++i)
            mine.SetValue(QELString("C") << i, i);
    });
    for (int i = 0; i < count; ++i)
        key.SetValue(QELString("D") << i, i);
    writer.join();
    EXPECT_EQ(RegistryTestDir::waitHelper(a), 0);
    EXPECT_EQ(RegistryTestDir::waitHelper(b), 0);

    // The writers A, C and D put 40 values each into this key, 120 in all; those of B are in Sub.
    EXPECT_EQ(key.ValueNames().size(), size_t(3 * count));
    EXPECT_EQ(QELRegKey(key, "Sub").ValueNames().size(), size_t(count));
    for (const char* prefix : {"A", "C", "D"}) {
        long v = -1;
        EXPECT_TRUE(key.GetValue(QELString(prefix) << (count - 1), v)) << prefix;
        EXPECT_EQ(v, count - 1);
    }
    // Reading the file itself shows that the writes running side by side left no broken line in
    // it.
    QELRegDocument doc("HKEY_CURRENT_USER", "HKCU");
    doc.parse(RegistryTestDir::readFile(m_dir.userFile()));
    EXPECT_TRUE(doc.errors().empty());
    EXPECT_EQ(doc.valueNames("Shared").size(), size_t(3 * count));
}

TEST_F(QELRegKeyTest, AReaderSeesAnotherProcessWrite)
{
    QELRegKey key(HKEY_LOCAL_MACHINE, kPath, 1);
    // The value is written and read once before the helper changes it, so content remembered from
    // that read would be noticed below.
    ASSERT_TRUE(key.SetValue("Host", QELString("old")));
    QELString host;
    ASSERT_TRUE(key.GetValue("Host", host));
    EXPECT_EQ(host, "old");
    // "new" is as long as "old", and "other" as long as "newer", so the file changes without
    // changing its size. Noticing a change by size alone would not be enough.
    for (const char* text : {"new", "newer", "other"}) {
        ASSERT_EQ(RegistryTestDir::runHelper({"set", "HKLM", kPath, "Host", text}), 0);
        EXPECT_TRUE(key.GetValue("Host", host));
        EXPECT_EQ(host, text);
    }
    // And the other way round.
    ASSERT_TRUE(key.SetValue("Host", QELString("mine")));
    // The helper's exit code tells whether it found the value: 0 for Host and 1 for the missing
    // name.
    EXPECT_EQ(RegistryTestDir::runHelper({"get", "HKLM", kPath, "Host"}), 0);
    EXPECT_EQ(RegistryTestDir::runHelper({"get", "HKLM", kPath, "Missing"}), 1);
}

TEST_F(QELRegKeyTest, MalformedHiveNamesFileAndLineAndKeepsTheLineOnWrite)
{
    RegistryTestDir::writeFile(m_dir.machineFile(),
                               "REGEDIT4\n"
                               "\n"
                               "[HKEY_LOCAL_MACHINE\\Good]\n"
                               "\"Name\"=\"value\"\n"
                               "\"Broken\"=dword:zz\n"
                               "[HKEY_LOCAL_MACHINE\\Also good]\n"
                               "\"Count\"=dword:00000003\n");
    // The capture is set up before the hive is first opened, so that the message about the bad
    // line ends up in it.
    QELLogCapture log;
    QELLog::SetStream(&log);
    QELRegKey good(HKEY_LOCAL_MACHINE, "Good");
    ASSERT_TRUE(good.isValid());
    QELString name;
    EXPECT_TRUE(good.GetValue("Name", name));
    long broken = 9;
    EXPECT_FALSE(good.GetValue("Broken", broken));
    EXPECT_EQ(broken, 9);
    long count = 0;
    // The keys and values around the bad line stay readable.
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "Also good").GetValue("Count", count));
    EXPECT_EQ(count, 3);

    auto errors = QELRegKey::HiveErrors(HKEY_LOCAL_MACHINE);
    QELLog::SetStream(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The error starts with the file name and the line number, so the user can find the line in an
    // editor.
    EXPECT_EQ(errors[0].rfind(m_dir.machineFile() + ":5: ", 0), 0u) << errors[0];
    // Logged once (level 4), not at every read.
    const std::string logged = log.str();
    const size_t at = logged.find(errors[0].c_str());
    EXPECT_NE(at, std::string::npos) << logged;
    EXPECT_EQ(logged.find(errors[0].c_str(), at + 1), std::string::npos) << logged;

    // One changed and one added value rewrite the key that holds the broken line, which must come
    // through both writes.
    ASSERT_TRUE(good.SetValue("Name", QELString("changed")));
    ASSERT_TRUE(good.SetValue("Added", 1));
    std::string text = RegistryTestDir::readFile(m_dir.machineFile());
    EXPECT_NE(text.find("\n\"Broken\"=dword:zz\n"), std::string::npos) << text;
    EXPECT_EQ(QELRegKey::HiveErrors(HKEY_LOCAL_MACHINE).size(), 1u);
    EXPECT_TRUE(good.GetValue("Name", name));
    EXPECT_EQ(name, "changed");
}

TEST_F(QELRegKeyTest, AMachineHiveThatCannotBeWrittenFailsTheCreateOpen)
{
    {
        // The hive must exist with a value in it before it is write-protected, so that the child
        // has something to read.
        QELRegKey seed(HKEY_LOCAL_MACHINE, kPath, 1);
        ASSERT_TRUE(seed.SetValue("Host", QELString("server")));
    }
    chmod(m_dir.machineFile().c_str(), 0444);
    // The directory is open to the other user, who needs to create the user hive there. That
    // leaves the mode of the machine file as what stands in the way of writing.
    chmod(m_dir.dir().c_str(), 0777);
    EXPECT_EQ(asOtherUser([] {
        // The key exists, but opening it with create asks for write access and must fail; the
        // plain open further down succeeds.
        if (QELRegKey(HKEY_LOCAL_MACHINE, kPath, 1).isValid())
            return 11;
        if (QELRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", 1).isValid())
            return 12;
        QELRegKey readOnly(HKEY_LOCAL_MACHINE, kPath);
        QELString host;
        if (!readOnly.isValid() || !readOnly.GetValue("Host", host) || host != "server")
            return 13;
        // A refused write must also leave a reason in LastError.
        if (readOnly.SetValue("Host", QELString("x")) || readOnly.LastError().empty())
            return 14;
        // The user hive is a different file and is not affected by the protected machine hive.
        QELRegKey user(HKEY_CURRENT_USER, kPath, 1);
        if (!user.isValid() || !user.SetValue("Host", QELString("mine")))
            return 15;
        return 0;
    }), 0);
}

TEST_F(QELRegKeyTest, AHiveThatCannotBeReadIsNeverReplaced)
{
    const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Secret]\n\"Kept\"=\"yes\"\n";
    RegistryTestDir::writeFile(m_dir.userFile(), text);
    chmod(m_dir.userFile().c_str(), 0200);  // writable, not readable
    chmod(m_dir.dir().c_str(), 0777);
    // The super-user's run hands the file to the other user, so that the owner bits, write without
    // read, apply to the child.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(m_dir.userFile().c_str(), kOtherUser, kOtherUser), 0);
    }
    EXPECT_EQ(asOtherUser([] {
        // Taking the unreadable hive for an empty one would let this create write a new file over
        // the old content.
        if (QELRegKey(HKEY_CURRENT_USER, "Other", 1).isValid())
            return 11;
        // A hive that cannot be opened is not a malformed one, so no line errors are listed.
        if (QELRegKey::HiveErrors(HKEY_CURRENT_USER).size() != 0)
            return 12;
        return 0;
    }), 0);
    // Read access is given back so that a run without super-user rights can compare the content
    // too.
    chmod(m_dir.userFile().c_str(), 0600);
    EXPECT_EQ(RegistryTestDir::readFile(m_dir.userFile()), text);
}

TEST_F(QELRegKeyTest, ClassesRootPrefersTheUsersKey)
{
    // The classes root is a view of the Classes key below SOFTWARE in both hives. With the key in
    // the machine hive alone, the first read below answers from there.
    QELRegKey machine(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Veltrix.Application", 1);
    ASSERT_TRUE(machine.SetValue("", QELString("machine")));
    QELString text;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "Veltrix.Application").GetValue("", text));
    EXPECT_EQ(text, "machine");
    // Once the user hive has the same key, it comes first, although the machine's value is still
    // in place.
    QELRegKey user(HKEY_CURRENT_USER, "Software\\Classes\\Veltrix.Application", 1);
    ASSERT_TRUE(user.SetValue("", QELString("user")));
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "Veltrix.Application").GetValue("", text));
    EXPECT_EQ(text, "user");
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, "Missing").isValid());
}

TEST_F(QELRegKeyTest, DeleteKeyTakesTheSubtreeAndLeavesTheKeyAbove)
{
    QELRegKey key(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID", 1);
    // {A} gets a key below it as well as a value of its own, so the delete has a subtree to
    // remove.
    ASSERT_TRUE(QELRegKey(key, "{A}\\InprocServer32", 1).SetValue("", QELString("/lib/a.so")));
    ASSERT_TRUE(QELRegKey(key, "{A}", 1).SetValue("", QELString("A Class")));
    ASSERT_TRUE(QELRegKey(key, "{B}", 1).SetValue("", QELString("B Class")));

    EXPECT_TRUE(key.DeleteKey("{a}"));  // names ignore case
    EXPECT_FALSE(QELRegKey(key, "{A}").isValid());
    EXPECT_FALSE(QELRegKey(key, "{A}\\InprocServer32").isValid());
    EXPECT_EQ(key.SubKeyNames(), std::vector<QELString>{"{B}"});
    // The key is already gone. An empty name is refused as well, so a call without a name cannot
    // delete the key it is made on.
    EXPECT_FALSE(key.DeleteKey("{A}"));
    EXPECT_FALSE(key.DeleteKey(""));

    // The only key below a parent that exists only through it: the parent stays.
    QELRegKey lone(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lone\\Child", 1);
    ASSERT_TRUE(lone.isValid());
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lone").DeleteKey("Child"));
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lone").isValid());
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lone").SubKeyNames().empty());

    // Through the classes root, in the hive that holds the key.
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "CLSID").DeleteKey("{B}"));
    EXPECT_TRUE(key.SubKeyNames().empty());
}
