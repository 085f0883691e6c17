// The object document: what it takes from the hand-over, one record per
// view class with the master/detail chain, storages and registry keys of
// the views, and the title made from the first view's object.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CQELDocument.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "CView.h"
#include "QELRegKey.h"
#include "StringTable.h"
#include "StreamIO.h"
#include "subStorage.h"
#include "subStream.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::ConsoleFixture;
using viewtest::ConsoleModel;

class CDocMasterView : public CView {
    DECLARE_DYNCREATE(CDocMasterView)
};
IMPLEMENT_DYNCREATE(CDocMasterView, CView)
class CDocDetailView : public CView {
    DECLARE_DYNCREATE(CDocDetailView)
};
IMPLEMENT_DYNCREATE(CDocDetailView, CView)
class CDocLastView : public CView {
    DECLARE_DYNCREATE(CDocLastView)
};
IMPLEMENT_DYNCREATE(CDocLastView, CView)
// Detail views that note, at their initial update, whether the document had
// a storage for them (as a view restoring itself from a workspace asks).
class CDocStorageAskingView : public CView {
public:
    static inline std::vector<std::pair<const CRuntimeClass*, bool>> s_asked;
    void OnInitialUpdate() override
    {
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        s_asked.emplace_back(GetRuntimeClass(), doc && doc->GetViewStorage(this));
        CView::OnInitialUpdate();
    }
};
class CDocAskingDetailView : public CDocStorageAskingView {
    DECLARE_DYNCREATE(CDocAskingDetailView)
};
IMPLEMENT_DYNCREATE(CDocAskingDetailView, CView)
class CDocAskingLastView : public CDocStorageAskingView {
    DECLARE_DYNCREATE(CDocAskingLastView)
};
IMPLEMENT_DYNCREATE(CDocAskingLastView, CView)

enum : UINT { IDR_ONE = 9860, IDR_CHAIN = 9861, IDS_DOC_TITLE = 9862, IDR_ASKING = 9863 };

RPQELLOBObj Held(QELLOBObj* obj)
{
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

class QELDocumentTest : public ConsoleFixture {
protected:
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        StringTable::Add(IDR_ONE, "\nOne\nOne\n\n\nQELOne.Document\nOne Document");
        StringTable::Add(IDR_CHAIN, "\nChain\nChain\n\n\nQELChain.Document\nChain Document");
        StringTable::Add(IDR_ASKING, "\nAsking\nAsking\n\n\nQELAsking.Document\nAsking Document");
        StringTable::Add(IDS_DOC_TITLE, "Status for %s: %s");
    }
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        model = std::make_unique<ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
        sysa = model->Make("MVSS", 7, "SYSA");
        cics = model->Make("CICS", 8, "CICSPRD1", sysa);
        ASSERT_TRUE(sysa && cics);
        one = new CQELMultiDocTemplate(IDS_DOC_TITLE, IDR_ONE, RUNTIME_CLASS(CQELDocument),
                                       RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CDocMasterView)});
        chain = new CQELMultiDocTemplate(IDS_DOC_TITLE, IDR_CHAIN, RUNTIME_CLASS(CQELDocument),
                                         RUNTIME_CLASS(CQELMDIChildWnd),
                                         {RUNTIME_CLASS(CDocMasterView), RUNTIME_CLASS(CDocDetailView),
                                          RUNTIME_CLASS(CDocLastView)});
        asking = new CQELMultiDocTemplate(IDS_DOC_TITLE, IDR_ASKING, RUNTIME_CLASS(CQELDocument),
                                          RUNTIME_CLASS(CQELMDIChildWnd),
                                          {RUNTIME_CLASS(CDocMasterView), RUNTIME_CLASS(CDocAskingDetailView),
                                           RUNTIME_CLASS(CDocAskingLastView)});
        app->AddDocTemplate(one);
        app->AddDocTemplate(chain);
        app->AddDocTemplate(asking);
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        model.reset();
    }
    static CQELDocument* Open(CDocTemplate* t)
    {
        return dynamic_cast<CQELDocument*>(t->OpenDocumentFile(nullptr));
    }

    std::unique_ptr<ConsoleModel> model;
    QELLOBObj* sysa = nullptr;
    QELLOBObj* cics = nullptr;
    CQELMultiDocTemplate* one = nullptr;
    CQELMultiDocTemplate* chain = nullptr;
    CQELMultiDocTemplate* asking = nullptr;
};

