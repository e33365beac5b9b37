# The .x mesh reader: our own files, the files made by other programs, bad input, BuildMesh.
gm_add_test(xfile_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/xfile_parse_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xfile_testdata_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xfile_build_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xfile_robustness_test.cpp
  LIBS gm_platform_xfile gm_platform_scene ZLIB::ZLIB)
target_compile_definitions(xfile_tests PRIVATE
                           GM_FUZZ_REGRESSIONS="${PROJECT_SOURCE_DIR}/fuzz/regressions")
