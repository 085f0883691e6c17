// The ActiveX view: the demo control's state through the workspace streams
// "CActiveXView" and "Data", the allow-list that keeps other classes out
// (from the hand-over, a workspace or a "Clsid" setting), and the ambient
// properties a control gets (counted interfaces, never addresses).
#include <QLabel>
#include <map>

#include "Bstr.h"
#include "CDocument.h"
#include "CMultiDocTemplate.h"
#include "CActiveXView.h"
#include "ControlHost.h"
#include "DemoViewControl.h"
#include "HostedControlDispatch.h"
#include "QELRegKey.h"
#include "ViewWorkspace.h"
#include "subStorage.h"
#include "subStream.h"
#include "HostedViewFixture.h"

namespace {

using viewtest::Held;
using viewtest::StreamBytes;
using viewtest::WriteStream;

std::vector<uint8_t> Counted(const std::string& text)
{
    std::vector<uint8_t> b;
    const auto n = static_cast<uint32_t>(text.size() + 1);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// A class that the host knows but that is not allowed: counts its creations.
int& EvilCreations()
{
    static int n = 0;
    return n;
}

// Keeps the site it is given, past its own end, and reads every ambient id.
struct AmbientAnswer {
    HRESULT hr;
    VARTYPE vt;
    QELString text;
    long number;
};
IDispatch*& KeptSite()
{
    static IDispatch* site = nullptr;
    return site;
}
std::map<DISPID, AmbientAnswer> AskAll(IDispatch* site)
{
    std::map<DISPID, AmbientAnswer> answers;
    for (DISPID id = 999; id <= 1008; ++id) {
        VARIANT v;
        VariantInit(&v);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const HRESULT hr = site->Invoke(id, IID_NULL, 9, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
        AmbientAnswer a{hr, v.vt, QELString(), 0};
        if (v.vt == VT_BSTR && v.bstrVal) a.text = BstrToAnsi(v.bstrVal);
        if (v.vt == VT_I4) a.number = v.lVal;
        VariantClear(&v);
        answers[id] = a;
    }
    return answers;
}
class AmbientProbe : public QLabel, public HostedControlDispatch {
public:
    explicit AmbientProbe(QWidget* parent) : QLabel(parent) {}
    IDispatch* ControlDispatch() override { return nullptr; }
    void SetAmbientSite(IDispatch* site) override
    {
        if (!site) return;
        site->AddRef();
        if (KeptSite()) KeptSite()->Release();
        KeptSite() = site;
    }
};

class ActiveXViewTest : public viewtest::HostedViewFixture {
protected:
    static void SetUpTestSuite()
    {
        ConsoleFixture::SetUpTestSuite();
        ControlHost::Register("Tally", [](QWidget* parent) { return new QLabel("tally", parent); });
        CActiveXCtl::AllowBuiltIn("Tally");
        ControlHost::Register("Evil.Control", [](QWidget* parent) {
            ++EvilCreations();
            return new QLabel("evil", parent);
        });
        ControlHost::Register("Ambient.Probe", [](QWidget* parent) { return new AmbientProbe(parent); });
        CActiveXCtl::AllowBuiltIn("Ambient.Probe");
    }
    void SetUp() override
    {
        HostedViewFixture::SetUp();
        EvilCreations() = 0;
    }
    void TearDown() override
    {
        HostedViewFixture::TearDown();
        if (KeptSite()) KeptSite()->Release();
        KeptSite() = nullptr;
    }
    CActiveXView* Open(const QELString& progID, const QELString& info = QELString())
    {
        app->SetPendingViewSource(progID);
        app->SetPendingAdditionalInfo(info);
        if (!app->OpenViewByObjID(kViewActiveX, sysa->objID())) return nullptr;
        return Newest();
    }
    CActiveXView* Newest() { return HostedViewFixture::Newest<CActiveXView>(kViewActiveX); }
    // A stored view of the demo control with a note.
    void StoreDemoView(IStorage* storage, const QString& note)
    {
        CActiveXView* view = Open(DemoViewControl::kProgID);
        ASSERT_NE(view, nullptr);
        auto* demo = dynamic_cast<DemoViewControl*>(view->GetControl().GetWidget());
        ASSERT_NE(demo, nullptr);
        demo->SetNote(note);
        ASSERT_TRUE(view->StoreWorkspace(storage));
        CloseAll();
    }

};

TEST_F(ActiveXViewTest, DemoControlShowsItsObjectAndKeepsItsNoteThroughTheWorkspace)
{
    CActiveXView* view = Open(DemoViewControl::kProgID, "Opened for SYSA");
    ASSERT_NE(view, nullptr);
    auto* demo = dynamic_cast<DemoViewControl*>(view->GetControl().GetWidget());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->AdditionalInfo(), "Opened for SYSA");
    EXPECT_EQ(demo->ObjectText(), "MVSS, 7");
    // The view's object commands act on the object the control names.
    EXPECT_EQ(view->GetCurObj(), sysa);
    // A new view takes the control's title before its own.
    EXPECT_EQ(view->GetDocument()->GetTitle().rfind("Demo View - ", 0), 0u) << view->GetDocument()->GetTitle();
    EXPECT_EQ(app->GetPendingViewSource(), "");

    demo->SetNote("check the spool volume");
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    EXPECT_EQ(StreamBytes(storage.get(), "CActiveXView"), Counted("Veltrix.DemoView"));
    EXPECT_EQ(StreamBytes(storage.get(), "Data"), Counted("check the spool volume"));
    CloseAll();

    ASSERT_TRUE(app->OpenViewFromStorage(storage.get()));
    CActiveXView* reopened = Newest();
    ASSERT_NE(reopened, nullptr);
    auto* again = dynamic_cast<DemoViewControl*>(reopened->GetControl().GetWidget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Note(), "check the spool volume");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ActiveXViewTest, StreamOfAFiveCharacterProgIDIsTenBytes)
{
    CActiveXView* view = Open("Tally");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetControl().GetWidget(), nullptr);
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    // A control without state writes no "Data".
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    const std::vector<uint8_t> bytes = StreamBytes(storage.get(), "CActiveXView");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{6, 0, 0, 0, 'T', 'a', 'l', 'l', 'y', 0}));
    EXPECT_TRUE(StreamBytes(storage.get(), "Data").empty());
    EXPECT_EQ(view->GetCurObj(), nullptr);  // no "CurrentObject"
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ActiveXViewTest, ClassesOffTheAllowListAreNeverMade)
{
    // Handed over directly.
    CActiveXView* view = Open("Evil.Control");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetControl().GetWidget(), nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not create control with id \"Evil.Control\"");
    CloseAll();
    prompts.boxes.clear();

    // Named by a workspace, with a "Data" stream for it: refused once, and
    // the stream reaches nothing.
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    StoreDemoView(storage.get(), "note");
    WriteStream(storage.get(), "CActiveXView", Counted("Evil.Control"));
    ASSERT_TRUE(app->OpenViewFromStorage(storage.get()));
    CActiveXView* restored = Newest();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetControl().GetWidget(), nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The control \"Evil.Control\" is not one that this workstation may show.");
    CloseAll();
    prompts.boxes.clear();

    // Named by a view's "Clsid" setting.
    CActiveXView* demo = Open(DemoViewControl::kProgID);
    ASSERT_NE(demo, nullptr);
    QELRegKey key(HKEY_CURRENT_USER, "SOFTWARE\\ActiveXViewTest\\View1", 1);
    key.SetValue("Clsid", QELString("Evil.Control"));
    EXPECT_TRUE(demo->RestoreFromRegistry(key));
    EXPECT_EQ(demo->GetProgID(), DemoViewControl::kProgID);
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(EvilCreations(), 0);
}