TEST_F(QELDocumentTest, OneViewClassMirrorsTheDocumentsHandOver)
{
    app->SetPendingAdditionalInfo("method text");
    ASSERT_TRUE(app->OpenObjectView(sysa, kViewTypeCount) == FALSE);  // sets the pending object, opens nothing
    ASSERT_TRUE(app->OpenViewFromStorage(nullptr) == FALSE);
    CQELDocument* doc = Open(one);
    ASSERT_NE(doc, nullptr);
    CView* view = doc->GetViews().front();
    EXPECT_EQ(doc->GetViewObj(view).get(), sysa);
    EXPECT_EQ(doc->GetViewObj().get(), sysa);
    EXPECT_EQ(doc->GetViewName(view), "method text");
    EXPECT_EQ(doc->GetViewObjID(view), sysa->objID());
    EXPECT_EQ(doc->GetPerViewInfo(view)->m_objID, OBJID_ROOT) << "OpenObjectView hands over the object, not its ObjID";
    EXPECT_EQ(doc->GetViewStorage(view), nullptr);
    EXPECT_EQ(doc->GetPerViewInfoCount(), 1);
    EXPECT_EQ(doc->GetPerViewInfo(view)->m_pViewClass, RUNTIME_CLASS(CDocMasterView));
    // The title: the template's format with the class's display name and the object's name.
    EXPECT_EQ(doc->GetTitle(), "Status for MVS System: SYSA");

    // The document took everything: the next one inherits nothing.
    CQELDocument* next = Open(one);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetViewObj(next->GetViews().front()).get(), nullptr);
    EXPECT_EQ(next->GetViewName(next->GetViews().front()), "");
    EXPECT_TRUE(next->GetViewObjID(next->GetViews().front()).isNull());
    EXPECT_EQ(next->GetTitle(), "One2") << "without an object the framework's title stays";
}

TEST_F(QELDocumentTest, DocumentsOpenedOneAfterAnotherShowTheirOwnObjects)
{
    // The hand-over of OpenViewOfObject (a view type without template sets
    // it and opens nothing), then the test's template makes the document.
    auto openOn = [&](QELLOBObj* obj) {
        EXPECT_FALSE(app->OpenViewOfObject(-1, Held(obj)));
        return Open(one);
    };
    CQELDocument* first = openOn(sysa);
    CQELDocument* second = openOn(cics);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetViewObjID(first->GetViews().front()), sysa->objID());
    EXPECT_EQ(second->GetViewObjID(second->GetViews().front()), cics->objID());
    EXPECT_EQ(first->GetTitle(), "Status for MVS System: SYSA");
    EXPECT_EQ(second->GetTitle(), "Status for CICS Region: CICSPRD1");
    EXPECT_EQ(app->TakePendingObjID(), OBJID_ROOT);
}

TEST_F(QELDocumentTest, SelectionInOneViewIsTheObjectOfTheNext)
{
    CQELDocument* doc = Open(chain);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 3u);
    CView* master = doc->GetViews()[0];
    CView* detail = doc->GetViews()[1];
    CView* last = doc->GetViews()[2];
    EXPECT_EQ(doc->GetViewObj(detail).get(), nullptr);
    EXPECT_TRUE(doc->GetViewObjID(detail).isNull());

    doc->SetViewName("handed down", master);
    doc->SetSelectedObj(Held(sysa), master);
    EXPECT_EQ(doc->GetViewObj(detail).get(), sysa);
    EXPECT_EQ(doc->GetViewObjID(detail), sysa->objID());
    EXPECT_EQ(doc->GetViewName(detail), "handed down");
    doc->SetSelectedObj(Held(cics), detail);
    EXPECT_EQ(doc->GetViewObj(last).get(), cics);

    // A new selection in the master clears the details behind it until they ask again.
    CQELDocument::PerViewInfo* detailRecord = doc->GetPerViewInfo(detail);
    CQELDocument::PerViewInfo* lastRecord = doc->GetPerViewInfo(last);
    doc->SetSelectedObj(Held(cics), master);
    EXPECT_EQ(detailRecord->m_obj.get(), nullptr);
    EXPECT_EQ(detailRecord->m_selectedObj.get(), nullptr);
    EXPECT_EQ(lastRecord->m_obj.get(), nullptr);
    EXPECT_TRUE(lastRecord->m_objID.isNull());
    EXPECT_EQ(doc->GetViewObj(detail).get(), cics);
    EXPECT_EQ(doc->GetViewObj(last).get(), nullptr);

    // Without a view, the document's own members.
    doc->SetSelectedObj(Held(sysa));
    EXPECT_EQ(doc->GetSelectedObj().get(), sysa);
    EXPECT_EQ(doc->GetSelectedObj(master).get(), cics);
    doc->SetViewObj(RPQELLOBObj(), master);
    EXPECT_TRUE(doc->GetViewObjID(master).isNull());
}

