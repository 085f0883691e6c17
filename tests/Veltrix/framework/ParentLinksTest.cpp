// The parent links of an object as the server answers them: the rows reach
// the reader; a failed call, a negative status and an answer that is not a
// table of rows are each told once, with the server's words.
#include <gtest/gtest.h>

#include <functional>

#include "ParentLinks.h"
#include "QELDBTableBuilder.h"
#include "QELException.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "support/UiTestSupport.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// An object whose "FindParentLinks" answers as the test says.
class LinkedObj : public QELLOBObj {
public:
    std::function<void(tagMETHOD_PARAMS** out, unsigned long* status, QELString* message)> answer;
    QELString asked;
    int generations = -1;
    static inline const ObjID kId{7, 20};

    const ObjID& objID() const override { return kId; }

    // The request is noted before the answer runs, so a case that throws still shows which method
    // was called and with what first parameter. The output pointer is cleared first: an answer
    // that leaves it alone returns null, which is the "no answer" case.
    void invokeMethod(const char* methodName, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out, unsigned long* status,
                      QELString* message) override
    {
        asked = methodName;
        generations = QELMethodParam(in, 0).value().asLong();
        *out = nullptr;
        answer(out, status, message);
    }
};

// An answer of one table of two link rows (link type, parent's class code),
// carried as the given kind of parameter.
tagMETHOD_PARAMS* Links(tagMETHOD_PARAM_TYPE kind)
{
    QELDBTableBuilder b;
    b.columns({{"LinkType", 39, 8}, {"cid", 39, 4}});
    b.row({QELVariant("CMPX"), QELVariant("COMP")});
    b.row({QELVariant("PHYC"), QELVariant("BUSC")});
    // The kind is set independently of the contents, so the same two rows can travel under a type
    // that announces rows, a meta table or a plain value. The reader's choice must then follow
    // from the type, since the table is present every time.
    auto* p = new tagMETHOD_PARAMS{};
    p->count = 1;
    p->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    p->params[0].id = 1;
    p->params[0].type = kind;
    p->params[0].table = b.take();
    return p;
}

TEST(ParentLinksTest, EachFailureIsToldOnceAndOnlyATableOfRowsIsRead)
{
    uitest::EnsureApplication();
    const QELString failed = "FindParentLinks(" + LinkedObj::kId.asString() + ") failed\n";
    const QELString unexpected = "Unexpected results from FindLinks(" + LinkedObj::kId.asString() + ")";
    // Each case pairs an answer with the expected return value and message. The negative status
    // comes with a full table on purpose: -2 passes through an unsigned long, and the rows must
    // still stay unread.
    struct Case {
        const char* what;
        std::function<void(tagMETHOD_PARAMS**, unsigned long*, QELString*)> answer;
        bool read;
        QELString told;  // part of the one box, empty: no box
    } cases[] = {
        {"a refusal of the model", [](tagMETHOD_PARAMS**, unsigned long*, QELString*) {
             QELException e(__FILE__, __LINE__, "QELClientTreeObj", "invokeMethodImpl", "The COMP object cannot execute");
             // A second entry makes the exception longer than what may be shown; the check at the
             // end of the loop looks for this text and expects not to find it.
             e.addMessage(__FILE__, __LINE__, "QELClientTreeObj", "invokeMethodImpl", "second entry");
             throw e;
         }, false, failed + "The COMP object cannot execute"},
        {"a negative status", [](tagMETHOD_PARAMS** out, unsigned long* status, QELString* message) {
             *out = Links(METHOD_PARAM_ROWS);
             *status = static_cast<unsigned long>(-2L);
             *message = "links unavailable";
         }, false, failed + "links unavailable"},
        {"a single value", [](tagMETHOD_PARAMS** out, unsigned long*, QELString*) {
             QELMethodParamV v;
             v.append(1, QELVariant(int32_t(3)));
             *out = v.toXmit();
         }, false, unexpected},
        {"a table of rows", [](tagMETHOD_PARAMS** out, unsigned long*, QELString*) { *out = Links(METHOD_PARAM_ROWS); },
         true, ""},
        {"a meta table", [](tagMETHOD_PARAMS** out, unsigned long*, QELString*) { *out = Links(METHOD_PARAM_DBTABLE); },
         true, ""},
        {"a table carried as a value", [](tagMETHOD_PARAMS** out, unsigned long*, QELString*) {
             *out = Links(METHOD_PARAM_VALUE);
         }, false, unexpected},
        {"no answer", [](tagMETHOD_PARAMS**, unsigned long*, QELString*) {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::PromptRecorder prompts;
        LinkedObj obj;
        obj.answer = c.answer;
        std::vector<QELString> parents;
        // Column 1 is the parent's class code, so the two rows of Links give COMP and BUSC in
        // table order; column 0, the link type, is not collected.
        auto read = [&](const QELMethodParam& rows) {
            for (uint32_t r = 0; r < rows.entries(); ++r) parents.push_back(rows.cell(r, 1).asString());
        };
        EXPECT_EQ(ReadParentLinks(obj, read, 4), c.read);
        const std::vector<QELString> expected = c.read ? std::vector<QELString>{"COMP", "BUSC"} : std::vector<QELString>{};
        EXPECT_EQ(parents, expected);
        EXPECT_EQ(obj.asked, "FindParentLinks");
        EXPECT_EQ(obj.generations, 4);
        // No expected text covers two outcomes: a table that was read, and a missing answer, which
        // returns false without a box.
        if (c.told.empty()) {
            EXPECT_TRUE(prompts.boxes.empty());
            continue;
        }
        // The count must be fatal because the checks below index the first box. A failure here
        // leaves the test, so the remaining cases do not run.
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_NE(prompts.boxes[0].text.find(c.told), QELString::npos) << prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].text.find("second entry"), QELString::npos) << "only the first entry is told";
        EXPECT_EQ(prompts.boxes[0].caption, "Parent Link Retrieval Error");
    }
}


}  // namespace
