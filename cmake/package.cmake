# SPDX-License-Identifier: MIT
# The Debian packages, one per install component: `kestrune` (the programs, section graphics,
# in /usr/bin: it is watched, not played) depending on the architecture-independent
# `kestrune-data`. scripts/release.sh builds them with the distribution's hardening flags.
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KESTRUNE_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KESTRUNE_HOMEPAGE}")
# The package carries the programs without their debugging sections.
set(CPACK_STRIP_FILES ON)
# Dependencies come from the linked libraries (dpkg-shlibdeps), not from a hand-kept list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME kestrune)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "kestrune-data (= ${PROJECT_VERSION})")
# The window needs a GL driver; the video output of kestrune-render needs ffmpeg, and a machine
# without a display renders under xvfb-run.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "ffmpeg, xvfb")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "real-time OpenGL demo in step with its own music
Two minutes 42 seconds of tunnels, a cube field pulsing with the bass,
mesh flights, particle clouds and full-screen effects, drawn live with
OpenGL in step with its own music track. A small dialog picks the
display mode first.

The package also holds kestrune-render, which renders the production
offline and headless at a fixed frame rate to PNG frames, or to an H.264
video with the music when ffmpeg is installed.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME kestrune-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION "assets of the kestrune real-time demo
The pictures, meshes, GPU programs and music track that the kestrune demo
loads at start-up, every one made by the project's own tools.

They are the same on every architecture, so they come in a package of their
own; the programs are in the package kestrune.")
include(CPack)
