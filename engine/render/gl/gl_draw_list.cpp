#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/text_raster.h"

// Sorting a world into what the passes draw: shadow casters, opaque and blended entries, label rasters.
namespace eng {

void GlRenderer::Impl::collect(RenderWorld& world, const CameraItem& cam, ViewState& vs,
                               const gl::Frustum& frustum, bool everything) {
    lists.clear();
    auto& opaque = lists.opaque;
    auto& blended = lists.blended;
    auto& casters = lists.casters;
    auto depth_of = [&](const Vec3& p) { return -(vs.view * Vec4(p, 1.0f)).z; };
    for (const MeshItem* mi : world.meshes.items) {
        if (!mi->visible || !mi->mesh) continue;
        Mat4 model = mi->transform.to_mat4();
        gl::Sphere sph = gl::world_sphere(mi->mesh->bounds(), model);
        gl::WorldBox box = gl::world_box(mi->mesh->bounds(), model);
        bool seen = (mi->layers & cam.cull_mask) && (everything || frustum.sees(sph.center, sph.radius));
        for (size_t s = 0; s < mi->mesh->surfaces().size(); ++s) {
            MaterialRef mr = mi->material_for(s);
            const Material* m = mr ? mr.get() : &gl::default_material();
            // A billboard turns to the camera, so only its sphere bounds it.
            gl::WorldBox reach = m->billboard ? gl::WorldBox{} : box;
            DrawEntry e{mi->mesh.get(),       s,    m, model, mi->layers, sph, nullptr, 0,
                        depth_of(sph.center), reach};
            // The shadow map is fitted to the casters' mesh boxes, so they keep those.
            if (mi->cast_shadows && !m->is_transparent() && m->shading == ShadingMode::Lit)
                casters.push_back(e);
            if (!seen) continue;
            // What a surface receives (decals, lamps, shadow) is chosen by its own box: a room merged
            // into one mesh otherwise hands the floor and walls every decal on the table, and each of
            // their pixels pays for them.
            const Aabb& own = mi->mesh->surface_bounds(s);
            if (e.box.known && !own.empty) e.box = gl::world_box(own, model);
            (m->is_transparent() ? blended : opaque).push_back(e);
        }
    }
    for (const ParticlesItem* pi : world.particles.items) {
        if (!pi->visible || !pi->mesh || !(pi->layers & cam.cull_mask)) continue;
        if (pi->particles.empty() && !everything) continue;
        Mat4 model = pi->local_coords ? pi->transform.to_mat4() : Mat4(1.0f);
        for (size_t s = 0; s < pi->mesh->surfaces().size(); ++s) {
            const Material* m = pi->material ? pi->material.get() : &gl::default_material();
            DrawEntry e{
                pi->mesh.get(), s, m, model, pi->layers, {}, pi, 0, depth_of(pi->transform.origin), {}};
            (m->is_transparent() ? blended : opaque).push_back(e);
        }
    }
    // Labels share one material per style; kept alive for this frame only. Reserved up front so the
    // entries' pointers into it stay valid.
    auto& label_materials = lists.label_materials;
    label_materials.reserve(world.labels.items.size());
    for (const LabelItem* li : world.labels.items) {
        if (!li->visible || li->text.empty() || !(li->layers & cam.cull_mask)) continue;
        int tw = 0, th = 0;
        TextureId tex = label_texture(*li, &tw, &th);
        if (!tex) continue;
        Material& m = label_materials.emplace_back();
        m.shading = li->shaded ? ShadingMode::Lit : ShadingMode::Unshaded;
        m.transparency = Transparency::AlphaBlend;
        m.cull = CullMode::Disabled;
        m.billboard = li->billboard;
        m.no_depth_test = li->no_depth_test;
        m.render_priority = li->render_priority;
        Mat4 model = li->transform.to_mat4() *
                     glm::scale(Mat4(1.0f), Vec3(tw * li->pixel_size, th * li->pixel_size, 1));
        DrawEntry e{quad.get(), 0,          &m,
                    model,      li->layers, {li->transform.origin, 1.0f},
                    nullptr,    tex,        depth_of(li->transform.origin),
                    {}};
        blended.push_back(e);
    }
}

TextureId GlRenderer::Impl::label_texture(const LabelItem& l, int* w, int* h) {
    std::string key = l.text + '\x1f' + std::to_string(l.font_size) + '\x1f' +
                      std::to_string(l.outline_size) + '\x1f' + l.modulate.to_html() +
                      l.outline_color.to_html();
    auto it = labels.find(key);
    if (it == labels.end()) {
        TextRaster r = rasterize_text(l.text, l.font_size, l.modulate, l.outline_size, l.outline_color);
        gl::LabelTexture lt;
        if (!r.empty()) {
            lt.texture = add_label_picture(r.width, r.height, r.rgba.data());
            lt.width = r.width;
            lt.height = r.height;
        }
        it = labels.emplace(key, lt).first;
    }
    it->second.last_used = frame_counter;
    *w = it->second.width;
    *h = it->second.height;
    return it->second.texture;
}

TextureId GlRenderer::Impl::add_label_picture(int w, int h, const uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const TextureId tid = next_texture++;
    textures[tid] = gl::Texture{id, w, h, 4, true, false};
    return tid;
}

void GlRenderer::Impl::drop_texture(TextureId id) {
    auto it = textures.find(id);
    if (it == textures.end() || !it->second.owned) return;
    glDeleteTextures(1, &it->second.id);
    textures.erase(it);
}

}  // namespace eng
