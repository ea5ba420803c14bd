# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix threads flavour, which
# std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTRUNE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRUNE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUNE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRUNE_MINGW}-windres)
# Libraries and headers come from the mingw root and the prefixes given in CMAKE_PREFIX_PATH;
# programs (pkg-config, the shell) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The programs carry the compiler's own runtime, so they import only Windows' system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Static archives before import libraries, so zlib and the rest link into the program.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
