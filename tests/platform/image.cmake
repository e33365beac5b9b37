gm_add_test(image_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_load_test.cpp
  LIBS gm_platform_image gm_platform_scene ZLIB::ZLIB)
target_compile_definitions(image_test PRIVATE
                           GM_FUZZ_REGRESSIONS="${PROJECT_SOURCE_DIR}/fuzz/regressions")
