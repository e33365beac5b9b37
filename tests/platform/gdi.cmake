gm_add_test(gdi_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_handles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_blit_test.cpp LIBS gm_platform_gdi)
