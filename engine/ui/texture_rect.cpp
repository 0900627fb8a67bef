/*
 * Fits a texture into the control by working out two rectangles, one in the control's own frame
 * and one in texture coordinates, and passing both to a single draw call. The stretch mode picks
 * the pair and the flips then mirror the second. Since the look fields can be assigned directly, a
 * snapshot of them is compared to notice a change.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.h"

namespace eng::ui {

Vec2 TextureRect::_minimum_size() const {
    if (!texture || ignore_texture_size) return Vec2(0.0f);
    return Vec2(texture->width(), texture->height());
}

bool TextureRect::_look_changed() {
    // The version is part of the snapshot so that new pixels in the same texture object count as a
    // change too.
    Look now{texture.get(), texture ? texture->version() : 0, stretch_mode, flip_h, flip_v};
    if (now == last_look_) return false;
    last_look_ = now;
    return true;
}

void TextureRect::_draw() {
    if (!texture) return;
    const Vec2 ts(texture->width(), texture->height());
    const Vec2 s = size();
    Rect2 r(Vec2(0.0f), s);
    Rect2 uv(0, 0, 1, 1);
    switch (stretch_mode) {
        case StretchMode::Scale:
            break;
        case StretchMode::Tile:
            // Texture coordinates beyond 1 make the repeats: a 200-wide control with a 64-wide
            // texture spans 3.125 copies.
            uv.size = s / glm::max(ts, Vec2(1.0f));
            break;
        case StretchMode::Keep:
            r.size = ts;
            break;
        case StretchMode::KeepCentered:
            r = Rect2(glm::floor((s - ts) * 0.5f), ts);
            break;
        case StretchMode::KeepAspect:
        case StretchMode::KeepAspectCentered: {
            const float k = std::min(s.x / std::max(ts.x, 1.0f), s.y / std::max(ts.y, 1.0f));
            r.size = ts * k;
            if (stretch_mode == StretchMode::KeepAspectCentered) r.position = (s - r.size) * 0.5f;
            break;
        }
        case StretchMode::KeepAspectCovered: {
            // Fill the rect and crop the texture's overflow through the UVs.
            const float k = std::max(s.x / std::max(ts.x, 1.0f), s.y / std::max(ts.y, 1.0f));
            // A 200x100 control with a 100x100 texture gives k = 2 and shown = (1, 0.5), so the
            // UVs start at (0, 0.25) and the top and bottom quarters are cut.
            const Vec2 shown = s / (ts * k);
            uv = Rect2((Vec2(1.0f) - shown) * 0.5f, shown);
            break;
        }
    }
    // Mirrors by starting at the far edge with a negative size, which keeps any crop or tiling
    // chosen above.
    if (flip_h) uv = Rect2(Vec2(uv.end().x, uv.position.y), Vec2(-uv.size.x, uv.size.y));
    if (flip_v) uv = Rect2(Vec2(uv.position.x, uv.end().y), Vec2(uv.size.x, -uv.size.y));
    draw_texture_rect(texture, r, Color(1, 1, 1), uv);
}

}  // namespace eng::ui
