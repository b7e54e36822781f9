# The browser build (emscripten): the SDL libraries and tinyxml2 come from scripts/build-web-libs.sh, the
# header-only ones from the system. Included by CMakeLists.txt in place of the desktop look-ups,
# it defines the same targets, so the rest of the build reads alike for both.
set(THIMBLE_WEB_LIBS "" CACHE PATH "Install prefix of the web SDL libraries (scripts/build-web-libs.sh prints it)")
if(NOT EXISTS "${THIMBLE_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "THIMBLE_WEB_LIBS must name the prefix made by scripts/build-web-libs.sh")
endif()

# CMake knows no whole-archive linking for emscripten; its linker takes the same flags as ld.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The standard <coroutine>, which emscripten's C++ library lacks.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)  # clang 14 warns that those names are the old ones

# No build folder's path goes into the code, so every checkout builds the same bundle.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Exceptions are caught (a damaged scene file must give an error, not abort the page).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${THIMBLE_WEB_LIBS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${THIMBLE_WEB_LIBS}/lib/libSDL2_ttf.a" "${THIMBLE_WEB_LIBS}/lib/libharfbuzz.a" "${THIMBLE_WEB_LIBS}/lib/libfreetype.a"
  "${THIMBLE_WEB_LIBS}/lib/libSDL2_mixer.a" "${THIMBLE_WEB_LIBS}/lib/libSDL2_image.a"
  "${THIMBLE_WEB_LIBS}/lib/libSDL2.a")
target_link_options(PkgConfig::SDL2 INTERFACE -sUSE_SDL=0)
add_library(PkgConfig::TINYXML2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::TINYXML2 INTERFACE "${THIMBLE_WEB_LIBS}/include")
target_link_libraries(PkgConfig::TINYXML2 INTERFACE "${THIMBLE_WEB_LIBS}/lib/libtinyxml2.a")

# The system's header-only libraries, seen through links so that no other system header
# shadows emscripten's own.
set(web_includes "${CMAKE_BINARY_DIR}/web-include")
foreach(header nlohmann/json.hpp tweeny/tweeny.h CLI/CLI.hpp)
  string(REPLACE "/" "_" var "${header}")
  find_path(${var}_DIR ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  get_filename_component(folder ${header} DIRECTORY)
  file(MAKE_DIRECTORY "${web_includes}")
  file(CREATE_LINK "${${var}_DIR}/${folder}" "${web_includes}/${folder}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${web_includes}")
set(TWEENY_INCLUDE_DIR "${web_includes}")
# PCG's headers lie loose in the system folder: each is linked on its own.
find_path(PCG_DIR pcg_random.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
foreach(header pcg_random.hpp pcg_extras.hpp pcg_uint128.hpp)
  file(CREATE_LINK "${PCG_DIR}/${header}" "${web_includes}/${header}" SYMBOLIC)
endforeach()
set(PCG_INCLUDE_DIR "${web_includes}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${web_includes}")

# The page runs on one thread: the timed worker runs its tasks in the frame that makes them due.
add_library(Threads::Threads INTERFACE IMPORTED)

set(THIMBLE_TESTS OFF CACHE BOOL "" FORCE)
set(THIMBLE_BENCH OFF CACHE BOOL "" FORCE)

# The page: thimble.{js,wasm,data} with index.html from the shell and the shell's other
# files beside them in bundle/. The assets are preloaded into /assets before main() runs.
function(thimble_web_bundle target)
  set(bundle "${CMAKE_BINARY_DIR}/bundle")
  set(web "${CMAKE_SOURCE_DIR}/src/platform/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${bundle}")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE shell_files CONFIGURE_DEPENDS "${web}/shell/*")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0  # Debian's emscripten fails calling its HTML minifier
    -sEXPORTED_FUNCTIONS=_main,_thimble_state,_thimble_set_hidden,_thimble_frames,_thimble_scene,_thimble_aim,_thimble_frame_costs,_thimble_settings_merge,_thimble_settings_merge_done
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS  # FS: tests reach the user folder
    # SDL's sound calls these from its JavaScript; emscripten adds them only for its own SDL.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl_js_functions.json"
    -lidbfs.js
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--js-library ${web}/pixel_ratio.js")
  # Each file is named, in the order of its place in the page: a folder would be packed in the
  # order the file system lists it, which differs from one checkout to another.
  file(GLOB font_files "${THIMBLE_FONTS}/*")
  set(packed)
  foreach(file ${asset_files} ${subset_fonts} ${font_files})
    string(FIND "${file}" "${THIMBLE_FONTS}/" in_fonts)
    if(in_fonts EQUAL 0)
      file(RELATIVE_PATH name "${THIMBLE_ASSETS}" "${file}")
    else()
      file(RELATIVE_PATH name "${CMAKE_SOURCE_DIR}/assets" "${file}")
    endif()
    list(APPEND packed "/assets/${name}|${file}")
  endforeach()
  list(REMOVE_DUPLICATES packed)
  list(SORT packed)
  foreach(entry ${packed})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 file)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${file}@${name}")
  endforeach()
  set(depends "${web}/pre.js" "${web}/pixel_ratio.js" ${asset_files})
  if(EXISTS "${web}/shell/shell.html")
    target_link_options(${target} PRIVATE "SHELL:--shell-file ${web}/shell/shell.html")
    list(APPEND depends "${web}/shell/shell.html")
  endif()
  list(JOIN depends ";" depends)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS "${depends}")
  set(copies)
  foreach(file ${shell_files})
    if(NOT file MATCHES "/shell\\.html$")
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${bundle}/")
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rename "${bundle}/${target}.html" "${bundle}/index.html"
    COMMAND ${CMAKE_COMMAND} -DJS=${bundle}/${target}.js -DDATA=${bundle}/${target}.data
      -P ${CMAKE_SOURCE_DIR}/cmake/package_id.cmake
    ${copies}
    VERBATIM)
endfunction()
