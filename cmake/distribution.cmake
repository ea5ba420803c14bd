# SPDX-License-Identifier: MIT
# A build to ship (scripts/release.sh: the packages and the relocatable tarball) compiles in no
# path of the machine that made it, so two builds of one commit give the same bytes. Such a
# program then finds its assets only where they are installed or named, never in a source tree.
option(KESTRUNE_DISTRIBUTION "Build the programs to ship: no build or source path compiled in" OFF)
if(KESTRUNE_DISTRIBUTION)
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  set(KESTRUNE_TREE_BUILD_FOLDER "")
  set(KESTRUNE_TREE_SOURCE_DATA "")
else()
  set(KESTRUNE_TREE_BUILD_FOLDER ${CMAKE_BINARY_DIR})
  set(KESTRUNE_TREE_SOURCE_DATA ${CMAKE_SOURCE_DIR}/datas)
endif()
