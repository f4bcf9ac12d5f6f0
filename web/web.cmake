# The web build (emcmake cmake ...; scripts/web drives it): what emscripten's toolchain and its
# C++ library need beyond the desktop build. Included only when building with emscripten.

# libc++ 14 keeps coroutines under std::experimental: a <coroutine> of the build's own brings them
# to std for every user; the two sources that parse decimals get floating-point from_chars.
set(PEEKFIND_WEB_COMPAT ${CMAKE_SOURCE_DIR}/web/compat/libcxx14_gaps.h)
# Written only when it changes: every file includes it, and scripts/web configures at each run.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web-compat/coroutine
  CONTENT "#pragma once\n#include \"${PEEKFIND_WEB_COMPAT}\"\n" @ONLY)
include_directories(BEFORE SYSTEM ${CMAKE_BINARY_DIR}/web-compat)
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/Options.cpp ${CMAKE_SOURCE_DIR}/engine/ui/RichText.cpp
  PROPERTIES COMPILE_OPTIONS "-include${PEEKFIND_WEB_COMPAT}")
# The page's side is called with EM_ASM, whose JavaScript names its arguments $0, $1...
set_source_files_properties(${CMAKE_SOURCE_DIR}/web/HostBrowser.cpp PROPERTIES COMPILE_OPTIONS
  -Wno-dollar-in-identifier-extension)
# Clang 14 warns that it will drop std::experimental coroutines; the shim above is for this libc++.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game answers bad input (a damaged save, a broken content file, a wrong option) by throwing and
# catching; emscripten leaves the catching out unless it is asked for, and a throw then ends the game.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# SDL2's audio, built from source rather than as emscripten's port, calls two library functions
# the linker does not pull in by itself. Ninja's shell would eat their '$', so they go in a file.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
# ICU's data tables are allocated on the heap at start: the default 16 MB is too small.
add_link_options(-sALLOW_MEMORY_GROWTH=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  -sEXPORTED_RUNTIME_METHODS=FS,callMain -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js)
