/*
 * Holds the one Graphviz context of the program, made on demand and guarded by the mutex of
 * GraphvizLayout. Initialize only triggers the making early, and a call of LayoutContext after
 * Shutdown makes a fresh context.
 */
#include "GraphKit.h"

#include <graphviz/gvc.h>

#include <mutex>

#include "GraphvizLayout.h"

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}

namespace {

// The plugins Graphviz gets without reading its configuration file.
lt_symlist_t g_builtins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
    {nullptr, nullptr},
};

GVC_t* g_context = nullptr;

}  // namespace

bool GraphKit::Initialize() { return LayoutContext() != nullptr; }

void GraphKit::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(GraphvizLayout::Mutex());
    if (g_context) gvFreeContext(g_context);
    g_context = nullptr;
}

bool GraphKit::IsInitialized()
{
    std::lock_guard<std::recursive_mutex> lock(GraphvizLayout::Mutex());
    return g_context != nullptr;
}

void* GraphKit::LayoutContext()
{
    // The mutex is recursive, so a thread that already holds it can ask for the context without
    // blocking itself.
    std::lock_guard<std::recursive_mutex> lock(GraphvizLayout::Mutex());
    if (!g_context) {
        // Warnings of the layouts are not the operator's business.
        agseterr(AGERR);
        // A failure leaves the pointer null, so the next call tries again.
        g_context = gvContextPlugins(g_builtins, 0);
    }
    return g_context;
}
