# Build helpers shared by every layer.

# Translation units that include Linux library headers (libjpeg, libpng,
# libtiff, giflib, LibRaw, litehtml) must not see the Windows macros that
# wineg++ defines, and must not include windows.h. Such units go into a
# library of their own made with this function; they expose plain C++ types.
set(VELTRANE_NATIVE_FLAGS
  -U_WIN32 -UWIN32 -U_WIN64 -UWIN64 -U__WIN32 -U__WIN32__ -U__WIN64 -U__WIN64__
  -U__WINNT -U__WINNT__ -U__WINE__)

function(veltrane_native_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${VELTRANE_NATIVE_FLAGS})
endfunction()

# The application icon (resource 128), drawn by scripts/make-icon into the
# build's res folder, where resource scripts find it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VELTRANE_ICON ${CMAKE_BINARY_DIR}/res/veltrane.ico)
add_custom_command(OUTPUT ${VELTRANE_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/res
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-icon ${VELTRANE_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-icon
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(veltrane_icon DEPENDS ${VELTRANE_ICON})

# The pictures made at build time (res/CMakeLists.txt), which resource
# scripts name by file name alone.
set(VELTRANE_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
set(VELTRANE_PICTURES ${VELTRANE_PICTURES_DIR}/splash.bmp ${VELTRANE_PICTURES_DIR}/hand.cur)

# Compiles resource scripts with wrc and links the result into target.
# Resource scripts start with "#pragma code_page(65001)" and are UTF-8.
# Pictures drawn at build time are found in the folders of the global
# property VELTRANE_RESOURCE_DIRS, made by the targets of
# VELTRANE_RESOURCE_TARGETS from the files of VELTRANE_RESOURCE_FILES.
function(veltrane_add_resources target)
  get_property(art_dirs GLOBAL PROPERTY VELTRANE_RESOURCE_DIRS)
  get_property(art_files GLOBAL PROPERTY VELTRANE_RESOURCE_FILES)
  get_property(art_targets GLOBAL PROPERTY VELTRANE_RESOURCE_TARGETS)
  set(art_includes)
  foreach(dir ${art_dirs})
    list(APPEND art_includes -I${dir})
  endforeach()
  if(art_targets)
    add_dependencies(${target} ${art_targets})
  endif()
  foreach(rc ${ARGN})
    get_filename_component(rc_abs ${rc} ABSOLUTE)
    get_filename_component(rc_name ${rc} NAME_WE)
    get_filename_component(rc_dir ${rc_abs} DIRECTORY)
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
    # wrc has no dependency output: every file of the resource folder counts,
    # and the program's shared resource scripts, which test scripts include.
    file(GLOB rc_deps ${rc_dir}/* ${CMAKE_SOURCE_DIR}/res/*)
    add_custom_command(OUTPUT ${res}
      COMMAND wrc -I${rc_dir} -I${CMAKE_SOURCE_DIR} -I${CMAKE_BINARY_DIR}/res
              -I${VELTRANE_PICTURES_DIR} ${art_includes} -o ${res} ${rc_abs}
      DEPENDS ${rc_deps} ${VELTRANE_ICON} ${VELTRANE_PICTURES} veltrane_pictures vt_pictures ${art_files}
      COMMENT "Compiling resources ${rc}"
      VERBATIM)
    target_sources(${target} PRIVATE ${res})
    add_dependencies(${target} veltrane_icon)
    set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  endforeach()
endfunction()

# veltrane_copy_help(target): copies the program's help pages with their
# screenshots (VELTRANE_HELP_FILES, from content/) beside target, a program
# that reads them from its own folder. Copied again only when they change.
function(veltrane_copy_help target)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_help.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VELTRANE_PROGRAM_DIR}/help ${CMAKE_CURRENT_BINARY_DIR}/help
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${VELTRANE_HELP_FILES}
    COMMENT "Copying the help pages beside ${target}"
    VERBATIM)
  add_custom_target(${target}_pages DEPENDS ${stamp})
  add_dependencies(${target}_pages content)
  add_dependencies(${target} ${target}_pages)
endfunction()

# veltrane_beside_raw_helper(target): a copy of the raw helper program
# (VELTRANE_RAW_HELPER) beside target, a program of the current build folder
# that may decode raw files: the raw decoder front end runs the helper from
# its program's folder. One copy per folder, made again when the helper
# changes.
function(veltrane_beside_raw_helper target)
  string(MAKE_C_IDENTIFIER ${CMAKE_CURRENT_BINARY_DIR} folder_id)
  set(copy_target raw_helper_copy_${folder_id})
  if(NOT TARGET ${copy_target})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/veltrane-raw)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${VELTRANE_RAW_HELPER} ${copy}
      DEPENDS ${VELTRANE_RAW_HELPER} veltrane_raw_helper
      VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${copy})
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()

# Two Wine prefixes of the build's own, set up alike by scripts/prepare-prefix
# (the fonts and font substitutes the program's look depends on):
# - build/wineprefix is the program's: scripts/run starts the program there
#   (unless WINEPREFIX names another) and nothing else runs in it;
# - build/testprefix is where every Wine process of the build (the pictures,
#   the default presets, the screenshots) and every test runs, on virtual
#   displays without a window manager, with documents and other users'
#   folders of its own (not the Linux home, which the program's prefix
#   shows as its documents), so that none of them changes the settings,
#   documents or temporary files the program sees.
set(VELTRANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(VELTRANE_TEST_WINEPREFIX ${CMAKE_BINARY_DIR}/testprefix)

# The environment of the build's Wine processes and of the tests: the test
# prefix, no offers to download Mono or Gecko, quiet debug channels.
set(VELTRANE_WINE_ENV
  WINEPREFIX=${VELTRANE_TEST_WINEPREFIX}
  "WINEDLLOVERRIDES=mscoree,mshtml="
  WINEDEBUG=-all)

# veltrane_wine_prefix(target folder [prepare-prefix options]): makes the
# prefix once, and again when the set-up changes.
function(veltrane_wine_prefix target folder)
  add_custom_command(OUTPUT ${folder}/system.reg
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${folder}
            ${CMAKE_SOURCE_DIR}/scripts/prepare-prefix ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${folder} wineserver -w
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/prepare-prefix
    COMMENT "Setting up the Wine prefix ${folder}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${folder}/system.reg)
endfunction()
veltrane_wine_prefix(programprefix ${VELTRANE_WINEPREFIX})
veltrane_wine_prefix(testprefix ${VELTRANE_TEST_WINEPREFIX} --no-window-manager --own-folders)
