# The browser build's program: plofrand.js, .wasm and .data (the asset folder with the English catalogue
# and the game font, and one bold sans for the texts the game font lacks), and the page that loads them.
set(PF_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(NOT EXISTS "${PF_WEB_FONT}")
  message(FATAL_ERROR "${PF_WEB_FONT} is missing: install fonts-dejavu-core")
endif()
target_sources(plofrand PRIVATE "${CMAKE_SOURCE_DIR}/app/web_probe.cpp")
file(GLOB_RECURSE pf_web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
target_link_options(plofrand PRIVATE
  -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js -lopenal
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PF_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET plofrand APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" ${pf_web_assets})
# The served folder holds the page and the program's three files, nothing else of the build.
set(PF_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(plofrand PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PF_WEB_SITE}")
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${PF_WEB_SITE}/index.html" COPYONLY)
