/*
 * Turns textures, off-screen views and whole frames into GL work, keeping all state in one Impl.
 * Textures are known outside by ids that index Impl's map; an entry either owns its GL texture or
 * borrows the colour target of an off-screen view. A frame runs begin_frame, render_world,
 * draw_canvas, end_frame: the first sets the size and resets the draw count that the later ones
 * rely on, the last publishes that count and drops stale labels. Everything that touches GL needs
 * the context to be current on the calling thread.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/gl/gl_renderer_impl.h"

// The renderer's outside: textures, frames, off-screen views and read-back. The passes live in gl/.
namespace eng {

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here rather than in the header because unique_ptr can delete Impl only where its type is
// complete.
GlRenderer::~GlRenderer() = default;

// Options are stored before init runs, so init can read them. When init fails the half-made
// renderer is destroyed and the caller gets null.
std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererOptions& options, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_->options = options;
    if (!r->impl_->init(error)) return nullptr;
    return r;
}

#ifdef __EMSCRIPTEN__
namespace {
// WebGL2 has no texture swizzle: a coverage texture goes up as white RGBA with the byte as alpha.
std::vector<uint8_t> coverage_as_rgba(const TexturePixels& px) {
    // Everything starts at 255 and only each fourth byte is overwritten: coverage {10, 200}
    // becomes 255 255 255 10, 255 255 255 200. The casts to size_t come before the products, so
    // large sizes do not overflow int.
    std::vector<uint8_t> out(size_t(px.width) * size_t(px.height) * 4, 255);
    for (size_t i = 0, n = size_t(px.width) * size_t(px.height); i < n; ++i) out[i * 4 + 3] = px.data[i];
    return out;
}
}  // namespace
#endif

// Returns 0 for invalid pixels; draw_canvas batches use that same id for untextured shapes.
TextureId GlRenderer::create_texture(const TexturePixels& px, const TextureOptions& options) {
    if (!px.valid()) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 3 texels wide
    // would be read as 4 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (px.channels == 1) {
#ifdef __EMSCRIPTEN__
        const std::vector<uint8_t> rgba = coverage_as_rgba(px);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
#else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, px.width, px.height, 0, GL_RED, GL_UNSIGNED_BYTE, px.data);
        // Coverage: white with the byte as alpha, so fonts and masks tint with the vertex colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data);
    }
    bool nearest = options.filter == TextureFilter::Nearest;
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter is chosen only when the levels were generated; on a texture with level 0
    // alone it would leave the texture incomplete, and sampling would give black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    options.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                    : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    TextureId tid = impl_->next_texture++;
    // The map keeps the caller's channel count, even where a coverage texture is stored as RGBA;
    // update_texture compares against it. The true marks the GL texture as owned.
    impl_->textures[tid] = gl::Texture{id, px.width, px.height, px.channels, true, options.mipmaps};
    return tid;
}

void GlRenderer::update_texture(TextureId id, int x, int y, const TexturePixels& px) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !it->second.owned || !px.valid()) return;
    const gl::Texture& t = it->second;
    // A patch that sticks out is refused whole, not clipped: 10 texels at x = 250 in a texture 256
    // wide reach 260, so nothing is written. The channel count must match too.
    if (px.channels != t.channels || x < 0 || y < 0 || x + px.width > t.width || y + px.height > t.height)
        return;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    if (px.channels == 1) {
        const std::vector<uint8_t> rgba = coverage_as_rgba(px);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, px.width, px.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return;
    }
#endif
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, px.width, px.height, px.channels == 1 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, px.data);
}

void GlRenderer::destroy_texture(TextureId id) {
    impl_->drop_texture(id);
}

FrameSize GlRenderer::texture_size(TextureId id) const {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return {};
    return {it->second.width, it->second.height};
}

void GlRenderer::begin_frame(FrameSize size) {
    impl_->frame = size;
    impl_->draws = 0;
    ++impl_->frame_counter;
    // Time moves a fixed sixtieth of a second per frame, whatever the real frame rate, so the same
    // number of frames gives the same time.
    impl_->time += 1.0 / 60.0;
    impl_->window_clear_pending = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    // A scissor left on by earlier drawing would also cut glClear down to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    impl_->set_instance_defaults();
}

void GlRenderer::render_world(RenderWorld& world) {
    Impl& im = *impl_;
    world.sync_all();
    // Off-screen views first, so their textures are ready for this frame's 2D layers.
    for (ViewportItem* v : world.viewports.items) {
        // A view showing the world being rendered is skipped. Only this world's own list is
        // walked, not the views inside a view's world.
        if (!v->world || v->world == &world) continue;
        bool draw = v->update == ViewportUpdate::Always ||
                    (v->update == ViewportUpdate::WhenVisible && v->shown) ||
                    (v->update == ViewportUpdate::Once && !v->rendered);
        int vw = std::clamp(v->width, 1, 8192), vh = std::clamp(v->height, 1, 8192);
        auto& slot = im.viewports[v];
        if (!slot) slot = std::make_unique<Impl::ViewTargets>();
        bool fresh = slot->output.width != vw || slot->output.height != vh;
        slot->output.ensure(vw, vh, GL_RGBA8, false);
        // New or resized targets get a new texture id, so callers must read v->texture again after
        // a resize. The new picture is empty, so a Once view already rendered at 256 x 256 is
        // drawn again when it becomes 512 x 256; a Disabled one gets its id but stays undrawn.
        if (fresh) {
            if (v->texture) im.textures.erase(v->texture);
            v->texture = im.next_texture++;
            im.textures[v->texture] = gl::Texture{slot->output.color, vw, vh, 4, false, false};
            draw = draw || v->update != ViewportUpdate::Disabled;
        }
        if (!draw) continue;
        v->world->sync_all();
        im.render_view(*v->world, *slot, vw, vh, slot->output.fbo, v->transparent_background, v->msaa, true);
        v->rendered = true;
    }
    // Targets of views that went away.
    for (auto it = im.viewports.begin(); it != im.viewports.end();) {
        if (std::find(world.viewports.items.begin(), world.viewports.items.end(), it->first) ==
            world.viewports.items.end()) {
            // The item may already be destroyed, so its pointer is compared but never followed;
            // its ids are found by GL name instead. They must go before the targets do, or they
            // would name a deleted texture.
            for (auto t = im.textures.begin(); t != im.textures.end();) {
                if (!t->second.owned && t->second.id == it->second->output.color)
                    t = im.textures.erase(t);
                else
                    ++t;
            }
            it = im.viewports.erase(it);
        } else {
            ++it;
        }
    }
    im.render_view(world, im.main_view, im.frame.width, im.frame.height, 0, false, 0, false);
}

void GlRenderer::draw_canvas(const std::vector<CanvasBatch>& batches) {
    impl_->draw_canvas(batches);
}

void GlRenderer::end_frame() {
    Impl& im = *impl_;
    im.flush_window_clear();
    im.draws_last = im.draws;
    // Label rasters nobody drew for a while are dropped (texts that change every frame would pile up).
    for (auto it = im.labels.begin(); it != im.labels.end();) {
        // A label last used in frame 100 survives through frame 220 and is dropped at the end of
        // frame 221.
        if (im.frame_counter - it->second.last_used > 120) {
            destroy_texture(it->second.texture);
            it = im.labels.erase(it);
        } else {
            ++it;
        }
    }
}

int GlRenderer::draw_calls_last_frame() const {
    return impl_->draws_last;
}

void GlRenderer::prewarm(RenderWorld& world, RenderWorld* samples) {
    auto start = std::chrono::steady_clock::now();
    impl_->prewarm(world, samples);
    // The 2D layers meet textures of each kind as a screen goes on (a banner's text, an icon): one pixel of
    // each, so the software rasteriser has compiled the batch code for every kind of texture.
    FrameSize kept = impl_->frame;
    // Prewarming may come before the first begin_frame, when there is no size yet; 64 x 64 stands
    // in and the kept size is put back below.
    if (impl_->frame.width <= 0 || impl_->frame.height <= 0) impl_->frame = {64, 64};
    std::vector<TextureId> made;
    std::vector<CanvasBatch> batches;
    const uint8_t px[4 * 4 * 4] = {};
    auto add = [&](TextureId id) {
        CanvasBatch b;
        b.texture = id;
        b.vertices = {{{0, 0}, {0, 0}, Color(1, 1, 1, 0)},
                      {{1, 0}, {1, 0}, Color(1, 1, 1, 0)},
                      {{0, 1}, {0, 1}, Color(1, 1, 1, 0)}};
        b.indices = {0, 1, 2};
        batches.push_back(std::move(b));
    };
    add(0);  // untextured rectangles
    // Two channel counts, two filters and sides of 4 or 3, a power of two or not, make 16
    // textures; with the untextured batch that is 17. The 64 zero bytes of px cover the largest, 4
    // x 4 with four channels.
    for (int channels : {1, 4})
        for (TextureFilter filter : {TextureFilter::Linear, TextureFilter::Nearest})
            for (int w : {4, 3})
                for (int h : {4, 3}) {
                    TextureOptions opt;
                    opt.filter = filter;
                    if (TextureId id = create_texture({w, h, channels, px}, opt)) {
                        made.push_back(id);
                        add(id);
                    }
                }
    impl_->draw_canvas(batches);
    impl_->busy();
    for (TextureId id : made) destroy_texture(id);
    impl_->frame = kept;
    // Waits for the GPU, so the measured time includes the work queued above and not just its
    // submission.
    glFinish();
    impl_->prewarm_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::set_busy_hook(std::function<void()> hook, double interval_ms) {
    impl_->busy_hook = std::move(hook);
    impl_->busy_interval_ms = interval_ms;
}

double GlRenderer::last_prewarm_ms() const {
    return impl_->prewarm_ms;
}

int GlRenderer::programs_built() const {
    return impl_->programs_built;
}

void GlRenderer::set_clear_color(const Color& c) {
    impl_->clear = c;
}

std::vector<uint8_t> GlRenderer::read_pixels() const {
    impl_->flush_window_clear();
    int w = impl_->frame.width, h = impl_->frame.height;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    if (px.empty()) return px;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL returns the bottom row first, while callers get the top row first: with h = 3, row 0 goes
    // to row 2. A frame of zero size has already returned empty.
    std::vector<uint8_t> flipped(px.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<long>(y * row), row,
                    flipped.begin() + static_cast<long>((h - 1 - y) * row));
    return flipped;
}

// Reads through a temporary framebuffer. Rows keep their stored order, unlike read_pixels, so an
// uploaded image comes back with its first row first. An unknown id, or a format that cannot be
// attached, gives an empty result.
std::vector<uint8_t> GlRenderer::read_texture(TextureId id) const {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return {};
    const gl::Texture& t = it->second;
    std::vector<uint8_t> px(static_cast<size_t>(t.width) * t.height * 4);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else {
        px.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return px;
}

}  // namespace eng
