# cpack -G DEB: a Debian package of the installed game. Its dependencies come from the shared
# libraries the binaries link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_PACKAGE_NAME ghostmaze)
set(CPACK_PACKAGE_VENDOR "The Ghost Maze developers")
set(CPACK_PACKAGE_CONTACT "${GHOSTMAZE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person 3D maze game with coins and ghosts")
set(CPACK_PACKAGE_DESCRIPTION
  "Walk a textured maze built from a text map, collect the spinning coins and\n\
keep away from the four ghosts that roam the corridors at random. Includes\n\
ghostmaze-mazegen, a generator of random maze maps.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(GHOSTMAZE_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GHOSTMAZE_HOMEPAGE_URL})
endif()
# The programs move to /usr/games in the package (cmake --install keeps <prefix>/bin).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_games_layout.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load at run time without linking it: OpenGL and EGL through libepoxy, OpenAL
# Soft's data, and the fonts the game draws its texts with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libgl1, libegl1, libopenal-data, fontconfig, fonts-liberation2, fonts-comic-neue, fonts-dejavu-core, fonts-dejavu-extra")
# Map names in Chinese, Japanese or Korean: the texts fall back to a font that has them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback")
include(CPack)
