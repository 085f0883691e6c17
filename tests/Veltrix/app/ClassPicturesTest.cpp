// The pictures the model names for its classes are pictures the console
// draws: a number it has no picture for shows every object of the class as
// the grey cabinet with a question mark.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../fixtures/SampleModelDb.h"
#include "../../fixtures/TempDir.h"
#include "ModelCatalog.h"
#include "ObjectImages.h"
#include "ReqSvrStore.h"

TEST(ClassPicturesTest, EveryPictureTheSampleNamesForAClassIsOneTheConsoleDraws)
{
    TempDir dir;
    SampleModelDb::copyTo(dir.file("model.db"));
    ReqSvrStore store(dir.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
    const ModelCatalog catalog(store);
    const std::vector<unsigned> ids = ClassPictureIds();
    const std::set<unsigned> drawn(ids.begin(), ids.end());
    int named = 0;
    for (auto st = store.db().prepare("SELECT cid FROM meta_obj_class"); st.step();) {
        const std::string cid = st.text(0);
        for (const char* name : {"LargeIconName", "SmallIconName", "LargeDeletedIconName", "SmallDeletedIconName"}) {
            const CatalogAttr* attr = catalog.classAttr(cid, name);
            const auto value = attr ? store.objTypeAttr(cid, attr->id) : std::nullopt;
            if (!value || value->s.size() < 2 || value->s[0] != '#') continue;
            ++named;
            EXPECT_TRUE(drawn.count(std::stoul(value->s.substr(1)))) << cid << "'s " << name << " " << value->s;
        }
    }
    EXPECT_GT(named, 100) << "the sample names its classes' pictures";
}
