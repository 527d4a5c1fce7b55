# Where an installed Vyr keeps its files, and what `cmake --install` and CPack put there.
#
# The program goes to games/ and its data to share/games/vyr/, as Debian lays out
# games (/usr/games is on every user's PATH there). The program finds its content
# relative to its own folder, so an install moved to another prefix still works.
include(GNUInstallDirs)

set(VYR_INSTALL_BINDIR "games" CACHE STRING "Folder under the install prefix for the vyr program")
set(VYR_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/vyr")
file(RELATIVE_PATH VYR_INSTALLED_CONTENT "/prefix/${VYR_INSTALL_BINDIR}" "/prefix/${VYR_INSTALL_DATADIR}/content")

# The content rule's build-time places: a program inside this build tree uses the
# source tree's content; any other uses the installed content beside it.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/engine/assets/ContentFolder.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/engine/assets
  APPEND PROPERTY COMPILE_DEFINITIONS
    VYR_BUILD_TREE="${PROJECT_BINARY_DIR}"
    VYR_SOURCE_CONTENT="${PROJECT_SOURCE_DIR}/content"
    VYR_INSTALLED_CONTENT="${VYR_INSTALLED_CONTENT}")

set(VYR_PACKAGE_MAINTAINER "The Vyr developers <vyr@localhost>" CACHE STRING "Maintainer named in the Debian package")
# Dates of the package's files: SOURCE_DATE_EPOCH when set, so rebuilds give the same files.
string(TIMESTAMP VYR_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VYR_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(VYR_DIST_DIR "${PROJECT_BINARY_DIR}/dist")
set(VYR_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The program and its data.
install(TARGETS vyr RUNTIME DESTINATION ${VYR_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content DESTINATION ${VYR_INSTALL_DATADIR})

# Icons, painted by vyr-icon at build time in every usual size.
set(icon_files "")
foreach(size ${VYR_ICON_SIZES})
  list(APPEND icon_files "${VYR_DIST_DIR}/icons/${size}x${size}/vyr.png")
  install(FILES "${VYR_DIST_DIR}/icons/${size}x${size}/vyr.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
list(JOIN VYR_ICON_SIZES "," icon_sizes)
add_custom_command(OUTPUT ${icon_files}
  COMMAND vyr-icon --out "${VYR_DIST_DIR}/icons" --sizes ${icon_sizes}
  DEPENDS vyr-icon
  COMMENT "Painting the icon")

# The manual page, made from the program's own --help at build time.
set(manual "${VYR_DIST_DIR}/man/vyr.6.gz")
add_custom_command(OUTPUT ${manual}
  COMMAND ${CMAKE_COMMAND} -DVYR=$<TARGET_FILE:vyr> -DVERSION=${PROJECT_VERSION} -DOUT=${manual}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS vyr ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from vyr --help")
install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)


# AppStream metadata and the package's documents.
configure_file(${PROJECT_SOURCE_DIR}/packaging/vyr.metainfo.xml.in ${VYR_DIST_DIR}/vyr.metainfo.xml @ONLY)
install(FILES ${VYR_DIST_DIR}/vyr.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${VYR_DIST_DIR}/doc/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${VYR_DIST_DIR}/doc/changelog @ONLY)
set(changelog "${VYR_DIST_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DIN=${VYR_DIST_DIR}/doc/changelog -DOUT=${changelog} -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${VYR_DIST_DIR}/doc/changelog ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake)
install(FILES ${VYR_DIST_DIR}/doc/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vyr)

add_custom_target(vyr_dist ALL DEPENDS ${icon_files} ${manual} ${changelog})

# The desktop entry names the installed program by its full path, which is known only
# when installing (cmake --install --prefix, or the package's /usr).
# Each prefix gets its own copy, so that installs into several prefixes can run at once.
install(CODE "
  set(VYR_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${VYR_INSTALL_BINDIR}/vyr\")
  string(MD5 prefix_key \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(desktop \"${VYR_DIST_DIR}/desktop/\${prefix_key}/vyr.desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/vyr.desktop.in\" \"\${desktop}\" @ONLY)
  file(INSTALL \"\${desktop}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The Debian package: scripts/package builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vyr)
set(CPACK_PACKAGE_VENDOR "The Vyr developers")
set(CPACK_PACKAGE_CONTACT "${VYR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Second World War air-combat flight simulation")
set(CPACK_PACKAGE_DESCRIPTION "Set up a short mission (squadrons of historical fighters and bombers,
sides, load-outs, start positions, skill, season and hour) and fly one
aircraft or take any crew station in it; artificial crews run everything
else. Aircraft are assembled from parts that each act physically, and
rounds penetrate, burn and rip those parts off.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VYR_PACKAGE_MAINTAINER}")
# The libraries it links, as dpkg-shlibdeps finds them; plus PLplot's PNG driver,
# which PLplot loads by name at run time (the flight-test charts), and a GL driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "plplot-driver-cairo")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
