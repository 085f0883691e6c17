// Drag and drop on the LOB tree: the drop-effect rules (keys, source and
// target types, right), the drop that checks right and rules again, the
// record a drag offers, and the SMS job tool started with each folder id as
// one argument, its outcome reported without holding the GUI.
#include <gtest/gtest.h>

#include <QMimeData>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CDocTemplate.h"
#include "COleDataObject.h"
#include "CTreeCtrl.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "ClipboardFormats.h"
#include "LobDragDrop.h"
#include "ObjType.h"
#include "QELAuthorization.h"
#include "QELClientApp.h"
#include "QELLOBAppLock.h"
#include "QELLinkArgV.h"
#include "QELRegKey.h"
#include "QELVFieldV.h"
#include "LobTestModel.h"
#include "../../fixtures/MetaTables.h"
#include "../../fixtures/TempDir.h"
#include "../ViewTestSupport.h"

namespace {

using namespace LobDragDrop;

// Each row goes through both steps a drag takes: EffectOfKeys turns the modifier keys into a
// wanted effect, then Effect grants, changes or refuses it for the two parties. A new rule needs a
// row here that differs from an existing one in a single column, so that a failure points at that
// rule.
TEST(LobDropRules, TheEffectFollowsKeysTypesAndRight)
{
    // SCOPED_TRACE prints these unscoped enumerators as numbers, counted from Object as 0 to
    // PackageEntry as 5, so reordering them changes how a failure reads.
    enum Kind { Object, Entry, Package, LOB, SmsTarget, PackageEntry };
    auto party = [](Kind k, uint32_t no) {
        struct P {
            ObjID id;
            // The type names what the item stands for, while lob tells whether the item sits on
            // the LOB side. The two can disagree: a PackageEntry has type PKGF with lob true, an
            // Entry has type LOB with lob false, so rules based on one of them alone would fail
            // rows below.
            QELString type;
            bool lob;
        };
        switch (k) {
        case Object: return P{ObjID(no, 20), "MVSS", false};
        case Entry: return P{ObjID(no, 12), "LOB", false};  // an entry standing for a system
        case Package: return P{ObjID(no, 72), "PKGF", false};
        case LOB: return P{ObjID(no, 12), "LOB", true};
        case SmsTarget: return P{ObjID(no, 73), "SITF", false};
        case PackageEntry: return P{ObjID(no, 72), "PKGF", true};  // stands for a LOB
        }
        // Every enumerator returns inside the switch; this covers the path the compiler still sees
        // after it, which would otherwise end a value-returning lambda without a value.
        return P{};
    };
    struct Case {
        DWORD keys;
        Kind source, target;
        bool right;
        DROPEFFECT effect;
    };
    // Control asks for a copy, yet a package on an SMS target still gives a move. Control with
    // Shift gives nothing on either kind of target. A PackageEntry refuses a package but takes a
    // system, so there the type of the source decides, not the lob flag of the target.
    const Case cases[] = {
        {0, Object, LOB, true, DROPEFFECT_MOVE},
        {MK_CONTROL, Object, LOB, true, DROPEFFECT_COPY},
        {MK_SHIFT, Object, LOB, true, DROPEFFECT_MOVE},
        {MK_CONTROL | MK_SHIFT, Object, LOB, true, DROPEFFECT_NONE},
        {0, Object, LOB, false, DROPEFFECT_NONE},
        {0, Entry, LOB, true, DROPEFFECT_MOVE},
        {0, LOB, LOB, true, DROPEFFECT_MOVE},
        {0, LOB, Object, true, DROPEFFECT_NONE},
        {0, Object, Object, true, DROPEFFECT_NONE},
        {0, Package, SmsTarget, true, DROPEFFECT_MOVE},
        {MK_CONTROL, Package, SmsTarget, true, DROPEFFECT_MOVE},
        {MK_CONTROL | MK_SHIFT, Package, SmsTarget, true, DROPEFFECT_NONE},
        {0, Package, SmsTarget, false, DROPEFFECT_NONE},
        {0, Object, SmsTarget, true, DROPEFFECT_NONE},
        {0, Package, LOB, true, DROPEFFECT_MOVE},
        {0, Package, PackageEntry, true, DROPEFFECT_NONE},
        {MK_CONTROL, Object, PackageEntry, true, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "keys " << c.keys << ", source " << c.source << ", target " << c.target
                                          << ", right " << c.right);
        // Numbers 1 and 2 keep the ids apart even when both kinds are equal. With one number for
        // both, the LOB on LOB row would become a drop on itself and yield no effect instead of a
        // move.
        const auto s = party(c.source, 1), t = party(c.target, 2);
        const Parties p{s.id, t.id, s.type, t.type, s.lob, t.lob, c.right};
        EXPECT_EQ(Effect(p, EffectOfKeys(c.keys)), c.effect);
    }
    // An object dropped on itself.
    const Parties self{ObjID(1, 12), ObjID(1, 12), "LOB", "LOB", true, true, true};
    // Apart from the equal ids this matches the LOB on LOB row that gives a move, so the refusal
    // can come only from comparing the ids.
    EXPECT_EQ(Effect(self, DROPEFFECT_MOVE), DROPEFFECT_NONE);
}

// The values hold a blank and double quotes on purpose: splitting the command after filling it in
// would break them into several arguments. The template has to be split first and the values put
// into the finished words.
TEST(SmsJobCommand, EachValueIsOneArgumentOfAnExactTemplate)
{
    using Argv = std::vector<QELString>;
    struct Case {
        const char* tmpl;
        // No value means that the template is refused as a whole; a partly filled argument list is
        // never expected.
        std::optional<Argv> argv;
    };
    // Quotes in the template group a word and then vanish, so the program path with a blank stays
    // one argument. A conversion may sit inside a word: --package=%s becomes the single argument
    // --package=PKG 0042. The number may be written %u, %d or %i, and %% yields one percent sign.
    const Case cases[] = {
        {"smsjob %s %s %u", Argv{"smsjob", "PKG 0042", "B02 \"DESKS\"", "4"}},
        {"\"/opt/sms tools/job\" -p %s -t %s -f %d", Argv{"/opt/sms tools/job", "-p", "PKG 0042", "-t", "B02 \"DESKS\"", "-f", "4"}},
        {"smsjob --package=%s --target=%s --type=%i 100%%", Argv{"smsjob", "--package=PKG 0042", "--target=B02 \"DESKS\"", "--type=4", "100%"}},
        {"smsjob %s %s", std::nullopt},          // too few conversions
        {"smsjob %s %s %u %s", std::nullopt},    // too many
        {"smsjob %d %s %s", std::nullopt},       // out of order
        {"smsjob %s %n %u", std::nullopt},       // another conversion
        {"smsjob %s %s %u%", std::nullopt},      // a lone percent sign
        {"smsjob \"%s %s %u", std::nullopt},     // an unclosed quote
        {"%s %s %u", std::nullopt},              // the program from a value
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(SmsJobArguments(c.tmpl, "PKG 0042", "B02 \"DESKS\"", 4), c.argv);
    }
    // This is the text for messages: arguments with a blank are put in quotes and their inner
    // quotes get a backslash, while smsjob and 4 stay bare. The arguments given to the tool carry
    // no such quoting.
    EXPECT_EQ(ShownCommand({"smsjob", "PKG 0042", "B02 \"DESKS\"", "4"}), "smsjob \"PKG 0042\" \"B02 \\\"DESKS\\\"\" 4");

    // Only an exit code of 0 is success.
    const QELString d = "SMS Package <P> on SMS Site Folder <T>";
    // The number beside the outcome counts only for Exited. The NoExitCode and TimedOut cases
    // below also carry 0, and neither may read as success.
    EXPECT_EQ(SmsJobOutcomeText({ToolOutcome::Exited, 0}, d, "job"), "Successfully created SMS Job from " + d + ".");
    EXPECT_EQ(SmsJobOutcomeText({ToolOutcome::Exited, 3}, d, "job"),
              "Could not create SMS Job from " + d + " because <job> FAILED with error 3.");
    EXPECT_EQ(SmsJobOutcomeText({ToolOutcome::NoExitCode, 0}, d, "job"),
              "Could not create SMS Job from " + d + " because <job> ended without an exit code.");
    EXPECT_EQ(SmsJobOutcomeText({ToolOutcome::TimedOut, 0}, d, "job"),
              "Timed-out while creating SMS Job from " + d + ".  Check SMS to verify results.");
}

// A model in memory with LOB views, a system, SMS packages and site folders.
class LobDragDropTest : public viewtest::ConsoleFixture {
protected:
    // Attribute numbers shared by LoadMeta, which declares them for the classes, and Make, which
    // fills them in. A number used in Make belongs in the tables of LoadMeta too.
    enum : uint32_t {
        kName = 1, kCid = 2, kId = 3, kLinkedCID = 80, kFolderID = 90, kFolderType = 91, kLargeIcon = 204,
        kLargeDeletedIcon = 206
    };

