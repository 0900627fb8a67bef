// GLSL sources of the built-in passes (no #version line; Program::build adds it).
#pragma once

namespace eng::gl::shaders {

extern const char* const SCENE_VS;
extern const char* const SCENE_FS;  // lit and unshaded surfaces; CUSTOM_SNIPPET hook for custom shaders
extern const char* const DEPTH_FS;  // shadow map
extern const char* const FULLSCREEN_VS;
extern const char* const SKY_FS;
extern const char* const GLOW_DOWN_FS;  // the glow's bright part, gathered from 8 x 8 cells
extern const char* const POST_DOWN_FS;  // glow's bright part and far blur's picture from 4 x 4 cells, in one pass
extern const char* const POST_BLUR_FS;  // the glow's and far blur's blurs, in one pass
extern const char* const COMPOSITE_FS;  // dof, glow, exposure, tone mapping, adjustments, sRGB
extern const char* const CANVAS_VS;
extern const char* const CANVAS_FS;

}  // namespace eng::gl::shaders
