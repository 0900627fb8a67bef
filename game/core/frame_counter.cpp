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
    // Tucked into the top-left corner above everything the screens put there: the menus and the phone
    // list fill the right-hand side at every height, and the display's corner panels start 30 down.
    label_->anchor = {0.0f, 0.0f, 0.0f, 0.0f};
    label_->offset[eng::ui::SIDE_LEFT] = EDGE;
    label_->offset[eng::ui::SIDE_RIGHT] = EDGE + WIDTH;
    label_->offset[eng::ui::SIDE_TOP] = 0.0f;
    label_->offset[eng::ui::SIDE_BOTTOM] = 0.0f;
    label_->horizontal_alignment = eng::ui::HAlign::Left;
    label_->font_size = FONT_SIZE;
    label_->font_color = COLOR_CREAM;
    label_->outline_size = 6;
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
