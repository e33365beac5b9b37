# cpack's last step before it builds the Debian package (CPACK_PRE_BUILD_SCRIPTS): a package in
# the games section keeps its programs in /usr/games. cmake --install keeps them in <prefix>/bin,
# which is on everyone's PATH; the data folder is found from either, both being one level below
# the prefix.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${usr}/bin/*")
if(programs)
  file(MAKE_DIRECTORY "${usr}/games")
  foreach(p ${programs})
    get_filename_component(name "${p}" NAME)
    file(RENAME "${p}" "${usr}/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${usr}/bin")
endif()
