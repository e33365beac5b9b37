# Game controllers read as keys: the key table, dead zones and hot-plug, through SDL's virtual
# controller and the event loop.
gm_add_test(input_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_pad_keys_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/input_gamepads_test.cpp
  LIBS gm_platform_input gm_platform_forms gm_platform_services)
