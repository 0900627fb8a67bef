// A projected box decal (blob shadows, marks): paints down its -Y onto surfaces on the layers of its mask.
#pragma once

#include "engine/render/render_node.h"

namespace eng {

class Decal3D : public RenderNode3D<DecalItem> {
  public:
    explicit Decal3D(std::string name = "Decal") : RenderNode3D(std::move(name)) {}
    void set_size(const Vec3& s) { item().size = s; }
    void set_albedo_texture(TextureId t) { item().albedo_texture = t; }
    void set_emission_texture(TextureId t) { item().emission_texture = t; }
    void set_modulate(const Color& c) { item().modulate = c; }
    // Layers whose surfaces receive the decal.
    void set_cull_mask(uint32_t mask) { item().cull_mask = mask; }
};

}  // namespace eng
