# The forms layer: timers and the event loop, windows, controls, fonts.
gm_add_test(forms_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_timer_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/forms_file_list_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/forms_window_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/forms_font_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/forms_picture_test.cpp
  LIBS gm_platform_forms gm_platform_services PkgConfig::SDL2 PkgConfig::EPOXY)
