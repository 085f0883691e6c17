// The stand-in server loaded from data/sample-model.sql, over RPC as a
// console reaches it: link paths, checked attribute writes, methods bound to
// classes and the rights they need.
#include <gtest/gtest.h>

#include <cstring>

#include "../../fixtures/LinkPathCases.h"
#include "AppServerHarness.h"
#include "ModelCatalog.h"
#include "ObjID.h"
#include "ObjTypeID.h"
#include "ReqSvrXmit.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// The client's calls answer a tagQEL_RET, so the server's result codes are cast once here to be
// comparable with it.
constexpr auto kRefused = static_cast<tagQEL_RET>(RET_REFUSED);
constexpr auto kNotFound = static_cast<tagQEL_RET>(RET_NOTFOUND);

// Adds short ways to address the sample model by class code and attribute name, and to make the
// two calls that need parameters built and released around them.
class ModelServer : public AppServerHarness {
protected:
    // Fills the object number first, then the class number. The class code must exist in the
    // loaded model, because the lookup's result is dereferenced unchecked.
    tagSTRUCT_OBJID id(const char* cid, int32_t no) { return {no, *store->classNumber(cid)}; }
    // The same precondition holds here: the attribute name must be known to the store.
    int32_t attrId(const char* name) { return *store->stringToId(name); }

    // Sends one value through the RPC client. The field merely points at the local variant, so the
    // variant is cleared after the call has returned and not before.
    static tagQEL_RET setAttr(ReqSvrClient& c, tagSTRUCT_OBJID obj, int32_t attr, const StoreValue& v) {
        tagQELVARIANT x{};
        ReqSvrXmit::fill(x, v);
        tagQELVFIELD field{attr, &x};
        tagQEL_RET r = c.SetObjAttr(&obj, &field, 0);
        QELXmit::clear(x);
        return r;
    }

    // Runs a method and copies its reply into out before the reply is released. When no reply
    // came, out stays as the caller passed it. The request is released whatever the result, so a
    // caller has nothing to free.
    static tagQEL_RET invoke(ReqSvrClient& c, tagSTRUCT_OBJID obj, int32_t method, const MethodParams& in,
                             MethodParams* out = nullptr) {
        tagMETHOD_PARAMS* req = ReqSvrXmit::newParams(in);
        tagMETHOD_PARAMS* reply = nullptr;
        uint32_t status = 0;
        tagQEL_RET r = c.InvokeObjectMethod(&obj, method, req, &reply, &status, nullptr);
        if (out && reply) *out = *ReqSvrXmit::params(reply);
        XCMETHOD_PARAMS::release(req);
        XCMETHOD_PARAMS::release(reply);
        return r;
    }
};

