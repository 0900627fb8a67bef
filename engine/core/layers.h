// Layer bit masks are shared by physics (collision layers) and rendering (render layers, cull masks).
#pragma once

#include <cstdint>

namespace eng {

inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

}  // namespace eng
