# The browser build's outside libraries, wrapped in the same pf_dep_* targets as on the desktop.
# Header-only ones are the build machine's own, reached through a folder of links: the whole of
# /usr/include would bring the host's C library in. SDL2, Bullet and FreeType are Debian's sources built
# for wasm by tools/web.sh; OpenAL and WebGL are Emscripten's. No ENet or Boost: no LAN in a browser.
set(PF_WEB_PREFIX "" CACHE PATH "Where tools/web.sh installed SDL2, Bullet and FreeType built for the web")
if(NOT PF_WEB_PREFIX)
  set(PF_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
      "Where tools/web.sh installed SDL2, Bullet and FreeType built for the web" FORCE)
endif()
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath freetype)
  if(NOT EXISTS "${PF_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in ${PF_WEB_PREFIX}/lib: run tools/web.sh, which builds it")
  endif()
endforeach()

set(PF_HOST_HEADERS "${CMAKE_BINARY_DIR}/host_headers")
file(MAKE_DIRECTORY "${PF_HOST_HEADERS}")
foreach(h nlohmann glm stb tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: install the Debian package that has it")
  endif()
  if(NOT EXISTS "${PF_HOST_HEADERS}/${h}")
    file(CREATE_LINK "/usr/include/${h}" "${PF_HOST_HEADERS}/${h}" SYMBOLIC)
  endif()
endforeach()

add_library(pf_dep_json INTERFACE)
target_include_directories(pf_dep_json SYSTEM INTERFACE "${PF_HOST_HEADERS}")

add_library(pf_dep_glm INTERFACE)
target_include_directories(pf_dep_glm SYSTEM INTERFACE "${PF_HOST_HEADERS}")
target_compile_definitions(pf_dep_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(pf_dep_stb INTERFACE)
target_include_directories(pf_dep_stb SYSTEM INTERFACE "${PF_HOST_HEADERS}/stb")

# Debian ships stb and tinygltf compiled for the host only; their one implementation file is built here.
add_library(pf_web_header_impl STATIC "${CMAKE_SOURCE_DIR}/web/header_libraries.cpp")
target_link_libraries(pf_web_header_impl PRIVATE pf_dep_json pf_dep_stb)
target_compile_options(pf_web_header_impl PRIVATE -w)
add_library(pf_dep_gltf INTERFACE)
target_link_libraries(pf_dep_gltf INTERFACE pf_dep_json pf_dep_stb pf_web_header_impl)

add_library(pf_dep_bullet INTERFACE)
target_include_directories(pf_dep_bullet SYSTEM INTERFACE "${PF_WEB_PREFIX}/include/bullet")
target_link_libraries(pf_dep_bullet INTERFACE "${PF_WEB_PREFIX}/lib/libBulletDynamics.a"
                                              "${PF_WEB_PREFIX}/lib/libBulletCollision.a"
                                              "${PF_WEB_PREFIX}/lib/libLinearMath.a")

# WebGL2 is OpenGL ES 3.0: the renderer's GLES path, with a small stand-in for the loader's header.
add_library(pf_dep_gl INTERFACE)
target_include_directories(pf_dep_gl INTERFACE "${CMAKE_SOURCE_DIR}/web/include")

add_library(pf_dep_sdl INTERFACE)
# Not a system folder: Emscripten puts its own old SDL headers among those, and they must not win.
target_include_directories(pf_dep_sdl INTERFACE "${PF_WEB_PREFIX}/include/SDL2" "${PF_WEB_PREFIX}/include")
target_link_libraries(pf_dep_sdl INTERFACE "${PF_WEB_PREFIX}/lib/libSDL2.a")

add_library(pf_dep_freetype INTERFACE)
target_include_directories(pf_dep_freetype SYSTEM INTERFACE "${PF_WEB_PREFIX}/include/freetype2")
target_link_libraries(pf_dep_freetype INTERFACE "${PF_WEB_PREFIX}/lib/libfreetype.a")

# Emscripten's OpenAL on Web Audio; sound files are not decoded in the browser (the game makes its
# sounds in code).
add_library(pf_dep_audio INTERFACE)
target_include_directories(pf_dep_audio INTERFACE "${CMAKE_SOURCE_DIR}/web/include")
target_link_libraries(pf_dep_audio INTERFACE openal)

# nlohmann::json and tinygltf report bad files by throwing; Emscripten catches nothing unless asked.
add_compile_options(-fexceptions)