// Takes each path of the shared case table through up to three uses: written as a link attribute,
// searched as a set of links, and followed to the attribute it names.
TEST_F(ModelServer, LinkPathsNameWhatTheModelHoldsOrAreRefused) {
    using linkpaths::Server;
    TestConsole& c = console();
    ASSERT_EQ(c.login("admin", "admin-pw"), 2);
    const tagSTRUCT_OBJID sysa = id("MVSS", 1);
    const int32_t alertState = attrId("AlertState");
    const ModelCatalog catalog(*store);
    for (const auto& k : linkpaths::cases()) {
        SCOPED_TRACE(k.text);
        // As the value of a link attribute (an empty one is no link, which
        // any link attribute may hold).
        const StoreValue before = *store->objAttr(ReqSvrXmit::id(sysa), alertState);
        // The value is read anew for each path, since an accepted one replaces it and becomes the
        // "before" of the next.
        tagQEL_RET r = setAttr(c.reqsvr, sysa, alertState, StoreValue::ofText(k.text));
        if (!*k.text) {
            EXPECT_EQ(r, QEL_RET_SUCCESS);
        } else if (k.server == Server::Object) {
            EXPECT_EQ(r, QEL_RET_SUCCESS);
            // An accepted path is stored letter for letter, not rewritten into another form.
            EXPECT_EQ(store->objAttr(ReqSvrXmit::id(sysa), alertState)->s, k.text);
        } else {
            // A path that names a set or nothing at all is no value for an attribute, even where
            // the search below accepts it.
            EXPECT_NE(r, QEL_RET_SUCCESS);
            EXPECT_EQ(*store->objAttr(ReqSvrXmit::id(sysa), alertState), before);
        }
        // As a set of links, when it has the long form.
        if (std::strchr(k.text, '/')) {
            // Paths without a slash are skipped here, as they are not in the form the search
            // takes.
            tagLINKV* links = nullptr;
            r = c.reqsvr.FindLinks(k.text, nullptr, nullptr, &links);
            switch (k.server) {
            case Server::Refused: EXPECT_EQ(r, kRefused); break;
            case Server::NotFound: EXPECT_EQ(r, kNotFound); break;
            // What is neither refused nor missing must succeed and give exactly the number of
            // links in the table.
            default:
                ASSERT_EQ(r, QEL_RET_SUCCESS);
                ASSERT_NE(links, nullptr);
                EXPECT_EQ(links->count, static_cast<uint32_t>(k.links));
                for (uint32_t i = 0; i < links->count; ++i) {
                    auto cid = catalog.classCode(links->links[i].dst.classNum);
                    ASSERT_TRUE(cid.has_value());
                    // The far end may be of a class derived from the one the path names, so the
                    // kind is tested rather than the code compared.
                    EXPECT_TRUE(catalog.isKindOf(*cid, k.dstCode)) << *cid;
                    // A negative number in the table means that no particular object is expected
                    // at the far end.
                    if (k.dstNum >= 0) {
                        EXPECT_EQ(links->links[i].dst.objNum, k.dstNum);
                    }
                }
            }
            QELXmit::release(links);
        }
        // The attribute it names holds the value of the table.
        if (k.server == Server::Object && *k.value) {
            // Builds the object from the table's code and number and reads it over RPC, so the
            // path's text and the attribute it leads to are checked against each other.
            tagSTRUCT_OBJID named = id(k.dstCode, static_cast<int32_t>(k.dstNum));
            tagQELVARIANT* v = nullptr;
            ASSERT_EQ(c.reqsvr.FindObjAttr(&named, attrId(k.attr), &v), QEL_RET_SUCCESS);
            EXPECT_EQ(ReqSvrXmit::value(*v)->s, k.value);
            QELXmit::release(v);
        }
    }
}

// Zero is a real threshold, so "no value" has to stay distinguishable from it all the way to the
// console: a null variant pointer stands for no value.
TEST_F(ModelServer, AThresholdNobodySetHasNoValueUntilOneIsWritten) {
    TestConsole& c = console();
    ASSERT_EQ(c.login("admin", "admin-pw"), 2);
    // What a console reads of one threshold, or "(none)" for no value.
    const auto read = [&](tagSTRUCT_OBJID bucket, const char* attr) {
        // The call succeeds in both cases; the pointer it leaves tells them apart.
        tagQELVARIANT* v = nullptr;
        EXPECT_EQ(c.reqsvr.FindObjAttr(&bucket, attrId(attr), &v), QEL_RET_SUCCESS) << attr;
        const std::string text = v ? ReqSvrXmit::value(*v)->asText() : "(none)";
        QELXmit::release(v);
        return text;
    };
    struct Case {
        tagSTRUCT_OBJID bucket;
        const char* attr;
        const char* read;
    };
    const tagSTRUCT_OBJID redChildEvents = id("PRBA", 3102), counts = id("PRBA", 3110);
    // 4294967295 is 0xFFFFFFFF, the highest unsigned 32-bit number, and must not come back as -1.
    // The last row shows the contrast: an attribute of another bucket that nobody set reads as 0,
    // not as "(none)".
    for (const Case& k : {Case{redChildEvents, "High", "3"},
                          {redChildEvents, "Medium", "(none)"},  // the sample set High only
                          {redChildEvents, "Low", "(none)"},
                          {redChildEvents, "Ignore", "4294967295"},
                          {counts, "Medium", "0"}}) {  // a count is a number
        SCOPED_TRACE(k.attr);
        EXPECT_EQ(read(k.bucket, k.attr), k.read);
    }

    // A bucket made with its "Ignore" only, as the threshold pages make it.
    tagQELVARIANT ignore{};
    ReqSvrXmit::fill(ignore, StoreValue::ofLong(0xFFFFFFFFu, StoreValue::ULong));
    // The fields and links below point at each other's local variables, so these all have to live
    // until CreateObj has returned.
    tagQELVFIELD field{attrId("Ignore"), &ignore};
    tagQELVFIELDV fields{1, &field};
    // Makes the new bucket the destination of an ATRC link from PRST-3101, and that link the one
    // to its parent. The cast is there because the structure takes a non-const pointer; the text
    // itself is a literal and must not be written to.
    tagLINKARG parent{const_cast<char*>("ATRC"), id("PRST", 3101), StoreLinkArg::NewIsDestination, LinkParent};
    tagLINKARGV links{1, &parent};
    tagSTRUCT_OBJID made{};
    ASSERT_EQ(c.reqsvr.CreateObj("PropagationBucketArray", static_cast<int32_t>(ObjTypeID::codeToID("PRBA")), &fields,
                                 &links, nullptr, &made),
              QEL_RET_SUCCESS);
    QELXmit::clear(ignore);
    // Creating the bucket with one field must not fill the other levels with zeros.
    for (const char* attr : {"Critical", "High", "Medium", "Low"}) EXPECT_EQ(read(made, attr), "(none)") << attr;
    tagQELVFIELDV* all = nullptr;
    ASSERT_EQ(c.reqsvr.FindObjAttrs(&made, &all), QEL_RET_SUCCESS);
    ASSERT_NE(all, nullptr);
    for (uint32_t i = 0; i < all->count; ++i)
        if (all->fields[i].attrID == attrId("Medium")) {
            // In the list of all attributes, too, a missing value is a null pointer and not a
            // variant holding 0.
            EXPECT_EQ(all->fields[i].value, nullptr);
        }
    QELXmit::release(all);
    ASSERT_EQ(setAttr(c.reqsvr, made, attrId("Medium"), StoreValue::ofLong(4)), QEL_RET_SUCCESS);
    EXPECT_EQ(read(made, "Medium"), "4");
    // Setting one level leaves its neighbours without a value.
    EXPECT_EQ(read(made, "Low"), "(none)");

    // Written without a value, a threshold is unset again: still there, with no value.
    tagQELVFIELD cleared{attrId("Medium"), nullptr};
    ASSERT_EQ(c.reqsvr.SetObjAttr(&made, &cleared, 0), QEL_RET_SUCCESS);
    EXPECT_EQ(read(made, "Medium"), "(none)");
    // After being unset the attribute takes a new value as before, so clearing did not remove it
    // from the object.
    ASSERT_EQ(setAttr(c.reqsvr, made, attrId("Medium"), StoreValue::ofLong(6)), QEL_RET_SUCCESS);
    EXPECT_EQ(read(made, "Medium"), "6");
}

