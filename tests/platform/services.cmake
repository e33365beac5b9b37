# The services seam: real SDL services, key table, random source, fakes, application folder.
gm_add_test(services_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/services_test.cpp
  LIBS gm_platform_services PkgConfig::SDL2)
