# SPDX-License-Identifier: MIT
# The libraries of the Windows build, cross-compiled by scripts/build-windows.sh into a prefix
# given as CMAKE_PREFIX_PATH and linked statically. They take the names of the Linux build's
# package targets, so the layers link the same way on both systems.
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

function(kestrune_library name)
  cmake_parse_arguments(arg "" "" "LIBRARIES;INCLUDES;DEFINITIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${arg_LIBRARIES})
  target_include_directories(${name} INTERFACE ${arg_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${arg_DEFINITIONS})
endfunction()

find_path(KESTRUNE_PREFIX_INCLUDE png.h REQUIRED)
find_library(KESTRUNE_PNG NAMES png16 png REQUIRED)
find_library(KESTRUNE_GLEW NAMES glew GLEW REQUIRED)
find_library(KESTRUNE_KISSFFT NAMES kissfft-float REQUIRED)
find_library(KESTRUNE_FLTK NAMES fltk REQUIRED)
kestrune_library(PkgConfig::PNG LIBRARIES ${KESTRUNE_PNG} ZLIB::ZLIB INCLUDES ${KESTRUNE_PREFIX_INCLUDE})
kestrune_library(PkgConfig::GLEW LIBRARIES ${KESTRUNE_GLEW} OpenGL::GL INCLUDES ${KESTRUNE_PREFIX_INCLUDE}
  DEFINITIONS GLEW_STATIC)
kestrune_library(PkgConfig::GLU LIBRARIES OpenGL::GLU)
kestrune_library(PkgConfig::KISSFFT LIBRARIES ${KESTRUNE_KISSFFT} INCLUDES ${KESTRUNE_PREFIX_INCLUDE}
  DEFINITIONS kiss_fft_scalar=float)
# The programs keep their own main: argv then comes in the system's code page, as the C
# library's file calls expect it.
kestrune_library(PkgConfig::SDL2 LIBRARIES SDL2::SDL2-static DEFINITIONS SDL_MAIN_HANDLED)
kestrune_library(PkgConfig::SDL2_MIXER LIBRARIES SDL2_mixer::SDL2_mixer-static)
# No PulseAudio on Windows; app/server_latency_windows.cpp needs none.
kestrune_library(PkgConfig::PULSE)
set(FLTK_INCLUDE_DIR ${KESTRUNE_PREFIX_INCLUDE})
set(FLTK_LIBRARIES ${KESTRUNE_FLTK} comctl32 ole32 uuid ws2_32 gdi32 comdlg32 winspool)

# Windows has no benchmark library here; the benchmarks stay a Linux affair.
set(KESTRUNE_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
# Test programs list their tests when CTest runs, through Wine, rather than while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# CTest runs the Windows tests through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