TEST_F(ActiveXViewTest, MalformedStreamsAreRefused)
{
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    StoreDemoView(storage.get(), "note");
    // The ProgID without its terminator, or longer than any ProgID.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{5, 0, 0, 0, 'T', 'a', 'l', 'l', 'y'}, std::vector<uint8_t>{0xff, 0xff, 0, 0, 'T', 0}}) {
        WriteStream(storage.get(), "CActiveXView", bytes);
        ASSERT_TRUE(app->OpenViewFromStorage(storage.get()));
        CActiveXView* view = Newest();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetProgID(), "");
        CloseAll();
    }
    // A "Data" stream the control cannot read is reported; the control
    // keeps its defaults.
    prompts.boxes.clear();
    WriteStream(storage.get(), "CActiveXView", Counted(DemoViewControl::kProgID));
    WriteStream(storage.get(), "Data", {0xff, 0xff, 0xff, 0x7f, 'x', 0});
    ASSERT_TRUE(app->OpenViewFromStorage(storage.get()));
    CActiveXView* view = Newest();
    ASSERT_NE(view, nullptr);
    auto* demo = dynamic_cast<DemoViewControl*>(view->GetControl().GetWidget());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->Note(), "");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "IPersistStream::Load failed for view data. Error=0x80004005");
}

TEST_F(ActiveXViewTest, AmbientPropertiesOfferCountedInterfacesNeverAddresses)
{
    CActiveXView* view = Open("Ambient.Probe");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(KeptSite(), nullptr);
    std::map<DISPID, AmbientAnswer> answers = AskAll(KeptSite());
    // The console is not offered; the model and the object are interfaces.
    EXPECT_EQ(answers[1000].hr, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(answers[1001].vt, VT_DISPATCH);
    EXPECT_EQ(answers[1002].vt, VT_DISPATCH);
    EXPECT_EQ(answers[1003].vt, VT_BSTR);
    EXPECT_EQ(answers[1004].text, "SYSA");
    EXPECT_EQ(answers[1005].text, sysa->objID().asString());
    EXPECT_EQ(answers[1006].text, "MVSS");
    EXPECT_EQ(answers[1007].vt, VT_I4);
    EXPECT_EQ(answers[1007].number, 7);
    EXPECT_EQ(answers[999].hr, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(answers[1008].hr, DISP_E_MEMBERNOTFOUND);
    for (const auto& [id, a] : answers) {
        if (id != 1007) {
            EXPECT_NE(a.vt, VT_I4) << id;
        }
    }

    // The control keeps the site past the view: it answers nothing then.
    CloseAll();
    answers = AskAll(KeptSite());
    for (const auto& [id, a] : answers) {
        EXPECT_EQ(a.hr, DISP_E_MEMBERNOTFOUND) << id;
    }
}

}  // namespace
