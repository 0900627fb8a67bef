// The browser build's stand-in for libepoxy's header: WebGL2 is OpenGL ES 3.0, whose functions Emscripten
// links directly, so there is nothing to load at run time.
#pragma once

#include <GLES3/gl3.h>

// After the core header: the extensions stand on its types.
#include <GLES2/gl2ext.h>
