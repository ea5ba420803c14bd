# SPDX-License-Identifier: MIT
# Install rules and the Debian package. The tree is relocatable: the programs find their
# assets at ../share/kestrune/datas from their own folder, so the prefix can move.
include(GNUInstallDirs)

# The manual pages carry the project's one version number.
foreach(page kestrune kestrune-render)
  configure_file(docs/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
endforeach()

install(TARGETS kestrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kestrune-render)
  install(TARGETS kestrune-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/man/kestrune-render.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(DIRECTORY datas/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrune/datas)
install(FILES resources/desktop/kestrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/kestrune.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_BINARY_DIR}/man/kestrune.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrune developers <kestrune@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time OpenGL demo in step with its own music")
set(CPACK_PACKAGE_DESCRIPTION
  "Two minutes 42 seconds of tunnels, a cube field pulsing with the bass, mesh flights, particle clouds and full-screen effects, drawn live with OpenGL. Includes kestrune-render, which renders the production offline to PNG frames or a video.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The package carries the programs without their debugging sections.
set(CPACK_STRIP_FILES ON)
# Dependencies come from the linked libraries (dpkg-shlibdeps), not from a hand-kept list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a GL driver; the video output of kestrune-render needs ffmpeg.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
include(CPack)
