/*
 * Checks the sample enterprise model through a store that the fixture fills from the model file.
 * The helpers on the fixture turn a class code and object number into an id, read one attribute as
 * text, or follow a link path to the objects at its end. Most tests then walk the descendants of
 * the root and compare attributes, links and counts that must agree with one another. The last two
 * tests need no store and read user files through SampleModel::readUsers. Expected numbers and
 * names are those of the model data, so a change to that data has to be matched here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "LinkPathResolver.h"
#include "MetaSchema.h"
#include "ModelCatalog.h"
#include "ModelFile.h"
#include "StoreFixture.h"

namespace {

// Reads a whole file into memory. A file that cannot be opened gives an empty string and no error,
// so the caller has to check for an empty result before it searches the text.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SampleModelTest : public StoreFixture {
protected:
    // Loads the model file itself: the other suites start from the build's copy.
    SampleModelTest() : StoreFixture(true) {}
    // The number comes first in a StoreObjId and the class second. The class number is
    // dereferenced unchecked, so the class code must exist in the store.
    StoreObjId id(const std::string& cid, int32_t no) { return {no, *store->classNumber(cid)}; }
    std::string text(const std::string& cid, int32_t no, const std::string& attr) {
        const ModelCatalog catalog(*store);
        auto v = store->objAttr(id(cid, no), catalog.attr(cid, attr)->id);
        return v ? v->s : "<none>";
    }
    // The objects of a class that a link path of the state vocabulary reaches.
    std::vector<StoreObject> reached(const std::string& path) {
        const ModelCatalog catalog(*store);
        std::string why;
        // A path such as "GENC/STCR-1/ALRS" names a link type, a source object and a destination
        // class. One that does not resolve fails the test with the resolver's reason, and the
        // caller still gets an empty list to go on with.
        auto r = LinkPathResolver(*store, catalog).resolve(path, why);
        EXPECT_TRUE(r.has_value()) << why;
        std::vector<StoreObject> out;
        if (r)
            for (const auto& l : r->links) out.push_back(*store->findObj(l.dst));
        // The objects stand in the order of the resolved links. Tests that compare names as a
        // vector therefore check the order of the links as well as their content.
        return out;
    }
};

// The bounds on the total leave room for the sample to grow or shrink a little, while the exact
// checks further down pin the parts that other suites address by number.
TEST_F(SampleModelTest, HoldsAnEnterpriseOfEveryKindBelowTheRoot) {
    auto all = store->findDescendents(std::nullopt, {}, "");
    EXPECT_GE(all.size(), 300u);
    EXPECT_LE(all.size(), 1000u);
    std::map<std::string, int> perClass;
    for (const auto& o : all) {
        // Counting by class code also serves the check of required classes below: looking up a
        // code that never occurred gives 0, which then fails the greater-than-zero test.
        ++perClass[o.cid];
        ASSERT_TRUE(store->parentOf(o.id).has_value()) << o.name;
    }
    for (const char* cid : {"LOBC", "LOB", "BUSC", "MVSS", "ASID", "MCAT", "DSN", "SYLV", "CIPX", "CICS", "TRAN",
                            "BCYS", "BTCY", "BATC", "BCJ", "UNXH", "WNTH", "VDG", "VVOL", "VPLX", "VSD", "IPSN",
                            "IPSG", "SNHO", "SMSS", "SMSM"})
        EXPECT_GT(perClass[cid], 0) << cid;
    // Exactly three systems are expected, where the classes above need just one object each.
    EXPECT_EQ(perClass["MVSS"], 3);
    // Each metadata table must have rows too, since a store with objects but without their class
    // descriptions could not be read through the catalog.
    for (const auto& t : MetaSchema::tables())
        EXPECT_FALSE(store->metaRows(t.tableClass).empty()) << t.name;
    EXPECT_EQ(store->classNumber("ROOT"), 0);
    // The root holds the LOB container and the business container, object 1 each.
    std::vector<StoreObject> children;
    std::vector<StoreLink> links;
    ASSERT_TRUE(store->childList(ReqSvrStore::kRootId, children, links));
    std::map<std::string, int32_t> under;
    // Keyed by class code, so the comparison does not depend on the order in which childList
    // returns the two containers.
    for (const auto& o : children) under[o.cid] = o.id.no;
    EXPECT_EQ(under, (std::map<std::string, int32_t>{{"BUSC", 1}, {"LOBC", 1}}));
    // The fixture has already filled this store. Populating it a second time must throw instead of
    // adding the sample twice.
    EXPECT_THROW(SampleModel::populate(*store), std::runtime_error);
}

// A tree shows an object only with its class's picture: every class with
// objects below the root has both of its icon names.
TEST_F(SampleModelTest, EveryClassBelowTheRootHasItsPictures) {
    const ModelCatalog catalog(*store);
    // A set, because the pictures belong to the class: hundreds of objects come down to one check
    // for each class code.
    std::set<std::string> classes;
    for (const auto& o : store->findDescendents(std::nullopt, {}, "")) classes.insert(o.cid);
    // Shown below their systems and the business container too.
    classes.insert({"DB2", "COMP"});
    for (const std::string& cid : classes)
        for (const char* name : {"LargeIconName", "SmallIconName"}) {
            // Two things are checked in turn: that the class knows the attribute at all, and that
            // it holds a value for it. The first stops the test, because the second needs the
            // attribute's id.
            const CatalogAttr* a = catalog.classAttr(cid, name);
            ASSERT_NE(a, nullptr) << cid;
            const auto v = store->objTypeAttr(cid, a->id);
            // An icon name is "#" followed by at least one more character, so an empty text and a
            // lone "#" both fail.
            EXPECT_TRUE(v && v->s.size() > 1 && v->s[0] == '#') << cid << " has no " << name;
        }
    // A kind is not drawn as another one the operator knows by its picture.
    auto picture = [&](const char* cid) {
        // Dereferences the catalog's answer, so the class must have a LargeIconName attribute. A
        // class that has the attribute but no value gives an empty string.
        const auto v = store->objTypeAttr(cid, catalog.classAttr(cid, "LargeIconName")->id);
        return v ? v->s : std::string();
    };
    const std::pair<const char*, const char*> unlike[] = {
        {"OS", "LOB"}, {"OS", "CICS"}, {"BUSO", "CICS"}, {"BUSO", "LOB"}};
    for (const auto& [cid, other] : unlike) EXPECT_NE(picture(cid), picture(other)) << cid << " looks like " << other;
    // Every kind has a picture of its own: no class shares one but its own
    // bases and kinds.
    auto related = [&](const std::string& a, const std::string& b) {
        // Two classes are related when either one appears in the lineage of the other. Both
        // directions are tried because the pairs below come in no particular order of base and
        // derived class.
        const auto up = catalog.lineage(a), down = catalog.lineage(b);
        return std::find(up.begin(), up.end(), b) != up.end() || std::find(down.begin(), down.end(), a) != down.end();
    };
    std::vector<std::string> all;
    // Takes the classes from the metadata table and not from the objects, so a class without a
    // single object in the sample is held to the same rule.
    for (auto st = store->db().prepare("SELECT cid FROM meta_obj_class"); st.step();) all.push_back(st.text(0));
    std::map<std::string, std::vector<std::string>> byPicture;
    // The attribute check must stay in front of picture(), which dereferences that same lookup.
    // Classes without a picture are left out, or they would all seem to share the empty one.
    for (const std::string& cid : all)
        if (catalog.classAttr(cid, "LargeIconName") && !picture(cid.c_str()).empty())
            byPicture[picture(cid.c_str())].push_back(cid);
    // Compares each pair within a group once. For three classes with one picture that is 0-1, 0-2
    // and 1-2; a group of one class has no pair and passes.
    for (const auto& [name, cids] : byPicture)
        for (size_t i = 0; i < cids.size(); ++i)
            for (size_t j = i + 1; j < cids.size(); ++j)
                EXPECT_TRUE(related(cids[i], cids[j])) << cids[i] << " looks like " << cids[j] << " (" << name << ")";
}

// An object's child-event counts, by alert state and priority, are those of
// the events its Child Events page lists: the tab never counts one event and
// lists another.
TEST_F(SampleModelTest, ChildEventCountsAgreeWithTheChildEventsListed) {
    // An unknown attribute name becomes id 0 instead of ending the test, and the readers below
    // then see whatever the store gives for that id.
    auto attr = [&](const char* name) { return store->stringToId(name).value_or(0); };
    auto number = [&](StoreObjId o, const char* name) {
        const auto v = store->objAttr(o, attr(name));
        return v ? v->i : 0;
    };
    // A link attribute's destination ("type/source/destination/T").
    auto linked = [&](StoreObjId o, const std::string& name) -> std::optional<StoreObjId> {
        // Follows a link attribute by its text. "GENC/STCR-1/ALRS-2/T/Desc" splits at the slashes,
        // the third part is "ALRS-2", and the last dash divides it into class ALRS and number 2. A
        // missing value, an empty one, or a third part without a dash gives no object.
        const auto v = store->objAttr(o, attr(name.c_str()));
        if (!v || v->s.empty()) return std::nullopt;
        std::vector<std::string> parts;
        std::stringstream in(v->s);
        for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
        const auto dash = parts.size() > 2 ? parts[2].rfind('-') : std::string::npos;
        if (dash == std::string::npos) return std::nullopt;
        return id(parts[2].substr(0, dash), std::stoi(parts[2].substr(dash + 1)));
    };
    // Pairs the attribute names used on the counting side with the numbers stored in the events,
    // so that both sides can be keyed alike.
    const std::pair<const char*, int64_t> kStates[] = {{"Green", 1}, {"Yellow", 2}, {"Red", 3}};
    const std::pair<const char*, int64_t> kPriorities[] = {{"Critical", 1}, {"High", 2}, {"Medium", 3}, {"Low", 4}};
    const auto chev = store->classNumber("CHEV");
    ASSERT_TRUE(chev.has_value());
    int checked = 0;
    for (const auto& o : store->findDescendents(std::nullopt, {}, "")) {
        // Objects without a matrix take no part. The number of those that do is checked at the
        // end, so the test cannot pass by skipping everything.
        const auto matrix = linked(o.id, "ChildEventMatrix");
        if (!matrix) continue;
        SCOPED_TRACE(o.name);
        ++checked;
        using Counts = std::map<std::pair<int64_t, int64_t>, int64_t>;  // (state, priority) -> events
        Counts listed, counted;
        // The listed side: follows the object's ATRC links, keeps those that end in a CHEV object
        // and counts them by the state and priority stored in the event. Other destinations of the
        // same link type are passed over.
        for (const StoreLink& l : store->findLinks("ATRC", o.id, std::nullopt))
            if (l.dst.cls == *chev) ++listed[{number(l.dst, "AlertState"), number(l.dst, "Priority")}];
        // The counted side takes three steps: the matrix names its setting in "Count", the setting
        // names a bucket object for each colour, and the bucket holds one number for each
        // priority.
        const auto setting = linked(*matrix, "Count");
        ASSERT_TRUE(setting.has_value()) << "the matrix counts nothing";
        // Zero counts are left out of the map. The listed side has no entry for a combination
        // without events, so a stored 0 would otherwise make two agreeing maps unequal.
        for (const auto& [state, stateNo] : kStates)
            if (const auto buckets = linked(*setting, state))
                for (const auto& [priority, priorityNo] : kPriorities)
                    if (const int64_t n = number(*buckets, priority)) counted[{stateNo, priorityNo}] = n;
        // Two empty maps would be equal, so an object with a matrix must also list at least one
        // event for the comparison to mean something.
        EXPECT_FALSE(listed.empty());
        EXPECT_EQ(counted, listed) << "(alert state, priority) -> events counted, and as listed";
    }
    EXPECT_GE(checked, 2);
}

// Other objects refer to these states and priorities by number, which makes the order of the lists
// part of what is checked: Green, Yellow and Red have to come in this sequence.
TEST_F(SampleModelTest, TheStateVocabularyHangsUnderTheStateTypesRoot) {
    std::vector<std::string> alerts, priorities;
    for (const auto& o : reached("GENC/STCR-1/ALRS")) alerts.push_back(text("ALRS", o.id.no, "Desc"));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Green", "Yellow", "Red"}));
    for (const auto& o : reached("GENC/STCR-1/PRI6")) priorities.push_back(text("PRI6", o.id.no, "Priority"));
    EXPECT_EQ(priorities, (std::vector<std::string>{"Critical", "High", "Medium", "Low", "Ignore"}));
    EXPECT_EQ(reached("GENC/STCR-1/OPRI").size(), 6u);
    EXPECT_EQ(text("OPRI", 5, "Desc"), "Ignore");
    // Every class with states reaches them by a link type of its own code;
    // each kind of state is there, and one filter state. The batch classes,
    // whose views select their state boxes by position, number two filter
    // states first.
    const ModelCatalog catalog(*store);
    for (const char* cid : {"MVSS", "ASID", "CICS", "TRAN", "FILE", "CIPX", "DSN", "MCAT", "SYLV", "BCYS", "BTCY",
                            "BATC", "BCJ", "UNXH", "WNTH"}) {
        SCOPED_TRACE(cid);
        // The position of a state matters for these two classes alone; the others may have their
        // single filter state anywhere in the list.
        const bool batch = std::string(cid) == "BTCY" || std::string(cid) == "BATC";
        int desired = 0, current = 0, filter = 0, at = 0;
        // The link type has the same code as the class, so for CICS the path is
        // "CICS/STCR-1/STTP".
        for (const auto& o : reached(std::string(cid) + "/STCR-1/STTP")) {
            auto flags = store->objAttr(o.id, catalog.attr("STTP", "Flags")->id);
            ASSERT_TRUE(flags.has_value());
            // Flags is a bit set and one state may count more than once: a value of 3 adds to both
            // desired and current, a value of 4 to filter alone.
            desired += (flags->i & 1) != 0;
            current += (flags->i & 2) != 0;
            filter += (flags->i & 4) != 0;
            // The position advances for batch classes only, because the second half of the
            // condition is not evaluated for the others. Positions 0 and 1 must carry the filter
            // bit.
            if (batch && at++ < 2) {
                EXPECT_NE(flags->i & 4, 0) << "state " << o.id.no;
            }
            EXPECT_NE(text("STTP", o.id.no, "State"), "");
            EXPECT_NE(text("STTP", o.id.no, "Desc"), "");
        }
        EXPECT_GT(desired, 0);
        EXPECT_GT(current, 0);
        // Together with the check by position, a total of 2 means that no batch state after the
        // first two is a filter state.
        EXPECT_EQ(filter, batch ? 2 : 1);
    }
    EXPECT_EQ(text("STTP", 12, "State"), "Stopping");
    // The class keeps its states in its link vector "States" too.
    const CatalogAttr* statesOfClass = catalog.classAttr("CICS", "States");
    ASSERT_NE(statesOfClass, nullptr);
    // The attribute's own value is just a description of the link vector, by link type, source
    // class and destination class. The states themselves are read separately through
    // objTypeAttrLinks.
    EXPECT_EQ(store->objTypeAttr("CICS", statesOfClass->id),
              StoreValue::ofText("CICS:STCR:STTP", StoreValue::LinkVAttr));
    std::vector<int32_t> numbers;
    for (const auto& l : store->objTypeAttrLinks("CICS", statesOfClass->id)) numbers.push_back(l.dst.no);
    // Both the numbers and their order are fixed: the vector holds five consecutive states, among
    // them number 12, whose text was checked above.
    EXPECT_EQ(numbers, (std::vector<int32_t>{9, 10, 11, 12, 13}));
}

TEST_F(SampleModelTest, EveryObjectHasEveryAttributeOfItsClassAndMixedAlertStates) {
    const ModelCatalog catalog(*store);
    std::map<std::string, int> states;
    for (const auto& o : store->findDescendents(std::nullopt, {}, "")) {
        SCOPED_TRACE(o.cid + "-" + std::to_string(o.id.no));
        for (const CatalogAttr* a : catalog.attrs(o.cid)) {
            auto v = store->objAttr(o.id, a->id);
            // The store must hold a value exactly when heldByObject() is false for the attribute.
            // A value too many fails just as a missing one does.
            EXPECT_EQ(v.has_value(), !a->heldByObject()) << a->name;
        }
        // Only kinds of MNO2 are counted, and the key is the link text of the state, not its
        // colour. The value is dereferenced, which relies on the attribute check just above.
        if (catalog.isKindOf(o.cid, "MNO2")) ++states[store->objAttr(o.id, catalog.attr(o.cid, "AlertState")->id)->s];
    }
    EXPECT_GT(states["GENC/STCR-1/ALRS-1/T/Desc"], 100);
    EXPECT_GE(states["GENC/STCR-1/ALRS-2/T/Desc"], 3);
    EXPECT_GE(states["GENC/STCR-1/ALRS-3/T/Desc"], 3);
    // Three keys in total means that no object carries a state outside Green, Yellow and Red, nor
    // an empty text.
    EXPECT_EQ(states.size(), 3u);
    // A state shows on the objects above it: no container is greener than
    // one of its children.
    const int32_t alert = catalog.attr("MVSS", "AlertState")->id;
    // Returns the text up to the state's number, or an empty string for an object without the
    // attribute. The prefixes differ in one digit only, so comparing strings compares states:
    // "…ALRS-3/" is greater than "…ALRS-1/".
    auto level = [&](StoreObjId id) {
        auto v = store->objAttr(id, alert);
        return v ? v->s.substr(0, 19) : std::string();  // "GENC/STCR-1/ALRS-n/"
    };
    for (const auto& l : store->findLinks("", std::nullopt, std::nullopt)) {
        // Only child links pass a state upwards. A pair in which one side has no alert state is
        // skipped, since an empty string would compare as lower than Green.
        if (!(l.flags & LinkChild) || level(l.src).empty() || level(l.dst).empty()) continue;
        EXPECT_GE(level(l.src), level(l.dst)) << l.src.cls << ":" << l.src.no << " above " << l.dst.cls << ":" << l.dst.no;
    }
    // A note has no alert state of its own; a managed object lists its notes.
    EXPECT_EQ(catalog.attr("NOTE", "AlertState"), nullptr);
    EXPECT_EQ(text("CICS", 3, "Notes"), "ATRC:MNO2:NOTE");
    EXPECT_EQ(text("NOTE", 1, "Type"), "Ownership");
}

TEST_F(SampleModelTest, LinesOfBusinessStandForPhysicalObjects) {
    std::vector<StoreObject> lobs;
    std::vector<StoreLink> links;
    // The same links vector is handed to the later childList calls as well; this test reads only
    // the objects.
    ASSERT_TRUE(store->childList(id("LOBC", 1), lobs, links));
    std::vector<std::string> names;
    for (const auto& o : lobs) names.push_back(o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Online Banking", "Payroll", "Trading"}));
    const ModelCatalog catalog(*store);
    int deletedEntries = 0;
    for (const auto& lob : lobs) {
        std::vector<StoreObject> entries;
        ASSERT_TRUE(store->childList(lob.id, entries, links));
        EXPECT_GE(entries.size(), 4u) << lob.name;
        for (const auto& e : entries) {
            // An entry points at its physical object by a LOBL link that starts at the entry. A
            // live entry must have exactly one, and the later checks read the first without
            // looking further.
            auto physical = store->findLinks("LOBL", e.id, std::nullopt);
            if (!text("LOB", e.id.no, "DeletedName").empty()) {
                // An entry whose object went keeps what it was, and stands for nothing.
                ++deletedEntries;
                EXPECT_TRUE(physical.empty()) << e.name;
                EXPECT_EQ(text("LOB", e.id.no, "DeletedName"), e.name);
                continue;
            }
            ASSERT_EQ(physical.size(), 1u) << e.name;
            auto target = store->findObj(physical[0].dst);
            ASSERT_TRUE(target.has_value());
            EXPECT_NE(target->cid, "LOB");
            // The entry repeats the class of its target in LinkedCID, so the two have to be
            // changed together.
            EXPECT_EQ(text("LOB", e.id.no, "LinkedCID"), target->cid);
            // The target's name may be longer than the entry's, but it must begin with it.
            EXPECT_TRUE(target->name.starts_with(e.name)) << e.name << " / " << target->name;
        }
    }
    EXPECT_EQ(deletedEntries, 1);
}

// The pages are compared as ordered lists, so moving the general page away from the front fails
// even when the set of pages is unchanged.
TEST_F(SampleModelTest, ManagedClassesNameTheirPropertyPagesGeneralPageFirst) {
    const ModelCatalog catalog(*store);
    const CatalogAttr* pages = catalog.classAttr("MVSS", "AttributePages");
    ASSERT_NE(pages, nullptr);
    struct Case {
        const char* cid;
        std::vector<std::string> fnNames;  // in page object order
    };
    for (const Case& c :
         {Case{"MVSS",
               {"CreatePgEnterprise", "CreatePgSetEPriority", "CreatePgRuleTemplates", "CreatePgUploadConsoleTrapJob",
                "CreatePgExceptions", "CreatePgDefineMsgs"}},
          Case{"ASID", {"CreatePgSTC"}}, Case{"SMSM", {"CreatePgGenericSMSAttribs"}},
          Case{"LOB", {"CreatePgLineOfBusiness"}},
          Case{"BTCY",
               {"CreatePgBatchCycle", "CreatePgBatchCycleStatistics", "CreatePgSchedule", "CreatePgExceptions",
                "CreatePgDefineMsgs"}}}) {
        SCOPED_TRACE(c.cid);
        EXPECT_EQ(store->objTypeAttr(c.cid, pages->id), StoreValue::ofText("APGS:ROOT:PAGE", StoreValue::LinkVAttr));
        std::vector<std::string> fnNames;
        // Each link leads to a PAGE object, and the order of the links gives the order of the
        // function names that is compared below.
        for (const auto& l : store->objTypeAttrLinks(c.cid, pages->id)) {
            fnNames.push_back(text("PAGE", l.dst.no, "FnName"));
            EXPECT_EQ(text("PAGE", l.dst.no, "DLLName"), "veltrix.exe");
        }
        EXPECT_EQ(fnNames, c.fnNames);
    }
    // A class may know the attribute and yet name no pages, as the business container does.
    EXPECT_TRUE(store->objTypeAttrLinks("BUSC", pages->id).empty());

    // The exception categories of the MVS systems and their exception types.
    const CatalogAttr* categories = catalog.classAttr("MVSS", "ExceptionCategories");
    ASSERT_NE(categories, nullptr);
    auto links = store->objTypeAttrLinks("MVSS", categories->id);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(text("EXCA", links[0].dst.no, "ExceptionTypes"), "EXTL:EXCA:EXTY");
    std::vector<std::string> types;
    // The path starts from the category that the class itself names, so the types are found by
    // following the model and not by a number written here.
    for (const auto& o : reached("EXTL/EXCA-" + std::to_string(links[0].dst.no) + "/EXTY"))
        types.push_back(text("EXTY", o.id.no, "Exception") + " " + text("EXTY", o.id.no, "Desc"));
    EXPECT_EQ(types, (std::vector<std::string>{"ABEND Abnormal end", "LATE Job late"}));
}

TEST_F(SampleModelTest, SmsObjectsNameFoldersOfTheSampleInventory) {
    const std::string inventory = slurp(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
    ASSERT_FALSE(inventory.empty());
    int seen = 0;
    for (const char* cid : {"SMSS", "SMSM"})
        for (const auto& o : store->findDescendents(std::nullopt, {cid}, "")) {
            // Folder names are paths divided by "|". The last part is what follows the final bar;
            // without a bar, rfind gives npos, adding 1 wraps to 0, and the whole name is used.
            const std::string folder = text(cid, o.id.no, "FolderID");
            const std::string last = folder.substr(folder.rfind('|') + 1);
            // The quotes make the search match a complete SQL text and not a part of a longer
            // name. Either the full path or its last part may appear in the inventory.
            EXPECT_TRUE(inventory.find("'" + folder + "'") != std::string::npos ||
                        inventory.find("'" + last + "'") != std::string::npos)
                << folder;
            ++seen;
        }
    // Guards the loop: with no SMS objects found, no folder would have been checked.
    EXPECT_EQ(seen, 6);
}

TEST(SampleModel, ReadsTheDemoUsersFile) {
    auto users = SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf");
    ASSERT_EQ(users.size(), 2u);
    // Counts users by authority. With two users in total, one at level 1 and one at level 2 leaves
    // no room for another level.
    std::map<int, int> levels;
    for (const auto& u : users) {
        ++levels[u.authority];
        EXPECT_FALSE(u.password.empty());
    }
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(levels[2], 1);
}

TEST(SampleModel, RejectsMalformedUserLines) {
    TempDir dir;
    // The flag says whether the file is readable as a whole. The accepted case mixes a comment
    // line, a blank line and a trailing comment and must still give one user; the refused ones
    // have a missing field, a level that is no number, a field too many and a negative level.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"# only a comment\n\nop 1 pw # trailing comment\n", true},
        {"op 1\n", false},
        {"op x pw\n", false},
        {"op 1 pw extra\n", false},
        {"op -1 pw\n", false}};
    for (const auto& [text, ok] : cases) {
        std::string path = dir.file("users.conf");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before readUsers opens the file. Opening it also empties what the previous case wrote.
        std::ofstream(path) << text;
        if (ok) {
            auto users = SampleModel::readUsers(path);
            ASSERT_EQ(users.size(), 1u);
            EXPECT_EQ(users[0].password, "pw");
        } else {
            EXPECT_THROW(SampleModel::readUsers(path), std::runtime_error) << text;
        }
    }
    // A missing file is an error like a malformed one, and does not read as a list without users.
    EXPECT_THROW(SampleModel::readUsers(dir.file("missing.conf")), std::runtime_error);
}

}  // namespace