    // The order matters: the base fixture first, then the class tables, then the objects, which
    // need their classes. A failed ASSERT here ends SetUp early, and the test body is then
    // skipped, though TearDown still runs.
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_TRUE(LoadMeta());
        // Grants the right that drops need. The hovering test takes it away and gives it back with
        // the same call.
        app->GetModel()->authorization()->authorize(2);
        {
            // Held for the whole block, while the class attribute and the objects are added to the
            // model, and released before the registry and environment are set up.
            QELLOBAppLock lock;
            ObjType* site = app->GetModel()->findObjType("SITF");
            ASSERT_NE(site, nullptr);
            // The folder type is put on the class, not on a single folder, and Make never sets it.
            // It is where the last argument 4 of the started tool comes from, for a folder that
            // carries only its id.
            site->insertAttribute(new QELVField(kFolderType, QELVariant(uint8_t(4))));
            // Parents come before their children, because Make links a child through the id of its
            // parent. A null parent makes an object without a link.
            lobc = Make("LOBC", 1, "Lines of Business", nullptr);
            payroll = Make("LOB", 1, "Payroll", lobc);
            busc = Make("BUSC", 1, "Enterprise", nullptr);
            sysa = Make("MVSS", 1, "SYSA", busc);
            package = Make("PKGF", 2, "Console Fix Pack", busc, "PKG 0042");
            // The blank and the quotes in this id show up any place where an id is split or quoted
            // wrongly on its way to the tool.
            desks = Make("SITF", 2, "Branch Desks", busc, "B02 \"DESKS\"");
            // Made without a folder id, for the case where a job must be refused because the
            // target has none.
            unassigned = Make("SITF", 3, "Unassigned Folder", busc);
        }
        // A key of this test's own: the registry outlives the test.
        settings = std::make_unique<QELRegKey>(
            HKEY_CURRENT_USER,
            QELString("SOFTWARE\\Test\\SmsSettings\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            1);
        // Only the raw pointer is handed over; the fixture keeps the key, so TearDown has to take
        // the pointer back before the member is destroyed.
        SetSettingsKey(settings.get());
        record = dir.file("args");
        // The started tool reads these from the environment it inherits, so a test must change
        // them before it creates the job. The last argument 1 overwrites values left by an earlier
        // test, such as a run time of 3 seconds.
        setenv("VELTRIX_SMS_JOB_RECORD", record.c_str(), 1);
        setenv("VELTRIX_SMS_JOB_EXIT", "0", 1);
        setenv("VELTRIX_SMS_JOB_SECONDS", "0", 1);
    }
    void TearDown() override
    {
        SetSettingsKey(nullptr);
        // The timeout is not part of the fixture and would otherwise stay at the 200 ms that the
        // last test sets, cutting short the jobs of tests that run after it.
        SetSmsJobTimeout(std::chrono::milliseconds(30000));
        ConsoleFixture::TearDown();
    }
    // Fills all the tables first, loads them in one call and only then builds the object types
    // from them. Rows added after Load would not reach the model. False makes SetUp stop.
    bool LoadMeta()
    {
        using MD = QELMetaDatabase;
        using namespace metatables;
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::LinkType] = {{QELVariant("PHYC"), QELVariant("physical"), QELVariant(uint16_t(3)), QELVariant(int32_t(3))},
                           {QELVariant("LOBC"), QELVariant("LOB views"), QELVariant(uint16_t(3)), QELVariant(int32_t(3))},
                           {QELVariant("LOBL"), QELVariant("entry"), QELVariant(uint16_t(4)), QELVariant(int32_t(4))}};
        // The class numbers are the second half of an object's id: Make takes them from the loaded
        // row, and the rules test writes the same ones by hand, such as 72 for a package.
        t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"),         ClassRow("LOBC", 11, "LOB Views"),
                           ClassRow("LOB", 12, "Line of Business"), ClassRow("BUSC", 13, "Business Container"),
                           ClassRow("MVSS", 20, "MVS System"),  ClassRow("PKGF", 72, "SMS Package"),
                           ClassRow("SITF", 73, "SMS Site Folder")};
        // The links Make creates have their pairs here: LOB and LOBC objects hang on LOBC links,
        // the rest on PHYC links. A class added to SetUp needs a row for its parent as well.
        t[MD::ObjLink] = {LinkRow("LOBC", "ROOT", "LOBC", 3), LinkRow("LOBC", "LOBC", "LOB", 3),
                          LinkRow("LOBC", "LOB", "LOB", 3),   LinkRow("PHYC", "ROOT", "BUSC", 3),
                          LinkRow("PHYC", "BUSC", "MVSS", 3), LinkRow("PHYC", "BUSC", "PKGF", 3),
                          LinkRow("PHYC", "BUSC", "SITF", 3), LinkRow("LOBL", "LOB", "MVSS", 4),
                          LinkRow("LOBL", "LOB", "PKGF", 4)};
        for (const char* cid : {"ROOT", "LOBC", "LOB", "BUSC", "MVSS", "PKGF", "SITF"}) {
            t[MD::ObjAttr].push_back(AttrRow(cid, kName, "name", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kCid, "cid", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kId, "id", 1));
            t[MD::ObjAttr].push_back(AttrRow(cid, kLargeIcon, "LargeIconName", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kLargeDeletedIcon, "LargeDeletedIconName", 2));
        }
        t[MD::ObjAttr].push_back(AttrRow("LOB", kLinkedCID, "LinkedCID", 2));
        // Package and site folder share one attribute number for their folder id, so Make can set
        // it without looking at the class.
        t[MD::ObjAttr].push_back(AttrRow("PKGF", kFolderID, "FolderID", 2));
        t[MD::ObjAttr].push_back(AttrRow("SITF", kFolderID, "FolderID", 2));
        t[MD::ObjAttr].push_back(AttrRow("SITF", kFolderType, "FolderType", 1));
        if (!Load(app->GetModel()->clientApp()->metaDatabase(), t)) return false;
        app->GetModel()->clientApp()->initializeObjTypes();
        return true;
    }
    // Returns null when the class is unknown to the model. The id joins the number with the class
    // number, so the package and the desks can both be number 2: their ids are (2, 72) and (2,
    // 73).
    QELLOBObj* Make(const char* cid, uint32_t number, const char* name, QELLOBObj* parent, const char* folder = nullptr)
    {
        QELLOBApp& model = *app->GetModel();
        const ObjType* type = model.findObjType(cid);
        const ObjClassRow* row = model.objClass(cid);
        if (!type || !row) return nullptr;
        QELVFieldV fields;
        fields.push_back(QELVField(kLargeIcon, QELVariant("#311")));
        fields.push_back(QELVField(kLargeDeletedIcon, QELVariant("#311")));
        // Without a folder id the field is left out altogether, not stored as an empty text; the
        // test of the missing attribute relies on that.
        if (folder) fields.push_back(QELVField(kFolderID, QELVariant(folder)));
        QELLinkArgV links;
        if (parent) {
            // The class name is turned into a string so that its characters are compared;
            // comparing two const char pointers would compare addresses.
            const bool view = std::string(cid) == "LOB" || std::string(cid) == "LOBC";
            links.push_back(QELLinkArg(view ? "LOBC" : "PHYC", QELLinkArg::DST, parent->objID(), 3));
        }
        return model.createObjInMemory(name, *type, fields, links, ObjID(number, row->cno));
    }
    CVeltrixView* Open(QELLOBObj* root)
    {
        CVeltrixView* v = lobtest::OpenLOBView(*app, root);
        if (!v) return nullptr;
        // The objects below the root, as their expansion would show them.
        HTREEITEM top = v->GetTreeCtrl().GetRootItem();
        // The items are inserted by hand under the root item, and before Expand, so that there is
        // something to open.
        for (QELLOBObj* obj : {sysa, package, desks, unassigned}) v->InsertItem(obj, top);
        v->GetTreeCtrl().Expand(top, TVE_EXPAND);
        // At needs real item rectangles, so the widget gets a fixed size and the pending events
        // are processed before any point is asked for.
        v->GetWidget()->resize(500, 400);
        uitest::ProcessEvents();
        return v;
    }
    // The middle of the label of the object's item.
    QPoint At(CVeltrixView* v, QELLOBObj* obj)
    {
        HTREEITEM item = v->GetTreeItemDict().firstItem(obj->objID());
        QRect r;
        // TRUE asks for the rectangle of the label alone, not of the whole row. An object without
        // an item or without a rectangle gives (-1, -1), which callers can test for.
        if (!item || !v->GetTreeCtrl().GetItemRect(item, r, TRUE)) return QPoint(-1, -1);
        return r.center();
    }
    // Builds the same format and bytes that a drag from the tree offers. The caller has to keep
    // the result alive as long as the COleDataObject made from its raw pointer is in use.
    std::unique_ptr<QMimeData> RecordOf(QELLOBObj* obj)
    {
        auto m = std::make_unique<QMimeData>();
        m->setData(ClipboardFormatMimeType(app->GetObjectClipFormat()), app->CreateObjectClipData(obj));
        return m;
    }
    // Two places decide whether a tool starts: the template in this test's own settings key and
    // the list of allowed programs under HKEY_LOCAL_MACHINE. The list is shared between tests, so
    // each call writes 1 or 0 outright instead of relying on what is there.
    void UseTool(const QELString& tmpl, bool allowed = true)
    {
        QELRegKey tools(*settings, "Tools\\ManageSMS", 1);
        tools.SetValue("CreateJobFromPackage", tmpl);
        QELRegKey list(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\AllowedPrograms", 1);
        list.SetValue(VELTRIX_SMS_JOB_TOOL, allowed ? 1ul : 0ul);
    }
    // The tool ends each argument with a zero byte, which keeps blanks and quotes inside an
    // argument intact. Bytes after the last zero are dropped. A missing file gives an empty list,
    // which the tests read as a tool that never started.
    std::vector<QELString> Recorded() const
    {
        std::ifstream in(record, std::ios::binary);
        if (!in) return {};
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<QELString> args;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0') {
                args.emplace_back(bytes.substr(start, i - start));
                start = i + 1;
            }
        return args;
    }
    QELString LastBox() const { return prompts.boxes.empty() ? QELString() : prompts.boxes.back().text; }
    // Waits for the outcome box of the job.
    QELString Outcome(size_t boxes)
    {
        // The count is the total since the test began, not the number of new boxes. Events are
        // processed while waiting, since the box comes from the GUI side, and the wait gives up
        // after 10 seconds.
        EXPECT_TRUE(uitest::ProcessUntil([&] { return prompts.boxes.size() >= boxes; }, 10000));
        // EXPECT_TRUE does not stop the test, so the size is checked again before indexing. The
        // box is picked by its number, not as the last one.
        return prompts.boxes.size() >= boxes ? prompts.boxes[boxes - 1].text : QELString();
    }

