#pragma once
// Shared by the tests of the views that host a control (the ActiveX and web
// views): the console with a small model holding the MVS system SYSA
// (MVSS, 7), a workspace, and the newest view of a template.
#include "CDocument.h"
#include "CMultiDocTemplate.h"
#include "../ViewTestSupport.h"

namespace viewtest {

class HostedViewFixture : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        model = std::make_unique<ConsoleModel>(*app->GetModel());
        ASSERT_TRUE(model->ready());
        sysa = model->Make("MVSS", 7, "SYSA");
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        model.reset();
    }
    // The view of the newest document of the template, after the events
    // that its opening posted.
    template <class View>
    View* Newest(ViewType viewType)
    {
        const auto& docs = app->GetViewTemplate(viewType)->GetDocuments();
        if (docs.empty()) return nullptr;
        auto* view = dynamic_cast<View*>(docs.back()->GetViews().front());
        uitest::ProcessEvents();
        return view;
    }
    void CloseAll()
    {
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    std::unique_ptr<ConsoleModel> model;
    QELLOBObj* sysa = nullptr;
    Workspace ws;
};

}  // namespace viewtest
