// The reclassify dialog over meta data in memory: the type of host systems
// is the value "OS" of the enumeration "ManagedObjectTypes"; without it
// SetHostSystem answers FALSE (and asks again the next time), with it TRUE.
#include <gtest/gtest.h>

#include "CMVSAddressSpacesReclassifyDlg.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "../../fixtures/MetaTables.h"
#include "../ViewTestSupport.h"

namespace {

using MD = QELMetaDatabase;

class ReclassifyDialogTest : public viewtest::ConsoleFixture {
protected:
    // Meta data with the enumeration holding the values named (none: no enumeration).
    bool LoadTypes(std::initializer_list<std::pair<const char*, int32_t>> values, bool enumeration)
    {
        using namespace metatables;
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"), ClassRow("MVSS", 3, "MVS System")};
        t[MD::ObjAttr] = {AttrRow("ROOT", 1, "cid", 2), AttrRow("ROOT", 2, "id", 1), AttrRow("ROOT", 3, "Location", 2)};
        if (enumeration)
            t[MD::Enumeration] = {{QELVariant(int32_t(2602)), QELVariant("ManagedObjectTypes"), QELVariant(""),
                                   QELVariant(""), QELVariant(""), QELVariant(int32_t(0))}};
        for (const auto& [name, value] : values)
            t[MD::EnumValue].push_back({QELVariant(int32_t(2602)), QELVariant(name), QELVariant(value), QELVariant(""),
                                        QELVariant(value), QELVariant(name), QELVariant(""), QELVariant(""),
                                        QELVariant(int32_t(0))});
        return Load(app->GetModel()->clientApp()->metaDatabase(), t);
    }
};

TEST_F(ReclassifyDialogTest, SetHostSystemAnswersWhetherTheOperatingSystemTypeIsKnown)
{
    const ObjID host(7, 3);
    struct Case {
        const char* what;
        bool enumeration;
        std::initializer_list<std::pair<const char*, int32_t>> values;
        bool known;
    };
    // In this order: once found, the type is kept for the process.
    const Case cases[] = {
        {"no enumeration", false, {}, false},
        {"the enumeration without OS", true, {{"DB", 2}}, false},
        {"OS among the values", true, {{"DB", 2}, {"OS", 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadTypes(c.values, c.enumeration));
        CMVSAddressSpacesReclassifyDlg dlg(nullptr);
        EXPECT_EQ(dlg.SetHostSystem(host) != FALSE, c.known);
        EXPECT_EQ(dlg.GetHostSystem(), host) << "the host is kept all the same";
    }
}

}  // namespace