    TempDir dir;
    std::string record;
    std::unique_ptr<QELRegKey> settings;
    // Null until SetUp has made them; the fixture does not delete them.
    QELLOBObj *lobc = nullptr, *payroll = nullptr, *busc = nullptr, *sysa = nullptr, *package = nullptr,
              *desks = nullptr, *unassigned = nullptr;
};

// The last check ties RecordOf to real drags: the bytes of CreateDragData equal those of
// CreateObjectClipData, which the drop test feeds in by hand.
TEST_F(LobDragDropTest, ContainersAreNotDraggedAndOtherObjectsOfferTheirRecord)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CreateDragData(v->GetTreeItemDict().firstItem(busc->objID())).isNull());
    const QByteArray data = v->CreateDragData(v->GetTreeItemDict().firstItem(sysa->objID()));
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data, app->CreateObjectClipData(sysa));
}

// The steps build on each other: the highlight left by one hover is what the next one must clear
// or keep, and the first box counted at the end is right only if none of the refused drops showed
// one.
TEST_F(LobDragDropTest, HoveringShowsTheEffectAndTheDropChecksRightAndRulesAgain)
{
    UseTool(QELString("\"") + VELTRIX_SMS_JOB_TOOL + "\" %s %s %u");
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    auto pkg = RecordOf(package);
    COleDataObject data(pkg.get());
    const QPoint onDesks = At(v, desks), onSystem = At(v, sysa), onItself = At(v, package);
    ASSERT_NE(onDesks, QPoint(-1, -1));
    HTREEITEM desksItem = v->GetTreeItemDict().firstItem(desks->objID());

    EXPECT_EQ(v->OnDragOver(&data, MK_CONTROL, onDesks), DROPEFFECT_MOVE) << "a package on an SMS target moves";
    EXPECT_EQ(v->GetDropHighlight(), desksItem);
    EXPECT_EQ(v->GetTreeCtrl().GetDropHilightItem(), desksItem);
    EXPECT_EQ(v->OnDragOver(&data, 0, onItself), DROPEFFECT_NONE);
    // A target refused by the rules clears the highlight, unlike the missing right further down,
    // which leaves it in place.
    EXPECT_EQ(v->GetDropHighlight(), nullptr);
    EXPECT_EQ(v->OnDragOver(&data, 0, onSystem), DROPEFFECT_NONE) << "a system is neither a LOB nor an SMS target";
    // Puts the highlight back on the desks, so that the hover without the right has one to keep.
    EXPECT_EQ(v->OnDragOver(&data, 0, onDesks), DROPEFFECT_MOVE);
    // Without the right the cursor shows no drop and the highlight stays.
    app->GetModel()->authorization()->unAuthorize();
    EXPECT_EQ(v->OnDragOver(&data, 0, onDesks), DROPEFFECT_NONE);
    EXPECT_EQ(v->GetDropHighlight(), desksItem);
    // The drop that hovering allowed before the right went acts on nothing.
    EXPECT_FALSE(v->OnDrop(&data, DROPEFFECT_MOVE, onDesks));
    EXPECT_EQ(v->SmsJobsRunning(), 0);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(prompts.boxes.empty());
    // Even a refused drop ends the drag, so the highlight in the tree must be gone.
    EXPECT_EQ(v->GetTreeCtrl().GetDropHilightItem(), nullptr);
    // Nor does a drop that the rules refuse (a system on a system).
    app->GetModel()->authorization()->authorize(2);
    auto sys = RecordOf(sysa);
    COleDataObject sysData(sys.get());
    EXPECT_FALSE(v->OnDrop(&sysData, DROPEFFECT_MOVE, onDesks));
    EXPECT_TRUE(prompts.boxes.empty());

    // With the right back, the drop starts the tool with each folder id as
    // one argument, and its outcome comes when it ends.
    ASSERT_TRUE(v->OnDrop(&data, DROPEFFECT_COPY, onDesks));
    // The drop was made with a copy effect and still starts the job, as a package on an SMS target
    // has only one meaning.
    EXPECT_EQ(Outcome(1),
              "Successfully created SMS Job from SMS Package <PKG 0042> on SMS Site Folder <B02 \"DESKS\">.");
    // Read only after the outcome box, when the tool has ended and its record is complete.
    EXPECT_EQ(Recorded(), (std::vector<QELString>{"PKG 0042", "B02 \"DESKS\"", "4"}));
    EXPECT_EQ(v->SmsJobsRunning(), 0);
}

