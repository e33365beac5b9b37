# Run at install time (cmake --install, and cpack, which installs into its staging folder with
# the package's prefix): the manual pages name the data folder under the prefix actually
# installed to, and they and the changelog are compressed as Debian wants them (gzip -9, no
# name or time stamp, so the same tree always gives the same bytes).
# In: GM_SOURCE_DIR (dist/), GM_OUT_DIR (a build folder), GM_GZIP, GM_DATA_DIR (the data
# folder, relative to the prefix), GM_CHANGELOG (the configured changelog).
set(GHOSTMAZE_INSTALLED_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${GM_DATA_DIR}")
if(IS_ABSOLUTE "${GM_DATA_DIR}")
  set(GHOSTMAZE_INSTALLED_DATA_DIR "${GM_DATA_DIR}")
endif()
file(MAKE_DIRECTORY "${GM_OUT_DIR}")

function(gm_gzip in out)
  execute_process(COMMAND "${GM_GZIP}" -9 -n -c "${in}" OUTPUT_FILE "${out}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${in}: ${failed}")
  endif()
endfunction()

foreach(page ghostmaze.6 ghostmaze-mazegen.6)
  configure_file("${GM_SOURCE_DIR}/${page}.in" "${GM_OUT_DIR}/${page}" @ONLY)
  gm_gzip("${GM_OUT_DIR}/${page}" "${GM_OUT_DIR}/${page}.gz")
endforeach()
gm_gzip("${GM_CHANGELOG}" "${GM_OUT_DIR}/changelog.gz")
