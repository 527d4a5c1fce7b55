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
