// The script writers on the small meta database: the cases where the
// scripts treat classes, attributes and links apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "../../fixtures/TempDir.h"
#include "MetaFixtureDb.h"
#include "QELException.h"
#include "SchemaGen.h"
#include "SchemaGenConnection.h"
#include "SchemaProcScript.h"
#include "SchemaTableScript.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class SchemaGenWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeMetaDb(file);
        connection = std::make_unique<SchemaGenConnection>("", file, "sa", "", derived);
        connection->initialize(meta);
        gen = std::make_unique<SchemaGen>(meta, derived, connection.get(), nullptr, "c");
    }
    const ObjClassRow& cls(const char* cid) { return *meta.objClass(cid); }
    const ObjAttrRow& attr(const char* cid, const char* name) { return *meta.objAttr(cid, name); }
    std::string all()
    {
        std::ostringstream os;
        gen->GenerateClasses(os, os, os, os, os, "");
        return os.str();
    }

    TempDir dir;
    std::string file = dir.file("meta.db");
    std::vector<ObjLinkRow> derived;
    QELMetaDatabase meta;
    std::unique_ptr<SchemaGenConnection> connection;
    std::unique_ptr<SchemaGen> gen;
};

}  // namespace

TEST_F(SchemaGenWriter, ColumnDefinitions)
{
    struct Case {
        const char* cid;
        const char* name;
        char kind;
        std::string want;
    } cases[] = {
        // A default and a check: the check goes to a second line of 49 blanks.
        {"PRBA", "Priority", 'A',
         "    _Priority                     int NULL                  CONSTRAINT PRBA_A_Priority_DF              DEFAULT 0\n" +
             std::string(49, ' ') + " CONSTRAINT PRBA_A_Priority_CK              CHECK   (Priority between 0 and 9)"},
        // A check without a default stays on the first line.
        {"PRBA", "State", 'A',
         "    _State                        int NULL                  CONSTRAINT PRBA_A_State_CK                 CHECK   (State >= 0)"},
        // Unlimited without a default: DEFAULT null; bytes: image.
        {"LOB", "Notes", 'A',
         "    _Notes                        text NULL                 CONSTRAINT LOB_A_Notes_DF                  DEFAULT null"},
        {"LOB", "Picture", 'A',
         "    _Picture                      image NULL                CONSTRAINT LOB_A_Picture_DF                DEFAULT null"},
        // Length 0 takes the type's default length, none when that is 0.
        {"LOB", "Desc", 'A', "    _Desc                         varchar(255) NULL        "},
        {"PRST", "Started", 'A',
         "    _Started                      datetime NULL             CONSTRAINT PRST_A_Started_DF               DEFAULT getdate()"},
        {"PRST", "Title", 'A', "    _Title                        varchar(255) NOT NULL    "},
        // A constraint name is cut at 27 characters before its suffix.
        {"PRBA", "AVeryLongAttributeNameForConstraints", 'A',
         "    _AVeryLongAttributeNameForConstraintsvarchar(8) NULL           CONSTRAINT PRBA_A_AVeryLongAttributeNa_DF  DEFAULT x\n" +
             std::string(49, ' ') + " CONSTRAINT PRBA_A_AVeryLongAttributeNa_CK  CHECK   (len(x) > 0)"},
    };
    for (const auto& c : cases) {
        std::ostringstream os;
        SchemaTableScript(*gen).WriteColumn(os, cls(c.cid), attr(c.cid, c.name), c.kind);
        EXPECT_EQ(os.str(), c.want) << c.name;
    }
}

TEST_F(SchemaGenWriter, AnUnknownAttributeTypeEndsTheRun)
{
    ObjAttrRow bad = attr("LOB", "Owner");
    bad.type = 77;
    std::ostringstream os;
    try {
        SchemaTableScript(*gen).WriteColumn(os, cls("LOB"), bad, 'A');
        FAIL() << "no exception";
    } catch (const QELException& e) {
        EXPECT_EQ(e.messages().front().function, "output_attr_column");
        EXPECT_EQ(e.messages().front().text, "obj_attr(LOB, Owner) has invalid type 77");
    }
    std::vector<QELString> dates;
    EXPECT_THROW(SchemaProcScript(*gen).ParamType(bad), QELException);
}

TEST_F(SchemaGenWriter, ProcedureParameterTypesAndDefaults)
{
    struct Case {
        const char* cid;
        const char* name;
        const char* type;
        const char* dflt;
        bool date;
    } cases[] = {
        {"LOB", "Owner", "varchar(32)", "'nobody'", false},
        {"LOB", "Desc", "varchar(255)", "NULL", false},
        {"LOB", "Notes", "text", "NULL", false},
        {"LOB", "Picture", "text", "NULL", false},
        {"PRST", "Started", "datetime", "NULL", true},
        {"PRBA", "Priority", "int", "0", false},
    };
    for (const auto& c : cases) {
        std::vector<QELString> dates;
        SchemaProcScript p(*gen);
        EXPECT_EQ(p.ParamType(attr(c.cid, c.name)), c.type) << c.name;
        EXPECT_EQ(p.ParamDefault(attr(c.cid, c.name), dates), c.dflt) << c.name;
        EXPECT_EQ(dates.size(), c.date ? 1u : 0u) << c.name;
    }
}

