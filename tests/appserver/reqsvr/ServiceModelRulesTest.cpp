// What the request server's calls check against the meta data: attributes
// of the object's class and values of their types, link paths that name an
// object, the rights of classes with rights of their own, the classes a
// method is bound to and the parameters it declares.
#include <gtest/gtest.h>

#include "ObjID.h"
#include "ObjTypeID.h"
#include "ReqSvrXmit.h"
#include "ServiceFixture.h"

namespace {

class ServiceModelRules : public ServiceFixture {
protected:
    // The class must exist, since its number is dereferenced; the object need not, and tests use
    // number 999 for one that is missing.
    StoreObjId id(const std::string& cid, int32_t no) { return {no, *store->classNumber(cid)}; }

    // Sends a method call through the service and takes the reply apart. The parameters in out are
    // replaced only when a reply came back, so after a refused call they may still be those of an
    // earlier one.
    int invoke(const std::string& token, StoreObjId obj, int32_t method, const MethodParams& in,
               MethodParams* out = nullptr, std::string* message = nullptr) {
        tagMETHOD_PARAMS* request = ReqSvrXmit::newParams(in);
        tagMETHOD_PARAMS* reply = nullptr;
        uint32_t status = 0;
        std::string text;
        int r = service->InvokeObjectMethod(token, ReqSvrXmit::id(obj), method, request, &reply, status, text);
        // The reply is read into out before the release below frees it.
        if (out && reply) *out = *ReqSvrXmit::params(reply);
        if (message) *message = text;
        QELXmit::release(reply);
        QELXmit::release(request);
        return r;
    }

