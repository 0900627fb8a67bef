// Everything one view can see: items register here while they exist (nodes on entering the tree). A scene
// tree has one (tree.ext<RenderWorld>()); each off-screen view has its own.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/render/render_items.h"

namespace eng {

class RenderWorld;

enum class ViewportUpdate { Disabled, Once, WhenVisible, Always };

// An off-screen view: its world drawn through its own camera into a texture the 2D layers can show.
struct ViewportItem {
    RenderWorld* world = nullptr;
    int width = 256;
    int height = 256;
    bool transparent_background = true;
    int msaa = 4;  // samples; 0 or 1 = none
    ViewportUpdate update = ViewportUpdate::Always;
    bool shown = true;      // set by whoever displays the texture (WhenVisible)
    bool rendered = false;  // set after a Once view has been drawn
    TextureId texture = 0;  // filled by the renderer; stays valid while the item is registered
};

class RenderWorld {
  public:
    template <class T>
    struct List {
        std::vector<T*> items;
        void add(T* item) {
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
        }
        void remove(T* item) { items.erase(std::remove(items.begin(), items.end(), item), items.end()); }
    };

    List<MeshItem> meshes;
    List<DirectionalLightItem> directional_lights;
    List<OmniLightItem> omni_lights;
    List<CameraItem> cameras;
    List<EnvironmentItem> environments;
    List<DecalItem> decals;
    List<ParticlesItem> particles;
    List<LabelItem> labels;
    List<ViewportItem> viewports;

    template <class T>
    List<T>& list() {
        if constexpr (std::is_same_v<T, MeshItem>)
            return meshes;
        else if constexpr (std::is_same_v<T, DirectionalLightItem>)
            return directional_lights;
        else if constexpr (std::is_same_v<T, OmniLightItem>)
            return omni_lights;
        else if constexpr (std::is_same_v<T, CameraItem>)
            return cameras;
        else if constexpr (std::is_same_v<T, EnvironmentItem>)
            return environments;
        else if constexpr (std::is_same_v<T, DecalItem>)
            return decals;
        else if constexpr (std::is_same_v<T, ParticlesItem>)
            return particles;
        else if constexpr (std::is_same_v<T, LabelItem>)
            return labels;
        else
            return viewports;
    }

    // The camera marked current, else the first registered; null when there is none.
    CameraItem* current_camera() const;
    void make_current(CameraItem* camera);
    const Environment& environment() const;
    // Calls sync() on every registered item.
    void sync_all();

  private:
    Environment default_environment_;
};

}  // namespace eng
