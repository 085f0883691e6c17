// The console starts the graph-editor kit with the graph view's view
// factories before anything else, and ends the kit when it ends.
#include <gtest/gtest.h>

#include "../app/AppTestSupport.h"
#include "CVeltrixApp.h"
#include "GraphKit.h"
#include "GraphViewFactories.h"
#include "GraphViewFactory.h"
#include "support/UiTestSupport.h"

namespace {

TEST(GraphKitStartTest, TheConsoleStartsTheKitWithItsFactoriesAndEndsIt)
{
    apptest::UseTestRegistry();
    uitest::EnsureApplication();
    uitest::PromptRecorder prompts;
    GraphKit::Shutdown();
    GraphViewFactory::RegisterNodeViewFactory(nullptr);
    GraphViewFactory::RegisterEdgeViewFactory(nullptr);

    // Started by a container: the start ends early, after the kit.
    apptest::Argv a({"Veltrix", "-Embedding"});
    CVeltrixApp app(a.argc(), a.argv());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(GraphKit::IsInitialized());
    EXPECT_EQ(GraphViewFactory::GetNodeViewFactory(), &QELGraphNodeViewFactory);
    EXPECT_EQ(GraphViewFactory::GetEdgeViewFactory(), &QELGraphEdgeViewFactory);
    app.ExitInstance();
    EXPECT_FALSE(GraphKit::IsInitialized());
}

}  // namespace
