// The implementations of the single-header libraries, which the desktop takes from Debian's shared
// libraries; the browser build has none of those, so they are compiled once here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
// tinygltf includes both stb headers itself: a second inclusion would define their functions twice.
#include <tiny_gltf.h>
