#include "engine/ui/ui_setup.h"

#include "engine/input/input_map.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"

namespace eng::ui {

namespace {
// Marks a tree whose interface is already hooked in.
struct UiInstalled {
    bool done = false;
};
}  // namespace

UiRoot& install_ui(SceneTree& tree) {
    UiRoot& ui = tree.ext<UiRoot>();
    ui.bind(&tree);
    auto& installed = tree.ext<UiInstalled>();
    if (installed.done) return ui;
    installed.done = true;
    InputServer& input = InputServer::of(tree);
    const InputMap& map = input.map();
    ui.action_resolver = [&map](const InputEvent& e) {
        // The game's bindings when it registered the ui_* actions; the usual keys and buttons otherwise.
        if (map.has_action("ui_accept")) return input_map_resolver(map)(e);
        return default_ui_action(e);
    };
    UiRoot* root = &ui;
    input.add_handler(nullptr, InputStage::Controls,
                      [root](const InputEvent& e) { return root->handle_event(e); });
    return ui;
}

std::function<std::vector<CanvasBatch>(FrameSize)> ui_canvas(UiRoot& ui, Renderer& renderer) {
    return [&ui, &renderer](FrameSize size) {
        ui.fit_to_window(Vec2(static_cast<float>(size.width), static_cast<float>(size.height)));
        return ui.build_batches(&renderer);
    };
}

}  // namespace eng::ui
