// The size a window opens at: the size asked for, shrunk to fit the display's usable area with its aspect
// kept, so a window never spills off a small screen (and takes its buttons with it).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/render/renderer.h"

namespace eng {

// `usable` is the display's area minus task bars and the window's own frame; a size of 0 or less there
// means unknown, and the wanted size stays.
inline FrameSize fit_window_size(FrameSize wanted, FrameSize usable) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
    // Whole-number arithmetic: the side that limits is filled exactly, the other follows the aspect.
    const int64_t w = wanted.width, h = wanted.height, uw = usable.width, uh = usable.height;
    FrameSize out;
    if (uw * h <= uh * w) {
        out.width = usable.width;
        out.height = int(std::max<int64_t>(1, h * uw / w));
    } else {
        out.height = usable.height;
        out.width = int(std::max<int64_t>(1, w * uh / h));
    }
    return out;
}

}  // namespace eng
