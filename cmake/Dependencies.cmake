# Every outside library is wrapped in one pf_dep_* target, so rooms name what they need in one word.
find_package(PkgConfig REQUIRED)

find_package(nlohmann_json REQUIRED)
add_library(pf_dep_json INTERFACE)
target_link_libraries(pf_dep_json INTERFACE nlohmann_json::nlohmann_json)

find_package(glm REQUIRED)
add_library(pf_dep_glm INTERFACE)
target_link_libraries(pf_dep_glm INTERFACE glm::glm)
target_compile_definitions(pf_dep_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(pf_dep_stb INTERFACE)
target_link_libraries(pf_dep_stb INTERFACE PkgConfig::STB)

pkg_check_modules(TINYGLTF REQUIRED IMPORTED_TARGET tinygltf)
add_library(pf_dep_gltf INTERFACE)
target_link_libraries(pf_dep_gltf INTERFACE PkgConfig::TINYGLTF pf_dep_json pf_dep_stb)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(pf_dep_bullet INTERFACE)
target_link_libraries(pf_dep_bullet INTERFACE PkgConfig::BULLET)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(pf_dep_gl INTERFACE)
target_link_libraries(pf_dep_gl INTERFACE PkgConfig::EPOXY)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(pf_dep_sdl INTERFACE)
target_link_libraries(pf_dep_sdl INTERFACE PkgConfig::SDL2)

pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_library(pf_dep_freetype INTERFACE)
target_link_libraries(pf_dep_freetype INTERFACE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(pf_dep_audio INTERFACE)
target_link_libraries(pf_dep_audio INTERFACE PkgConfig::OPENAL PkgConfig::SNDFILE)

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
add_library(pf_dep_enet INTERFACE)
target_link_libraries(pf_dep_enet INTERFACE PkgConfig::ENET)

find_package(Boost 1.74 REQUIRED)
add_library(pf_dep_boost INTERFACE)
target_link_libraries(pf_dep_boost INTERFACE Boost::headers)
# TLS for the engine's HTTP client (the update check asks an https address).
find_package(OpenSSL REQUIRED)
add_library(pf_dep_tls INTERFACE)
target_link_libraries(pf_dep_tls INTERFACE OpenSSL::SSL OpenSSL::Crypto)

if(PF_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