    static StoreValue text(const std::string& s) { return StoreValue::ofText(s); }
    // Writes an id in the text form that method parameters use. Number 0 with a class number
    // stands for any object of that class, as the link queries below show.
    static std::string objIdText(StoreObjId id) {
        return ObjID(static_cast<uint32_t>(id.no), static_cast<uint16_t>(id.cls)).asString();
    }
    static MethodParamValue param(int n, StoreValue v) { return MethodParamValue::ofValue(n, std::move(v)); }
};

// One object takes every write: first those that must leave no trace, then those that are kept,
// some of them in another type than they were sent in.
TEST_F(ServiceModelRules, SetObjAttrTakesOnlyAttributesOfTheClassWithValuesOfTheirTypes) {
    const StoreObjId sysa = id("MVSS", 1);
    struct Refused {
        const char* what;
        int32_t attr;
        StoreValue value;
    };
    // Each row breaks one rule. Among them, 300 and -1 fall on either side of a byte's range of 0
    // to 255, and the link paths fail at different depths: "ALRS-9" names no object, "ALRS" stops
    // at a set, and "ALRS-3/T/Flags" reaches an object without that attribute.
    const std::vector<Refused> refused = {
        {"a text longer than the attribute", attrId("Desc"), text(std::string(256, 'x'))},
        {"a text longer than the SMF id", attrId("SMFID"), text("TOOLONG")},
        {"a text for a number", attrId("CPUBusy"), text("busy")},
        {"a number beyond a byte", attrId("HasOwnershipNote"), StoreValue::ofLong(300)},
        {"a negative number for a byte", attrId("HasOwnershipNote"), StoreValue::ofLong(-1)},
        {"a text for a byte", attrId("HasOwnershipNote"), text("1")},
        {"an attribute of another class", attrId("TranID"), text("TA1A")},
        {"an attribute nobody has", 4242, text("x")},
        {"the class code, which the object holds itself", attrId("cid"), text("CICS")},
        {"a link path naming no object", attrId("AlertState"), text("GENC/STCR-1/ALRS-9/T/Desc")},
        {"a link path naming a set", attrId("AlertState"), text("GENC/STCR-1/ALRS")},
        {"a link path with an attribute the object lacks", attrId("AlertState"), text("GENC/STCR-1/ALRS-3/T/Flags")},
        {"a text that is no link path", attrId("AlertState"), text("' OR 1=1 --")},
        {"a number for a link", attrId("AlertState"), StoreValue::ofLong(3)},
        {"a link vector without classes", attrId("Notes"), StoreValue::ofText("ATRC", StoreValue::LinkVAttr)},
    };
    // Taken once and compared after each row, so the row that wrote something is the one reported.
    const std::string before = snapshot();
    for (const auto& c : refused) {
        EXPECT_EQ(setAttr(adminToken, sysa, c.attr, c.value), RET_REFUSED) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // The value sent and the value stored are held apart because the server converts what fits
    // without loss: the long 1 becomes the byte 1, the whole number 50 becomes the double 50.0,
    // and a text that is a valid link path becomes a link.
    struct Accepted {
        const char* what;
        int32_t attr;
        StoreValue value;
        StoreValue stored;
    };
    const std::vector<Accepted> accepted = {
        {"a whole number of another width", attrId("HasOwnershipNote"), StoreValue::ofLong(1),
         StoreValue::ofLong(1, StoreValue::Byte)},
        {"a whole number for a floating attribute", attrId("CPUBusy"), StoreValue::ofLong(50), StoreValue::ofDouble(50)},
        {"a link path sent as text", attrId("AlertState"), text("GENC/STCR-1/ALRS-3/T/Desc"),
         StoreValue::ofText("GENC/STCR-1/ALRS-3/T/Desc", StoreValue::LinkAttr)},
        {"a state of the class", attrId("CurrentState"), StoreValue::ofText("MVSS/STCR-1/STTP-2/T/State", StoreValue::LinkAttr),
         StoreValue::ofText("MVSS/STCR-1/STTP-2/T/State", StoreValue::LinkAttr)},
        {"no link", attrId("Priority"), StoreValue::ofText("", StoreValue::LinkAttr),
         StoreValue::ofText("", StoreValue::LinkAttr)},
        {"a text as long as the attribute", attrId("SMFID"), text("SYSQ"), text("SYSQ")},
    };
    for (const auto& c : accepted) {
        ASSERT_EQ(setAttr(adminToken, sysa, c.attr, c.value), RET_OK) << c.what;
        EXPECT_EQ(store->objAttr(sysa, c.attr), c.stored) << c.what;
    }
    // No value clears the attribute; a missing object is not found.
    ASSERT_EQ(setAttr(adminToken, sysa, attrId("Status"), StoreValue{}), RET_OK);
    // An empty text or an empty link is a value and stays stored, as the "no link" row above
    // shows; only a write without a value leaves the attribute absent.
    EXPECT_FALSE(store->objAttr(sysa, attrId("Status")).has_value());
    EXPECT_EQ(setAttr(adminToken, id("MVSS", 999), attrId("Status"), text("x")), RET_NOTFOUND);
    // The right is checked before the object is looked up, so without it the answer is the same
    // for a missing object as for an existing one.
    EXPECT_EQ(setAttr(opToken, id("MVSS", 999), attrId("Status"), text("x")), RET_REFUSED);
}

// Creation applies the same value rules as a later write, and one bad value refuses the whole
// object. After that the test checks what a created object holds for the attributes its caller
// left out.
TEST_F(ServiceModelRules, ANewObjectGetsItsClassAttributesAndOnlyFittingValues) {
    const StoreObjId catalog = id("MCAT", 1);
    const std::string before = snapshot();
    EXPECT_EQ(create(adminToken, "DSN", catalog, "PHYC", {{attrId("UsedTracks"), text("many")}}), RET_REFUSED);
    EXPECT_EQ(create(adminToken, "DSN", catalog, "PHYC", {{attrId("APPLID"), text("CICSX")}}), RET_REFUSED);
    EXPECT_EQ(create(adminToken, "DSN", catalog, "PHYC", {{attrId("AlertState"), text("GENC/STCR-1/ALRS-4/T/Desc")}}),
              RET_REFUSED);
    // Neither a half-made dataset nor its link to the catalogue may remain after the three
    // refusals.
    EXPECT_EQ(snapshot(), before);
    StoreObjId made;
    ASSERT_EQ(create(adminToken, "DSN", catalog, "PHYC",
                     {{attrId("UsedTracks"), StoreValue::ofLong(12, StoreValue::Short)},
                      {attrId("CurrentState"), text("DSN/STCR-1/STTP-25/T/State")}},
                     &made),
              RET_OK);
    // Sent as a short and kept as a long, the attribute's own type; the state below was likewise
    // sent as text and is kept as a link.
    EXPECT_EQ(store->objAttr(made, attrId("UsedTracks")), StoreValue::ofLong(12));
    EXPECT_EQ(store->objAttr(made, attrId("CurrentState")),
              StoreValue::ofText("DSN/STCR-1/STTP-25/T/State", StoreValue::LinkAttr));
    // This attribute and the two after it were not sent. The server fills them from the class: an
    // empty link, an empty text, and for the priority a link to the default "OPRI-3".
    EXPECT_EQ(store->objAttr(made, attrId("DesiredState")), StoreValue::ofText("", StoreValue::LinkAttr));
    EXPECT_EQ(store->objAttr(made, attrId("VolumeSerial")), text(""));
    EXPECT_EQ(store->objAttr(made, attrId("Priority")),
              StoreValue::ofText("GENC/STCR-1/OPRI-3/T/Priority", StoreValue::LinkAttr));
    // the managed object's thirteen (its exceptions, messages and child events among them), the dataset's three, "Desc"
    EXPECT_EQ(store->objAttrs(made).size(), 17u);
}

// Creates and changes one object of each class as both users. The operator may create only the
// note, while the administrator may do everything here.
TEST_F(ServiceModelRules, NotesRecipientListsSettingsAndLoginsTakeTheirOwnRights) {
    const StoreObjId sysa = id("MVSS", 1);
    struct Case {
        const char* cid;
        bool operatorMay;  // administrators may create all of them
        bool operatorMayChange;  // the administrator's object
    };
    // A note is changed only by its author or a holder of object_delete.
    const std::vector<Case> cases = {{"NOTE", true, false}, {"NRCE", false, false}, {"PRMX", false, false},
                                     {"PRST", false, false}, {"PRBA", false, false}, {"OMGL", false, false},
                                     {"MVSS", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cid);
        StoreObjId made;
        // The id from this call is overwritten by the administrator's creation on the next line,
        // so the changes below always act on the administrator's object. That is why even the note
        // refuses the operator.
        EXPECT_EQ(create(opToken, c.cid, sysa, "ATRC", {}, &made), c.operatorMay ? RET_OK : RET_REFUSED);
        ASSERT_EQ(create(adminToken, c.cid, sysa, "ATRC", {}, &made), RET_OK);
        // Changing one needs the same kind of right.
        const int32_t attr = c.cid == std::string("MVSS")   ? attrId("Status")
                             : c.cid == std::string("NOTE") ? attrId("Subject")
                                                            : store->objAttrs(made).front().attrId;
        // The object's own value is written back, so it is sure to fit the attribute and only the
        // user's right can decide the result.
        auto value = store->objAttr(made, attr);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(setAttr(opToken, made, attr, *value), c.operatorMayChange ? RET_OK : RET_REFUSED);
        EXPECT_EQ(setAttr(adminToken, made, attr, *value), RET_OK);
    }
}

TEST_F(ServiceModelRules, AggregationRulesNeedTheScheduledTasksRightAndHangBelowTheirCICSPlex) {
    // Dereferenced at once, so the sample must hold a CICSPlex of this name.
    const StoreObjId plex = store->findObjByName("CIPX", "PLEXPROD")->id;
    StoreObjId made;
    // An operator may neither make nor change a rule.
    EXPECT_EQ(create(opToken, "CIAR", plex, nullptr, {}, &made), RET_REFUSED);
    // Without a link type the rule takes the link its class may have below a CICSPlex.
    ASSERT_EQ(create(adminToken, "CIAR", plex, nullptr, {{attrId("TypeMask"), StoreValue::ofLong(6)}}, &made), RET_OK);
    // Exactly one "AGRL" link from the plex to the new rule proves that the server chose this link
    // type itself, since the call passed a null one.
    ASSERT_EQ(store->findLinks("AGRL", plex, made).size(), 1u);
    // Enabled was not sent, so the 1 is the default of the class, while the mask of 6 is the
    // caller's own.
    EXPECT_EQ(store->objAttr(made, attrId("Enabled")), StoreValue::ofLong(1));
    EXPECT_EQ(store->objAttr(made, attrId("TypeMask")), StoreValue::ofLong(6));
    EXPECT_EQ(setAttr(opToken, made, attrId("Priority"), StoreValue::ofLong(5)), RET_REFUSED);
    EXPECT_EQ(setAttr(adminToken, made, attrId("Priority"), StoreValue::ofLong(5)), RET_OK);
}

TEST_F(ServiceModelRules, ExceptionTypesAndMessageDescriptionsAreAlertSettings) {
    // What the object types' priorities and states pages write.
    for (const char* cid : {"EXTY", "MSGD"}) {
        SCOPED_TRACE(cid);
        const StoreObjId described = id(cid, 1);
        // This local hides the fixture's helper of the same name, so inside the loop the word
        // means the value and cannot be called.
        const StoreValue text = StoreValue::ofText("changed");
        EXPECT_EQ(setAttr(opToken, described, attrId("Desc"), text), RET_REFUSED);
        // Serves twice: the refused write left nothing behind, and the description was not
        // "changed" beforehand, so the equality after the administrator's write shows a real
        // change.
        EXPECT_NE(store->objAttr(described, attrId("Desc")), text);
        EXPECT_EQ(setAttr(adminToken, described, attrId("Desc"), text), RET_OK);
        EXPECT_EQ(store->objAttr(described, attrId("Desc")), text);
    }
}

TEST_F(ServiceModelRules, ALinkVectorListsOnlyObjectsOfItsDestinationClass) {
    // The line of business "Trading" holds a recipient list by an "ATRC"
    // link; a note joins it.
    const StoreObjId trading = id("LOB", 2);
    StoreObjId note;
    ASSERT_EQ(create(adminToken, "NOTE", trading, "ATRC", {}, &note), RET_OK);
    // Two "ATRC" links leave the line of business, one to the recipient list and one to the note.
    // The query below has to drop the first by its destination class.
    ASSERT_EQ(store->findLinks("ATRC", trading, std::nullopt).size(), 2u);
    // The call allocates both lists and stores them here; the test owns them from then on and
    // releases each one at the end.
    tagLOBLIST* objects = nullptr;
    tagLINKV* links = nullptr;
    ASSERT_EQ(service->FindObjLinkVAttributeLinkV(opToken, ReqSvrXmit::id(trading), attrId("Notes"), &objects, &links),
              RET_OK);
    ASSERT_EQ(objects->count, 1u);
    EXPECT_EQ(objects->lobs[0].id.objNum, note.no);
    EXPECT_EQ(objects->lobs[0].id.classNum, note.cls);
    // The links are filtered together with the objects, so the link to the recipient list is
    // missing here as well.
    ASSERT_EQ(links->count, 1u);
    QELXmit::release(objects);
    QELXmit::release(links);
}

// Runs methods that read and methods that write through the service: results first, then the
// refusals, and last a change that reaches another object than the one called.
TEST_F(ServiceModelRules, MethodsRunOnTheirClassesWithTheirParametersAndRights) {
    // The job and the entry further down are of one class but behave differently: number 1 stands
    // for no batch job, number 3 for the first "BATC" object.
    const StoreObjId group = id("VDG", 2), subdisk = id("VSD", 5), job = id("BCJ", 1), note = id("NOTE", 1);
    const StoreValue vgsd = text("VGSD");
    const StoreValue subdisks = text(objIdText({0, subdisk.cls})), groups = text(objIdText({0, group.cls}));
    // The sub-disks of a disk group, and the group of a sub-disk: a sub-disk
    // is the source of the link, whichever end asks.
    MethodParams out;
    // Parameter 1 is the link type, 2 the source and 3 the destination. Here the source is any
    // sub-disk and the destination is this group, which gives four rows. The operator's token is
    // enough because the method only reads.
    ASSERT_EQ(invoke(opToken, group, SampleModel::MethodGetLinks,
                     {param(1, vgsd), param(2, subdisks), param(3, text(objIdText(group)))}, &out),
              RET_OK);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].table.rows.size(), 4u);
    // A row starts with the object's number, its class code and its name, in that order.
    EXPECT_EQ(out[0].table.rows[0][0].i, subdisk.no);
    EXPECT_EQ(out[0].table.rows[0][1].s, "VSD");
    // The same link type seen from the other end: the source is now fixed to one sub-disk and the
    // destination is any group, so a single row comes back.
    ASSERT_EQ(invoke(opToken, subdisk, SampleModel::MethodGetLinks,
                     {param(1, vgsd), param(2, text(objIdText(subdisk))), param(3, groups)}, &out),
              RET_OK);
    ASSERT_EQ(out[0].table.rows.size(), 1u);
    EXPECT_EQ(out[0].table.rows[0][0].i, group.no);
    EXPECT_EQ(out[0].table.rows[0][2].s, "datadg");

