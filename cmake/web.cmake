# The browser build (emcmake cmake ... -DZEDWAY_WEB_PREFIX=DIR; scripts/web does this). The same
# engine and game folders build as for the desktop; only the libraries underneath differ, and
# they come in under the target names the folders already link: SDL2 and Bullet built for the
# browser into ZEDWAY_WEB_PREFIX, Debian's header-only nlohmann-json and stb, WebGL 2 for GL.
set(ZEDWAY_WEB_PREFIX "" CACHE PATH "SDL2 and Bullet built for the browser (scripts/web)")
if(NOT EXISTS "${ZEDWAY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ZEDWAY_WEB_PREFIX must hold SDL2 and Bullet built for the browser: run scripts/web")
endif()
set(web_include "${ZEDWAY_WEB_PREFIX}/include")

# No -pthread: threads need a cross-origin isolated page. Scene loads run on the main thread here.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2"
  INTERFACE_LINK_LIBRARIES "${ZEDWAY_WEB_PREFIX}/lib/libSDL2.a")

add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/bullet"
  INTERFACE_LINK_LIBRARIES
    "${ZEDWAY_WEB_PREFIX}/lib/libBulletDynamics.a;${ZEDWAY_WEB_PREFIX}/lib/libBulletCollision.a;${ZEDWAY_WEB_PREFIX}/lib/libLinearMath.a")

enable_language(C)
add_library(zedway_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/compat/stb.c")
target_include_directories(zedway_web_stb SYSTEM PUBLIC "${web_include}/stb")
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES zedway_web_stb)

# The GL slot: WebGL 2 through the GLES 3 headers of the toolchain, no loader.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::EPOXY PROPERTIES INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# The game reads its files at these paths; web/pack.py packs them (see zedway_web_page).
set(ZEDWAY_ASSETS_DIR "/assets")
set(ZEDWAY_FONT "/fonts/DejaVuSans.ttf" CACHE FILEPATH "" FORCE)
set(ZEDWAY_FONT_BOLD "/fonts/DejaVuSans-Bold.ttf" CACHE FILEPATH "" FORCE)
set(zedway_web_fonts /usr/share/fonts/truetype/dejavu)

# Turns the zedway executable into the page's zedway.js and zedway.wasm, next to our own page
# and its glue in build-web/web/, with the game's files in packages fetched by the page: what
# the menu needs first, each later scene's own files when it is wanted (web/pack.py). Target
# zedway_web_site makes the whole site.
function(zedway_web_page target)
  set(dir "${CMAKE_BINARY_DIR}/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_zedway_state_dump,_zedway_ui_point,_zedway_load_scene,_zedway_ui_controls"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency,ccall"
    # SDL's sound calls back into the game through dynCall, which this runtime leaves out.
    # (read from a file: the name starts with a dollar sign, which no build tool passes through intact)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/compat/runtime-functions.json")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  # The meshes go in their binary form, written by the engine's own packer run under node (so
  # the bytes are the ones this build's reader expects).
  add_executable(zedway_web_meshpack "${CMAKE_SOURCE_DIR}/tools/meshpack/main.cpp")
  target_link_libraries(zedway_web_meshpack PRIVATE engine_render zedway_warnings)
  target_link_options(zedway_web_meshpack PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
  set_target_properties(zedway_web_meshpack PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
  set(mesh_cache "${CMAKE_BINARY_DIR}/mesh-cache")
  # The fonts cut down to the characters the game bakes (engine/ui/Font.cpp), with Debian's
  # python and its fontTools (scripts/web installs python3-fonttools).
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(page index.html zedway-page.js sw.js manifest.webmanifest serve.py)
  list(TRANSFORM page PREPEND "${CMAKE_SOURCE_DIR}/web/" OUTPUT_VARIABLE page_sources)
  add_custom_command(OUTPUT "${dir}/packages.json"
    COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} "${dir}/"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/web" "${dir}/icons"
    COMMAND node "${CMAKE_BINARY_DIR}/tools/zedway_web_meshpack.js" "${CMAKE_SOURCE_DIR}/assets" "${mesh_cache}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${fonts}"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/subset_font.py" --ranges-from "${CMAKE_SOURCE_DIR}/engine/ui/Font.cpp"
            "${zedway_web_fonts}/DejaVuSans.ttf" "${fonts}/DejaVuSans.ttf"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/subset_font.py" --ranges-from "${CMAKE_SOURCE_DIR}/engine/ui/Font.cpp"
            "${zedway_web_fonts}/DejaVuSans-Bold.ttf" "${fonts}/DejaVuSans-Bold.ttf"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/web/pack.py" --assets "${CMAKE_SOURCE_DIR}/assets" --site "${dir}"
            --mesh-cache "${mesh_cache}"
            --file "${fonts}/DejaVuSans.ttf@${ZEDWAY_FONT}"
            --file "${fonts}/DejaVuSans-Bold.ttf@${ZEDWAY_FONT_BOLD}" > "${dir}/packages.txt"
    DEPENDS ${target} zedway_web_meshpack ${assets} ${page_sources} "${CMAKE_SOURCE_DIR}/web/pack.py"
            "${CMAKE_SOURCE_DIR}/web/subset_font.py" "${CMAKE_SOURCE_DIR}/engine/ui/Font.cpp"
    COMMENT "Packing the game's files for the page"
    VERBATIM)
  add_custom_target(zedway_web_site ALL DEPENDS "${dir}/packages.json")
endfunction()

# The toolchain's C++ library lacks a few C++20 pieces that the game uses.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
# The desktop build keeps the code warning-free; this compiler's extra warnings are shown here
# without stopping the browser build.
target_compile_options(zedway_warnings INTERFACE -Wno-error)

# A check of the save hook, run under node by scripts/web --test.
function(zedway_web_checks)
  add_executable(zedway_web_save_check "${CMAKE_SOURCE_DIR}/web/tests/SaveSyncCheck.cpp")
  target_link_libraries(zedway_web_save_check PRIVATE engine_io zedway_warnings)
  # One file: node would otherwise try to fetch the .wasm by its path as if it were a link.
  target_link_options(zedway_web_save_check PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node)
  set_target_properties(zedway_web_save_check PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/checks")
endfunction()
