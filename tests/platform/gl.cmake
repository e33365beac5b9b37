# The shared OpenGL helpers, on a context of their own.
gm_add_test(gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_program_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl_texture_test.cpp
  LIBS gm_platform_gl PkgConfig::SDL2 PkgConfig::EPOXY)