// One console makes the writes and a second one listens, so a refusal is checked in the store, in
// the event count and at the other console.
TEST_F(ModelServer, ARefusedAttributeWriteLeavesTheStoreAndTheConsolesAsTheyWere) {
    TestConsole& admin = console();
    TestConsole& watcher = console();
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    ASSERT_EQ(watcher.login("operator", "op-pw"), 1);
    const tagSTRUCT_OBJID region = id("CICS", 3);
    // Taken before the refused writes, to show afterwards that none of them recorded an event.
    const int64_t events = store->lastEventNo();
    // Puts all attribute values of the region into one text, as in "11=x;12=y;". Comparing it
    // catches a change to any attribute, not just to the one being written.
    auto text = [&] {
        std::string t;
        for (const auto& f : store->objAttrs(ReqSvrXmit::id(region))) t += std::to_string(f.attrId) + "=" + f.value.asText() + ";";
        return t;
    };
    const std::string values = text();
    // The values fail for different reasons: a text for a number, 16 characters where fewer fit,
    // an attribute the class lacks, and two links to objects the attribute does not accept.
    const std::vector<std::pair<int32_t, StoreValue>> refused = {
        {attrId("MaxTasks"), StoreValue::ofText("lots")},
        {attrId("APPLID"), StoreValue::ofText("CICSPB1-TOO-LONG")},
        {attrId("SMFID"), StoreValue::ofText("SYSB")},  // an attribute of systems
        {attrId("CurrentState"), StoreValue::ofText("CICS/STCR-1/STTP-14/T/State")},  // a transaction's state
        {attrId("Priority"), StoreValue::ofText("GENC/STCR-1/OPRI-0/T/Priority")},
    };
    for (const auto& [attr, v] : refused) EXPECT_NE(setAttr(admin.reqsvr, region, attr, v), QEL_RET_SUCCESS) << attr;
    EXPECT_EQ(text(), values);
    EXPECT_EQ(store->lastEventNo(), events);
    // The next accepted write is the first thing the watcher hears.
    ASSERT_EQ(setAttr(admin.reqsvr, region, attrId("CurrentState"), StoreValue::ofText("CICS/STCR-1/STTP-9/T/State")),
              QEL_RET_SUCCESS);
    // The event reaches the watcher apart from the reply to the admin's call, so the test waits
    // for it before reading the list.
    ASSERT_TRUE(watcher.handler.waitFor(1));
    EXPECT_EQ(watcher.handler.seen()[0].kind, "oac");
    EXPECT_EQ(watcher.handler.seen()[0].objNum, 3);
}

