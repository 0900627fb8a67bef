// The game's window: an SDL window with its GL context (lives in the render room so render tests can
// open a headless context without the platform).
#pragma once

#include "engine/render/gl_window.h"

namespace eng {
using Window = GlWindow;
using WindowConfig = GlWindowConfig;
}  // namespace eng
