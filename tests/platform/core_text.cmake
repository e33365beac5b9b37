# Message texts: the stderr reporter and the wrapping of long messages for a box.
gm_add_test(core_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_text_test.cpp LIBS gm_platform_core)