    struct Refused {
        const char* what;
        StoreObjId obj;
        int32_t method;
        MethodParams in;
        int result;
    };
    // Which object is missing decides the result: a missing target gives RET_NOTFOUND, while a
    // missing object named in a parameter makes the parameter invalid and gives RET_REFUSED,
    // although both rows use number 999 of the same class.
    const std::vector<Refused> refused = {
        {"a class the method is not bound to", note, SampleModel::MethodGetLinks,
         {param(1, vgsd), param(2, text(objIdText(note))), param(3, subdisks)}, RET_REFUSED},
        {"an object id that is no id", group, SampleModel::MethodGetLinks,
         {param(1, vgsd), param(2, text("' OR 1=1 --")), param(3, subdisks)}, RET_REFUSED},
        {"an object that does not exist", group, SampleModel::MethodGetLinks,
         {param(1, vgsd), param(2, text(objIdText({999, group.cls}))), param(3, subdisks)}, RET_REFUSED},
        {"a number for an object id", group, SampleModel::MethodGetLinks,
         {param(1, vgsd), param(2, StoreValue::ofLong(2)), param(3, subdisks)}, RET_REFUSED},
        {"a parameter the method does not declare", group, SampleModel::MethodGetLinks,
         {param(1, vgsd), param(2, text(objIdText(group))), param(3, subdisks), param(4, text("x"))}, RET_REFUSED},
        {"an object that does not exist", {999, group.cls}, SampleModel::MethodGetLinks, {}, RET_NOTFOUND},
        {"a key status of a class without one", id("MVSS", 1), SampleModel::MethodSetKeyStatus,
         {param(1, StoreValue::ofLong(2))}, RET_REFUSED},
        {"a key status that is neither", job, SampleModel::MethodSetKeyStatus, {param(1, StoreValue::ofLong(3))},
         RET_REFUSED},
        {"a negative key status", job, SampleModel::MethodSetKeyStatus, {param(1, StoreValue::ofLong(-2))},
         RET_REFUSED},
        {"a key status as text", job, SampleModel::MethodSetKeyStatus, {param(1, text("2"))}, RET_REFUSED},
        {"an entry that stands for no batch job", job, SampleModel::MethodSetKeyStatus,
         {param(1, StoreValue::ofLong(2))}, RET_REFUSED},
    };
    const std::string before = snapshot();
    for (const auto& c : refused) {
        std::string message;
        // The administrator's token is used throughout, so a lack of rights cannot be what refuses
        // a row.
        EXPECT_EQ(invoke(adminToken, c.obj, c.method, c.in, nullptr, &message), c.result) << c.what;
        EXPECT_FALSE(message.empty()) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    std::string message;
    EXPECT_EQ(invoke(adminToken, note, SampleModel::MethodGetLinks, {}, nullptr, &message), RET_REFUSED);
    // The call had no parameters at all, yet the message speaks of the class: the binding is
    // reported before the parameters are.
    EXPECT_EQ(message, "The NOTE object cannot execute the method GetLinks");

    // A method that changes the model needs a modify right. An entry of a
    // cycle changes the key status of the batch job it stands for.
    const StoreObjId entry = id("BCJ", 3), batch = id("BATC", 1);
    // The same call that the administrator makes below, so only the level differs between the
    // refusal and the success.
    EXPECT_EQ(invoke(opToken, entry, SampleModel::MethodSetKeyStatus, {param(1, StoreValue::ofLong(1))}), RET_REFUSED);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(invoke(adminToken, entry, SampleModel::MethodSetKeyStatus, {param(1, StoreValue::ofLong(1))}), RET_OK);
    // The value is read from the batch job, not from the entry the method was called on, and the
    // long that was sent is kept as an unsigned one.
    EXPECT_EQ(store->objAttr(batch, attrId("KeyStatus")), StoreValue::ofLong(1, StoreValue::ULong));
}

}  // namespace