// Two separate checks are shown: whether the method is bound to the object's class, and whether
// the caller's level, 1 for the operator and 2 for the admin, allows a change.
TEST_F(ModelServer, AMethodRunsOnlyOnItsClassesAndAModifyingOneNeedsTheRight) {
    TestConsole& op = console();
    TestConsole& admin = console();
    ASSERT_EQ(op.login("operator", "op-pw"), 1);
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    // "GetLinks" is bound to managed objects; a note is none.
    const tagSTRUCT_OBJID note = id("NOTE", 1), plex = id("VPLX", 3);
    // Method parameters carry an object id as text, which ObjID builds from the object number and
    // the class number.
    const auto objId = [](tagSTRUCT_OBJID x) {
        return StoreValue::ofText(ObjID(static_cast<uint32_t>(x.objNum), static_cast<uint16_t>(x.classNum)).asString());
    };
    // The second parameter uses just the class number of VSD-1 and sets the object number to 0.
    const MethodParams subdisks = {MethodParamValue::ofValue(1, StoreValue::ofText("VPXS")),
                                   MethodParamValue::ofValue(2, objId({0, id("VSD", 1).classNum})),
                                   MethodParamValue::ofValue(3, objId(plex))};
    MethodParams out;
    // A method that only reads is open to level 1.
    ASSERT_EQ(invoke(op.reqsvr, plex, SampleModel::MethodGetLinks, subdisks, &out), QEL_RET_SUCCESS);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].table.rows.size(), 2u);
    EXPECT_EQ(invoke(op.reqsvr, note, SampleModel::MethodGetLinks, subdisks), kRefused);
    // The higher level does not help when the method is not bound to the class.
    EXPECT_EQ(invoke(admin.reqsvr, note, SampleModel::MethodGetLinks, subdisks), kRefused);

    // "SetKeyStatus" changes a job: refused at level 1, done at level 2. A
    // cycle's entry stands for its batch job, whose status is what changes;
    // an entry that stands for none cannot become a key job.
    const tagSTRUCT_OBJID entry = id("BCJ", 3), job = id("BATC", 1), loose = id("BCJ", 15);
    const auto status = [](int64_t v) {
        return MethodParams{MethodParamValue::ofValue(1, StoreValue::ofLong(v, StoreValue::ULong))};
    };
    const auto keyStatus = [&](tagSTRUCT_OBJID x) { return store->objAttr(ReqSvrXmit::id(x), attrId("KeyStatus"))->i; };
    const int64_t events = store->lastEventNo();
    // The operator asks for status 1 while the job has 2, so a change that slipped through would
    // show in the check below.
    EXPECT_EQ(invoke(op.reqsvr, entry, SampleModel::MethodSetKeyStatus, status(1)), kRefused);
    // Here the level is sufficient and the refusal comes from the entry, which has no batch job
    // behind it. Its own status must stay 1 as well.
    EXPECT_EQ(invoke(admin.reqsvr, loose, SampleModel::MethodSetKeyStatus, status(2)), kRefused);
    EXPECT_EQ(store->lastEventNo(), events);
    EXPECT_EQ(keyStatus(job), 2);
    EXPECT_EQ(keyStatus(loose), 1);
    ASSERT_EQ(invoke(admin.reqsvr, entry, SampleModel::MethodSetKeyStatus, status(1)), QEL_RET_SUCCESS);
    EXPECT_EQ(keyStatus(job), 1);
    ASSERT_TRUE(op.handler.waitFor(1));
    EXPECT_EQ(op.handler.seen()[0].kind, "oac");
    // The event names object 1, the batch job, and not the entry 3 the method was called on.
    EXPECT_EQ(op.handler.seen()[0].objNum, 1);
    // And back, from the same entry.
    ASSERT_EQ(invoke(admin.reqsvr, entry, SampleModel::MethodSetKeyStatus, status(2)), QEL_RET_SUCCESS);
    EXPECT_EQ(keyStatus(job), 2);
}

}  // namespace