TEST_F(QELDocumentTest, DetailViewsGetStoragesAndKeysNamedAfterTheirClass)
{
    viewtest::Workspace ws;
    viewtest::Held<IStorage> first(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(first);
    ASSERT_FALSE(app->OpenViewFromStorage(first.get()));  // hands the storage over; nothing to open
    prompts.boxes.clear();
    // The document keeps the storage; the detail view's sub-storage is made in it.
    CQELDocument* doc = Open(chain);
    ASSERT_NE(doc, nullptr);
    doc->SetDocRegKey(new QELRegKey(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Chain", 1));
    CView* master = doc->GetViews()[0];
    CView* detail = doc->GetViews()[1];
    EXPECT_EQ(doc->GetViewStorage(master), first.get());
    IStorage* detailStorage = doc->GetViewStorage(detail);
    ASSERT_NE(detailStorage, nullptr);
    EXPECT_EQ(doc->GetViewStorage(detail), detailStorage) << "made once";
    std::vector<STATSTG> elements;
    first->EnumElements(elements);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, "DocDetailView");

    QELRegKey* masterKey = doc->GetViewRegKey(master);
    QELRegKey* detailKey = doc->GetViewRegKey(detail);
    ASSERT_TRUE(masterKey && detailKey);
    EXPECT_TRUE(masterKey->isValid());
    EXPECT_TRUE(detailKey->isValid());
    EXPECT_TRUE(QELRegKey(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\Chain\\DocDetailView").isValid());
    // The document's own: without a view.
    EXPECT_EQ(doc->GetViewStorage(), first.get());
}

// Whichever view asks first, record i is the record of the template's class
// at position i; the first record mirrors the document.
TEST_F(QELDocumentTest, ALaterViewAskingFirstLeavesEachRecordAtItsClasssPosition)
{
    app->SetPendingAdditionalInfo("handed over");
    EXPECT_FALSE(app->OpenViewOfObject(-1, Held(sysa)));
    CQELDocument* doc = Open(chain);
    ASSERT_NE(doc, nullptr);
    CView* master = doc->GetViews()[0];
    CView* detail = doc->GetViews()[1];
    CView* last = doc->GetViews()[2];
    CQELDocument::PerViewInfo* lastRecord = doc->GetPerViewInfo(last);
    ASSERT_NE(lastRecord, nullptr);
    EXPECT_EQ(lastRecord->m_pViewClass, RUNTIME_CLASS(CDocLastView));
    EXPECT_EQ(doc->GetPerViewInfoCount(), 3);
    EXPECT_EQ(doc->GetPerViewInfo(detail)->m_pViewClass, RUNTIME_CLASS(CDocDetailView));
    CQELDocument::PerViewInfo* masterRecord = doc->GetPerViewInfo(master);
    EXPECT_EQ(masterRecord->m_pViewClass, RUNTIME_CLASS(CDocMasterView));
    EXPECT_NE(masterRecord, lastRecord);
    EXPECT_EQ(doc->GetViewObj(master).get(), sysa);
    EXPECT_EQ(doc->GetViewName(master), "handed over");
    EXPECT_EQ(doc->GetViewObj(last).get(), nullptr);
    EXPECT_EQ(doc->GetPerViewInfoCount(), 3);
}

// A document opened from a workspace: its views read their storages in
// their initial update, in template order; once it is open the workspace
// lets the storage go, and no view gets one after that.
TEST_F(QELDocumentTest, ViewsReadTheirStoragesWhileTheDocumentOpensAndNoneAfterwards)
{
    viewtest::Workspace ws;
    viewtest::Held<IStorage> first(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(first);
    {
        viewtest::Held<IStream> type(subStream(first.get(), "DocType", 1));
        ASSERT_TRUE(type && writeStreamText(type.get(), "QELAsking.Document"));
    }
    CDocStorageAskingView::s_asked.clear();
    ASSERT_TRUE(app->OpenViewFromStorage(first.get()));
    ASSERT_EQ(asking->GetDocuments().size(), 1u);
    auto* doc = dynamic_cast<CQELDocument*>(asking->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    using Asked = std::vector<std::pair<const CRuntimeClass*, bool>>;
    EXPECT_EQ(CDocStorageAskingView::s_asked,
              (Asked{{RUNTIME_CLASS(CDocAskingDetailView), true}, {RUNTIME_CLASS(CDocAskingLastView), true}}));
    std::vector<STATSTG> elements;
    first->EnumElements(elements);
    std::set<std::string> names;
    for (const STATSTG& e : elements) names.insert(e.name);
    EXPECT_EQ(names, (std::set<std::string>{"DocType", "DocAskingDetailView", "DocAskingLastView"}));

    for (CView* view : doc->GetViews()) EXPECT_EQ(doc->GetViewStorage(view), nullptr);
    EXPECT_EQ(doc->GetViewStorage(), nullptr);
    // A detail record made afterwards opens nothing in the storage let go.
    doc->SetSelectedObj(Held(sysa), doc->GetViews()[0]);
    EXPECT_EQ(doc->GetViewStorage(doc->GetViews()[2]), nullptr);
}

}  // namespace
