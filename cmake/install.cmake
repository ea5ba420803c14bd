# SPDX-License-Identifier: MIT
# Install rules. The tree is relocatable: the programs find their assets at
# ../share/kestrune/datas from their own folder, so the prefix can move. Two components, which
# the Debian package splits in two: `program` (the programs and what describes them) and
# `data` (the assets, the same on every architecture).
include(GNUInstallDirs)
# Folders made on the way are 0755, whatever the umask of the machine that installs or packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KESTRUNE_MAINTAINER "The Kestrune developers <team@kestrune.org>" CACHE STRING
  "Who answers for the packages: the Maintainer field, the changelog and the copyright contact")
set(KESTRUNE_HOMEPAGE "https://kestrune.org" CACHE STRING
  "The project's home page; the metainfo's screenshot lies under it at docs/contact-sheet.png")
set(KESTRUNE_APP_ID org.kestrune.kestrune)
# When this version was released (seconds since 1970, UTC): the changelog and the metainfo
# say it, each in its own format.
set(KESTRUNE_RELEASE_TIME 1797163200)

set(savedEpoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KESTRUNE_RELEASE_TIME})
string(TIMESTAMP KESTRUNE_RELEASE_DAY "%Y-%m-%d" UTC)
string(TIMESTAMP KESTRUNE_RELEASE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${savedEpoch}")

# The generated files carry the project's one version number. Manual pages and the changelog
# are shipped compressed, without a time stamp in the gzip header so that builds agree.
set(generated ${CMAKE_BINARY_DIR}/packaging)
function(addCompressed template plain)
  configure_file(${template} ${generated}/${plain} @ONLY)
  execute_process(COMMAND gzip -9nkf ${generated}/${plain} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${generated}/${plain}")
  endif()
endfunction()
addCompressed(packaging/kestrune.1.in kestrune.1)
addCompressed(packaging/kestrune-render.1.in kestrune-render.1)
addCompressed(packaging/changelog.in changelog)
configure_file(packaging/copyright.in ${generated}/copyright @ONLY)
configure_file(packaging/kestrune.metainfo.xml.in ${generated}/${KESTRUNE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrune kestrune-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# A stripped install (`cmake --install --strip`, the package) also drops the compilers' notes,
# as distribution packages do.
foreach(program kestrune kestrune-render)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT program)
endforeach()
install(FILES ${generated}/kestrune.1.gz ${generated}/kestrune-render.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES packaging/kestrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES packaging/kestrune.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
  COMPONENT program)
install(FILES ${generated}/${KESTRUNE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT program)
install(DIRECTORY datas/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrune/datas COMPONENT data)
# Each package names its terms and its history in its own documentation folder.
foreach(component program data)
  set(package kestrune)
  if(component STREQUAL data)
    set(package kestrune-data)
  endif()
  install(FILES ${generated}/copyright ${generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