// The boxes pile up through the whole test, so the steps cannot be reordered freely: the case
// without a template must come before the first UseTool, and it accounts for the first box.
TEST_F(LobDragDropTest, TheToolsOutcomeIsReportedInWordsAndOnlyExitCodeZeroIsSuccess)
{
    CVeltrixView* v = Open(busc);
    ASSERT_NE(v, nullptr);
    const QELString d = "SMS Package <PKG 0042> on SMS Site Folder <B02 \"DESKS\">";
    const QELString tool = VELTRIX_SMS_JOB_TOOL;
    const QELString shown = tool + " \"PKG 0042\" \"B02 \\\"DESKS\\\"\" 4";

    // No template.
    EXPECT_FALSE(v->CreateSmsJob(package, desks));
    EXPECT_EQ(LastBox(),
              "Could not create SMS Job from because CreateJobFromPackage value missing in Registry.");

    // The tool path stands here without quotes, so it must not contain a blank; the hovering test
    // quotes it.
    UseTool(tool + " %s %s %u");
    setenv("VELTRIX_SMS_JOB_EXIT", "3", 1);
    ASSERT_TRUE(v->CreateSmsJob(package, desks));
    EXPECT_EQ(Outcome(2), "Could not create SMS Job from " + d + " because <" + shown + "> FAILED with error 3.");

    // A target without a folder id starts nothing.
    std::remove(record.c_str());
    // The record of the run before was just deleted; otherwise the later checks for an empty one
    // would find its arguments.
    EXPECT_FALSE(v->CreateSmsJob(package, unassigned));
    EXPECT_EQ(LastBox(),
              "Could not create SMS Job from SMS Package <PKG 0042> on SMS Site Folder <> because _SMSID's or "
              "_FolderType attributes are missing in the DB on source or target object.");
    EXPECT_TRUE(Recorded().empty());

    // A program that is not allowed, and a template of other conversions.
    UseTool(tool + " %s %s %u", false);
    EXPECT_FALSE(v->CreateSmsJob(package, desks));
    // A refused program is named alone, while a failed run shows the whole command with its
    // arguments.
    EXPECT_EQ(LastBox(),
              "Could not create SMS Job from " + d + " because <" + tool + "> is not an allowed program.");
    // UseTool allows the program again by default, so only the order of the conversions can cause
    // this refusal.
    UseTool(tool + " %s %u %s");
    EXPECT_FALSE(v->CreateSmsJob(package, desks));
    EXPECT_NE(LastBox().find("is not a command with the package's folder id"), QELString::npos);
    EXPECT_TRUE(Recorded().empty());

    // A tool that outlives the wait: the console goes on at once and says
    // that it timed out; the tool keeps running.
    UseTool(tool + " %s %s %u");
    setenv("VELTRIX_SMS_JOB_EXIT", "0", 1);
    setenv("VELTRIX_SMS_JOB_SECONDS", "3", 1);
    // Set before the job is created and far below the 3 seconds the tool runs, so the timeout is
    // sure to come first. The exit code is back at 0, so an earlier failure setting cannot blur
    // the result.
    SetSmsJobTimeout(std::chrono::milliseconds(200));
    const size_t before = prompts.boxes.size();
    ASSERT_TRUE(v->CreateSmsJob(package, desks));
    // Checked before any events are processed: the call has returned with the job still counted
    // and no box shown.
    EXPECT_EQ(v->SmsJobsRunning(), 1) << "the tool is waited for beside the GUI";
    EXPECT_EQ(prompts.boxes.size(), before);
    EXPECT_EQ(Outcome(before + 1), "Timed-out while creating SMS Job from " + d + ".  Check SMS to verify results.");
}

}  // namespace
