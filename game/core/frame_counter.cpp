#include "game/core/frame_counter.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"

namespace pf {

FrameCounter::FrameCounter() : eng::ui::CanvasLayer("FpsLayer", LAYER) {
    process_mode = eng::ProcessMode::Always;
    label_ = add<eng::ui::Label>("", "Fps");
    // Anchored to the top-right corner: left edge 190 and right edge 40 pixels in, top 258 down.
    label_->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    label_->offset[eng::ui::SIDE_LEFT] = -190.0f;
    label_->offset[eng::ui::SIDE_RIGHT] = -40.0f;
    label_->offset[eng::ui::SIDE_TOP] = 258.0f;
    label_->offset[eng::ui::SIDE_BOTTOM] = 258.0f;
    label_->horizontal_alignment = eng::ui::HAlign::Right;
    label_->font_size = 24;
    label_->font_color = COLOR_CREAM;
    label_->outline_size = 8;
    label_->outline_color = COLOR_NAVY_DARK;
    label_->mouse_filter = eng::ui::MouseFilter::Ignore;
}

void FrameCounter::set_fps(double fps) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d FPS", int(std::lround(std::isfinite(fps) ? fps : 0.0)));
    label_->set_text(buf);
}

const std::string& FrameCounter::text() const {
    return label_->text();
}

}  // namespace pf
