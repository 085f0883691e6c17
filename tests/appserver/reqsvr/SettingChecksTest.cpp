// Texts the server checks before it keeps them: an MVS dataset name and a
// data file inside a folder of the server's own. Whatever else is written
// to such an attribute is refused, so no client can make the server read or
// write a path of its choosing.
#include <gtest/gtest.h>

#include "ModelCatalog.h"

namespace {

TEST(SettingChecks, DatasetNamesAndServerFilesAreCheckedBeforeTheyAreKept)
{
    struct Case {
        const char* check;
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"mvs-dataset", "JOBTRAC.SCHEDULE.DAILY", true},
        {"mvs-dataset", "SYS1.PARMLIB", true},
        {"mvs-dataset", "$A#B@C.X-1", true},
        {"mvs-dataset", "", true},  // no dataset
        {"mvs-dataset", "jobtrac.schedule", false},
        {"mvs-dataset", "TOOLONGQU.X", false},
        {"mvs-dataset", "A..B", false},
        {"mvs-dataset", ".A", false},
        {"mvs-dataset", "1ABC.X", false},
        {"mvs-dataset", "A.B.C.D.E.F.G.H.I.J.K.L.M.N.O.P.Q.R.S.T.U.V.W", false},  // over 44
        {"mvs-dataset", "A B", false},
        {"server-file", "daily.dat", true},
        {"server-file", "schedules/daily.dat", true},
        {"server-file", "", true},
        {"server-file", "/etc/passwd", false},
        {"server-file", "../etc/passwd", false},
        {"server-file", "schedules/../../x", false},
        {"server-file", "./daily.dat", false},
        {"server-file", "C:\\jobtrac\\daily.dat", false},
        {"server-file", "daily.dat; rm -rf /", false},
        {"server-file", "schedules//daily.dat", false},
        {"no-such-check", "anything", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.check) + ": " + c.text);
        CatalogAttr a;
        a.name = "Setting";
        a.valueType = StoreValue::String;
        a.length = 255;
        a.check = c.check;
        std::string why;
        const auto kept = ModelCatalog::fit(a, StoreValue::ofText(c.text), why);
        EXPECT_EQ(kept.has_value(), c.kept) << why;
        if (!c.kept) {
            EXPECT_FALSE(why.empty());
        }
    }
    // Without a check any text of the length goes.
    CatalogAttr plain;
    plain.valueType = StoreValue::String;
    std::string why;
    EXPECT_TRUE(ModelCatalog::fit(plain, StoreValue::ofText("../anything"), why));
}

}  // namespace
