// The storage pages (Unix storage, Veritas objects, statistics and tunables,
// VM volumes and drives) against the stand-in request server in this
// process with the sample enterprise: the "GetLinks" calls each page sends
// and the names it shows, Goto buttons and double clicks with what they ask
// the sheet to show, and what a save writes on the server (the journal).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "CPgJob.h"
#include "CQELPropertySheet.h"
#include "DialogTemplate.h"
#include "PageFactories.h"
#include "StoragePageMethods.h"
#include "StorageStatisticsPages.h"
#include "UnixStoragePages.h"
#include "VMStoragePages.h"
#include "VeritasPages.h"
#include "../InProcessConsole.h"
#include "PageTestSheet.h"
#include "support/LayoutCheck.h"

namespace {

using pagetest::PageSheet;
using pagetest::Sheet;

// A storage page whose list asks "GetLinks" for a link type the server refuses.
const StorageField kRefusedFields[] = {{2511, "Length:", "Length"}, {2514, "Layout:", "Layout"}};
const StorageList kRefusedList{2526, "File Systems:", {"", 3, "VFS"}, 150, nullptr};
// The layout is passed to BuildPlainStoragePage as a template argument, so it has to be an object
// with static storage like this one and cannot be a local of a test.
const StorageLayout kRefused{"Veritas Attributes", "Veritas Volume Attributes", kRefusedFields, {}, &kRefusedList};
// The flag exists to run the lambda while the program initialises its statics, so template 9486 is
// registered before a test can build a page on it.
const bool s_refusedTemplate = [] {
    DialogTemplate::Register(9486, &BuildPlainStoragePage<kRefused>);
    return true;
}();
class RefusedListPage : public CPgStorage {
public:
    // The number and the layout have to match the registration above: the template is built from
    // kRefused, and the page works on the same fields and list.
    RefusedListPage() : CPgStorage(9486, kRefused) {}
};

// One console and its store serve the whole suite, so a value saved by one test is still there for
// the next. A new test that saves should take an object and attribute whose stored value no other
// test checks.
class StoragePagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    // Looks the class number up in the running console's metadata, so it works only between set-up
    // and tear-down. A class that is not known gives 0 and no failure here.
    static uint16_t Cls(const char* cid)
    {
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        return cls ? static_cast<uint16_t>(cls->cno) : 0;
    }
    static ObjID Id(const char* cid, int no) { return ObjID(uint32_t(no), Cls(cid)); }
    // The cast gives null both for an object that is not found and for one of another type. The
    // reference is added by hand, and only for a real object, before the pointer is wrapped; an
    // empty wrapper is then reported by Open.
    static RPQELLOBObj Obj(const char* cid, int no)
    {
        auto* obj = dynamic_cast<QELLOBObj*>(s_console.app->GetModel()->findObj(Id(cid, no)));
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    // The check on the object is not fatal, so opening goes on after it; it is there to make a
    // missing sample object show up as the first failure.
    static Sheet Open(CQELPropertyPage& page, const RPQELLOBObj& obj)
    {
        EXPECT_TRUE(obj);
        return pagetest::Open(page, obj);
    }
    // Reads the server's store directly and not the console's model, so a check sees what was
    // really saved. An unknown attribute name is looked up as id 0. Callers dereference the result
    // at once, so the object must have a value for the attribute.
    static std::optional<StoreValue> Stored(const char* cid, int no, const char* attr)
    {
        return s_console.store->objAttr(StoreObjId{no, int16_t(Cls(cid))},
                                        s_console.store->stringToId(attr).value_or(0));
    }
    // The attributes written on the server since the event number.
    static std::vector<QELString> WrittenSince(int64_t eventNo)
    {
        // Names are kept in journal order and repeats are not removed, so comparing with a list of
        // one name also catches an attribute that was written twice.
        std::vector<QELString> names;
        // Other kinds of journal events are skipped, and at most 1000 events are read. Callers
        // take lastEventNo just before the action and pass it here, which leaves out whatever
        // happened earlier.
        for (const JournalEntry& e : s_console.store->journalSince(eventNo, 1000))
            if (e.code == JournalEntry::AttrUpdated) names.push_back(s_console.store->idToString(e.attrId).value_or("?"));
        return names;
    }
    // The result of the lookup is used unchecked, so the id must belong to a line edit on the
    // page.
    static QString Text(CWnd& w, int id) { return w.GetDlgItemAs<QLineEdit>(id)->text(); }
    // Sends a mouse click to the button, then lets the event loop run, so that work the click has
    // queued is done before the caller checks the outcome.
    static void Click(CWnd& w, int id)
    {
        QTest::mouseClick(w.GetDlgItemAs<QPushButton>(id), Qt::LeftButton);
        uitest::ProcessEvents();
    }
    static QString ObjText(const ObjID& id) { return QString::fromStdString(id.asString()); }

    static inline viewtest::InProcessConsole s_console;
    // Not static, unlike the console: each test gets a new recorder with no boxes in it. Within a
    // test the boxes add up, which is why loops that expect a certain count clear them first.
    uitest::PromptRecorder prompts;
};

// Each link type keeps its ends whichever page asks: the source of the link
// as stored is parameter 2, its destination parameter 3.
TEST_F(StoragePagesTest, EachPageAsksForItsLinksWithTheEndsOfTheLinkTypeAndShowsTheFirstName)
{
    // An empty list of calls skips the comparison of requests and a nameControl of 0 skips the
    // comparison of the name, so a row can check one of the two alone.
    struct Case {
        const char* page;  // factory name
        const char* cid;
        int no;
        std::vector<std::array<QString, 3>> calls;  // link type, source, destination
        int nameControl;
        const char* name;  // shown; "" for none
    };
    // The end of a link the page is searching for is expected as object number 0 with the class
    // wanted. Partition 1, for example, asks for VDPT with number 0 of VVMD as source and itself
    // as destination.
    const QString vvmd = ObjText(ObjID(0, Cls("VVMD"))), uxpt = ObjText(ObjID(0, Cls("UXPT"))),
                  vvol = ObjText(ObjID(0, Cls("VVOL"))), vfs = ObjText(ObjID(0, Cls("VFS"))),
                  vsd = ObjText(ObjID(0, Cls("VSD"))), vplx = ObjText(ObjID(0, Cls("VPLX"))),
                  vdg = ObjText(ObjID(0, Cls("VDG")));
    // VDPT is asked from both sides: the partition is the destination and the VM disk the source,
    // whichever page is open. The sub disk is the source of both its links, asked in the order
    // VPXS, VGSD; its second row only checks a further name field, since one row holds one
    // control.
    const Case cases[] = {
        {"CreatePgUnixPartition", "UXPT", 1, {{"VDPT", vvmd, ObjText(Id("UXPT", 1))}}, 2145, "disk01"},
        {"CreatePgUnixPartition", "UXPT", 3, {{"VDPT", vvmd, ObjText(Id("UXPT", 3))}}, 2145, ""},
        {"CreatePgVeritasVMDisk", "VVMD", 1, {{"VDPT", ObjText(Id("VVMD", 1)), uxpt}}, 2543, "c0t0d0s0"},
        {"CreatePgVeritasFileSystem", "VFS", 2, {{"VVFS", ObjText(Id("VFS", 2)), vvol}}, 2527, "vol01"},
        {"CreatePgVeritasVolume", "VVOL", 1, {{"VVFS", vfs, ObjText(Id("VVOL", 1))}}, 0, ""},
        {"CreatePgVeritasPlex", "VPLX", 1, {{"VPXS", vsd, ObjText(Id("VPLX", 1))}}, 0, ""},
        {"CreatePgVeritasDiskGroup", "VDG", 1, {{"VGSD", vsd, ObjText(Id("VDG", 1))}}, 0, ""},
        {"CreatePgVeritasSubDisk", "VSD", 3,
         {{"VPXS", ObjText(Id("VSD", 3)), vplx}, {"VGSD", ObjText(Id("VSD", 3)), vdg}}, 2523, "vol02-01"},
        {"CreatePgVeritasSubDisk", "VSD", 3, {}, 2137, "rootdg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.no));
        // The record of calls belongs to the class and not to a page, so it is emptied before the
        // page opens; otherwise the requests of the previous case would be counted too.
        StoragePageMethods::clearLinkCalls();
        // The page is declared before the sheet, so at the end of each turn the sheet is destroyed
        // first, while the page it shows still exists.
        std::unique_ptr<CQELPropertyPage> page(FindPageFactory(c.page)->Create());
        ASSERT_TRUE(page);
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        EXPECT_TRUE(page->LoadSucceeded());
        if (!c.calls.empty()) {
            const auto got = StoragePageMethods::linkCalls();
            // A fatal check, because the loop below indexes both lists by the same position.
            ASSERT_EQ(got.size(), c.calls.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(QString::fromStdString(got[i].linkType), c.calls[i][0]);
                EXPECT_EQ(QString::fromStdString(got[i].source), c.calls[i][1]);
                EXPECT_EQ(QString::fromStdString(got[i].destination), c.calls[i][2]);
            }
        }
        if (c.nameControl) {
            EXPECT_EQ(Text(*page, c.nameControl), c.name);
        }
        // Filling the controls while loading must not count as an edit, or closing an untouched
        // page would look like unsaved work.
        EXPECT_FALSE(page->IsModified());
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

// Each case opens a new page and sheet, so the sheet's list of requested objects starts empty. A
// linked object must give one request and no box; a missing link must give one box and no request.
TEST_F(StoragePagesTest, GotoShowsTheFirstLinkedObjectOrSaysThereIsNoneAndPostsNothing)
{
    struct Case {
        const char* page;
        const char* cid;
        int no;
        int button;
        const char* target;  // class of the object shown; null: the message
        int targetNo;
        const char* message;
    };
    // Partition, VM disk and file system each appear once with a link and once without. The sub
    // disk has two buttons that lead from the same object to different classes, plex 2 and disk
    // group 1, so mixed-up targets would show.
    const Case cases[] = {
        {"CreatePgUnixPartition", "UXPT", 2, CPgUnixPartition::IDC_GOTO_VM_DISK, "VVMD", 1, nullptr},
        {"CreatePgUnixPartition", "UXPT", 3, CPgUnixPartition::IDC_GOTO_VM_DISK, nullptr, 0,
         "Unable to locate the VM Disk."},
        {"CreatePgVeritasVMDisk", "VVMD", 1, CPgVeritasVMDisk::IDC_GOTO_PARTITION, "UXPT", 1, nullptr},
        {"CreatePgVeritasVMDisk", "VVMD", 2, CPgVeritasVMDisk::IDC_GOTO_PARTITION, nullptr, 0,
         "Unable to locate the UNIX Partition."},
        {"CreatePgVeritasFileSystem", "VFS", 1, CPgVeritasFileSystem::IDC_GOTO_VOLUME, "VVOL", 1, nullptr},
        {"CreatePgVeritasFileSystem", "VFS", 3, CPgVeritasFileSystem::IDC_GOTO_VOLUME, nullptr, 0,
         "Unable to locate the volume."},
        {"CreatePgVeritasSubDisk", "VSD", 4, CPgVeritasSubDisk::IDC_GOTO_PLEX, "VPLX", 2, nullptr},
        {"CreatePgVeritasSubDisk", "VSD", 4, CPgVeritasSubDisk::IDC_GOTO_DISK_GROUP, "VDG", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.no) + " " + std::to_string(c.button));
        std::unique_ptr<CQELPropertyPage> page(FindPageFactory(c.page)->Create());
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        // Drops the message of the case before and anything reported while opening, so that the
        // count below belongs to the click alone.
        prompts.boxes.clear();
        Click(*page, c.button);
        if (c.target) {
            // The size is checked fatally before the first element is read; a second request from
            // one click would fail here as well.
            ASSERT_EQ(sheet->requested.size(), 1u);
            EXPECT_EQ(sheet->requested[0], Id(c.target, c.targetNo));
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            EXPECT_TRUE(sheet->requested.empty());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, c.message);
        }
    }
}

TEST_F(StoragePagesTest, ListsShowTheLinkedObjectsAndADoubleClickShowsTheChosenOne)
{
    struct Case {
        const char* page;
        const char* cid;
        int no;
        int list;
        std::vector<QString> names;
        const char* target;
        // chosen is a row counted from 0, targetNo an object number. In the disk group's list row
        // 3 is "disk2-02", which is sub disk 4.
        int chosen, targetNo;
    };
    const Case cases[] = {
        {"CreatePgVeritasVolume", "VVOL", 1, CPgVeritasVolume::IDC_FILE_SYSTEMS, {"/data", "/data/archive"}, "VFS", 1, 2},
        {"CreatePgVeritasPlex", "VPLX", 2, CPgVeritasPlex::IDC_SUB_DISKS, {"disk2-01", "disk2-02"}, "VSD", 0, 3},
        {"CreatePgVeritasDiskGroup", "VDG", 1, CPgVeritasDiskGroup::IDC_SUB_DISKS,
         {"disk1-01", "disk1-02", "disk2-01", "disk2-02"}, "VSD", 3, 4},
        {"CreatePgVMLogicalVolume", "VMLV", 1, CPgVMLogicalVolume::IDC_DRIVES, {"DRIVE7", "DRIVE8"}, "VMPD", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::unique_ptr<CQELPropertyPage> page(FindPageFactory(c.page)->Create());
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        QWidget* list = page->GetDlgItem(c.list);
        ASSERT_TRUE(list);
        auto* view = qobject_cast<QTableView*>(list);
        // The control may be the table itself or a widget that holds one, so both forms are tried
        // before the test gives up.
        if (!view) view = list->findChild<QTableView*>();
        ASSERT_TRUE(view);
        const int nameColumn = 0;
        // The row count is compared first, so that a surplus row fails too; the loop below looks
        // only at the names it expects.
        ASSERT_EQ(view->model()->rowCount(), int(c.names.size()));
        for (int r = 0; r < int(c.names.size()); ++r)
            EXPECT_EQ(view->model()->index(r, nameColumn).data().toString(), c.names[r]);
        const QModelIndex row = view->model()->index(c.chosen, nameColumn);
        // The row is made current and also passed with the signal, so the test holds whether the
        // page goes by the current row or by the index it receives.
        view->setCurrentIndex(row);
        // The signal is emitted directly, which needs no visible cell and no mouse position, as
        // the sheet is not shown here.
        emit view->doubleClicked(row);
        uitest::ProcessEvents();
        ASSERT_EQ(sheet->requested.size(), 1u);
        EXPECT_EQ(sheet->requested[0], Id(c.target, c.targetNo));
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

TEST_F(StoragePagesTest, ADoubleClickWithoutARowSaysTheListsMessageOrOnADriveListNothing)
{
    {
        // The inner block destroys the first sheet and page before the second pair is made.
        CPgVeritasVolume page;
        Sheet sheet = Open(page, Obj("VVOL", 2));
        // The handler is called directly with -1, the row number for no row, because the signal of
        // the table is tied to a cell and could not bring that value.
        page.Parts().OnListDoubleClick(-1);
        EXPECT_TRUE(sheet->requested.empty());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Unable to locate the File System.");
    }
    prompts.boxes.clear();
    CPgVMLogicalVolume page;
    Sheet sheet = Open(page, Obj("VMLV", 2));
    // Makes sure the sample volume 2 really has no drives, so the double click below meets an
    // empty list.
    EXPECT_EQ(page.Parts().List().GetItemCount(), 0);
    // Unlike the volume's list above, this one stays silent when there is no row: neither a
    // request nor a message is expected.
    page.Parts().onDoubleClick(-1);
    uitest::ProcessEvents();
    EXPECT_TRUE(sheet->requested.empty());
    EXPECT_TRUE(prompts.boxes.empty());
}

// All cases run on one open page, and the field keeps its text from one to the next, so their
// order matters.
TEST_F(StoragePagesTest, GotoDeviceLooksUpTheDeviceIdAsTyped)
{
    CPgVMPhysicalDrive page;
    Sheet sheet = Open(page, Obj("VMPD", 1));
    EXPECT_EQ(Text(page, CPgVMPhysicalDrive::IDC_DEVICE_ID), "0A02");
    struct Case {
        const char* typed;
        int volume;  // 0: none
    };
    // The first case types nothing and finds volume 2 by the loaded "0A02". "0a01" finds volume 1,
    // so lower case is accepted. "FFFF" matches no volume, and the last case empties the field.
    for (const Case& c : {Case{"", 2}, Case{"0a01", 1}, Case{"FFFF", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.typed);
        if (*c.typed) page.SetDlgItemText(CPgVMPhysicalDrive::IDC_DEVICE_ID, c.typed);
        // An empty text has two meanings in the table: with a volume it leaves the field alone,
        // and with volume 0 it clears it. Without this line the last case would repeat the search
        // for "FFFF".
        if (!*c.typed && !c.volume) page.SetDlgItemText(CPgVMPhysicalDrive::IDC_DEVICE_ID, "");
        // The sheet is shared by the cases, so the request of the one before has to go before the
        // count is checked.
        sheet->requested.clear();
        prompts.boxes.clear();
        Click(page, CPgVMPhysicalDrive::IDC_GOTO_DEVICE);
        if (c.volume) {
            ASSERT_EQ(sheet->requested.size(), 1u);
            EXPECT_EQ(sheet->requested[0], Id("SYLV", c.volume));
        } else {
            EXPECT_TRUE(sheet->requested.empty());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, "Unable to locate the Device.");
        }
    }
    // Nothing typed was applied.
    EXPECT_EQ(Stored("VMPD", 1, "DeviceID")->s, "0A02");
}

TEST_F(StoragePagesTest, PagesShowTheirValuesAndASaveWritesOnlyTheFieldsTheOperatorChanged)
{
    // The control whose loaded value is checked may differ from the one edited: partition 1 shows
    // "512" as its unit, while its offset is the field changed.
    struct Case {
        const char* page;
        const char* cid;
        int no;
        int shownControl;
        const char* shown;
        int editControl;
        const char* attr;
        const char* typed;
    };
    // Each typed text has to differ from the stored value, or the second save would have nothing
    // to write. Numbers are given in the form the store prints them, since the stored value is
    // compared as text.
    const Case cases[] = {
        {"CreatePgUnixFileSystem", "UXFS", 1, CPgUnixFileSystem::IDC_MOUNT_POINT, "/export/home",
         CPgUnixFileSystem::IDC_MOUNT_POINT, "MountPoint", "/export/home2"},
        {"CreatePgUnixPartition", "UXPT", 1, CPgUnixPartition::IDC_UNIT, "512", CPgUnixPartition::IDC_OFFSET,
         "Offset", "16"},
        {"CreatePgUXPDGeometry", "UXPD", 1, 2551, "10000", 2548, "Sectors", "78125001"},
        {"CreatePgUXPDManufacturer", "UXPD", 1, 2545, "SEAGATE", 2141, "SerialNumber", "5JX1A2B4"},
        {"CreatePgVeritasSubDisk", "VSD", 2, 2518, "1", 2144, "Mode", "DIS"},
        {"CreatePgVSDStatistics", "VSD", 2, 2143, "2006", 2138, "ReadCount", "7"},
        {"CreatePgVVOLStatistics", "VVOL", 3, 2514, "3010", 2513, "CorrectedReadFail", "0"},
        {"CreatePgVPLXStatistics", "VPLX", 1, 2512, "1008", 2507, "ReadBlocks", "99"},
        {"CreatePgVVMPerformance", "VVM", 1, CPgVVMPerformance::IDC_IO_COUNT_MAX, "59", 2521, "SpecialIOMax", "4"},
        {"CreatePgVVMRAIDAdministration", "VVM", 1, 2532, "71", 2533, "DRLRegionMax", "2048"},
        {"CreatePgVeritasVolume", "VVOL", 2, CPgVeritasVolume::IDC_LAYOUT, "STRIPE", 2146, "Group", "staff"},
        {"CreatePgVeritasDiskGroup", "VDG", 2, CPgVeritasDiskGroup::IDC_VERITAS_ID, "1139832402.1031.unixhost2",
         CPgVeritasDiskGroup::IDC_VERITAS_ID, "ID", "1139832402.1032.unixhost2"},
        {"CreatePgVeritasVolumeManager", "VVM", 1, CPgVeritasVolumeManager::IDC_VOLUME_MAX, "4096",
         CPgVeritasVolumeManager::IDC_SUB_DISK_MAX, "SubDiskMax", "8192"},
        {"CreatePgVMLogicalVolume", "VMLV", 1, CPgVMLogicalVolume::IDC_FILESYSTEM_NAME, "/vm/lv01",
         CPgVMLogicalVolume::IDC_FILESYSTEM_NAME, "FilesystemName", "/vm/lv01b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        prompts.boxes.clear();
        std::unique_ptr<CQELPropertyPage> page(FindPageFactory(c.page)->Create());
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        EXPECT_EQ(Text(*page, c.shownControl), c.shown);
        EXPECT_FALSE(page->IsModified());
        // Applying what was shown writes nothing, dates and counters included.
        int64_t before = s_console.store->lastEventNo();
        EXPECT_TRUE(sheet->ApplyChanges());
        // Guards against values that change on their way through a control, such as a reformatted
        // date: they would be written back although nobody touched them.
        EXPECT_TRUE(WrittenSince(before).empty());
        page->SetDlgItemText(c.editControl, c.typed);
        EXPECT_TRUE(page->IsModified());
        // The event number is taken again, so that the second comparison covers the second save
        // alone.
        before = s_console.store->lastEventNo();
        EXPECT_TRUE(sheet->ApplyChanges());
        // The whole list is compared: for the partition it must be exactly "Offset", so a
        // neighbouring field saved along with it, or a double write, fails.
        EXPECT_EQ(WrittenSince(before), std::vector<QELString>{c.attr});
        // asText brings numbers and texts to one form, so the typed "16" can be compared with a
        // stored number.
        EXPECT_EQ(Stored(c.cid, c.no, c.attr)->asText(), c.typed);
        EXPECT_FALSE(page->IsModified());
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

// The general pages of the disk groups, file systems, the volume manager and
// the VM volumes and drives offer their class's states and show the one the
// object wants (the volume manager's by their descriptions).
TEST_F(StoragePagesTest, TheGeneralPagesShowTheDesiredStateAmongTheClasssStates)
{
    // The test opens object 1 of each class, so desired is the state that object has in the sample
    // data; other just has to be on offer.
    const struct {
        const char* page;
        const char* cid;
        const char* desired;
        const char* other;
    } cases[] = {
        {"CreatePgVeritasDiskGroup", "VDG", "Imported", "Deported"},
        {"CreatePgVeritasFileSystem", "VFS", "Mounted", "Unmounted"},
        {"CreatePgVeritasVolumeManager", "VVM", "Volume manager is running", "Volume manager is stopped"},
        {"CreatePgVMLogicalVolume", "VMLV", "Online", "Offline"},
        {"CreatePgVMPhysicalDrive", "VMPD", "Online", "Offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::unique_ptr<CQELPropertyPage> page(FindPageFactory(c.page)->Create());
        Sheet sheet = Open(*page, Obj(c.cid, 1));
        // The pages are all expected to carry the state box under the control number defined by
        // the job page.
        auto* box = page->GetDlgItemAs<QComboBox>(CPgJob::IDC_DESIRED_STATE_CB);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->currentText().toStdString(), c.desired);
        // findText gives -1 for a text that is not in the box, so 0 or more means the state is
        // offered.
        EXPECT_GE(box->findText(c.other), 0);
        EXPECT_FALSE(page->IsModified());
    }
    // Checked once after the loop: the recorder is not cleared between the pages, so a message
    // from any of them is still in it.
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(StoragePagesTest, AValueTheServerDoesNotKeepIsReportedAndThePageStaysModified)
{
    CPgVeritasVMDisk page;
    Sheet sheet = Open(page, Obj("VVMD", 1));
    // Two fields are edited, and the bad one comes first in the saving order. The second text is
    // acceptable by itself, so finding it unwritten shows that the save stops at the first
    // failure.
    page.SetDlgItemText(2511, "not a number");
    page.SetDlgItemText(2143, "on");
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "\"not a number\" is not a valid Length.");
    EXPECT_TRUE(page.IsModified());
    // The stored number is read from the server, as the page still holds the rejected text.
    EXPECT_EQ(Stored("VVMD", 1, "Length")->i, 35368272);
    // The later field was not written either.
    EXPECT_TRUE(WrittenSince(before).empty());
    EXPECT_EQ(Stored("VVMD", 1, "Volatile")->s, "off");
}

// A text the server refuses (longer than the attribute holds): the report
// names the field and gives the server's reason; the page keeps the text.
TEST_F(StoragePagesTest, AValueTheServerRefusesIsReportedWithTheServersReason)
{
    CPgVeritasVMDisk page;
    Sheet sheet = Open(page, Obj("VVMD", 1));
    // This text has 19 characters, and the attribute takes at most 8.
    page.SetDlgItemText(2143, "not volatile at all");
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not change Volatile.\n\nThe value was refused: attribute \"Volatile\" takes "
                                     "at most 8 characters.");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    // The page has to stay modified and keep the text, so the operator can shorten it and save
    // again.
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.GetDlgItemText(2143), "not volatile at all");
    EXPECT_TRUE(WrittenSince(before).empty());
    EXPECT_EQ(Stored("VVMD", 1, "Volatile")->s, "off");
}

TEST_F(StoragePagesTest, APageWhoseLinkListFailedToLoadWritesNothing)
{
    RefusedListPage page;
    Sheet sheet = Open(page, Obj("VVOL", 4));
    EXPECT_FALSE(page.LoadSucceeded());
    EXPECT_FALSE(prompts.boxes.empty());  // the refusal was reported
    // An edit is made on purpose: without one there would be nothing to save, and the test would
    // pass for the wrong reason.
    page.SetDlgItemText(2514, "CONCAT");
    const int64_t before = s_console.store->lastEventNo();
    // The result is left unchecked, since the test is about the store: neither the edited Layout
    // nor the untouched Length may change.
    sheet->ApplyChanges();
    EXPECT_TRUE(WrittenSince(before).empty());
    EXPECT_EQ(Stored("VVOL", 4, "Layout")->s, "STRIPE");
    EXPECT_EQ(Stored("VVOL", 4, "Length")->i, 4194304);
}

}  // namespace

namespace {
TEST_F(StoragePagesTest, PictureOfAVeritasVolumePage)
{
    CPgVeritasVolume page;
    Sheet sheet = Open(page, Obj("VVOL", 1));
    // The sheet has to be shown and its events handled before anything is measured, because the
    // widgets get their final sizes only then.
    sheet->GetWidget()->show();
    uitest::ProcessEvents();
    // The picture shows the volume's file systems in sight, and nothing cut.
    QWidget* list = page.GetDlgItem(CPgVeritasVolume::IDC_FILE_SYSTEMS);
    ASSERT_TRUE(list);
    auto* view = qobject_cast<QTableView*>(list);
    if (!view) view = list->findChild<QTableView*>();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->model()->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const QModelIndex cell = view->model()->index(r, 0);
        EXPECT_EQ(cell.data().toString(), r ? "/data/archive" : "/data");
        // Fails for a cell that is scrolled out of sight or cut by the edge of the table, and
        // prints its row number.
        EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(cell))) << r;
    }
    // Checks the layout of the whole sheet and not just the list; whatever it finds is described
    // in the failure text.
    const auto offences = uitest::CheckLayout(sheet->GetWidget());
    EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
    EXPECT_FALSE(uitest::SaveScreenshot(sheet->GetWidget(), "veritas-volume-page").isEmpty());
}
}  // namespace