TEST_F(SchemaGenWriter, ClassesTreatedApart)
{
    const std::string out = all();
    // Attribute rows make a class one with attributes, whatever its field says.
    EXPECT_THAT(out, HasSubstr("print 'Creating table Exch_A'"));
    EXPECT_THAT(out, HasSubstr("_Code                         int NULL                 ,\n    ctime           datetime\n"));
    // The root class gets a delete procedure and no other one.
    EXPECT_THAT(out, HasSubstr("create procedure delete_ROOT\n"));
    EXPECT_THAT(out, Not(HasSubstr("procedure qelsp_createROOT")));
    EXPECT_THAT(out, Not(HasSubstr("procedure alloc_ROOT")));
    EXPECT_THAT(out, HasSubstr("  raiserror('Cannot delete the ROOT object', 0, 1)\n"));
    // A class without tables still has its drops and statics; a skipped one has nothing.
    EXPECT_THAT(out, HasSubstr("print 'Dropping tables for obj_class.cid=''STCR'''\n"));
    EXPECT_THAT(out, HasSubstr("print 'Creating table STCR_S'"));
    EXPECT_THAT(out, Not(HasSubstr("print 'Creating table STCR_C'")));
    EXPECT_THAT(out, Not(HasSubstr("create view STCR_V")));
    EXPECT_THAT(out, Not(HasSubstr("cid=''HIDE''")));
    EXPECT_THAT(out, Not(HasSubstr("print 'Creating table HIDE_")));
    EXPECT_THAT(out, Not(HasSubstr("print 'Creating triggers for HIDE_LOB_CONT'")));
    // Its link tables are still dropped with the other classes they name.
    EXPECT_THAT(out, HasSubstr("  drop table HIDE_LOB_CONT\n"));
    // Every procedure opens with a line of 132 hyphens.
    EXPECT_EQ(count(out, std::string(132, '-') + "\n-- "), count(out, "create procedure "));
    EXPECT_THAT(out, Not(HasSubstr(std::string(133, '-'))));
    // The class "PRBA" gets its delete trigger twice.
    EXPECT_EQ(count(out, "CREATE TRIGGER tD_PRBA_C ON PRBA_C FOR DELETE"), 2u);
    // A self link is created once.
    EXPECT_EQ(count(out, "print 'Creating table LOB_LOB_CONT'"), 1u);
}

TEST_F(SchemaGenWriter, LinkLimitsAndTheirMessages)
{
    const std::string out = all();
    EXPECT_THAT(out, HasSubstr("raiserror('LOB_HOST_LOBL is limited to 1 row', 0, 1)"));
    EXPECT_THAT(out, HasSubstr("raiserror('LOB_LOB_CONT is limited to 2 rows', 0, 1)"));
    // A containment link with roll-over keeps its newest records.
    EXPECT_THAT(out, HasSubstr("select @sql = 'update containment set deleted=1 where src_cid=\"PRBA\" and src_id=' + "));
    // Not containment, limited and rolling: neither a limit check nor a containment insert.
    const size_t at = out.find("CREATE TRIGGER tI_PRBA_EXCH_LOBL");
    ASSERT_NE(at, std::string::npos);
    const std::string trigger = out.substr(at, out.find("go\n\n", at) - at);
    EXPECT_THAT(trigger, Not(HasSubstr("is limited to")));
    EXPECT_THAT(trigger, Not(HasSubstr("insert containment")));
    // Links between classes that derive from MNO2 queue notifications.
    EXPECT_THAT(out, HasSubstr("AND src.cid = 'PRST'\n        AND dst.cid = 'PRBA'\n"));
}

TEST_F(SchemaGenWriter, CreateProceduresOfSpecialAttributes)
{
    const std::string out = all();
    // A date defaulting to getdate() is a NULL parameter set at run time.
    EXPECT_THAT(out, HasSubstr("  @Started                       datetime = NULL"));
    EXPECT_THAT(out, HasSubstr("\n  -- check for null date/time parameters\n  if @Started = NULL\n    select @Started = getdate()\n"));
    // An id-patterned name is no parameter; its value is built from the id.
    EXPECT_THAT(out, Not(HasSubstr("@Label ")));
    EXPECT_THAT(out, HasSubstr("    'HOSTHOST-' + @id_str + '/main'"));
    // Parent kept in columns: no parent link, the parent passed as values.
    EXPECT_THAT(out, HasSubstr("    _ParentCID,\n    _ParentID\n"));
    EXPECT_THAT(out, HasSubstr("    @parent_cid,\n    @parent_id\n"));
    // Methods called on create and delete; an unknown method is skipped.
    EXPECT_THAT(out, HasSubstr("  -- init(100): 'Initialise the probe'\n"));
    EXPECT_THAT(out, HasSubstr("  exec @result=_cleanup PRBA, @id\n"));
    EXPECT_THAT(out, Not(HasSubstr("(999)")));
    // An automatically created child.
    EXPECT_THAT(out, HasSubstr("  exec @child_id = qelsp_createPRMX '', 'PRBA', @id\n"));
}

TEST_F(SchemaGenWriter, AClassKeepingAttributesInItsTableWithoutAnyClosesItsClassRecord)
{
    ObjClassRow bare;
    bare.cid = "BARE";
    bare.name = "Bare";
    bare.flags = SchemaGen::ClassAttrsInClassTable;
    std::ostringstream os;
    gen->WriteProcedures(os, bare);
    EXPECT_THAT(os.str(), HasSubstr("  insert Bare_C\n  (\n    id,\n    name\n  )\n  select\n    @id,\n    @name\n"));
}
